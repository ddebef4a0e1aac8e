#include "notes/sketch.h"

#include <gtest/gtest.h>

namespace vp {
namespace {

TEST(Sketch, FreehandAndStraightLines) {
    Sketch sketch;
    EXPECT_FALSE(sketch.Drag({5, 5}, false));  // no button: nothing
    sketch.Press({10, 10}, 25, 0xFF0000FF);    // width clamped to 20, colour to RGB
    EXPECT_TRUE(sketch.Drag({12, 11}, false));
    EXPECT_TRUE(sketch.Drag({15, 13}, false));
    EXPECT_FALSE(sketch.Drag({40, 40}, true));  // Ctrl held: waits for the release
    EXPECT_TRUE(sketch.Release({60, 13}, true));
    ASSERT_EQ(sketch.segments().size(), 3u);
    const SketchSegment& straight = sketch.segments()[2];
    EXPECT_EQ(straight.from.x, 15);
    EXPECT_EQ(straight.to.x, 60);
    EXPECT_EQ(straight.width, 20);
    EXPECT_EQ(straight.colour, 0x0000FFu);
    sketch.Press({0, 0}, 0, 0);
    EXPECT_FALSE(sketch.Release({9, 9}, false));  // a plain click adds nothing
    EXPECT_EQ(sketch.segments().back().width, 20);
    sketch.Clear();
    EXPECT_TRUE(sketch.empty());
    EXPECT_EQ(PenWidthLabel(20), L"20 ");
    EXPECT_EQ(PenWidthLabel(1), L"1 ");
}

TEST(Sketch, BitmapRoundTripWithPaddedRows) {
    // 3 pixels wide: 9 bytes a row, padded to 12.
    const std::vector<uint32_t> pixels{0x0000FF, 0x00FF00, 0xFF0000, 0x000000, 0xFFFFFF, 0x123456};
    const std::string file = EncodeBitmap(3, 2, pixels);
    ASSERT_EQ(file.size(), 54u + 24u);
    EXPECT_EQ(file.substr(0, 2), "BM");
    // The bottom row comes first: black, white, 0x123456 as blue, green, red bytes.
    EXPECT_EQ(static_cast<uint8_t>(file[54 + 6]), 0x12);
    EXPECT_EQ(static_cast<uint8_t>(file[54 + 8]), 0x56);
    const DecodedBitmap back = DecodeBitmap(file);
    EXPECT_EQ(back.width, 3);
    EXPECT_EQ(back.height, 2);
    EXPECT_EQ(back.pixels, pixels);
    EXPECT_TRUE(EncodeBitmap(2, 2, pixels).empty());       // wrong pixel count
    EXPECT_EQ(DecodeBitmap(file.substr(0, 60)).width, 0);  // cut short
}

}  // namespace
}  // namespace vp
