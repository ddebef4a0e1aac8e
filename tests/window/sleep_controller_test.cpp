/*
 * Tests SleepController against three fakes, for the main window, the wake strip and the system,
 * plus an in-memory settings store. Every fake appends short words to one shared Log, so a test
 * can check the exact order of sleep and wake steps, either fully with ElementsAre or as a
 * subsequence with InOrder. Settings are written to the store first and then read by Controller(),
 * which reloads them each time. The fakes also expose plain fields, which tests set to steer the
 * controller's branches.
 */
#include "window/sleep_controller.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/memory_store.h"
#include "support/sleep_test_texts.h"

namespace vp {
namespace {

using ::testing::ElementsAre;

// These ids let the fakes tell the main window, the strip and any other window apart, both in
// front and under the cursor.
constexpr WindowId kMain = 100, kStrip = 200, kOther = 300;

// Records what the controller does, in order, as short words.
struct Log {
    std::vector<std::string> events;
    void Add(std::string event) { events.push_back(std::move(event)); }
};

// Records the note text current at each SetRect and AnimateSystem call in textsDuringResize, so
// tests can see what the box showed while it changed size.
class FakeHost : public SleepHost {
  public:
    explicit FakeHost(Log& log) : log_(log) {}
    WindowId Id() const override { return kMain; }
    bool IsShown() override { return shown; }
    bool IsMinimizedOrMaximized() override { return maximized; }
    void RestoreNormal() override {
        maximized = false;
        log_.Add("restore");
    }
    TwipRect Rect() override { return rect; }
    void SetRect(const TwipRect& r) override {
        rect = r;
        textsDuringResize.push_back(note);
    }
    // The inner width is a fixed 90 less than the outer width.
    int InnerWidth() override { return rect.width - 90; }
    void Show() override {
        shown = true;
        log_.Add("show");
    }
    void Hide() override {
        shown = false;
        log_.Add("hide");
    }
    bool AnimateSystem(bool show) override {
        log_.Add(show ? "animate-show" : "animate-hide");
        textsDuringResize.push_back(note);
        // When systemAnimation is off, the call fails and the shown state stays untouched.
        if (!systemAnimation) return false;
        shown = show;
        return true;
    }
    void Repaint() override { log_.Add("repaint"); }
    void SetAnimating(bool on) override { log_.Add(on ? "animating" : "animated"); }
    void AnimationFrame() override { ++frames; }
    std::wstring NoteText() override { return note; }
    void SetNoteText(const std::wstring& text) override { note = text; }
    NoteSelection Selection() override { return selection; }
    void SetSelection(NoteSelection s) override {
        selection = s;
        log_.Add("select");
    }
    void FocusNote() override { log_.Add("focus-note"); }
    void SetTopmost(bool on) override { log_.Add(on ? "main-topmost" : "main-not-topmost"); }
    void SetTaskbarButton(bool on) override { log_.Add(on ? "taskbar-on" : "taskbar-off"); }
    bool SetTransparency(int alpha) override {
        this->alpha = alpha;
        // The return value stands for whether the window is layered. When it is false, the
        // controller shows a message.
        return layered;
    }
    void SetMinuteTimer(bool on) override { log_.Add(on ? "minute-on" : "minute-off"); }
    void StartTopTimer() override { log_.Add("top-timer"); }
    void StartAutoSleepTimer() override { log_.Add("auto-sleep-timer"); }
    void LayOut() override { log_.Add("layout"); }
    void ForcedAutosave() override { log_.Add("autosave"); }
    void WriteRescueFile() override { log_.Add("rescue"); }
    bool FocuslessInputOn() override { return focusless; }
    void SetFocuslessHook(bool on) override { log_.Add(on ? "hook-on" : "hook-off"); }
    void AskDontShowAgain(const std::wstring& text, std::wstring_view value) override {
        log_.Add("ask:" + std::string(value.begin(), value.end()));
        hint = text;
    }
    // std::exchange returns the flag and clears it. The first call reports an open edit or search;
    // later calls report none.
    bool EndLabelEdit() override { return std::exchange(labelEdit, false); }
    bool CloseSearchWindow() override { return std::exchange(searchOpen, false); }
    bool ReminderAlertOpen() override { return alertOpen; }
    void ConfirmReminderAlert() override {
        alertOpen = false;
        log_.Add("alert-ok");
    }

    bool shown = true, maximized = false, systemAnimation = true, layered = true;
    bool focusless = false, labelEdit = false, searchOpen = false, alertOpen = false;
    // The fields are left, top, width, height.
    TwipRect rect{1500, 1500, 5805, 4020};
    std::wstring note, hint;
    NoteSelection selection;
    std::vector<std::wstring> textsDuringResize;
    int frames = 0, alpha = 0;

