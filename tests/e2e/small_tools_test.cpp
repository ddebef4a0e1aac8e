// The small tools from the running vellumpad.exe: an own program with blanks in its path and a
// parameter started from the Tools menu, a missing one reported, the task manager and the
// system information opened from the menu, and the ruler window and a real drag of its pencil.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "core/ui/main_window.h"
#include "support/e2e_support.h"
#include "support/system_input.h"
#include "tools/ui/screen_ruler_window.h"
#include "tools/ui/system_info_dialog.h"
#include "tools/ui/task_manager_dialog.h"

namespace {

using namespace vp::e2e;
constexpr wchar_t kProgKey[] = L"software\\orvel\\Vellumpad\\prog";

// A visible top-level window of the process with this caption.
HWND WaitForCaption(const Program& program, const std::wstring& caption, int milliseconds = 20000) {
    struct Search {
        DWORD process;
        const std::wstring* caption;
        HWND found;

        // Named CALLBACK: a lambda is not stdcall on 32-bit Windows.
        static BOOL CALLBACK Visit(HWND window, LPARAM data) {
            auto& s = *reinterpret_cast<Search*>(data);
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            if (owner == s.process && IsWindowVisible(window) && TextOf(window) == *s.caption) {
                s.found = window;
                return FALSE;
            }
            return TRUE;
        }
    } search{program.id(), &caption, nullptr};
    WaitFor(
        [&] {
            EnumWindows(&Search::Visit, reinterpret_cast<LPARAM>(&search));
            return search.found != nullptr;
        },
        milliseconds);
    return search.found;
}

std::wstring ReadWide(const std::filesystem::path& path) {
    const std::string bytes = ReadFileBytes(path.wstring());
    return std::wstring(reinterpret_cast<const wchar_t*>(bytes.data()), bytes.size() / 2);
}

// With VP_HOLD_MS set each window stays that long, for a screenshot from outside.
void Hold() {
    if (const char* hold = std::getenv("VP_HOLD_MS")) Sleep(static_cast<DWORD>(std::atoi(hold)));
}

class SmallToolsEndToEnd : public ::testing::Test {
  protected:
    void SetUp() override {
        EndRunningProgramAndClearStore();
        ASSERT_FALSE(ProgramRunning()) << "an earlier instance is still running";
        notes_ = FreshTempFolder(L"vp-e2e-smalltools");
        WriteInstalledStart(notes_);
    }
    void TearDown() override { RegDeleteTreeW(HKEY_CURRENT_USER, kKey); }
    std::wstring notes_;
};

TEST_F(SmallToolsEndToEnd, OwnProgramWithBlanksAndParameterStartsFromTheToolsMenu) {
    const std::filesystem::path folder =
        std::filesystem::path(FreshTempFolder(L"vp-e2e-own programs")) / L"with blanks";
    std::filesystem::create_directories(folder);
    const auto copy = folder / L"record args.exe";
    ASSERT_TRUE(CopyFileW((ExeFolder() + L"\\vp_screen_target.exe").c_str(), copy.c_str(), FALSE));
    WriteValue(kProgKey, L"0", L"Recorder<" + copy.wstring() + L"<--record \"a b\" c");
    WriteValue(kProgKey, L"1", L"Gone<C:\\no such folder\\gone.exe<");

    Program program;
    ASSERT_TRUE(program.started());
    HWND main = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (main = program.MainWindow()) && IsWindowVisible(main); }));

    if (std::getenv("VP_HOLD_MS")) {
        // The own-programs dialog as the user sees it, then closed.
        PostMessageW(main, WM_COMMAND, vp::kMenuAddOwn, 0);
        HWND progs = WaitForCaption(program, L"Add own programs");
        ASSERT_NE(progs, nullptr);
        Hold();
        PostMessageW(progs, WM_COMMAND, IDCANCEL, 0);
        ASSERT_TRUE(WaitFor([&] { return !IsWindow(progs); }));
    }
    PostMessageW(main, WM_COMMAND, vp::kMenuOwnProgram1, 0);
    const auto recorded = folder / L"recorded.txt";
    ASSERT_TRUE(WaitFor([&] { return FileExists(recorded.wstring()); }))
        << "the own program did not start";
    EXPECT_TRUE(WaitFor([&] { return ReadWide(recorded) == L"--record \"a b\" c"; }))
        << ReadWide(recorded);

    // A program that is not there: the shell's reason after "Error: "; the program goes on.
    PostMessageW(main, WM_COMMAND, vp::kMenuOwnProgram1 + 1, 0);
    HWND box = program.WaitForBox(20000);
    ASSERT_NE(box, nullptr);
    EXPECT_NE(BoxText(box).find(L"|Error: "), std::wstring::npos) << BoxText(box);
    Press(box, IDOK);
    EXPECT_TRUE(WaitFor([&] { return !IsWindow(box); }));
    EXPECT_TRUE(IsWindow(main));
}

