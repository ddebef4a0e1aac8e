#include "window/sleep_rules.h"

#include <algorithm>

namespace vp {

TwipPoint KeepOnScreen(const TwipRect& window, const ScreenMetrics& screen, bool onAnyMonitor) {
    bool several = screen.monitorCount > 1;
    int limitHeight = several ? screen.virtualHeight : screen.primaryHeight;
    int limitWidth = several ? screen.virtualWidth : screen.primaryWidth;
    TwipPoint place{window.left, window.top};
    if (place.top > limitHeight - 200) place.top = screen.primaryHeight - 700;
    if (place.left > limitWidth - 200) place.left = screen.primaryWidth - 700;
    if (!onAnyMonitor) {
        place.left = std::clamp(place.left, 0, std::max(0, screen.primaryWidth - 700));
        place.top = std::clamp(place.top, 0, std::max(0, screen.primaryHeight - 700));
    }
    return place;
}

bool ShouldStartAutoSleep(const AutoSleepConditions& c) {
    return c.smoothSleepOn && c.deactivated && c.mainWindowShown && !c.shiftHeld && !c.waking &&
           !c.modalPromptOpen && !c.dontShowAgainBoxOpen && !c.reminderAlertOpen;
}

AnimationKind AnimationKindFromStored(std::wstring_view stored) {
    if (stored == L"1") return AnimationKind::System;
    if (stored == L"2") return AnimationKind::Steps;
    return AnimationKind::None;
}

TwipSize NextWakeStep(TwipSize current, TwipSize target) {
    return {std::min(current.width + 30, target.width),
            std::min(current.height + 70, target.height)};
}

}  // namespace vp
