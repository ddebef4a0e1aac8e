/*
 * Checks how stored strip settings are read and turned into a rectangle for the wake strip, all in
 * twips on a 28800 by 16200 screen. Raw texts go through StripPositionFromStored and
 * ReadStripSettings, which clamp or fall back, and the resulting StripSettings go through
 * PlaceStrip together with the current strip rectangle and the screen size. The fixture keeps a
 * MemoryStore with the main key created, and every Read reads it anew, so values set just before a
 * call take effect.
 */
#include "window/strip_rules.h"

#include <gtest/gtest.h>

#include "core/memory_store.h"

namespace vp {
namespace {

// 1920 x 1080 pixels at 96 dpi.
constexpr int kScreenW = 28800, kScreenH = 16200;

class StripSettingsTest : public ::testing::Test {
  protected:
    StripSettingsTest() { store.CreateKey(kMainKey, RegRoot::CurrentUser); }
    StripSettings Read(bool firstStart = false) {
        return ReadStripSettings(store, firstStart, kScreenW);
    }
    MemoryStore store;
};

// Zero and unparseable text give 1920 and negatives give 1. Anything above 28770 (screen width
// minus 30) drops to 28749 (screen width minus 51). Leading blanks, a plus sign and trailing junk
// are tolerated, so "  4500xyz" gives 4500.
TEST(StripPosition, StoredValuesFollowTheBounds) {
    struct Case {
        const wchar_t* stored;
        int expected;
    } cases[] = {
        {L"0", 1920},         {L"", 1920},          {L"abc", 1920},
        {L"-5", 1},           {L"-99999999999", 1}, {L"3000", 3000},
        {L"28770", 28770},    {L"28771", 28749},    {L"99999999999999", 28749},
        {L"  4500xyz", 4500}, {L"+12", 12},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StripPositionFromStored(c.stored, kScreenW), c.expected) << c.stored;
    }
}

// Stored sizes below 6, or unparseable ones, give length 30 and thickness 20, while 6 and 4500 are
// kept and larger values become kMaxStripSize. On a first start the stored values are ignored and
// the strip is 250 by 50.
TEST_F(StripSettingsTest, SizesFallBackBelowSixAndFirstStartUses250By50) {
    store.Set(L"f3l", L"5");
    store.Set(L"f3b", L"junk");
    StripSettings later = Read();
    EXPECT_EQ(later.length, 30);
    EXPECT_EQ(later.thickness, 20);
    store.Set(L"f3l", L"6");
    store.Set(L"f3b", L"6");
    EXPECT_EQ(Read().length, 6);
    EXPECT_EQ(Read().thickness, 6);
    // Larger than the options allow: the largest they allow.
    store.Set(L"f3l", L"4501");
    store.Set(L"f3b", L"99999999999");
    EXPECT_EQ(Read().length, kMaxStripSize);
    EXPECT_EQ(Read().thickness, kMaxStripSize);
    store.Set(L"f3l", L"4500");
    EXPECT_EQ(Read().length, 4500);
    StripSettings first = Read(true);
    EXPECT_EQ(first.length, 250);
    EXPECT_EQ(first.thickness, 50);
}

// Pass one puts -7 everywhere and -1 in the colour, pass two uses values just outside each valid
// range (edge 3, key 300, modifier code 8, colour 16777216), and pass three uses valid values that
// must come through unchanged.
TEST_F(StripSettingsTest, GarbageInEveryValueGivesFallbacks) {
    for (const auto* name : {L"f3pos", L"AufwArt", L"AufwHK", L"AufwHKm", L"wachZoegerZ"}) {
        store.Set(name, L"-7");
    }
    store.Set(L"f3farb", L"-1");
    StripSettings s = Read();
    EXPECT_EQ(s.edge, StripEdge::Top);
    EXPECT_EQ(s.wakeMethod, WakeMethod::Strip);
    EXPECT_EQ(s.hotkeyKey, 0);
    EXPECT_EQ(s.hotkeyModifiers, 0);
    EXPECT_EQ(s.wakeDelayMs, 0);
    EXPECT_FALSE(s.colour.has_value());

    store.Set(L"f3pos", L"3");
    store.Set(L"AufwHK", L"300");
    store.Set(L"AufwHKm", L"8");
    // An overlong delay is clamped to kMaxWakeDelayMs instead of falling back to 0 like the other
    // out-of-range values.
    store.Set(L"wachZoegerZ", L"999999999999");
    store.Set(L"f3farb", L"16777216");
    s = Read();
    EXPECT_EQ(s.edge, StripEdge::Top);
    EXPECT_EQ(s.hotkeyKey, 0);
    EXPECT_EQ(s.hotkeyModifiers, 0);
    EXPECT_EQ(s.wakeDelayMs, kMaxWakeDelayMs);
    EXPECT_FALSE(s.colour.has_value());

    store.Set(L"f3pos", L"2");
    store.Set(L"AufwArt", L"1");
    store.Set(L"AufwHK", L"81");
    store.Set(L"AufwHKm", L"3");
    store.Set(L"wachZoegerZ", L"40");
    store.Set(L"f3farb", L"255");
    s = Read();
    EXPECT_EQ(s.edge, StripEdge::Right);
    EXPECT_EQ(s.wakeMethod, WakeMethod::HotkeyOnly);
    EXPECT_EQ(s.hotkeyKey, 81);
    EXPECT_EQ(s.hotkeyModifiers, 3);
    EXPECT_EQ(s.wakeDelayMs, 40);
    EXPECT_EQ(s.colour, 255u);
}

// Along the top edge the position is the left coordinate, and along the left and right edges it is
// the top coordinate. Width stays the length and height the thickness on every edge. On the right
// edge the strip ends flush with the screen width.
TEST(PlaceStrip, EachEdgeUsesThePositionAlongIt) {
    StripSettings s;
    s.length = 250;
    s.thickness = 50;
    s.position = 3000;
    s.edge = StripEdge::Top;
    EXPECT_EQ(PlaceStrip(s, {}, kScreenW, kScreenH), (TwipRect{3000, 0, 250, 50}));
    s.edge = StripEdge::Left;
    EXPECT_EQ(PlaceStrip(s, {}, kScreenW, kScreenH), (TwipRect{0, 3000, 250, 50}));
    s.edge = StripEdge::Right;
    EXPECT_EQ(PlaceStrip(s, {}, kScreenW, kScreenH), (TwipRect{kScreenW - 250, 3000, 250, 50}));
}

// With no stored position, PlaceStrip keeps the current strip's coordinate along the chosen edge:
// its left for the top edge and its top for the left edge.
TEST(PlaceStrip, UnknownPositionIsTakenFromTheStrip) {
    StripSettings s;
    s.position.reset();
    TwipRect current{1234, 567, 110, 105};
    EXPECT_EQ(PlaceStrip(s, current, kScreenW, kScreenH).left, 1234);
    s.edge = StripEdge::Left;
    EXPECT_EQ(PlaceStrip(s, current, kScreenW, kScreenH).top, 567);
    current.top = -11;  // a strip above the screen comes back to the top
    EXPECT_EQ(PlaceStrip(s, current, kScreenW, kScreenH).top, 0);
}

// 4 edges, 10 position texts, 10 size texts and 2 screen sizes give 800 placements, and each must
// be at least 6 twips each way and wholly on the screen.
TEST(PlaceStrip, AnyStoredValuesGiveAStripOnTheScreen) {
    MemoryStore store;
    store.CreateKey(kMainKey, RegRoot::CurrentUser);
    const wchar_t* values[] = {
        L"", L"0", L"-1", L"x", L"5", L"99999999999", L"-99999999999", L"28800", L"16199", L"2"};
    for (int edge = 0; edge <= 3; ++edge) {
        for (const auto* left : values) {
            for (const auto* size : values) {
                store.Set(L"f3pos", std::to_wstring(edge));
                store.Set(L"f3left", left);
                store.Set(L"f3l", size);
                store.Set(L"f3b", size);
                // A small screen and a screen with several monitors use the primary's size.
                for (auto [w, h] : {std::pair{kScreenW, kScreenH}, std::pair{12000, 9000}}) {
                    TwipRect r = PlaceStrip(ReadStripSettings(store, false, w), {}, w, h);
                    EXPECT_GE(r.width, 6);
                    EXPECT_GE(r.height, 6);
                    EXPECT_GE(r.left, 0);
                    EXPECT_GE(r.top, 0);
                    EXPECT_LE(r.right(), w) << left << " " << size << " edge " << edge;
                    EXPECT_LE(r.bottom(), h) << left << " " << size << " edge " << edge;
                }
            }
        }
    }
}

// 50000 clamps to 28749, where a 200-long strip would overrun the edge, so PlaceStrip moves it
// left to 28800 - 200 = 28600.
TEST(PlaceStrip, BeyondTheScreenStaysAtTheRightEnd) {
    StripSettings s;
    s.length = 200;
    s.thickness = 70;
    s.position = StripPositionFromStored(L"50000", kScreenW);
    EXPECT_EQ(*s.position, kScreenW - 51);
    // The strip is kept whole on the screen, flush with its right edge.
    EXPECT_EQ(PlaceStrip(s, {}, kScreenW, kScreenH), (TwipRect{kScreenW - 200, 0, 200, 70}));
}

// The stored code is a bit set with 1 = Shift, 2 = Control and 4 = Alt, so code 3 maps to
// kModShift | kModControl = 6. Codes outside 0 to 7 give no modifiers.
TEST(HotkeyModifiers, CodesMapToRegisterHotKeyFlags) {
    const unsigned expected[] = {
        0,       kModShift,           kModControl,           kModShift | kModControl,
        kModAlt, kModAlt | kModShift, kModControl | kModAlt, kModAlt | kModControl | kModShift};
    for (int code = 0; code <= 7; ++code) EXPECT_EQ(HotkeyModifiers(code), expected[code]) << code;
    EXPECT_EQ(HotkeyModifiers(8), 0u);
    EXPECT_EQ(HotkeyModifiers(-1), 0u);
    // The flags are the Win32 values.
    EXPECT_EQ(kModAlt, 1u);
    EXPECT_EQ(kModControl, 2u);
    EXPECT_EQ(kModShift, 4u);
}

}  // namespace
}  // namespace vp