TEST_F(SmallToolsEndToEnd, TaskManagerSystemInformationAndRulerOpenFromTheMenus) {
    Program program;
    ASSERT_TRUE(program.started());
    HWND main = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (main = program.MainWindow()) && IsWindowVisible(main); }));

    PostMessageW(main, WM_COMMAND, vp::kMenuTaskManager, 0);
    HWND task = WaitForCaption(program, L"Vellumpad Task-Manager");
    ASSERT_NE(task, nullptr) << "the Tools menu did not open the task manager";
    HWND list = GetDlgItem(task, vp::tools::task_ids::kList);
    EXPECT_GT(SendMessageW(list, LB_GETCOUNT, 0, 0), 1);
    EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), 0);  // the first line is selected
    Hold();
    PostMessageW(task, WM_COMMAND, IDCANCEL, 0);
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(task); }));

    PostMessageW(main, WM_COMMAND, vp::kMenuSystemInfo, 0);
    HWND info = WaitForCaption(program, L"Info");
    ASSERT_NE(info, nullptr) << "the menu did not open the system information";
    EXPECT_EQ(
        TextOf(GetDlgItem(info, vp::tools::info_ids::kHours)).rfind(L"Vellumpad has run for ", 0),
        0u);
    const std::wstring version = TextOf(GetDlgItem(info, vp::tools::info_ids::kVersion));
    EXPECT_NE(version.find(L"Windows"), std::wstring::npos);
    // The system's word size, whatever this program was built for.
    SYSTEM_INFO system{};
    GetNativeSystemInfo(&system);
    const bool system64 = system.wProcessorArchitecture == PROCESSOR_ARCHITECTURE_AMD64 ||
                          system.wProcessorArchitecture == PROCESSOR_ARCHITECTURE_ARM64;
    EXPECT_NE(version.find(system64 ? L", 64 bit" : L", 32 bit"), std::wstring::npos) << version;
    Hold();
    PostMessageW(info, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(info); }));

    PostMessageW(main, WM_COMMAND, vp::kMenuScreenRuler, 0);
    HWND ruler = program.WaitForWindow(vp::tools::ScreenRulerWindow::kClassName, 20000, true);
    ASSERT_NE(ruler, nullptr) << "the menu did not open the ruler";
    EXPECT_EQ(TextOf(ruler), L"Measure screen distances");
    Hold();
    PostMessageW(ruler, WM_CLOSE, 0, 0);
    EXPECT_TRUE(WaitFor([&] { return !IsWindow(ruler); }));
}

