// Going to sleep and waking: the order of every step, for every trigger (sleep button, menu,
// Escape, automatic sleep, start-up, command box, the strip's mouse-over and delay timer, its
// menu, a drop onto the strip, the wake hotkey). The controller works against three small
// interfaces, so that its order can be tested without windows: the main window (SleepHost), the
// wake strip (WakeStripView) and the system (SleepSystem). Sizes and positions are twips.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "base/text_lookup.h"
#include "window/sleep_rules.h"
#include "window/strip_rules.h"

namespace vp {

class SettingsStore;

using WindowId = std::uintptr_t;  // a window handle as a number; 0 none

struct NoteSelection {
    int start = 0, length = 0;
    bool operator==(const NoteSelection&) const = default;
};

// The main window and the program services around it that sleeping and waking use. The
// services that belong to other parts of the program have harmless defaults until wired.
class SleepHost {
  public:
    virtual ~SleepHost() = default;
    virtual WindowId Id() const = 0;
    virtual bool IsShown() = 0;
    virtual bool IsMinimizedOrMaximized() = 0;
    virtual void RestoreNormal() = 0;
    virtual TwipRect Rect() = 0;
    virtual void SetRect(const TwipRect& rect) = 0;
    virtual int InnerWidth() = 0;
    virtual void Show() = 0;  // shows and brings the window up
    virtual void Hide() = 0;
    // The system's window animation for 200 ms; false when the system has none.
    virtual bool AnimateSystem(bool show) = 0;
    virtual void Repaint() = 0;
    virtual void SetAnimating(bool animating) = 0;  // resize events are ignored while set
    virtual void AnimationFrame() = 0;              // lets events run between animation steps
    // The shown note's text; setting it must not mark the note changed.
    virtual std::wstring NoteText() = 0;
    virtual void SetNoteText(const std::wstring& text) = 0;
    virtual NoteSelection Selection() = 0;
    virtual void SetSelection(NoteSelection selection) = 0;
    virtual void FocusNote() = 0;
    virtual void SetTopmost(bool topmost) = 0;
    virtual void SetTaskbarButton(bool shown) = 0;
    // Layered-window alpha, 255 opaque; false when the system cannot do it.
    virtual bool SetTransparency(int alpha) = 0;

    virtual void SetMinuteTimer(bool /*running*/) {}
    virtual void StartTopTimer() {}
    virtual void StartAutoSleepTimer() {}
    virtual void LayOut() {}
    virtual void UpdateStatusLine() {}
    virtual void PumpEvents() {}
    virtual void ForcedAutosave() {}
    virtual void WriteRescueFile() {}  // the main note's text, when not empty, to quicktmp.$$$
    virtual bool FocuslessInputOn() { return false; }
    virtual void SetFocuslessHook(bool /*installed*/) {}
    // The program's box with "do not show again", which writes "1" to valueName when ticked.
    virtual void AskDontShowAgain(const std::wstring& /*text*/, std::wstring_view /*valueName*/) {}
    virtual bool DontShowAgainBoxOpen() { return false; }
    virtual bool EndLabelEdit() { return false; }       // true when a tree label edit was open
    virtual bool CloseSearchWindow() { return false; }  // true when it was open
    virtual bool ReminderAlertOpen() { return false; }
    virtual void ConfirmReminderAlert() {}
};

// The wake strip window.
class WakeStripView {
  public:
    virtual ~WakeStripView() = default;
    virtual WindowId Id() const = 0;
    virtual TwipRect Rect() = 0;
    virtual void Place(const TwipRect& rect) = 0;
    virtual void SetColour(uint32_t colour) = 0;
    virtual void SetTopmost(bool topmost) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void StartDelayTimer(int milliseconds) = 0;
    virtual void StopDelayTimer() = 0;
};

class SleepSystem {
  public:
    virtual ~SleepSystem() = default;
    virtual WindowId Foreground() = 0;
    // Brings a window to the front, across threads when needed; a window of another program is
    // only brought up when it is visible.
    virtual void ForceForeground(WindowId window, bool ownWindow) = 0;
    virtual void ClickAtCursor() = 0;  // a left press and release where the cursor is
    virtual bool ShiftHeld() = 0;
    virtual bool ModifierHeld() = 0;  // Shift, Ctrl or Alt
    virtual WindowId WindowUnderCursor() = 0;
    virtual ScreenMetrics Screen() = 0;
    virtual bool OnAnyMonitor(const TwipRect& rect) = 0;
    virtual void TrimWorkingSet() = 0;
    // Registers hotkey id 1 (any earlier registration of id 1 is removed first).
    virtual bool RegisterHotkey(int key, unsigned modifiers) = 0;
    virtual void UnregisterHotkey() = 0;
    virtual void ShowMessage(const std::wstring& text) = 0;
    virtual void Wait(int milliseconds) = 0;
};

struct SleepOptions {
    AnimationKind animation = AnimationKind::None;
    int transparency = 255;  // layered alpha; 255 opaque
    bool smoothSleep = false;
    bool escapeSleeps = true;
    bool autoFocus = false;
    bool autoFocusRestore = false;
    bool taskBar = false;
    bool alwaysOnTop = true;
};

class SleepController {
  public:
    SleepController(SleepHost& host, WakeStripView& strip, SleepSystem& system,
                    SettingsStore& store, TextLookup text);

