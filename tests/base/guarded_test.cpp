#include "base/guarded.h"

#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

std::vector<std::string> g_faults;

void Collect(std::string_view step, std::string_view what) noexcept {
    g_faults.push_back(std::string(step) + ": " + std::string(what));
}

class GuardedTest : public ::testing::Test {
  protected:
    void SetUp() override {
        g_faults.clear();
        vp::SetFaultSink(&Collect);
    }
    void TearDown() override { vp::SetFaultSink(nullptr); }
};

TEST_F(GuardedTest, AStepThatFinishesReportsNothing) {
    int ran = 0;
    EXPECT_TRUE(vp::Guarded("count", [&] { ++ran; }));
    EXPECT_EQ(ran, 1);
    EXPECT_TRUE(g_faults.empty());
}

TEST_F(GuardedTest, WhatAStepThrewReachesTheSinkUnderItsName) {
    EXPECT_FALSE(vp::Guarded("read settings", [] { throw std::runtime_error("no key"); }));
    EXPECT_FALSE(vp::Guarded("exit", [] { throw 42; }));
    EXPECT_EQ(g_faults,
              (std::vector<std::string>{"read settings: no key", "exit: unknown exception"}));
}

TEST_F(GuardedTest, TheFaultHandlerGetsTheTextAndItsOwnFaultIsReportedNotThrown) {
    std::string told;
    EXPECT_FALSE(vp::Guarded(
        "hook", [] { throw std::logic_error("bad box"); },
        [&](std::string_view what) {
            told = what;
            throw std::runtime_error("box failed too");
        }));
    EXPECT_EQ(told, "bad box");
    EXPECT_EQ(g_faults, (std::vector<std::string>{"hook: bad box", "hook: box failed too"}));
}

TEST_F(GuardedTest, WithoutASinkFaultsAreDropped) {
    vp::SetFaultSink(nullptr);
    EXPECT_FALSE(vp::Guarded("quiet", [] { throw std::runtime_error("x"); }));
    EXPECT_TRUE(g_faults.empty());
}

#ifndef NDEBUG
TEST(AssertDeathTest, AFailedAssertionStopsADebugBuildAndNamesTheCondition) {
    const int slots = 3;
    EXPECT_DEATH(VP_ASSERT(slots == 4), "slots == 4");
}
#endif

}  // namespace
