/*
 * Runs ApplyTexts on a real top-level window whose caption, child controls, menu bar, popup items
 * and tool tip carry "#id" placeholders, then reads every text back through the Win32 helpers
 * below. Only a text that is exactly "#" followed by digits is replaced. An id with no text keeps
 * its placeholder and produces one report in RecordingMessages. The window's own caption also
 * loses its first "&", while controls keep theirs.
 */
#include "core/ui/apply_texts.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/handles.h"
#include "texts/text_ids.h"

namespace vp {
namespace {

// The zeroed 512-character buffer comes back empty if the call fails, which makes the comparison
// fail instead of reading garbage.
std::wstring TextOf(HWND window) {
    wchar_t buffer[512] = {};
    GetWindowTextW(window, buffer, 512);
    return buffer;
}

// Reads by position, not by command id, so the separator takes position 1 and "Plain" sits at
// position 2.
std::wstring MenuText(HMENU menu, UINT position) {
    wchar_t buffer[512] = {};
    GetMenuStringW(menu, position, buffer, 512, MF_BYPOSITION);
    return buffer;
}

// TTM_GETTEXTW finds the tool by the same owner and id that SetUp registered, and writes its text
// into lpszText.
std::wstring ToolTipText(HWND toolTip, HWND owner, UINT_PTR id) {
    wchar_t buffer[512] = {};
    TTTOOLINFOW info{};
    info.cbSize = sizeof(info);
    info.hwnd = owner;
    info.uId = id;
    info.lpszText = buffer;
    SendMessageW(toolTip, TTM_GETTEXTW, 512, reinterpret_cast<LPARAM>(&info));
    return buffer;
}

// A real top-level window with the kinds of controls windows carry placeholders in.
class ApplyTextsTest : public ::testing::Test {
  protected:
    // Common controls must be initialised before the tool tip class can be created.
    void SetUp() override {
        INITCOMMONCONTROLSEX init{sizeof(init), ICC_WIN95_CLASSES};
        InitCommonControlsEx(&init);
        HMENU bar = CreateMenu();
        HMENU file = CreatePopupMenu();
        AppendMenuW(file, MF_STRING, 11, L"#101");
        AppendMenuW(file, MF_SEPARATOR, 0, nullptr);
        AppendMenuW(file, MF_STRING, 12, L"Plain");
        AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), L"#172");
        // Id 197 has no text in the catalogue, so this item is the one placeholder that must
        // survive and be reported.
        AppendMenuW(bar, MF_STRING, 13, L"#197");
        // A plain STATIC top-level window is enough, since ApplyTexts needs only a caption, a menu
        // and children.
        window.reset(CreateWindowExW(0, L"STATIC", L"#171", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50,
                                     50, 420, 260, nullptr, bar, nullptr, nullptr));
        ASSERT_TRUE(window);
        // Each call adds a visible child, stacked 30 pixels below the one before.
        auto child = [&](const wchar_t* cls, const wchar_t* text, DWORD style, int y) {
            return CreateWindowExW(0, cls, text, WS_CHILD | WS_VISIBLE | style, 10, y, 300, 24,
                                   window.get(), nullptr, nullptr, nullptr);
        };
        button = child(L"BUTTON", L"#151", BS_PUSHBUTTON, 10);
        check = child(L"BUTTON", L"#172", BS_AUTOCHECKBOX, 40);
        label = child(L"STATIC", L"#133", 0, 70);
        edit = child(L"EDIT", L"#120", WS_BORDER, 100);
        // Text follows the digits, so this is not a placeholder and must stay unchanged.
        frame = child(L"BUTTON", L"#171 and more", BS_GROUPBOX, 130);
        plain = child(L"STATIC", L"Stays", 0, 160);

