// The note's text box as the user meets it in the real vellumpad.exe: a lock kept from the
// last run makes the text read-only and greys what would change it in the context menu, and
// Ctrl+T on the last Zx note goes back to the main note.
#include <windows.h>

#include <cstdlib>

#include <gtest/gtest.h>

#include "support/e2e_support.h"
#include "support/system_input.h"

namespace {

using namespace vp::e2e;

constexpr int kText1 = 100, kOption0 = 116, kTxtZnot = 121;

HWND OwnPopupMenu(const Program& program) {
    HWND found = nullptr;
    WaitFor(
        [&] {
            for (HWND window = FindWindowExW(nullptr, nullptr, L"#32768", nullptr); window;
                 window = FindWindowExW(nullptr, window, L"#32768", nullptr)) {
                DWORD pid = 0;
                GetWindowThreadProcessId(window, &pid);
                if (pid == program.id() && IsWindowVisible(window)) {
                    found = window;
                    return true;
                }
            }
            return false;
        },
        10000);
    return found;
}

void Focus(HWND main, HWND control) {
    SetForegroundWindow(main);
    PostMessageW(main, WM_NULL, 0, 0);
    WaitFor([&] { return GetForegroundWindow() == main; }, 5000);
    SendMessageTimeoutW(control, WM_SETFOCUS, 0, 0, SMTO_ABORTIFHUNG, 5000, nullptr);
}

class EditorEndToEnd : public ::testing::Test {
  protected:
    void SetUp() override {
        EndRunningProgramAndClearStore();
        ASSERT_FALSE(ProgramRunning());
        notes_ = FreshTempFolder(L"vp-e2e-editor");
        WriteValue(L"f", L"ja");
        WriteValue(L"lVer", L"5.5.53");
        WriteValue(L"FldrSavNotZw", notes_);
        WriteValue(L"StartNoSleep", L"1");
        WriteValue(L"Leist", L"1");  // the bar without the tree
        WriteValue(L"zzK1", L"Work;5;");
        WriteValue(L"zzKMax", L"1");
        WriteValue(L"zzNot5", L"\tFive");
    }
    void TearDown() override { RegDeleteTreeW(HKEY_CURRENT_USER, kKey); }
    std::wstring notes_;
};

TEST_F(EditorEndToEnd, StoredLockMakesTheTextReadOnlyAndGreysTheChangingEntries) {
    WriteValue(L"fLocked", L"1");
    Program program;
    HWND main = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (main = program.MainWindow()) && IsWindowVisible(main); }));
    HWND text = GetDlgItem(main, kText1);
    ASSERT_TRUE(WaitFor([&] { return (GetWindowLongPtrW(text, GWL_STYLE) & ES_READONLY) != 0; }))
        << "the lock of the last run was not restored";

    SendMessageTimeoutW(text, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"some text"),
                        SMTO_ABORTIFHUNG, 5000, nullptr);
    SendMessageTimeoutW(text, EM_SETSEL, 0, 4, SMTO_ABORTIFHUNG, 5000, nullptr);
    Focus(main, text);
    vp::test::PressKeys({VK_APPS});
    HWND popup = OwnPopupMenu(program);
    ASSERT_NE(popup, nullptr) << "the context-menu key opened no menu";
    // Cut is grey: its access key does nothing.
    vp::test::PressKeys({'T'});
    Sleep(500);
    // (Escape only to the menu: in the note it would put the window to sleep.)
    if (IsWindowVisible(popup)) vp::test::PressKeys({VK_ESCAPE});
    EXPECT_TRUE(WaitFor([&] { return !IsWindowVisible(popup); }, 5000));
    EXPECT_EQ(TextOf(text), L"some text") << "Cut ran on a locked text";

    // Font, Unit converter, Read aloud, Locked: the checked lock entry unlocks the text.
    Focus(main, text);
    vp::test::PressKeys({VK_APPS});
    ASSERT_NE(popup = OwnPopupMenu(program), nullptr);
    for (int i = 0; i < 4; ++i) vp::test::PressKeys({VK_DOWN});
    vp::test::PressKeys({VK_RETURN});
    ASSERT_TRUE(WaitFor([&] { return (GetWindowLongPtrW(text, GWL_STYLE) & ES_READONLY) == 0; }))
        << "the lock entry did not unlock the text";

    // Unlocked, Cut works on the selection.
    SendMessageTimeoutW(text, EM_SETSEL, 0, 4, SMTO_ABORTIFHUNG, 5000, nullptr);
    Focus(main, text);
    vp::test::PressKeys({VK_APPS});
    ASSERT_NE(popup = OwnPopupMenu(program), nullptr);
    vp::test::PressKeys({'T'});
    EXPECT_TRUE(WaitFor([&] { return TextOf(text) == L" text"; }, 5000)) << TextOf(text).c_str();
    if (IsWindowVisible(popup)) vp::test::PressKeys({VK_ESCAPE});
    TerminateProcess(program.process(), 0);
}

