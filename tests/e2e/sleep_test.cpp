// Sleep mode as the user meets it: the real vellumpad.exe goes to sleep at start, leaves its wake
// strip at the configured screen edge, and wakes when the mouse touches the strip or the wake
// hotkey is pressed. The mouse and the keys are real input of this process, which shares the
// desktop with the program.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "support/e2e_support.h"
#include "window/ui/wake_strip_window.h"
#include "support/system_input.h"

namespace vp::e2e {
namespace {

constexpr wchar_t kRemindKey[] = L"software\\orvel\\Vellumpad\\remind";
constexpr const wchar_t* kStripClass = win::WakeStripWindow::kClassName;
constexpr wchar_t kMainClass[] = L"Vellumpad.Form1";

// Moves the mouse as a user would: real input, absolute over the primary screen.
void MoveMouse(int x, int y) {
    test::SendMouseMove(x, y);
    // The move is queued; what follows must see the cursor where it went.
    WaitFor(
        [&] {
            POINT cursor{};
            GetCursorPos(&cursor);
            return std::abs(cursor.x - x) <= 1 && std::abs(cursor.y - y) <= 1;
        },
        2000);
}

// Where the mouse rests between the steps: far from every strip of these tests.
void ParkMouse() {
    MoveMouse(GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) - 20);
}

int Dpi() {
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : 96;
}
int ToPixels(int twips) { return MulDiv(twips, Dpi(), 1440); }
int ToTwips(int pixels) { return MulDiv(pixels, 1440, Dpi()); }

bool MainShown(const Program& program) { return program.Window(kMainClass, true) != nullptr; }
bool StripShown(const Program& program) { return program.Window(kStripClass, true) != nullptr; }
HWND StripOf(const Program& program) { return program.Window(kStripClass); }
// Start-up is over and the program sleeps: the strip shown, the main window hidden.
// Asleep at the strip, and the start over. The strip goes up before the rest of the start is
// built; the mouse meanwhile waits in the queue, and a test that moves it in and out in that
// time would measure the queue rather than the wake.
bool WaitUntilAsleep(const Program& program) {
    return WaitFor([&] {
               return program.MainWindow() && StripShown(program) && !MainShown(program);
           }) &&
           WaitForInputIdle(program.process(), 20000) == 0;
}

RECT RectOf(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    return rect;
}

std::string Describe(const RECT& r) {
    return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + ")-(" +
           std::to_string(r.right) + "," + std::to_string(r.bottom) + ")";
}

// The centre of a window, where the mouse touches it.
POINT Centre(HWND window) {
    const RECT r = RectOf(window);
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// The stored strip, as start-up places it: its pixels from its twips.
RECT ExpectedPixels(int left, int top, int width, int height) {
    const int x = ToPixels(left), y = ToPixels(top);
    return {x, y, x + ToPixels(width), y + ToPixels(height)};
}

class SleepMode : public ::testing::Test {
  protected:
    void SetUp() override {
        SetProcessDPIAware();  // pixels as the program sees them
        EndRunningProgramAndClearStore();
        ASSERT_FALSE(ProgramRunning()) << "an earlier instance is still running";
        notes_ = FreshTempFolder(L"vp-e2e-sleep-notes");
        // A store as a previous run leaves it (no StartNoSleep): the program sleeps at start.
        WriteValue(L"f", L"ja");
        WriteValue(L"lVer", L"5.5.53");
        WriteValue(L"FldrSavNotZw", notes_);
        WriteValue(L"Anim", L"0");
        WriteValue(L"wachZoegerZ", L"0");
        Strip(L"0", L"3000", L"3000", L"150");
        ParkMouse();
    }
    void TearDown() override {
        ParkMouse();
        RegDeleteTreeW(HKEY_CURRENT_USER, kKey);
    }
    static void Strip(const wchar_t* edge, const wchar_t* position, const wchar_t* length,
                      const wchar_t* thickness) {
        WriteValue(L"f3pos", edge);
        WriteValue(L"f3left", position);
        WriteValue(L"f3l", length);
        WriteValue(L"f3b", thickness);
    }
    std::wstring notes_;
    static void Hotkey(const wchar_t* method) {
        WriteValue(L"AufwArt", method);
        WriteValue(L"AufwHK", L"81");  // Q
        WriteValue(L"AufwHKm", L"3");  // Ctrl+Shift
    }
};

TEST_F(SleepMode, LaterStartSleepsAtTheStripAndTheMouseWakesTheWindow) {
    Program program;
    ASSERT_TRUE(program.started());
    ASSERT_TRUE(WaitUntilAsleep(program)) << "the program did not go to sleep at start";
    const RECT strip = RectOf(StripOf(program));
    const RECT expected = ExpectedPixels(3000, 0, 3000, 150);
    EXPECT_TRUE(EqualRect(&strip, &expected)) << Describe(strip);
    EXPECT_TRUE(GetWindowLongW(StripOf(program), GWL_EXSTYLE) & WS_EX_TOPMOST);

    const POINT touch = Centre(StripOf(program));
    MoveMouse(touch.x, touch.y);
    ASSERT_TRUE(WaitFor([&] { return MainShown(program); }, 5000)) << "the strip did not wake";
    EXPECT_TRUE(WaitFor([&] { return !StripShown(program); }, 2000));
    const RECT main = RectOf(program.MainWindow());
    EXPECT_GT(main.right - main.left, 100);
    EXPECT_GT(main.bottom - main.top, 100);

    // Escape sends it to sleep again: the strip comes back at the same place. (The window
    // system may still deliver the strip a move from the touch; give it time to arrive first.)
    ParkMouse();
    Sleep(1000);
    PostMessageW(program.MainWindow(), WM_KEYDOWN, VK_ESCAPE, 0);
    ASSERT_TRUE(WaitFor([&] { return StripShown(program) && !MainShown(program); }, 5000))
        << "strip " << StripShown(program) << " main " << MainShown(program);
    const RECT again = RectOf(StripOf(program));
    EXPECT_TRUE(EqualRect(&again, &expected)) << Describe(again);
    // The size a previous wake remembered is the one the next run uses.
    Send(CommandBox(), "yVP4/beend");
    ASSERT_TRUE(WaitFor([] { return !ProgramRunning(); }));
    EXPECT_EQ(ReadValue(L"f3l"), L"3000");
    EXPECT_EQ(ReadValue(L"f3b"), L"150");
}

TEST_F(SleepMode, ASecondStartWakesTheSleepingWindow) {
    Program program;
    ASSERT_TRUE(program.started());
    ASSERT_TRUE(WaitUntilAsleep(program));
    Program second;
    ASSERT_TRUE(second.started());
    ASSERT_TRUE(second.Ended(20000)) << "the second start did not hand over and end";
    DWORD exitCode = 1;
    GetExitCodeProcess(second.process(), &exitCode);
    EXPECT_EQ(exitCode, 0u) << "the second start did not end cleanly";
    EXPECT_TRUE(WaitFor([&] { return MainShown(program) && !StripShown(program); }, 5000));
}

TEST_F(SleepMode, ALongNoteIsSavedAndKeptThroughTheAnimatedSleepAndWake) {
    WriteValue(L"Anim", L"2");  // the own steps
    WriteValue(L"StartNoSleep", L"1");
    Program program;
    ASSERT_TRUE(program.started());
    ASSERT_TRUE(WaitFor([&] { return MainShown(program); }));
    HWND main = program.MainWindow();
    HWND note = GetDlgItem(main, 100);  // Text1
    ASSERT_NE(note, nullptr);
    std::wstring text;
    for (int line = 0; text.size() < 3000; ++line) {
        text +=
            L"Line " + std::to_wstring(line) + L" of a note longer than the animation keeps\r\n";
    }
    SendMessageTimeoutW(note, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()),
                        SMTO_ABORTIFHUNG, 5000, nullptr);
    SendMessageW(note, EM_SETMODIFY, TRUE, 0);
    const RECT before = RectOf(main);

    PostMessageW(main, WM_KEYDOWN, VK_ESCAPE, 0);
    ASSERT_TRUE(WaitUntilAsleep(program));
    EXPECT_EQ(TextOf(note), text) << "the note changed while the window shrank";
    // Going to sleep saved the unsaved main note in the rescue file.
    const std::string rescued = ReadFileBytes(notes_ + L"\\quicktmp.$$$");
    EXPECT_EQ(rescued, std::string(text.begin(), text.end()));

    const POINT touch = Centre(StripOf(program));
    MoveMouse(touch.x, touch.y);
    ASSERT_TRUE(WaitFor([&] { return MainShown(program) && !StripShown(program); }, 10000));
    // The own steps grow the window back to the size it had.
    ASSERT_TRUE(WaitFor(
        [&] {
            const RECT now = RectOf(main);
            return EqualRect(&now, &before) != 0;
        },
        10000))
        << Describe(RectOf(main)) << " before " << Describe(before);
    EXPECT_EQ(TextOf(note), text);
}

TEST_F(SleepMode, TheStripsMenuWakesAndEndsTheProgram) {
    WriteValue(L"wachZoegerZ", L"5000");  // the mouse on the strip does not wake it in time
    Program program;
    ASSERT_TRUE(program.started());
    ASSERT_TRUE(WaitUntilAsleep(program));
    HWND strip = StripOf(program);
    const POINT touch = Centre(strip);
    // The strip's menu, opened by a click; its keys go to the menu window itself, so that
    // they reach the menu whichever window is in front.
    auto openMenu = [&] {
        MoveMouse(touch.x, touch.y);
        PostMessageW(strip, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
        HWND menu = nullptr;
        WaitFor([&] { return (menu = program.Window(L"#32768", true)) != nullptr; }, 5000);
        Sleep(200);
        return menu;
    };
    // "&Wake Up" wakes the window.
    HWND menu = openMenu();
    ASSERT_NE(menu, nullptr) << "no menu on a click";
    PostMessageW(menu, WM_CHAR, L'w', 0);
    ASSERT_TRUE(WaitFor([&] { return MainShown(program) && !StripShown(program); }, 5000));

    ParkMouse();
    Sleep(1000);
    PostMessageW(program.MainWindow(), WM_KEYDOWN, VK_ESCAPE, 0);
    ASSERT_TRUE(WaitUntilAsleep(program));
    // "&Exit Vellumpad" ends the program as its own Exit does.
    menu = openMenu();
    ASSERT_NE(menu, nullptr);
    PostMessageW(menu, WM_CHAR, L'e', 0);
    EXPECT_TRUE(program.Ended(10000)) << "the menu's Exit did not end the program";
    EXPECT_EQ(ReadValue(L"schonGestartet"), L"0");
}

TEST_F(SleepMode, TheMouseOnTheStripWithShiftHeldDoesNotWake) {
    Program program;
    ASSERT_TRUE(program.started());
    ASSERT_TRUE(WaitUntilAsleep(program));
    HWND strip = StripOf(program);
    // Shift is held down on the keyboard while another program has it. (The mouse's arrival is
    // posted to the strip: the display server would report its own keyboard, without this
    // Shift, as soon as the pointer entered a window.)
    INPUT shift{};
    shift.type = INPUT_KEYBOARD;
    shift.ki.wVk = VK_SHIFT;
    SendInput(1, &shift, sizeof(shift));
    struct Release {
        INPUT up;
        ~Release() { SendInput(1, &up, sizeof(up)); }
    } release{shift};
    release.up.ki.dwFlags = KEYEVENTF_KEYUP;
    ASSERT_TRUE(WaitFor([] { return GetAsyncKeyState(VK_SHIFT) < 0; }, 2000));
    PostMessageW(strip, WM_MOUSEMOVE, 0, MAKELPARAM(5, 2));
    Sleep(1000);
    EXPECT_FALSE(MainShown(program)) << "the strip woke the window with Shift held";
    EXPECT_TRUE(StripShown(program));

    // Without Shift the same move wakes it.
    SendInput(1, &release.up, sizeof(release.up));
    ASSERT_TRUE(WaitFor([] { return GetAsyncKeyState(VK_SHIFT) >= 0; }, 2000));
    PostMessageW(strip, WM_MOUSEMOVE, 0, MAKELPARAM(5, 2));
    EXPECT_TRUE(WaitFor([&] { return MainShown(program); }, 5000));
}

TEST_F(SleepMode, StoredGeometryGivesAUsableStripOnTheScreen) {
    SetProcessDPIAware();
    const int screenW = ToTwips(GetSystemMetrics(SM_CXSCREEN));
    const int screenH = ToTwips(GetSystemMetrics(SM_CYSCREEN));
    struct Case {
        const wchar_t *edge, *position, *length, *thickness;
        int left, top, width, height;  // twips
    } cases[] = {
        // The three edges.
        {L"0", L"3000", L"3000", L"150", 3000, 0, 3000, 150},
        {L"1", L"4500", L"1500", L"300", 0, 4500, 1500, 300},
        {L"2", L"6000", L"1500", L"300", screenW - 1500, 6000, 1500, 300},
        // Position 0, garbage and negative values.
        {L"0", L"0", L"3000", L"150", 1920, 0, 3000, 150},
        {L"0", L"abc", L"3000", L"150", 1920, 0, 3000, 150},
        {L"1", L"-4000", L"1500", L"300", 0, 1, 1500, 300},
        // Beyond the screen: kept whole at its far end.
        {L"0", L"99999999999999", L"3000", L"150", screenW - 3000, 0, 3000, 150},
        {L"2", L"99999999999", L"1500", L"300", screenW - 1500, screenH - 300, 1500, 300},
        // Sizes: too small ones fall back, huge ones are the largest the options allow.
        {L"0", L"3000", L"5", L"-3", 3000, 0, 30, 20},
        {L"0", L"3000", L"99999999", L"xyz", 3000, 0, 4500, 20},
        {L"1", L"3000", L"300", L"88888888", 0, 3000, 300, 4500},
        // An edge that does not exist is the top.
        {L"7", L"3000", L"3000", L"150", 3000, 0, 3000, 150},
    };
    for (const Case& c : cases) {
        Strip(c.edge, c.position, c.length, c.thickness);
        const std::string name =
            "f3pos=" + std::to_string(_wtoi(c.edge)) + " case " + std::to_string(&c - cases);
        Program program;
        ASSERT_TRUE(program.started());
        ASSERT_TRUE(WaitUntilAsleep(program)) << name;
        const RECT strip = RectOf(StripOf(program));
        const RECT expected = ExpectedPixels(c.left, c.top, c.width, c.height);
        EXPECT_TRUE(EqualRect(&strip, &expected))
            << name << ": " << Describe(strip) << " expected " << Describe(expected);
        // Whatever was stored: on the screen, and big enough to touch.
        EXPECT_GE(strip.left, 0) << name;
        EXPECT_GE(strip.top, 0) << name;
        EXPECT_LE(strip.right, GetSystemMetrics(SM_CXSCREEN)) << name;
        EXPECT_LE(strip.bottom, GetSystemMetrics(SM_CYSCREEN)) << name;
        EXPECT_GE(strip.right - strip.left, 1) << name;
        EXPECT_GE(strip.bottom - strip.top, 1) << name;
    }
}

TEST_F(SleepMode, WakeDelayIgnoresAQuickCrossingAndWakesWhenTheMouseStays) {
    WriteValue(L"wachZoegerZ", L"800");
    Program program;
    ASSERT_TRUE(program.started());
    ASSERT_TRUE(WaitUntilAsleep(program));
    const POINT touch = Centre(StripOf(program));

    // Across the strip in well under the delay: it stays asleep.
    MoveMouse(touch.x, touch.y);
    Sleep(100);
    ParkMouse();
    Sleep(1500);
    EXPECT_FALSE(MainShown(program)) << "a quick crossing woke the window";
    EXPECT_TRUE(StripShown(program));

    // Resting on it: nothing before the delay has passed, then the window wakes.
    MoveMouse(touch.x, touch.y);
    Sleep(300);
    EXPECT_FALSE(MainShown(program)) << "woke before the delay";
    EXPECT_TRUE(WaitFor([&] { return MainShown(program); }, 5000));
}

TEST_F(SleepMode, HotkeyOnlySleepsWithoutAStripAndTheHotkeyWakes) {
    Hotkey(L"1");
    Program program;
    ASSERT_TRUE(program.started());
    ASSERT_TRUE(WaitFor([&] { return program.MainWindow() && StripOf(program); }));
    Sleep(1500);  // start-up has decided by now
    EXPECT_FALSE(MainShown(program));
    EXPECT_FALSE(StripShown(program)) << "wake method 1 shows no strip";

    test::PressKeys({VK_CONTROL, VK_SHIFT, 'Q'});
    ASSERT_TRUE(WaitFor([&] { return MainShown(program); }, 5000)) << "the hotkey did not wake";
    EXPECT_FALSE(StripShown(program));

    // Pressed while awake it only brings the window up; it still sleeps and wakes again.
    test::PressKeys({VK_CONTROL, VK_SHIFT, 'Q'});
    Sleep(300);
    EXPECT_TRUE(MainShown(program));
    PostMessageW(program.MainWindow(), WM_KEYDOWN, VK_ESCAPE, 0);
    ASSERT_TRUE(WaitFor([&] { return !MainShown(program); }, 5000));
    EXPECT_FALSE(StripShown(program));
    test::PressKeys({VK_CONTROL, VK_SHIFT, 'Q'});
    EXPECT_TRUE(WaitFor([&] { return MainShown(program); }, 5000));
}

TEST_F(SleepMode, BothWakeMethodsShowTheStripAndEitherWakes) {
    Hotkey(L"2");
    Program program;
    ASSERT_TRUE(program.started());
    ASSERT_TRUE(WaitUntilAsleep(program));
    test::PressKeys({VK_CONTROL, VK_SHIFT, 'Q'});
    ASSERT_TRUE(WaitFor([&] { return MainShown(program); }, 5000));
    EXPECT_TRUE(WaitFor([&] { return !StripShown(program); }, 2000));
}

TEST_F(SleepMode, HotkeyTakenByAnotherProgramIsReportedAndTheWindowStaysAwake) {
    Hotkey(L"2");
    // Another program holds Ctrl+Shift+Q for as long as this test runs.
    ASSERT_TRUE(RegisterHotKey(nullptr, 1, MOD_CONTROL | MOD_SHIFT, 'Q'));
    struct Release {
        ~Release() { UnregisterHotKey(nullptr, 1); }
    } release;
    Program program;
    ASSERT_TRUE(program.started());
    HWND box = program.WaitForBox();
    ASSERT_NE(box, nullptr) << "no message about the hotkey";
    std::wstring text;
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        text += TextOf(child) + L"|";
    EXPECT_NE(text.find(L"Hotkey could not be registered"), std::wstring::npos);
    PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(box, IDOK)));
    EXPECT_TRUE(WaitFor([&] { return MainShown(program); }, 10000))
        << "the window did not stay awake";
    Sleep(500);
    EXPECT_TRUE(MainShown(program));
    EXPECT_FALSE(StripShown(program));

