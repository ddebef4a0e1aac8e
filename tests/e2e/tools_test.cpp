// The unit converter and the calculations window opened from the running vellumpad.exe's Tools
// menu: a value converted and copied into the main note, Escape closing the tool, and the
// always-on-top main window stepping back while a tool is open.
#include <windows.h>

#include <gtest/gtest.h>

#include <thread>

#include "core/ui/main_window.h"
#include "support/e2e_support.h"
#include "tools/ui/calculations_window.h"
#include "tools/ui/converter_window.h"

namespace {

using namespace vp::e2e;
namespace ids = vp::tools::converter_ids;

constexpr int kText1 = 100;  // the main note

void SetText(HWND control, const std::wstring& text) {
    SendMessageTimeoutW(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()),
                        SMTO_ABORTIFHUNG, 5000, nullptr);
}

bool Topmost(HWND window) { return (GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; }

class ToolsEndToEnd : public ::testing::Test {
  protected:
    void SetUp() override {
        EndRunningProgramAndClearStore();
        ASSERT_FALSE(ProgramRunning()) << "an earlier instance is still running";
        notes_ = FreshTempFolder(L"vp-e2e-tools");
        WriteValue(L"f", L"ja");
        WriteValue(L"lVer", L"5.5.53");
        WriteValue(L"FldrSavNotZw", notes_);
        WriteValue(L"StartNoSleep", L"1");
        WriteValue(L"Leist", L"3");
    }
    void TearDown() override { RegDeleteTreeW(HKEY_CURRENT_USER, kKey); }

    void Exit(Program& program) {
        HWND box = CommandBox();
        ASSERT_TRUE(IsWindow(box));
        std::thread sender([box] { Send(box, "yVP4/beend", 60000); });
        // The changed main note is asked about; No drops it.
        if (HWND question = program.WaitForBox(10000)) Press(question, IDNO);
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
    HWND note = GetDlgItem(main, kText1);
    SetText(note, L"Distance: ");
    SendMessageW(note, EM_SETSEL, 10, 10);
    const bool topmostBefore = Topmost(main);

    PostMessageW(main, WM_COMMAND, vp::kMenuConverter, 0);
    HWND converter = program.WaitForWindow(vp::tools::ConverterWindow::kClassName, 20000, true);
    ASSERT_NE(converter, nullptr) << "the Tools menu did not open the converter";
    EXPECT_FALSE(Topmost(main)) << "the main window stays on top of the tool";

    // 12.5 km to meter: the first category and units as the window opens.
    SetText(GetDlgItem(converter, ids::kText1), L"12.5");
    PostMessageW(GetDlgItem(converter, ids::kDoConvert), BM_CLICK, 0, 0);
    ASSERT_TRUE(WaitFor([&] { return TextOf(GetDlgItem(converter, ids::kText2)) == L"12500"; }))
        << TextOf(GetDlgItem(converter, ids::kText2));
    PostMessageW(GetDlgItem(converter, ids::kCmdPaste0), BM_CLICK, 0, 0);
    EXPECT_TRUE(WaitFor([&] { return TextOf(note) == L"Distance: 12500"; })) << TextOf(note);

    // Escape in the number box closes the window; the main window is on top again.
    PostMessageW(GetDlgItem(converter, ids::kText1), WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_TRUE(WaitFor([&] { return !IsWindow(converter); }, 10000)) << "Escape did not close it";
    EXPECT_TRUE(WaitFor([&] { return Topmost(main) == topmostBefore; }, 5000));

    // The calculations window opens from its own entry.
    PostMessageW(main, WM_COMMAND, vp::kMenuCalculations, 0);
    HWND calc = program.WaitForWindow(vp::tools::CalculationsWindow::kClassName, 20000, true);
    ASSERT_NE(calc, nullptr) << "the Tools menu did not open the calculations window";
    PostMessageW(calc, WM_CLOSE, 0, 0);
    EXPECT_TRUE(WaitFor([&] { return !IsWindow(calc); }, 10000));

    Exit(program);
}

}  // namespace