    // Reads the values of sleeping and waking from the store (each with its fallback).
    void LoadSettings(bool firstStart);
    // Registers the wake hotkey when the wake method asks for one; on failure shows text 881
    // (unless `report` is false) and returns false (start-up then stays awake).
    bool RegisterWakeHotkey(bool report = true);
    // Applies `transp` to the main window; shows text 780 when the system cannot.
    void ApplyTransparency();
    // The options changed: reads the values again and puts the strip at its new place, size
    // and colour at once.
    void ReloadSettings();

    // Going to sleep; start-up passes animate = false.
    void GoToSleep(bool animate = true);
    // The strip of a start that will end asleep, shown before the main window exists (the
    // settings loaded, the hotkey not yet registered). False when the wake method is the
    // hotkey alone: whether the strip is needed is known only once the hotkey is registered.
    bool ShowStripAtStart();
    // The sleep button (and Escape): ends a label edit or closes the search window first.
    void OnSleepButton();
    // Waking; direct wakes skip the wake delay (menu, command box, hotkey, drop).
    void Wake();
    void WakeDirect();

    void OnStripMouseMove();
    void OnDelayTimer();
    // After the main window has handled the drop.
    void OnStripDrop(bool shiftHeld);
    void OnHotkey();
    // WM_ACTIVATEAPP with wParam 0; may start the automatic-sleep timer.
    void OnDeactivateApp(bool shiftHeld);
    void OnAutoSleepTimer() { GoToSleep(); }

    bool IsSleeping() const { return sleeping_; }
    bool IsWaking() const { return waking_; }
    bool HotkeyRegistered() const { return hotkeyRegistered_; }
    void SetModalPromptOpen(bool open) { modalPromptOpen_ = open; }
    bool ModalPromptOpen() const { return modalPromptOpen_; }
    bool StripShownWhileSleeping() const;

    StripSettings& strip() { return stripSettings_; }
    SleepOptions& options() { return options_; }

  private:
    void WakeWithFocus(bool autoFocus);
    void PlaySleepAnimation();
    void PlayWakeAnimation();
    void StepWake(TwipSize target);
    void StepSleep();
    void PlaceStripForSleep();
    void KeepMainOnScreen();
    WindowId ForegroundOrNone();

    SleepHost& host_;
    WakeStripView& stripView_;
    SleepSystem& system_;
    SettingsStore& store_;
    TextLookup text_;
    StripSettings stripSettings_;
    SleepOptions options_;

    bool sleeping_ = false;
    bool waking_ = false;
    bool directWake_ = false;
    bool modalPromptOpen_ = false;
    bool hotkeyRegistered_ = false;
    TwipSize savedSize_;
    NoteSelection savedSelection_;
    WindowId previousForeground_ = 0;
};

}  // namespace vp
