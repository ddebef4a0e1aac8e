/*
 * Checks RulerPath, which collects up to kMaxPoints corners of a screen ruler and measures its
 * length in pixels, counting the end pixel. Also checks the conversion of that length to
 * centimetres for a given DPI.
 */
#include "tools/screen_ruler.h"

#include <gtest/gtest.h>

namespace vp::tools {
namespace {

TEST(ScreenRuler, ReleaseWithoutCornersIsOnePixel) {
    RulerPath path;
    path.Add({300, 200});
    EXPECT_EQ(path.Pixels(), 1);
}

TEST(ScreenRuler, EndPixelCountsAndCentimetresFollowTheDpi) {
    RulerPath path;
    path.Add({10, 50});
    path.Add({110, 50});
    path.Add({110, 50});  // released on the last corner
    // From x 10 to 110 is 100 pixels plus the end pixel, so 101. At 96 DPI that is 101 / 96 × 2.54
    // = 2.672 cm; at 144 DPI it is 1.781 cm.
    EXPECT_EQ(path.Pixels(), 101);
    EXPECT_EQ(RulerNumber(PixelsToCentimetres(path.Pixels(), 96), L","), L"2,67");
    EXPECT_EQ(RulerNumber(PixelsToCentimetres(path.Pixels(), 144), L","), L"1,78");
    // A 3-4-5 corner path.
    RulerPath corner;
    corner.Add({0, 0});
    corner.Add({3, 4});
    corner.Add({3, 14});
    // The two legs are 5 and 10 long, plus the end pixel, so 16.
    EXPECT_EQ(corner.Pixels(), 16);
}

TEST(ScreenRuler, TenPointsAtMost) {
    RulerPath path;
    for (int i = 0; i < RulerPath::kMaxPoints; ++i) EXPECT_TRUE(path.Add({i * 10, 0}));
    EXPECT_TRUE(path.full());
    EXPECT_FALSE(path.Add({500, 0}));  // the path ends at the tenth point
    // Ten points 10 apart span 90, plus the end pixel, so 91. The refused eleventh point adds
    // nothing.
    EXPECT_EQ(path.Pixels(), 91);
}

}  // namespace
}  // namespace vp::tools