  private:
    Log& log_;
};

class FakeStrip : public WakeStripView {
  public:
    explicit FakeStrip(Log& log) : log_(log) {}
    WindowId Id() const override { return kStrip; }
    TwipRect Rect() override { return rect; }
    void Place(const TwipRect& r) override {
        rect = r;
        log_.Add("strip-place");
    }
    void SetColour(uint32_t c) override {
        colour = c;
        log_.Add("strip-colour");
    }
    void SetTopmost(bool on) override { log_.Add(on ? "strip-topmost" : "strip-not-topmost"); }
    void Show() override {
        shown = true;
        log_.Add("strip-show");
    }
    void Hide() override {
        shown = false;
        log_.Add("strip-hide");
    }
    void StartDelayTimer(int ms) override {
        delay = ms;
        log_.Add("delay-start");
    }
    // Stops without logging, so tests see it only through delay dropping to 0.
    void StopDelayTimer() override { delay = 0; }

    TwipRect rect{0, 0, 1650, 1575};
    bool shown = false;
    uint32_t colour = 0;
    int delay = 0;

  private:
    Log& log_;
};

class FakeSystem : public SleepSystem {
  public:
    explicit FakeSystem(Log& log) : log_(log) {}
    WindowId Foreground() override { return foreground; }
    void ForceForeground(WindowId w, bool) override {
        foreground = w;
        log_.Add(w == kMain ? "front-main" : "front-other");
    }
    void ClickAtCursor() override { log_.Add("click"); }
    // Shift and the general modifier share one flag.
    bool ShiftHeld() override { return modifier; }
    bool ModifierHeld() override { return modifier; }
    WindowId WindowUnderCursor() override { return underCursor; }
    ScreenMetrics Screen() override { return screen; }
    bool OnAnyMonitor(const TwipRect&) override { return onMonitor; }
    void TrimWorkingSet() override { log_.Add("trim"); }
    bool RegisterHotkey(int key, unsigned mods) override {
        registered = {key, static_cast<int>(mods)};
        // Stores the requested key and modifiers even when it reports the key as taken.
        return hotkeyFree;
    }
    void UnregisterHotkey() override { log_.Add("unregister"); }
    void ShowMessage(const std::wstring& text) override { messages.push_back(text); }
    void Wait(int) override {}

    WindowId foreground = kOther, underCursor = kStrip;
    bool modifier = false, onMonitor = true, hotkeyFree = true;
    ScreenMetrics screen{1, 28800, 16200, 28800, 16200};
    std::pair<int, int> registered{0, 0};
    std::vector<std::wstring> messages;