    // The strip still wakes it.
    PostMessageW(program.MainWindow(), WM_KEYDOWN, VK_ESCAPE, 0);
    ASSERT_TRUE(WaitFor([&] { return StripShown(program) && !MainShown(program); }, 5000));
    const POINT touch = Centre(StripOf(program));
    MoveMouse(touch.x, touch.y);
    EXPECT_TRUE(WaitFor([&] { return MainShown(program); }, 5000));
}

TEST_F(SleepMode, LosingTheFocusSendsTheWindowToSleepWhenAsked) {
    WriteValue(L"SmoothSleep", L"3");
    WriteValue(L"StartNoSleep", L"1");
    Program program;
    ASSERT_TRUE(program.started());
    ASSERT_TRUE(WaitFor([&] { return MainShown(program); })) << "StartNoSleep shows the window";
    SetForegroundWindow(program.MainWindow());
    ASSERT_TRUE(WaitFor([&] { return GetForegroundWindow() == program.MainWindow(); }, 5000));
    Sleep(300);
    EXPECT_TRUE(MainShown(program));

    // Another program comes to the front.
    HWND other = CreateWindowExW(0, L"STATIC", L"other program", WS_POPUP | WS_VISIBLE, 700, 500,
                                 200, 100, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(other, nullptr);
    SetForegroundWindow(other);
    EXPECT_TRUE(WaitFor(
        [&] {
            MSG message;
            while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
            return StripShown(program) && !MainShown(program);
        },
        5000))
        << "the window did not go to sleep when the focus left it";
    DestroyWindow(other);
}

TEST_F(SleepMode, AQuestionOnTheScreenKeepsTheWindowAwakeWhenTheFocusLeaves) {
    WriteValue(L"SmoothSleep", L"3");
    WriteValue(L"StartNoSleep", L"1");
    Program program;
    ASSERT_TRUE(program.started());
    ASSERT_TRUE(WaitFor([&] { return MainShown(program); }));
    // A text the command box does not know: the program shows its error box (the sender
    // waits until it is answered).
    HWND box = CommandBox();
    std::thread sender([box] { Send(box, "Hello", 60000); });
    HWND question = program.WaitForBox();
    ASSERT_NE(question, nullptr);
    SetForegroundWindow(question);
    ASSERT_TRUE(WaitFor([&] { return GetForegroundWindow() == question; }, 5000));

    HWND other = CreateWindowExW(0, L"STATIC", L"other program", WS_POPUP | WS_VISIBLE, 700, 500,
                                 200, 100, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(other, nullptr);
    SetForegroundWindow(other);
    for (int i = 0; i < 50; ++i) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
        Sleep(20);
    }
    EXPECT_TRUE(MainShown(program)) << "the window went to sleep under its question";
    EXPECT_TRUE(IsWindowVisible(question));
    Press(question, IDOK);
    sender.join();
    DestroyWindow(other);
}

TEST_F(SleepMode, TheStripsTimerRunsTheRemindersWhileAsleep) {
    // A task at the minute the strip's first 20-second check falls into.
    SYSTEMTIME now{};
    GetLocalTime(&now);
    FILETIME file{};
    SystemTimeToFileTime(&now, &file);
    ULARGE_INTEGER ticks{{file.dwLowDateTime, file.dwHighDateTime}};
    ticks.QuadPart += 30ULL * 10000000ULL;  // start-up and the first check
    file = {ticks.LowPart, ticks.HighPart};
    SYSTEMTIME due{};
    FileTimeToSystemTime(&file, &due);
    wchar_t minute[8] = {};
    swprintf(minute, 8, L"%02d:%02d", due.wHour, due.wMinute);
    WriteValue(kRemindKey, L"ErAuftrGes", L"1");
    WriteValue(kRemindKey, L"Name1", L"Timed task");
    WriteValue(kRemindKey, L"Zeit1", minute);
    WriteValue(kRemindKey, L"Datum1", L"1");
    WriteValue(kRemindKey, L"Pfad1", L"VREMStretch your legs");
    WriteValue(kRemindKey, L"Sound1", L"(N)");

    Program program;
    ASSERT_TRUE(program.started());
    ASSERT_TRUE(WaitUntilAsleep(program));
    HWND alert = nullptr;
    ASSERT_TRUE(WaitFor(
        [&] { return (alert = program.Window(L"Vellumpad.Alert", true)) != nullptr; }, 100000))
        << "the reminder due at " << std::string(minute, minute + 5) << " did not fire";
    EXPECT_EQ(TextOf(GetDlgItem(alert, 101)), L"Stretch your legs");

    // Touching the strip confirms the alert and wakes the window.
    const POINT touch = Centre(StripOf(program));
    MoveMouse(touch.x, touch.y);
    EXPECT_TRUE(WaitFor([&] { return !IsWindowVisible(alert); }, 5000));
    MoveMouse(touch.x + 1, touch.y);
    EXPECT_TRUE(WaitFor([&] { return MainShown(program); }, 5000));
}

}  // namespace
}  // namespace vp::e2e
