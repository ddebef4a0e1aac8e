// The unit converter and the calculations window opened from the running vellumpad.exe's Tools
// menu with the mouse and the keys: a value converted and copied into the main note, Escape
// closing the tool, the always-on-top main window stepping back while a tool is open, and the
// window staying awake while a tool's file or colour dialog is up.
#include <windows.h>

#include <gtest/gtest.h>

#include <thread>

#include "core/ui/main_window.h"
#include "core/ui/main_window_ids.h"
#include "support/e2e_support.h"
#include "support/system_input.h"
#include "tools/ui/calculations_window.h"
#include "tools/ui/converter_window.h"

using vp::main_window::kIdText1;
namespace {

using namespace vp::e2e;
namespace ids = vp::tools::converter_ids;

void SetText(HWND control, const std::wstring& text) {
    SendMessageTimeoutW(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()),
                        SMTO_ABORTIFHUNG, 5000, nullptr);
}

bool Topmost(HWND window) { return (GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; }

// The visible menus of the program (the menu and its open submenus).
int OpenMenus(const Program& program) {
    int menus = 0;
    for (HWND window = FindWindowExW(nullptr, nullptr, L"#32768", nullptr); window;
         window = FindWindowExW(nullptr, window, L"#32768", nullptr)) {
        DWORD pid = 0;
        GetWindowThreadProcessId(window, &pid);
        if (pid == program.id() && IsWindowVisible(window)) ++menus;
    }
    return menus;
}

void ClickAt(POINT point) {
    vp::test::SendMouseMove(point.x, point.y);
    INPUT click[2] = {};
    click[0].type = click[1].type = INPUT_MOUSE;
    click[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    click[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(2, click, sizeof(INPUT));
}

// Opens an entry of the Tools menu as the user does: a click on the menu button of the note
// bar, then the keys: End and four times Up to "Tools" (Exit, About, Help, recent files,
// Tools), Right into it, `down` times Down to the entry, Enter.
void OpenToolFromMenu(const Program& program, HWND main, int down) {
    HWND menuButton = FindWindowExW(main, nullptr, L"BUTTON", L"M");
    ASSERT_NE(menuButton, nullptr);
    RECT button{};
    GetWindowRect(menuButton, &button);
    ClickAt({(button.left + button.right) / 2, (button.top + button.bottom) / 2});
    ASSERT_TRUE(WaitFor([&] { return OpenMenus(program) == 1; }, 10000)) << "no menu on a click";
    vp::test::PressKeys({VK_END});
    for (int i = 0; i < 4; ++i) vp::test::PressKeys({VK_UP});
    vp::test::PressKeys({VK_RIGHT});
    ASSERT_TRUE(WaitFor([&] { return OpenMenus(program) == 2; }, 5000)) << "Tools did not open";
    for (int i = 0; i < down; ++i) vp::test::PressKeys({VK_DOWN});
    vp::test::PressKeys({VK_RETURN});
    ASSERT_TRUE(WaitFor([&] { return OpenMenus(program) == 0; }, 5000));
}

class ToolsEndToEnd : public ::testing::Test {
  protected:
    void SetUp() override {
        EndRunningProgramAndClearStore();
        ASSERT_FALSE(ProgramRunning()) << "an earlier instance is still running";
        notes_ = FreshTempFolder(L"vp-e2e-tools");
        WriteInstalledStart(notes_);
    }
    void TearDown() override { RegDeleteTreeW(HKEY_CURRENT_USER, kKey); }

    void Exit(Program& program) {
        HWND box = CommandBox();
        ASSERT_TRUE(IsWindow(box));
        std::thread sender([box] { Send(box, "yVP4/beend", 60000); });
        // A changed main note is asked about; No drops it.
        HWND question = nullptr;
        WaitFor([&] { return (question = program.Window(L"#32770", true)) || program.Ended(0); },
                10000);
        if (question) Press(question, IDNO);
        sender.join();
        ASSERT_TRUE(program.Ended(20000));
    }
    std::wstring notes_;
};

TEST_F(ToolsEndToEnd, ConverterFromTheToolsMenuPutsItsResultIntoTheNote) {
    Program program;
    ASSERT_TRUE(program.started());
    HWND main = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (main = program.MainWindow()) && IsWindowVisible(main); }));
    HWND note = GetDlgItem(main, kIdText1);
    // A message the program answers only once start-up has handed it its window state.
    SetText(note, L"Distance: ");
    const bool topmostBefore = Topmost(main);

    OpenToolFromMenu(program, main, 1);
    HWND converter = program.WaitForWindow(vp::tools::ConverterWindow::kClassName, 20000, true);
    ASSERT_NE(converter, nullptr) << "the Tools menu did not open the converter";
    EXPECT_FALSE(Topmost(main)) << "the main window stays on top of the tool";

    // 12.5 km to meter: the first category and units as the window opens.
    SetText(GetDlgItem(converter, ids::kText1), L"12.5");
    PostMessageW(GetDlgItem(converter, ids::kDoConvert), BM_CLICK, 0, 0);
    ASSERT_TRUE(WaitFor([&] { return TextOf(GetDlgItem(converter, ids::kText2)) == L"12500"; }))
        << TextOf(GetDlgItem(converter, ids::kText2));
    // The note is written now, when start-up has long finished loading it.
    SetText(note, L"Distance: ");
    SendMessageW(note, EM_SETSEL, 10, 10);
    ASSERT_EQ(TextOf(note), L"Distance: ");
    PostMessageW(GetDlgItem(converter, ids::kCmdPaste0), BM_CLICK, 0, 0);
    EXPECT_TRUE(WaitFor([&] { return TextOf(note) == L"Distance: 12500"; })) << TextOf(note);

    // Escape in the number box closes the window; the main window is on top again.
    PostMessageW(GetDlgItem(converter, ids::kText1), WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_TRUE(WaitFor([&] { return !IsWindow(converter); }, 10000)) << "Escape did not close it";
    EXPECT_TRUE(WaitFor([&] { return Topmost(main) == topmostBefore; }, 5000));

    // The calculations window opens from its own entry.
    OpenToolFromMenu(program, main, 0);
    HWND calc = program.WaitForWindow(vp::tools::CalculationsWindow::kClassName, 20000, true);
    ASSERT_NE(calc, nullptr) << "the Tools menu did not open the calculations window";
    PostMessageW(calc, WM_CLOSE, 0, 0);
    EXPECT_TRUE(WaitFor([&] { return !IsWindow(calc); }, 10000));

    Exit(program);
}

TEST_F(ToolsEndToEnd, TheWindowStaysAwakeWhileAToolsDialogAsks) {
    WriteValue(L"SmoothSleep", L"3");  // sleep as soon as the program loses the focus
    Program program;
    ASSERT_TRUE(program.started());
    HWND main = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (main = program.MainWindow()) && IsWindowVisible(main); }));
    OpenToolFromMenu(program, main, 0);
    HWND calc = program.WaitForWindow(vp::tools::CalculationsWindow::kClassName, 20000, true);
    ASSERT_NE(calc, nullptr);
    HWND fileBox = GetDlgItem(calc, vp::tools::calc_ids::kTxtHashFile);
    SetText(fileBox, L"C:\\old.txt");

    // The file dialog ("...") and the colour dialog ("Choose color").
    for (int button : {vp::tools::calc_ids::kCmdHashfile, vp::tools::calc_ids::kCmdFarbBrws}) {
        PostMessageW(GetDlgItem(calc, button), BM_CLICK, 0, 0);
        HWND dialog = program.WaitForBox(10000);
        ASSERT_NE(dialog, nullptr) << button;
        // Another program comes to the front while the dialog asks.
        HWND other = CreateWindowExW(0, L"STATIC", L"other program", WS_POPUP | WS_VISIBLE, 700,
                                     500, 200, 100, nullptr, nullptr, nullptr, nullptr);
        SetForegroundWindow(other);
        for (int i = 0; i < 50; ++i) {
            MSG message;
            while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
            Sleep(20);
        }
        EXPECT_TRUE(IsWindowVisible(main)) << button << ": the window went to sleep under it";
        DestroyWindow(other);
        Press(dialog, IDCANCEL);
        EXPECT_TRUE(WaitFor([&] { return !IsWindow(dialog); }, 10000));
    }
    EXPECT_EQ(TextOf(fileBox), L"") << "cancelling the file dialog empties the file box";
    PostMessageW(calc, WM_CLOSE, 0, 0);
    Exit(program);
}

}  // namespace
