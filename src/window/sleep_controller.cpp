#include "window/sleep_controller.h"

#include <algorithm>

#include "core/settings_keys.h"
#include "core/settings_store.h"
#include "texts/text_ids.h"

namespace vp {

namespace {

// Replaces a long note by a short text for the duration of an animation and puts it back.
class AnimationText {
  public:
    AnimationText(SleepHost& host, const std::wstring& placeholder) : host_(host) {
        std::wstring text = host.NoteText();
        if (NeedsAnimationText(text.size())) {
            saved_ = std::move(text);
            swapped_ = true;
            host.SetNoteText(placeholder);
        }
    }
    ~AnimationText() {
        if (swapped_) host_.SetNoteText(saved_);
    }
    AnimationText(const AnimationText&) = delete;
    AnimationText& operator=(const AnimationText&) = delete;

  private:
    SleepHost& host_;
    std::wstring saved_;
    bool swapped_ = false;
};

// Resize events of the main window are ignored while this lives.
class AnimatingScope {
  public:
    explicit AnimatingScope(SleepHost& host) : host_(host) { host.SetAnimating(true); }
    ~AnimatingScope() { host_.SetAnimating(false); }
    AnimatingScope(const AnimatingScope&) = delete;
    AnimatingScope& operator=(const AnimatingScope&) = delete;