TEST_F(EditorEndToEnd, PasteMenuOpensTextFromScreen) {
    Program program;
    HWND main = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (main = program.MainWindow()) && IsWindowVisible(main); }));
    HWND text = GetDlgItem(main, kText1);
    Focus(main, text);
    vp::test::PressKeys({VK_APPS});
    ASSERT_NE(OwnPopupMenu(program), nullptr);
    // Font, Unit converter, Read aloud, Locked, Undo, Cut, Copy, Paste > From clipboard, Date
    // and time, Text from screen.
    for (int i = 0; i < 8; ++i) vp::test::PressKeys({VK_DOWN});
    vp::test::PressKeys({VK_RIGHT});
    for (int i = 0; i < 2; ++i) vp::test::PressKeys({VK_DOWN});
    vp::test::PressKeys({VK_RETURN});
    HWND grabber = nullptr;
    ASSERT_TRUE(WaitFor([&] {
        grabber = FindWindowW(L"#32770", L"Insert");
        DWORD owner = 0;
        if (grabber) GetWindowThreadProcessId(grabber, &owner);
        return grabber && owner == program.id() && IsWindowVisible(grabber);
    })) << "the entry did not open the text-from-screen dialog";
    if (const char* hold = std::getenv("VP_HOLD_MS")) Sleep(static_cast<DWORD>(std::atoi(hold)));
    PostMessageW(grabber, WM_CLOSE, 0, 0);
    EXPECT_TRUE(WaitFor([&] { return !IsWindow(grabber); }, 5000));
    TerminateProcess(program.process(), 0);
}

TEST_F(EditorEndToEnd, CtrlTOnZx99ShowsTheMainNoteAndResetsTheNumber) {
    Program program;
    HWND main = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (main = program.MainWindow()) && IsWindowVisible(main); }));
    HWND text = GetDlgItem(main, kText1);
    HWND zx = GetDlgItem(main, kTxtZnot);
    SendMessageTimeoutW(text, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"main"), SMTO_ABORTIFHUNG,
                        5000, nullptr);
    SendMessageTimeoutW(zx, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"99"), SMTO_ABORTIFHUNG, 5000,
                        nullptr);
    PostMessageW(GetDlgItem(main, kOption0 + 4), BM_CLICK, 0, 0);
    ASSERT_TRUE(WaitFor([&] { return TextOf(text) != L"main"; })) << "Zx 99 was not shown";
    Focus(main, text);
    vp::test::PressKeys({VK_CONTROL, 'T'});
    EXPECT_TRUE(WaitFor([&] { return TextOf(text) == L"main"; })) << "the main note was not shown";
    EXPECT_EQ(TextOf(zx), L"4");
    EXPECT_EQ(SendMessageW(GetDlgItem(main, kOption0), BM_GETCHECK, 0, 0), BST_CHECKED);
    TerminateProcess(program.process(), 0);
}

// A UTF-8 and a UTF-16 file opened from the command line show their text, and Ctrl+S after an
// edit writes them back in the encoding they came in.
TEST_F(EditorEndToEnd, UnicodeFilesAreSavedInTheirOwnEncoding) {
    struct Case {
        const char* name;
        std::string before, after;
        std::wstring shown;
    };
    const Case cases[] = {
        {"utf-8", "caf\xC3\xA9 \xE4\xB8\xAD", "caf\xC3\xA9 \xE4\xB8\xADx", L"caf\u00e9 \u4e2d"},
        {"utf-16", std::string("\xFF\xFE\x2D\x4E\xE9\0", 6),
         std::string("\xFF\xFE\x2D\x4E\xE9\0x\0", 8), L"\u4e2d\u00e9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::wstring file = notes_ + L"\\unicode.txt";
        WriteFileBytes(file, c.before);
        Program program(L"\"" + file + L"\"");
        HWND main = nullptr;
        ASSERT_TRUE(
            WaitFor([&] { return (main = program.MainWindow()) && IsWindowVisible(main); }));
        HWND text = GetDlgItem(main, kText1);
        ASSERT_TRUE(WaitFor([&] { return TextOf(text) == c.shown; })) << TextOf(text).size();
        SendMessageTimeoutW(text, EM_SETSEL, 100, 100, SMTO_ABORTIFHUNG, 5000, nullptr);
        Focus(main, text);
        vp::test::PressKeys({'X'});
        ASSERT_TRUE(WaitFor([&] { return TextOf(text) == c.shown + L"x"; }));
        vp::test::PressKeys({VK_CONTROL, 'S'});
        EXPECT_TRUE(WaitFor([&] { return ReadFileBytes(file) == c.after; }))
            << "the file was not written back in its encoding";
        TerminateProcess(program.process(), 0);
        WaitFor([&] { return !ProgramRunning(); }, 10000);
    }
}

}  // namespace
