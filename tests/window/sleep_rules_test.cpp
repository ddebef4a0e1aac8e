#include "window/sleep_rules.h"

#include <gtest/gtest.h>

namespace vp {
namespace {

constexpr ScreenMetrics kOneMonitor{1, 28800, 16200, 28800, 16200};
constexpr ScreenMetrics kTwoMonitors{2, 28800, 16200, 57600, 16200};

TEST(KeepOnScreen, OneMonitorPullsBackNearTheEdge) {
    struct Case {
        TwipRect window;
        TwipPoint expected;
    } cases[] = {
        {{1000, 1000, 5805, 4020}, {1000, 1000}},
        {{28600, 1000, 5805, 4020}, {28600, 1000}},  // exactly at the limit stays
        {{28601, 1000, 5805, 4020}, {28100, 1000}},  // beyond: width - 700
        {{1000, 16001, 5805, 4020}, {1000, 15500}},  // beyond: height - 700
        {{40000, 20000, 5805, 4020}, {28100, 15500}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(KeepOnScreen(c.window, kOneMonitor, true), c.expected) << c.window.left;
    }
}

TEST(KeepOnScreen, SeveralMonitorsUseTheVirtualScreenForTheLimit) {
    // On the second monitor: stays.
    EXPECT_EQ(KeepOnScreen({40000, 1000, 5805, 4020}, kTwoMonitors, true),
              (TwipPoint{40000, 1000}));
    // Beyond the virtual screen: back to the primary screen's edge.
    EXPECT_EQ(KeepOnScreen({57500, 1000, 5805, 4020}, kTwoMonitors, true),
              (TwipPoint{28100, 1000}));
    // The second monitor was detached (one monitor left): back near the primary's edge.
    EXPECT_EQ(KeepOnScreen({40000, 1000, 5805, 4020}, kOneMonitor, false),
              (TwipPoint{28100, 1000}));
    // A detached monitor on the left or above: the window would stay lost without the extra rule.
    EXPECT_EQ(KeepOnScreen({-20000, -9000, 5805, 4020}, kOneMonitor, false), (TwipPoint{0, 0}));
    // A window partly on a left monitor that still exists is left alone.
    EXPECT_EQ(KeepOnScreen({-20000, 100, 5805, 4020}, kTwoMonitors, true),
              (TwipPoint{-20000, 100}));
}

TEST(AutoSleep, StartsOnlyWhenEveryConditionHolds) {
    AutoSleepConditions ok{true, true, true, false, false, false, false, false};
    EXPECT_TRUE(ShouldStartAutoSleep(ok));
    auto without = [&](auto change) {
        AutoSleepConditions c = ok;
        change(c);
        return ShouldStartAutoSleep(c);
    };
    EXPECT_FALSE(without([](auto& c) { c.smoothSleepOn = false; }));
    EXPECT_FALSE(without([](auto& c) { c.deactivated = false; }));
    EXPECT_FALSE(without([](auto& c) { c.mainWindowShown = false; }));
    EXPECT_FALSE(without([](auto& c) { c.shiftHeld = true; }));
    EXPECT_FALSE(without([](auto& c) { c.waking = true; }));
    EXPECT_FALSE(without([](auto& c) { c.modalPromptOpen = true; }));
    EXPECT_FALSE(without([](auto& c) { c.dontShowAgainBoxOpen = true; }));
    EXPECT_FALSE(without([](auto& c) { c.reminderAlertOpen = true; }));
}

TEST(Animation, TextSwapAboveTwoThousandCharacters) {
    EXPECT_FALSE(NeedsAnimationText(0));
    EXPECT_FALSE(NeedsAnimationText(2000));
    EXPECT_TRUE(NeedsAnimationText(2001));
    EXPECT_TRUE(NeedsAnimationText(3000));
}

TEST(Animation, KindsFromStoredValue) {
    EXPECT_EQ(AnimationKindFromStored(L"1"), AnimationKind::System);
    EXPECT_EQ(AnimationKindFromStored(L"2"), AnimationKind::Steps);
    for (const auto* v : {L"", L"0", L"3", L"x", L"-1"}) {
        EXPECT_EQ(AnimationKindFromStored(v), AnimationKind::None) << v;
    }
}

TEST(Animation, WakeStepsGrowToTheSavedSizeAndStop) {
    TwipSize target{100, 200};
    TwipSize size{0, 0};
    int steps = 0;
    while (!(size == target) && steps < 100) {
        size = NextWakeStep(size, target);
        ++steps;
        EXPECT_LE(size.width, target.width);
        EXPECT_LE(size.height, target.height);
    }
    EXPECT_EQ(size, target);
    EXPECT_EQ(steps, 4);  // width 30,60,90,100; height 70,140,200,200
    EXPECT_EQ(NextWakeStep({0, 0}, {0, 0}), (TwipSize{0, 0}));
    EXPECT_FALSE(SleepStepContinues(200));
    EXPECT_TRUE(SleepStepContinues(201));
}

}  // namespace
}  // namespace vp