  private:
    SleepHost& host_;
};
}  // namespace

SleepController::SleepController(SleepHost& host, WakeStripView& strip, SleepSystem& system,
                                 SettingsStore& store, TextLookup text)
    : host_(host), stripView_(strip), system_(system), store_(store), text_(std::move(text)) {}

void SleepController::LoadSettings(bool firstStart) {
    ScreenMetrics screen = system_.Screen();
    stripSettings_ = ReadStripSettings(store_, firstStart, screen.primaryWidth);
    options_.animation = AnimationKindFromStored(store_.Get(setting::kAnimation));
    std::wstring transp = store_.Get(setting::kOpacity);
    int alpha = ParseStoredInt(transp);
    // Empty or "0" is opaque; anything else is clamped to what the options offer, so that a
    // bad value never makes the window invisible.
    options_.transparency = alpha <= 0 ? 255 : std::clamp(alpha, 25, 255);
    options_.smoothSleep = store_.Get(setting::kSleepOnFocusLoss) == L"3";
    std::wstring escape = store_.Get(setting::kEscapeSleeps);
    options_.escapeSleeps = escape.empty() || escape == L"1";
    options_.autoFocus = store_.Get(setting::kAutoFocus) == L"1";
    options_.autoFocusRestore = store_.Get(setting::kAutoFocusRestore) == L"1";
    options_.taskBar = store_.Get(setting::kTaskBar) == L"1";
    std::wstring onTop = store_.Get(setting::kAlwaysOnTop);
    options_.alwaysOnTop = onTop != L"0";
}

bool SleepController::RegisterWakeHotkey(bool report) {
    system_.UnregisterHotkey();
    hotkeyRegistered_ = false;
    if (stripSettings_.wakeMethod == WakeMethod::Strip) return true;
    if (stripSettings_.hotkeyKey > 0) {
        hotkeyRegistered_ = system_.RegisterHotkey(stripSettings_.hotkeyKey,
                                                   HotkeyModifiers(stripSettings_.hotkeyModifiers));
    }
    if (!hotkeyRegistered_ && report) {
        system_.ShowMessage(text_(kTextHotkeyCouldNotBeRegistered,
                                  L"Hotkey konnte nicht registriert werden! Möglicherweise wird er "
                                  L"schon von einer anderen Anwendung benutzt. Versuchen Sie einen "
                                  L"anderen in den Optionen einzustellen."));
    }
    return hotkeyRegistered_;
}

void SleepController::ApplyTransparency() {
    if (!host_.SetTransparency(options_.transparency)) {
        system_.ShowMessage(text_(kTextOnlySupportedStartingFromWindows, {}));
    }
}

void SleepController::ReloadSettings() {
    LoadSettings(false);
    PlaceStripForSleep();
    if (stripSettings_.colour) stripView_.SetColour(*stripSettings_.colour);
}

bool SleepController::StripShownWhileSleeping() const {
    // Without a working hotkey the strip is the only way back, whatever the wake method says.
    return stripSettings_.wakeMethod != WakeMethod::HotkeyOnly || !hotkeyRegistered_;
}

void SleepController::GoToSleep(bool animate) {
    if (waking_) return;
    savedSelection_ = host_.Selection();
    if (host_.IsMinimizedOrMaximized()) {
        host_.RestoreNormal();
        host_.PumpEvents();
    }
    bool shown = host_.IsShown();
    if (shown) {
        if (host_.FocuslessInputOn()) {
            host_.SetFocuslessHook(false);
            if (store_.Get(setting::kFocuslessHintOff) != L"1") {
                host_.AskDontShowAgain(text_(kTextYouHaveActivatedFocuslessInput, {}),
                                       setting::kFocuslessHintOff);
            }
        }
        host_.ForcedAutosave();
        TwipRect rect = host_.Rect();
        savedSize_ = {rect.width, rect.height};
    } else {
        if (savedSize_.width <= 0 || savedSize_.height <= 0) {
            TwipRect rect = host_.Rect();
            savedSize_ = {rect.width, rect.height};
        }
        host_.WriteRescueFile();
    }
    host_.SetMinuteTimer(false);
    if (options_.taskBar) host_.SetTaskbarButton(false);
    if (shown && animate && options_.animation != AnimationKind::None) PlaySleepAnimation();
    host_.Hide();
    sleeping_ = true;

    if (stripSettings_.colour) stripView_.SetColour(*stripSettings_.colour);
    bool showStrip = StripShownWhileSleeping();
    if (showStrip) stripView_.SetTopmost(true);
    PlaceStripForSleep();
    if (showStrip) stripView_.Show();
    if (options_.autoFocusRestore && previousForeground_ != 0 &&
        previousForeground_ != host_.Id()) {
        system_.ForceForeground(previousForeground_, false);
    }
    system_.TrimWorkingSet();
}

bool SleepController::ShowStripAtStart() {
    if (stripSettings_.wakeMethod == WakeMethod::HotkeyOnly) return false;
    if (stripSettings_.colour) stripView_.SetColour(*stripSettings_.colour);
    stripView_.SetTopmost(true);
    PlaceStripForSleep();
    stripView_.Show();
    return true;
}

void SleepController::PlaceStripForSleep() {
    ScreenMetrics screen = system_.Screen();
    TwipRect current = stripView_.Rect();
    if (!stripSettings_.position) {
        stripSettings_.position =
            stripSettings_.edge == StripEdge::Top ? current.left : current.top;
    }
    stripView_.Place(
        PlaceStrip(stripSettings_, current, screen.primaryWidth, screen.primaryHeight));
}

void SleepController::OnSleepButton() {
    if (host_.EndLabelEdit()) return;
    if (host_.CloseSearchWindow()) return;
    GoToSleep();
}

WindowId SleepController::ForegroundOrNone() {
    WindowId foreground = system_.Foreground();
    return foreground == host_.Id() ? 0 : foreground;
}

void SleepController::Wake() { WakeWithFocus(options_.autoFocus); }

void SleepController::WakeDirect() {
    directWake_ = true;
    Wake();
}

void SleepController::WakeWithFocus(bool autoFocus) {
    if (waking_) return;
    waking_ = true;
    directWake_ = false;
    if (options_.autoFocusRestore) previousForeground_ = ForegroundOrNone();
    if (autoFocus && options_.smoothSleep) system_.ClickAtCursor();

    stripView_.SetTopmost(false);
    TwipRect strip = stripView_.Rect();
    if (strip.width > 0 && strip.height > 0) {
        stripSettings_.length = strip.width;
        stripSettings_.thickness = strip.height;
    }

    host_.SetTopmost(options_.alwaysOnTop);
    host_.SetMinuteTimer(true);
    if (options_.animation != AnimationKind::None && !host_.IsShown()) {
        PlayWakeAnimation();
    } else {
        host_.Show();
    }
    if (options_.taskBar) host_.SetTaskbarButton(true);
    host_.StartTopTimer();
    host_.LayOut();
    KeepMainOnScreen();
    if (host_.FocuslessInputOn()) host_.SetFocuslessHook(true);
    host_.UpdateStatusLine();
    if (autoFocus) {
        system_.ForceForeground(host_.Id(), true);
        host_.FocusNote();
    }

    host_.SetSelection(savedSelection_);
    stripView_.Hide();
    sleeping_ = false;
    waking_ = false;
}

void SleepController::KeepMainOnScreen() {
    TwipRect rect = host_.Rect();
    TwipPoint place = KeepOnScreen(rect, system_.Screen(), system_.OnAnyMonitor(rect));
    if (place.left != rect.left || place.top != rect.top) {
        rect.left = place.left;
        rect.top = place.top;
        host_.SetRect(rect);
    }
}

void SleepController::PlaySleepAnimation() {
    AnimatingScope animating(host_);
    AnimationText text(host_, text_(kTextSleeping, L"Einschlafen..."));
    TwipRect original = host_.Rect();
    if (options_.animation == AnimationKind::System) {
        if (!host_.AnimateSystem(false)) {
            // No system animation here: use the own steps from now on, just hide this time.
            options_.animation = AnimationKind::Steps;
            store_.Set(setting::kAnimation, L"2");
        }
    } else {
        StepSleep();
    }
    host_.Hide();
    host_.SetRect(original);
}

void SleepController::StepSleep() {
    TwipRect rect = host_.Rect();
    // The step count is bounded by the width, whatever the window reports.
    for (int guard = 0; SleepStepContinues(host_.InnerWidth()) && rect.width > 0 && guard < 10000;
         ++guard) {
        rect.width -= kSleepStep;
        host_.SetRect(rect);
        host_.AnimationFrame();
    }
}

void SleepController::PlayWakeAnimation() {
    AnimatingScope animating(host_);
    AnimationText text(host_, text_(kTextWakingUp, L"Wachwerden..."));
    TwipRect rect = host_.Rect();
    TwipSize target = savedSize_.width > 0 && savedSize_.height > 0
                          ? savedSize_
                          : TwipSize{rect.width, rect.height};
    if (options_.animation == AnimationKind::System) {
        if (host_.AnimateSystem(true)) {
            host_.Repaint();
        } else {
            options_.animation = AnimationKind::Steps;
            store_.Set(setting::kAnimation, L"2");
            host_.Show();
        }
    } else {
        StepWake(target);
    }
}

void SleepController::StepWake(TwipSize target) {
    TwipRect rect = host_.Rect();
    TwipSize size{0, 0};
    host_.SetRect({rect.left, rect.top, 0, 0});
    host_.Show();
    while (!(size == target)) {
        size = NextWakeStep(size, target);
        host_.SetRect({rect.left, rect.top, size.width, size.height});
        host_.AnimationFrame();
    }
}

void SleepController::OnStripMouseMove() {
    if (!sleeping_ || waking_) return;
    if (host_.ReminderAlertOpen()) {
        host_.ConfirmReminderAlert();
        host_.PumpEvents();
        system_.Wait(500);
    }
    if (system_.ModifierHeld()) return;
    if (stripSettings_.wakeDelayMs > 0 && !directWake_) {
        stripView_.StartDelayTimer(stripSettings_.wakeDelayMs);
        return;
    }
    Wake();
}

void SleepController::OnDelayTimer() {
    stripView_.StopDelayTimer();
    if (!sleeping_ || waking_) return;
    if (system_.WindowUnderCursor() != stripView_.Id()) return;  // the mouse left in time
    Wake();
}

void SleepController::OnStripDrop(bool shiftHeld) {
    if (!shiftHeld && sleeping_) WakeDirect();
}

void SleepController::OnHotkey() {
    if (!sleeping_ && host_.IsShown()) {
        host_.Show();
        if (options_.autoFocusRestore) previousForeground_ = ForegroundOrNone();
        if (options_.autoFocus) {
            system_.ForceForeground(host_.Id(), true);
            host_.FocusNote();
        }
        return;
    }
    directWake_ = true;
    WakeWithFocus(false);
}

void SleepController::OnDeactivateApp(bool shiftHeld) {
    AutoSleepConditions conditions;
    conditions.smoothSleepOn = options_.smoothSleep;
    conditions.deactivated = true;
    conditions.mainWindowShown = !sleeping_ && host_.IsShown();
    conditions.shiftHeld = shiftHeld;
    conditions.waking = waking_;
    conditions.modalPromptOpen = modalPromptOpen_;
    conditions.dontShowAgainBoxOpen = host_.DontShowAgainBoxOpen();
    conditions.reminderAlertOpen = host_.ReminderAlertOpen();
    if (ShouldStartAutoSleep(conditions)) host_.StartAutoSleepTimer();
}

}  // namespace vp
