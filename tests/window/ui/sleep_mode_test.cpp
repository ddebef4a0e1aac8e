// Sleep mode with real windows: a stand-in main window with a note, the wake strip, the mouse
// and the hotkey, driven through the system's input.
#include "window/ui/sleep_mode.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

#include "core/memory_store.h"
#include "support/sleep_test_texts.h"
#include "support/system_input.h"

namespace vp::win {
namespace {

// Pumps, checks done and sleeps 5 ms until done holds or the timeout passes. A last pump and check
// after the timeout catches a condition that became true during the final sleep. Mouse wakes,
// delays and hotkeys only act while messages are pumped here.
bool PumpUntil(const std::function<bool()>& done, int timeoutMs = 3000) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < end) {
        PumpPendingMessages();
        if (done()) return true;
        Sleep(5);
    }
    PumpPendingMessages();
    return done();
}

// A condition that never holds makes PumpUntil run to its timeout, which keeps messages flowing
// for ms milliseconds.
void PumpFor(int ms) {
    PumpUntil([] { return false; }, ms);
}

// Moves the mouse as a user would (absolute move over the primary screen).
void MoveMouse(int x, int y) {
    test::SendMouseMove(x, y);
    SetCursorPos(x, y);
}

// A main window stand-in: borderless with a sizing frame and a multi-line note.
class StandInWindow {
  public:
    // Every test builds one of these, so RegisterClassW fails after the first time, but the class
    // stays registered and CreateWindowExW still works.
    StandInWindow() {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = DefWindowProcW;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.hbrBackground = CreateSolidBrush(RGB(192, 192, 192));
        windowClass.lpszClassName = L"SleepStandIn";
        RegisterClassW(&windowClass);
        window.reset(CreateWindowExW(WS_EX_TOPMOST, L"SleepStandIn", L"Vellumpad",
                                     WS_POPUP | WS_THICKFRAME, 300, 250, 387, 268, nullptr, nullptr,
                                     windowClass.hInstance, nullptr));
        note =
            CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE | ES_MULTILINE | WS_VSCROLL, 8,
                            30, 360, 220, window.get(), nullptr, windowClass.hInstance, nullptr);
        ShowWindow(window.get(), SW_SHOW);
        UpdateWindow(window.get());
    }
    UniqueWindow window;
    HWND note = nullptr;
};