        // With TTF_IDISHWND the tool's uId is the button's handle, and ToolTipText must pass the
        // same value to find it.
        toolTip = CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, TTS_ALWAYSTIP, 0, 0, 0, 0,
                                  window.get(), nullptr, nullptr, nullptr);
        TTTOOLINFOW info{};
        info.cbSize = sizeof(info);
        info.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        info.hwnd = window.get();
        info.uId = reinterpret_cast<UINT_PTR>(button);
        // lpszText is a non-const pointer, so the text is kept in a writable array.
        wchar_t tip[] = L"#236";
        info.lpszText = tip;
        SendMessageW(toolTip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info));
    }
    void TearDown() override {
        // The tool tip is the only window not held by a wrapper, so it is destroyed here, before
        // the members go.
        if (toolTip) DestroyWindow(toolTip);
    }

    // Destroying the top-level window also destroys its children, so the raw child handles own
    // nothing.
    win::UniqueWindow window;
    HWND button = nullptr, check = nullptr, label = nullptr, edit = nullptr, frame = nullptr,
         plain = nullptr, toolTip = nullptr;
};

TEST_F(ApplyTextsTest, EnglishReplacesEveryPlaceholder) {
    RecordingMessages messages;
    TextCatalogue texts(&messages);
    texts.SetLanguage(lang::kEnglish);
    ApplyTexts(window.get(), texts);

    EXPECT_EQ(TextOf(window.get()), L"Options");
    EXPECT_EQ(TextOf(button), texts.GetText(kTextCancel));
    EXPECT_EQ(TextOf(button), L"Cancel");
    EXPECT_EQ(TextOf(check), texts.GetText(kTextAlwaysOnTop));
    EXPECT_EQ(TextOf(label), L"Reminder");
    EXPECT_EQ(TextOf(edit), texts.GetText(kTextEmptyExit));
    EXPECT_EQ(TextOf(frame), L"#171 and more");  // not a placeholder
    EXPECT_EQ(TextOf(plain), L"Stays");

    HMENU bar = GetMenu(window.get());
    EXPECT_EQ(MenuText(bar, 0), texts.GetText(kTextAlwaysOnTop));
    EXPECT_EQ(MenuText(GetSubMenu(bar, 0), 0), texts.GetText(kTextNew));
    EXPECT_EQ(MenuText(GetSubMenu(bar, 0), 2), L"Plain");
    // An id without a text keeps its placeholder and is reported once.
    EXPECT_EQ(MenuText(bar, 1), L"#197");
    // The single report comes from "#197" on the menu bar.
    EXPECT_EQ(messages.shown.size(), 1u);

    EXPECT_EQ(ToolTipText(toolTip, window.get(), reinterpret_cast<UINT_PTR>(button)),
              texts.GetText(kTextShowHideVellumpadList));
}

// No message sink is given, so only the table lookups are checked.
TEST_F(ApplyTextsTest, GermanReadsLabelsFromTheTable) {
    TextCatalogue texts;
    texts.SetLanguage(lang::kGerman);
    ApplyTexts(window.get(), texts);
    EXPECT_EQ(TextOf(window.get()), L"Optionen");
    EXPECT_EQ(TextOf(label), L"Erinnerung");
}

TEST_F(ApplyTextsTest, FirstAmpersandOfTheCaptionIsRemoved) {
    TextCatalogue texts;
    texts.SetLanguage(lang::kEnglish);
    SetWindowTextW(window.get(), L"Save && &Close");
    ApplyTexts(window.get(), texts);
    // "Save && &Close" becomes "Save & &Close": only the first "&" is dropped, even when it
    // belongs to an escaped "&&".
    EXPECT_EQ(TextOf(window.get()), L"Save & &Close");
    // Only the window's own caption loses its "&"; a control keeps its access key.
    SetWindowTextW(button, L"#101");
    // ApplyTexts can run again on a window it has already filled.
    ApplyTexts(window.get(), texts);
    EXPECT_EQ(TextOf(button), texts.GetText(kTextNew));
}

}  // namespace
}  // namespace vp