// The pencil dragged with the real mouse: Ctrl fixes the first corner, the release the last;
// the main window steps aside during the drag and comes back after it.
TEST_F(SmallToolsEndToEnd, TheRulerMeasuresADragOfThePencil) {
    Program program;
    ASSERT_TRUE(program.started());
    HWND main = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (main = program.MainWindow()) && IsWindowVisible(main); }));
    PostMessageW(main, WM_COMMAND, vp::kMenuScreenRuler, 0);
    HWND ruler = program.WaitForWindow(vp::tools::ScreenRulerWindow::kClassName, 20000, true);
    ASSERT_NE(ruler, nullptr);
    SetForegroundWindow(ruler);
    WaitFor([&] { return GetForegroundWindow() == ruler; }, 5000);
    // The pencil's middle (24, 82 at 96 dots per inch) on the screen.
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    POINT pencil{MulDiv(24, dpi, 96), MulDiv(82, dpi, 96)};
    ClientToScreen(ruler, &pencil);
    const POINT first{600, 700}, last{900, 700};

    vp::test::SendMouseMove(pencil.x, pencil.y);
    Sleep(200);
    vp::test::SendLeftButton(true);
    // The ruler reads the pointer where it is when it takes Ctrl, so the hand goes on only once
    // the main window has stepped aside (under Wine without a window manager that takes a
    // moment, and the ruler's thread does nothing else meanwhile).
    EXPECT_TRUE(WaitFor([&] { return !IsWindowVisible(main); }, 5000))
        << "the main window stayed in the way";
    DWORD_PTR answer = 0;
    SendMessageTimeoutW(ruler, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, &answer);
    Sleep(150);
    vp::test::MoveMouseInSteps(pencil, first, Sleep);
    // Where the pointer really is (the mouse's own units may round a pixel off).
    POINT from{}, to{};
    GetCursorPos(&from);
    vp::test::SendKey(VK_CONTROL, true);
    Sleep(100);
    vp::test::SendKey(VK_CONTROL, false);
    Sleep(150);
    vp::test::MoveMouseInSteps(first, last, Sleep);
    GetCursorPos(&to);
    ASSERT_NEAR(to.x - from.x, last.x - first.x, 2);
    EXPECT_FALSE(IsWindowVisible(main)) << "the main window came back during the drag";
    vp::test::SendLeftButton(false);
    HWND pixels = GetDlgItem(ruler, vp::tools::ruler_ids::kPixels);
    ASSERT_TRUE(WaitFor([&] { return !TextOf(pixels).empty(); }, 10000)) << "nothing measured";
    std::wstring measured = TextOf(pixels);
    std::replace(measured.begin(), measured.end(), L',', L'.');
    // Both end pixels count.
    EXPECT_NEAR(_wtof(measured.c_str()), 1 + std::hypot(to.x - from.x, to.y - from.y), 0.01)
        << "measured: " << measured.c_str();
    EXPECT_TRUE(WaitFor([&] { return IsWindowVisible(main) != FALSE; }, 5000))
        << "the main window did not come back";
    PostMessageW(ruler, WM_CLOSE, 0, 0);
    EXPECT_TRUE(WaitFor([&] { return !IsWindow(ruler); }));
}

TEST_F(SmallToolsEndToEnd, VolumeKeysRestWhileTheDontShowAgainBoxIsOpen) {
    WriteValue(L"laut", L"1");
    WriteValue(L"VolScale", L"1");
    WriteValue(L"KeyLautKey", L"117");  // F6 louder
    WriteValue(L"VcheckZnotspeich", L"0");
    Program program;
    ASSERT_TRUE(program.started());
    HWND main = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (main = program.MainWindow()) && IsWindowVisible(main); }));
    HWND volume = nullptr;
    ASSERT_TRUE(WaitFor([&] {
        volume = FindWindowW(L"Vellumpad.Quickvol", nullptr);
        return volume != nullptr;
    })) << "the volume keys are not on";
    auto pressLouder = [] {
        vp::test::PressKeys({VK_F6});
        Sleep(300);
    };

    // Save As on a side note asks first, in the box with the don't-show-again tick.
    PostMessageW(FindWindowExW(main, nullptr, L"Button", L"Z1"), BM_CLICK, 0, 0);
    Sleep(500);
    PostMessageW(main, WM_COMMAND, vp::kMenuSaveAs, 0);
    HWND box = program.WaitForBox(20000);
    ASSERT_NE(box, nullptr) << "no question before saving a side note";
    pressLouder();
    EXPECT_FALSE(IsWindowVisible(volume)) << "the key acted while the box was open";
    PostMessageW(box, WM_COMMAND, IDCANCEL, 0);
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(box); }));

    // Without the box the same key shows the volume bar.
    pressLouder();
    EXPECT_TRUE(WaitFor([&] { return IsWindowVisible(volume) != FALSE; }, 3000))
        << "the key does not act at all";
    PostMessageW(main, WM_COMMAND, vp::kMenuExit, 0);
    program.Ended(10000);
}

}  // namespace
