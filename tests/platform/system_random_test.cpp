#include "platform/system_random.h"

#include <gtest/gtest.h>

#include <array>
#include <set>

namespace vp::win {
namespace {

TEST(SystemRandom, FillsBuffersWithVaryingBytes) {
    SystemRandom random;
    std::array<uint8_t, 4096> first{}, second{};
    ASSERT_TRUE(random.Fill(first));
    ASSERT_TRUE(random.Fill(second));
    EXPECT_NE(first, second);
    std::set<uint8_t> seen(first.begin(), first.end());
    EXPECT_GT(seen.size(), 200u);  // 4096 random bytes miss a value with negligible odds
}

}  // namespace
}  // namespace vp::win
