// The note text on a real edit control: the text handed out in place is the control's text, and
// the control keeps working after it was handed out (typing, undo, a new text, growing).
#include <windows.h>

#include <string>

#include <gtest/gtest.h>

#include "notes/ui/window_note_view.h"
#include "support/english_note_texts.h"

namespace vp {
namespace {

class WindowNoteViewTest : public ::testing::Test {
  protected:
    WindowNoteViewTest() {
        parent = CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr,
                                 nullptr, nullptr, nullptr);
    }
    ~WindowNoteViewTest() override { DestroyWindow(parent); }
    HWND AddEdit(DWORD style) {
        HWND edit = CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE | style, 0, 0, 300, 200,
                                    parent, nullptr, nullptr, nullptr);
        SendMessageW(edit, EM_SETLIMITTEXT, 0, 0);
        return edit;
    }
    static std::wstring Used(const WindowNoteView& view) {
        std::wstring seen = L"(not called)";
        view.UseText([&](std::wstring_view text) { seen = text; });
        return seen;
    }
    static void Type(HWND edit, std::wstring_view keys) {
        const auto end = SendMessageW(edit, WM_GETTEXTLENGTH, 0, 0);
        SendMessageW(edit, EM_SETSEL, end, end);
        for (const wchar_t key : keys) SendMessageW(edit, WM_CHAR, key, 0);
    }

    HWND parent = nullptr;
    test::EnglishNoteTexts texts;
};

std::wstring Lines(size_t count, wchar_t fill, std::wstring_view end) {
    std::wstring text;
    for (size_t i = 0; i < count; ++i) (text += std::wstring(60, fill)) += end;
    return text;
}

// The note's control (multiline, where the buffer is handed out) and a single-line one (where
// it is not, and a copy stands in).
TEST_F(WindowNoteViewTest, TheTextHandedOutIsTheControlsAndTheControlKeepsWorking) {
    for (const DWORD style : {DWORD(WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN),
                              DWORD(ES_AUTOHSCROLL)}) {
        SCOPED_TRACE(style);
        // A single-line control keeps no line ends.
        const std::wstring_view end = (style & ES_MULTILINE) ? L"\r\n" : L" ";
        NoteControls controls;
        controls.text = AddEdit(style);
        WindowNoteView view(controls, texts);

        EXPECT_EQ(Used(view), L"");
        if (style & ES_MULTILINE) {
            EXPECT_NE(SendMessageW(controls.text, EM_GETHANDLE, 0, 0), 0) << "read in place";
        }
        const std::wstring first = Lines(2000, L'a', end) + L"\u00fc\u4e2d end";
        view.SetTerminatedText(first);
        EXPECT_EQ(Used(view), first);

        Type(controls.text, L"xyz");
        EXPECT_EQ(view.Text(), first + L"xyz");
        EXPECT_EQ(Used(view), first + L"xyz");
        ASSERT_TRUE(SendMessageW(controls.text, EM_CANUNDO, 0, 0));
        SendMessageW(controls.text, EM_UNDO, 0, 0);
        EXPECT_EQ(Used(view), first) << "undo after the text was handed out";

        // A larger text than the buffer held when it was handed out, then typing into it.
        const std::wstring second = Lines(6000, L'b', end);
        view.SetTerminatedText(second);
        EXPECT_EQ(Used(view), second);
        Type(controls.text, L"!");
        EXPECT_EQ(Used(view), second + L"!");
        EXPECT_EQ(view.Text(), second + L"!");

        // A view into a longer string sets only what it covers.
        view.SetText(std::wstring_view(L"shortened", 5));
        EXPECT_EQ(Used(view), L"short");
        EXPECT_EQ(view.Text(), L"short");
        DestroyWindow(controls.text);
    }
}

}  // namespace
}  // namespace vp