class SleepModeTest : public ::testing::Test {
  protected:
    // Defaults for every test: strip on the top edge at 3000 twips, 1200 long and 150 thick, Anim
    // 0, AufwArt 0 and no wake delay. Tests change single values before calling Load.
    SleepModeTest() {
        store.CreateKey(kMainKey, RegRoot::CurrentUser);
        for (auto [name, value] : {std::pair{L"f3pos", L"0"},
                                   {L"f3left", L"3000"},
                                   {L"f3l", L"1200"},
                                   {L"f3b", L"150"},
                                   {L"Anim", L"0"},
                                   {L"AufwArt", L"0"},
                                   {L"wachZoegerZ", L"0"},
                                   {L"AutoFoc", L"1"},
                                   {L"VcheckKey", L"1"}}) {
            store.Set(name, value);
        }
        MoveMouse(900, 700);  // away from every strip
    }
    // Each call builds a new SleepMode from the current store values and destroys the previous
    // one. Messages are collected instead of shown. Only the test with Ctrl+Shift+Q already
    // registered expects Load to return false.
    void Load(bool expectHotkey = true) {
        sleep = std::make_unique<SleepMode>(host, store, test::SleepText);
        sleep->system().messageSink = [this](const std::wstring& text) {
            messages.push_back(text);
        };
        EXPECT_EQ(sleep->Load(GetModuleHandleW(nullptr), false), expectHotkey);
    }
    // In screen pixels, as the system reports the window.
    RECT StripRect() {
        RECT rect{};
        GetWindowRect(sleep->strip().hwnd(), &rect);
        return rect;
    }
    void MoveOntoStrip() {
        RECT r = StripRect();
        MoveMouse((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    bool MainShown() { return IsWindowVisible(window.window.get()) != FALSE; }

    // Declared before host, so host is built from handles that already exist. Members are
    // destroyed in reverse order, so sleep goes before the store and host it was given.
    StandInWindow window;
    Win32SleepHost host{window.window.get(), window.note};
    MemoryStore store;
    std::unique_ptr<SleepMode> sleep;
    std::vector<std::wstring> messages;
};

TEST_F(SleepModeTest, StripSitsAtTheConfiguredEdgeWithTheConfiguredSize) {
    int dpi = ScreenDpi();
    int screenW = GetSystemMetrics(SM_CXSCREEN);
    // Converts at 1440 twips per inch, e.g. at 96 dpi px(3000) = 200 and px(150) = 10. Right and
    // bottom allow one pixel because adding two rounded conversions can differ by one from
    // converting the sum.
    auto px = [&](int twips) { return MulDiv(twips, dpi, 1440); };
    struct Case {
        const wchar_t* edge;
        RECT expected;
    } cases[] = {
        {L"0", {px(3000), 0, px(3000) + px(1200), px(150)}},
        {L"1", {0, px(3000), px(1200), px(3000) + px(150)}},
        {L"2", {screenW - px(1200), px(3000), screenW, px(3000) + px(150)}},
    };
    for (const auto& c : cases) {
        store.Set(L"f3pos", c.edge);
        Load();
        sleep->controller().GoToSleep();
        PumpFor(50);
        EXPECT_FALSE(MainShown());
        HWND strip = sleep->strip().hwnd();
        EXPECT_TRUE(IsWindowVisible(strip));
        EXPECT_TRUE(GetWindowLongPtrW(strip, GWL_EXSTYLE) & WS_EX_TOPMOST);
        RECT r = StripRect();
        EXPECT_EQ(r.left, c.expected.left) << "edge " << c.edge;
        EXPECT_EQ(r.top, c.expected.top) << "edge " << c.edge;
        EXPECT_NEAR(r.right, c.expected.right, 1) << "edge " << c.edge;
        EXPECT_NEAR(r.bottom, c.expected.bottom, 1) << "edge " << c.edge;
        // WakeDirect shows the main window and hides the strip without any pumping in between.
        sleep->controller().WakeDirect();
        EXPECT_TRUE(MainShown());
        EXPECT_FALSE(IsWindowVisible(strip));
    }
}

TEST_F(SleepModeTest, MouseOntoTheStripWakesAndKeepsNoteAndSelection) {
    Load();
    SetWindowTextW(window.note, L"Hello sleeping note");
    // Selects characters 6 to 14, the word "sleeping", which must survive sleep and wake.
    SendMessageW(window.note, EM_SETSEL, 6, 14);
    sleep->controller().GoToSleep();
    PumpFor(50);
    ASSERT_FALSE(MainShown());
    MoveOntoStrip();
    // A wake by mouse only happens while messages are processed, so this polls.
    ASSERT_TRUE(PumpUntil([&] { return MainShown(); }));
    EXPECT_FALSE(IsWindowVisible(sleep->strip().hwnd()));
    DWORD start = 0, end = 0;
    SendMessageW(window.note, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 6u);
    EXPECT_EQ(end, 14u);
}

// The delay is 400 ms. Being on the strip for 60 ms and then 700 ms away must not wake, so leaving
// cancels the pending wake. A second stay must not wake within 100 ms, only after the delay.
TEST_F(SleepModeTest, WakeDelayIgnoresAQuickCrossingButWakesWhenTheMouseStays) {
    store.Set(L"wachZoegerZ", L"400");
    Load();
    sleep->controller().GoToSleep();
    PumpFor(50);
    MoveOntoStrip();
    PumpFor(60);
    MoveMouse(900, 700);  // gone before the delay runs out
    PumpFor(700);
    EXPECT_FALSE(MainShown());
    MoveOntoStrip();
    PumpFor(100);
    EXPECT_FALSE(MainShown());  // not before the delay
    EXPECT_TRUE(PumpUntil([&] { return MainShown(); }, 2000));
}

TEST_F(SleepModeTest, HotkeyOnlyShowsNoStripAndTheHotkeyWakes) {
    store.Set(L"AufwArt", L"1");
    store.Set(L"AufwHK", L"81");  // Q
    store.Set(L"AufwHKm", L"3");  // Ctrl+Shift
    Load();
    sleep->controller().GoToSleep();
    PumpFor(50);
    EXPECT_FALSE(MainShown());
    EXPECT_FALSE(IsWindowVisible(sleep->strip().hwnd()));
    test::PressKeys({VK_CONTROL, VK_SHIFT, 'Q'});
    EXPECT_TRUE(PumpUntil([&] { return MainShown(); }));
    // No message means the hotkey was registered.
    EXPECT_TRUE(messages.empty());
}

TEST_F(SleepModeTest, HotkeyTakenByAnotherProgramGivesMessage881) {
    // Takes Ctrl+Shift+Q first so that SleepMode's registration of the same combination fails, and
    // releases it right after Load so that later tests can register it.
    ASSERT_TRUE(RegisterHotKey(nullptr, 77, MOD_CONTROL | MOD_SHIFT, 'Q'));
    store.Set(L"AufwArt", L"2");
    store.Set(L"AufwHK", L"81");
    store.Set(L"AufwHKm", L"3");
    Load(false);
    UnregisterHotKey(nullptr, 77);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], L"Hotkey could not be registered!");
    EXPECT_TRUE(MainShown());
}

// 3000 characters is above the 2000 at which NeedsAnimationText turns true. The final 'z' shows
// nothing is cut from the end, and the window must come back at its size from before sleep.
TEST_F(SleepModeTest, LongNoteSurvivesTheOwnStepAnimation) {
    store.Set(L"Anim", L"2");
    Load();
    std::wstring note(3000, L'a');
    note[2999] = L'z';
    SetWindowTextW(window.note, note.c_str());
    RECT before{};
    GetWindowRect(window.window.get(), &before);
    // GoToSleep and WakeDirect finish synchronously, since the checks follow with no pumping.
    sleep->controller().GoToSleep();
    EXPECT_FALSE(MainShown());
    EXPECT_EQ(host.NoteText(), note);
    sleep->controller().WakeDirect();
    EXPECT_TRUE(MainShown());
    EXPECT_EQ(host.NoteText(), note);
    RECT after{};
    GetWindowRect(window.window.get(), &after);
    EXPECT_EQ(after.right - after.left, before.right - before.left);
    EXPECT_EQ(after.bottom - after.top, before.bottom - before.top);
}

// Holds each state on the screen for VP_SCREENSHOT_PAUSE_MS so that a screenshot can be taken.
TEST_F(SleepModeTest, ScreenshotPauses) {
    const char* pause = std::getenv("VP_SCREENSHOT_PAUSE_MS");
    if (!pause) GTEST_SKIP() << "VP_SCREENSHOT_PAUSE_MS not set";
    // A value atoi cannot read gives 0, so no pause.
    int ms = std::atoi(pause);
    store.Set(L"f3farb", L"255");
    SetWindowTextW(window.note, L"A note that went to sleep and woke up again.");
    for (const wchar_t* edge : {L"0", L"1", L"2"}) {
        store.Set(L"f3pos", edge);
        // The top edge gets a long flat strip and the side edges a tall narrow one, each 3000 by
        // 300 twips.
        store.Set(L"f3l", *edge == L'0' ? L"3000" : L"300");
        store.Set(L"f3b", *edge == L'0' ? L"300" : L"3000");
        Load();
        sleep->controller().GoToSleep();
        // Flushed at once so that a process reading stdout can time its screenshot to the pause
        // that follows.
        printf("SHOT edge%ls\n", edge);
        fflush(stdout);
        PumpFor(ms);
        sleep->controller().WakeDirect();
    }
    printf("SHOT awake\n");
    fflush(stdout);
    PumpFor(ms);
}

}  // namespace
}  // namespace vp::win
