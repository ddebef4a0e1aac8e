// Rules of going to sleep and waking that need no window: keeping the woken window on the
// screen, when the automatic sleep may start, the placeholder text during an animation and the
// steps of the own animation. Sizes and positions are twips.
#pragma once

#include <cstddef>
#include <string_view>

#include "window/strip_rules.h"

namespace vp {

struct ScreenMetrics {
    int monitorCount = 1;
    int primaryWidth = 0, primaryHeight = 0;  // SM_CXSCREEN, SM_CYSCREEN
    int virtualWidth = 0, virtualHeight = 0;  // SM_CXVIRTUALSCREEN, SM_CYVIRTUALSCREEN
};

struct TwipPoint {
    int left = 0, top = 0;
    bool operator==(const TwipPoint&) const = default;
};

// Where the woken main window goes: a top beyond the screen height minus 200 becomes the screen
// height minus 700, a left beyond the width minus 200 the width minus 700. With several monitors
// the limits use the virtual screen while the new value comes from the primary screen. A window
// that lies on no monitor at all (one detached on the left or above) is brought back onto the
// primary screen as well.
TwipPoint KeepOnScreen(const TwipRect& window, const ScreenMetrics& screen, bool onAnyMonitor);

struct AutoSleepConditions {
    bool smoothSleepOn = false;  // `SmoothSleep` = "3"
    bool deactivated = false;    // WM_ACTIVATEAPP with wParam 0
    bool mainWindowShown = false;
    bool shiftHeld = false;
    bool waking = false;
    bool modalPromptOpen = false;
    bool dontShowAgainBoxOpen = false;
    bool reminderAlertOpen = false;
};

// True when the automatic-sleep timer is to be started.
bool ShouldStartAutoSleep(const AutoSleepConditions& conditions);

// Notes longer than this are replaced by a short text while the window animates.
inline constexpr size_t kAnimationTextLimit = 2000;
inline bool NeedsAnimationText(size_t noteLength) { return noteLength > kAnimationTextLimit; }

// Animation kinds (`Anim`): 0 none, 1 system animation, 2 own steps.
enum class AnimationKind { None = 0, System = 1, Steps = 2 };
AnimationKind AnimationKindFromStored(std::wstring_view stored);

struct TwipSize {
    int width = 0, height = 0;
    bool operator==(const TwipSize&) const = default;
};

// One step of the own wake animation: width + 30 and height + 70, each capped at the target.
TwipSize NextWakeStep(TwipSize current, TwipSize target);
// The own sleep animation shrinks the width by 30 per step while the inner width is above 200.
inline constexpr int kSleepStep = 30;
inline bool SleepStepContinues(int innerWidth) { return innerWidth > 200; }

}  // namespace vp