  private:
    Log& log_;
};

// True when every wanted event occurs in this order (others may come between).
bool InOrder(const std::vector<std::string>& events, std::vector<std::string> wanted) {
    // Walks the events once, advancing through wanted on each match. For example, events {a, x, b}
    // contain {a, b} in order, but {b, a} do not.
    size_t next = 0;
    for (const auto& e : events) {
        if (next < wanted.size() && e == wanted[next]) ++next;
    }
    return next == wanted.size();
}

class SleepControllerTest : public ::testing::Test {
  protected:
    SleepControllerTest() {
        // Seeds the store. f3left 3000, f3l 200 and f3b 70 become the strip rect {3000, 0, 200,
        // 70} checked after sleep.
        store.CreateKey(kMainKey, RegRoot::CurrentUser);
        store.Set(L"f3pos", L"0");
        store.Set(L"f3left", L"3000");
        store.Set(L"f3l", L"200");
        store.Set(L"f3b", L"70");
        store.Set(L"Anim", L"0");
        store.Set(L"VcheckKey", L"1");
    }
    SleepController& Controller() {
        // Loads settings on every call, so values stored before the call take effect.
        controller.LoadSettings(false);
        return controller;
    }
    Log log;
    FakeHost host{log};
    FakeStrip strip{log};
    FakeSystem system{log};
    MemoryStore store;
    // Declared after the fakes and the store, so all of them already exist when the controller
    // takes its references.
    SleepController controller{host, strip, system, store, test::SleepText};
};

TEST_F(SleepControllerTest, GoingToSleepRunsItsStepsInOrder) {
    // TaskBar 1 adds taskbar-off to the sleep steps, and f3farb 255 becomes the strip colour.
    store.Set(L"TaskBar", L"1");
    store.Set(L"f3farb", L"255");
    // A maximized window is restored to normal before anything else.
    host.maximized = true;
    host.selection = {4, 2};
    Controller().GoToSleep();
    EXPECT_THAT(log.events,
                ElementsAre("restore", "autosave", "minute-off", "taskbar-off", "hide",
                            "strip-colour", "strip-topmost", "strip-place", "strip-show", "trim"));
    EXPECT_FALSE(host.shown);
    EXPECT_TRUE(strip.shown);
    EXPECT_EQ(strip.colour, 255u);
    EXPECT_EQ(strip.rect, (TwipRect{3000, 0, 200, 70}));
    EXPECT_TRUE(controller.IsSleeping());
}

TEST_F(SleepControllerTest, SleepingAtStartWritesTheRescueFileAndDoesNotAnimate) {
    store.Set(L"Anim", L"2");
    host.shown = false;
    // Passing false, with the window hidden, writes the rescue file instead of autosaving. With
    // Anim 2 and the window hidden, no resize happens at all.
    Controller().GoToSleep(false);
    EXPECT_TRUE(InOrder(log.events, {"rescue", "minute-off", "hide", "strip-show"}));
    EXPECT_THAT(log.events, ::testing::Not(::testing::Contains("autosave")));
    EXPECT_TRUE(host.textsDuringResize.empty());
}

TEST_F(SleepControllerTest, WakingRunsItsStepsInOrderAndKeepsTheSelection) {
    store.Set(L"TaskBar", L"1");
    store.Set(L"AutoFoc", L"1");
    store.Set(L"SmoothSleep", L"3");
    host.selection = {7, 3};
    Controller().GoToSleep();
    // Clears the selection to stand for one lost while hidden, so the wake must put back the one
    // saved at sleep.
    host.selection = {0, 0};  // hiding may lose it
    log.events.clear();
    system.underCursor = kStrip;
    // No wake delay, so a single mouse move over the strip wakes at once.
    store.Set(L"wachZoegerZ", L"0");
    controller.OnStripMouseMove();
    EXPECT_THAT(log.events, ElementsAre("click", "strip-not-topmost", "main-topmost", "minute-on",
                                        "show", "taskbar-on", "top-timer", "layout", "front-main",
                                        "focus-note", "select", "strip-hide"));
    EXPECT_EQ(host.selection, (NoteSelection{7, 3}));
    EXPECT_TRUE(host.shown);
    EXPECT_FALSE(controller.IsSleeping());
}

TEST_F(SleepControllerTest, LongNoteShowsPlaceholderDuringOwnStepsAndStaysIntact) {
    store.Set(L"Anim", L"2");
    std::wstring note(3000, L'x');
    // A single 'y' inside the note checks that the text comes back unchanged, not merely at the
    // same length.
    note[1234] = L'y';
    host.note = note;
    Controller().GoToSleep();
    ASSERT_GT(host.textsDuringResize.size(), 10u);
    // Every shrinking step showed the placeholder; the last resize restores the width.
    for (size_t i = 0; i + 1 < host.textsDuringResize.size(); ++i) {
        EXPECT_EQ(host.textsDuringResize[i], L"Sleeping...") << i;
    }
    EXPECT_EQ(host.note, note);
    EXPECT_EQ(host.rect.width, 5805);  // width restored after hiding

    host.textsDuringResize.clear();
    controller.WakeDirect();
    ASSERT_GT(host.textsDuringResize.size(), 10u);
    for (const auto& text : host.textsDuringResize) {
        // Compares addresses to stop at the last element, the final resize that shows the note
        // again.
        if (&text == &host.textsDuringResize.back()) break;
        EXPECT_EQ(text, L"Waking up...");
    }
    EXPECT_EQ(host.note, note);
    EXPECT_EQ(host.rect.width, 5805);
    EXPECT_EQ(host.rect.height, 4020);
}

TEST_F(SleepControllerTest, ShortNoteIsNotReplacedDuringTheAnimation) {
    // With Anim 1, a 2000-character note stays in place throughout the animation.
    store.Set(L"Anim", L"1");
    host.note = std::wstring(2000, L'z');
    Controller().GoToSleep();
    EXPECT_THAT(host.textsDuringResize, ::testing::Each(std::wstring(2000, L'z')));
}

TEST_F(SleepControllerTest, MissingSystemAnimationSwitchesToOwnStepsForGood) {
    store.Set(L"Anim", L"1");
    host.systemAnimation = false;
    Controller().GoToSleep();
    // A failed system animation rewrites the stored Anim to 2 and switches the options to steps.
    // This sleep just hides the window, with no frames.
    EXPECT_EQ(store.Get(L"Anim"), L"2");
    EXPECT_EQ(controller.options().animation, AnimationKind::Steps);
    EXPECT_FALSE(host.shown);
    EXPECT_EQ(host.frames, 0);  // this time just hidden
}

TEST_F(SleepControllerTest, WakeDelayWaitsForTheMouseToStay) {
    store.Set(L"wachZoegerZ", L"40");
    Controller().GoToSleep();
    controller.OnStripMouseMove();
    EXPECT_EQ(strip.delay, 40);
    EXPECT_FALSE(host.shown);
    // The timer fires after the cursor has left the strip, so no wake happens and the timer stops.
    system.underCursor = kOther;  // crossed the strip in under 40 ms
    controller.OnDelayTimer();
    EXPECT_FALSE(host.shown);
    EXPECT_EQ(strip.delay, 0);
    controller.OnStripMouseMove();
    system.underCursor = kStrip;
    controller.OnDelayTimer();
    EXPECT_TRUE(host.shown);
}

TEST_F(SleepControllerTest, ModifierOnTheStripDoesNotWakeButAnAlertIsConfirmedFirst) {
    Controller().GoToSleep();
    host.alertOpen = true;
    // A held modifier blocks the wake. An open reminder alert is still confirmed.
    system.modifier = true;
    controller.OnStripMouseMove();
    EXPECT_FALSE(host.shown);
    EXPECT_FALSE(host.alertOpen);
    system.modifier = false;
    controller.OnStripMouseMove();
    EXPECT_TRUE(host.shown);
}

TEST_F(SleepControllerTest, DropWakesUnlessShiftIsHeld) {
    store.Set(L"wachZoegerZ", L"500");
    Controller().GoToSleep();
    // True means Shift is held, so no wake. Without Shift, a drop wakes at once despite the 500 ms
    // delay.
    controller.OnStripDrop(true);
    EXPECT_FALSE(host.shown);
    controller.OnStripDrop(false);  // direct: no delay
    EXPECT_TRUE(host.shown);
}

TEST_F(SleepControllerTest, HotkeyOnlyShowsNoStripAndTheHotkeyWakesWithoutFocus) {
    // AufwArt 1 means hotkey only, so no strip is shown. AufwHKm 3 stands for Shift plus Control.
    store.Set(L"AufwArt", L"1");
    store.Set(L"AufwHK", L"81");
    store.Set(L"AufwHKm", L"3");
    store.Set(L"AutoFoc", L"1");
    EXPECT_TRUE(Controller().RegisterWakeHotkey());
    EXPECT_EQ(system.registered,
              (std::pair<int, int>{81, static_cast<int>(kModShift | kModControl)}));
    controller.GoToSleep();
    EXPECT_FALSE(strip.shown);
    EXPECT_THAT(log.events, ::testing::Not(::testing::Contains("strip-topmost")));
    log.events.clear();
    // A hotkey wake skips front-main, even with AutoFoc set.
    controller.OnHotkey();
    EXPECT_TRUE(host.shown);
    EXPECT_THAT(log.events, ::testing::Not(::testing::Contains("front-main")));
    // Awake: the hotkey brings the window up and focuses it.
    log.events.clear();
    controller.OnHotkey();
    EXPECT_THAT(log.events, ElementsAre("show", "front-main", "focus-note"));
}

TEST_F(SleepControllerTest, TakenHotkeyShowsMessage881AndKeepsAWayBack) {
    store.Set(L"AufwArt", L"1");
    store.Set(L"AufwHK", L"81");
    store.Set(L"AufwHKm", L"3");
    system.hotkeyFree = false;
    EXPECT_FALSE(Controller().RegisterWakeHotkey());
    ASSERT_EQ(system.messages.size(), 1u);
    EXPECT_EQ(system.messages[0], L"Hotkey could not be registered!");
    // Should it sleep anyway, the strip is shown: without it nothing could wake the window.
    controller.GoToSleep();
    EXPECT_TRUE(strip.shown);
}

TEST_F(SleepControllerTest, GarbageHotkeyIsReportedNotRegistered) {
    // AufwArt 2 with a key that does not parse: nothing is registered and exactly one message is
    // shown.
    store.Set(L"AufwArt", L"2");
    store.Set(L"AufwHK", L"zzz");
    EXPECT_FALSE(Controller().RegisterWakeHotkey());
    EXPECT_EQ(system.registered.first, 0);
    EXPECT_EQ(system.messages.size(), 1u);
    store.Set(L"AufwArt", L"0");  // strip only: nothing to register, nothing to report
    EXPECT_TRUE(Controller().RegisterWakeHotkey());
    EXPECT_EQ(system.messages.size(), 1u);
}

TEST_F(SleepControllerTest, AutomaticSleepStaysOffWhileAReminderAlertIsOpen) {
    store.Set(L"SmoothSleep", L"3");
    Controller();
    host.alertOpen = true;
    // The false argument means Shift is not held. The auto-sleep timer must not start while an
    // alert or a modal prompt is open, or while Shift is held.
    controller.OnDeactivateApp(false);
    EXPECT_THAT(log.events, ::testing::Not(::testing::Contains("auto-sleep-timer")));
    host.alertOpen = false;
    controller.SetModalPromptOpen(true);
    controller.OnDeactivateApp(false);
    EXPECT_THAT(log.events, ::testing::Not(::testing::Contains("auto-sleep-timer")));
    controller.SetModalPromptOpen(false);
    controller.OnDeactivateApp(true);  // Shift held
    EXPECT_THAT(log.events, ::testing::Not(::testing::Contains("auto-sleep-timer")));
    controller.OnDeactivateApp(false);
    EXPECT_THAT(log.events, ::testing::Contains("auto-sleep-timer"));
    controller.OnAutoSleepTimer();
    EXPECT_FALSE(host.shown);
}

TEST_F(SleepControllerTest, SleepButtonEndsLabelEditThenClosesSearchThenSleeps) {
    Controller();
    host.labelEdit = true;
    host.searchOpen = true;
    // Each press does one thing: the first ends the label edit, the second closes the search, and
    // only the third sleeps.
    controller.OnSleepButton();
    EXPECT_TRUE(host.shown);
    controller.OnSleepButton();
    EXPECT_TRUE(host.shown);
    controller.OnSleepButton();
    EXPECT_FALSE(host.shown);
}

TEST_F(SleepControllerTest, FocuslessInputIsSwitchedOffWhileSleepingWithItsHint) {
    store.Set(L"VcheckKey", L"0");
    host.focusless = true;
    Controller().GoToSleep();
    // With VcheckKey 0, the hook is switched off and the hint is offered before autosave and hide.
    // With VcheckKey 1, no hint is asked.
    EXPECT_TRUE(InOrder(log.events, {"hook-off", "ask:VcheckKey", "autosave", "hide"}));
    EXPECT_EQ(host.hint, L"focusless hint");
    controller.WakeDirect();
    EXPECT_THAT(log.events, ::testing::Contains("hook-on"));
    log.events.clear();
    store.Set(L"VcheckKey", L"1");
    controller.GoToSleep();
    EXPECT_THAT(log.events, ::testing::Not(::testing::Contains("ask:VcheckKey")));
}

TEST_F(SleepControllerTest, PreviousWindowGetsTheFocusBackOnSleep) {
    // AutoFocRes 1 hands the focus back on sleep, but only to a window other than the main one
    // that was in front at the last wake.
    store.Set(L"AutoFocRes", L"1");
    Controller().GoToSleep();
    system.foreground = kOther;
    controller.WakeDirect();
    log.events.clear();
    controller.GoToSleep();
    EXPECT_TRUE(InOrder(log.events, {"strip-show", "front-other", "trim"}));
    // Woken while the main window itself was in front: nothing to give back.
    system.foreground = kMain;
    controller.WakeDirect();
    log.events.clear();
    controller.GoToSleep();
    EXPECT_THAT(log.events, ::testing::Not(::testing::Contains("front-other")));
}

TEST_F(SleepControllerTest, WokenWindowLostOnADetachedMonitorComesBack) {
    Controller().GoToSleep();
    // Left at 40000 lies off the 28800-twip-wide screen. The wake moves the window back to left
    // 28100 and keeps its top.
    host.rect = {40000, 1000, 5805, 4020};
    system.onMonitor = false;
    controller.WakeDirect();
    EXPECT_EQ(host.rect.left, 28100);
    EXPECT_EQ(host.rect.top, 1000);
}

TEST_F(SleepControllerTest, TransparencyFromStoredValue) {
    struct Case {
        const wchar_t* stored;
        int alpha;
    } cases[] = {{L"", 255}, {L"0", 255}, {L"200", 200}, {L"3", 25}, {L"9999", 255}, {L"x", 255}};
    for (const auto& c : cases) {
        store.Set(L"transp", c.stored);
        Controller().ApplyTransparency();
        EXPECT_EQ(host.alpha, c.alpha) << c.stored;
    }
    host.layered = false;
    // A window that is not layered shows exactly one message.
    controller.ApplyTransparency();
    EXPECT_EQ(system.messages.size(), 1u);
}

}  // namespace
}  // namespace vp
