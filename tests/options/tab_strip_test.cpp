/*
 * Tests for TabStripModel, which splits a '|'-separated caption string into tabs and measures them
 * with a width function passed to Layout. The other methods then answer geometry, mouse and key
 * questions from that layout. MouseDown and KeyDown return the tab to report, or nothing, and
 * change activeTab along the way. Each test calls Layout again after changing captions or the tab
 * count, before it reads geometry.
 */
#include "options/tab_strip.h"

#include <gtest/gtest.h>

namespace vp {
namespace {

// Every character 10 pixels wide: "Tab0" is 40, so every tab is 55 wide.
int TenPerCharacter(std::wstring_view text) { return static_cast<int>(text.size()) * 10; }

// The default model's four captions are four characters each, so with 10 pixels a character every
// tab is 55 wide.
TabStripModel FourTabs() {
    TabStripModel model;
    model.Layout(TenPerCharacter);
    return model;
}

// "General" is 7 characters, giving 70 + 15 = 85. "Interface" gives 105 and "Sleep Mode" 115, so
// tab 3 starts at 307 and the row ends at 362. The trailing '|' adds no fifth tab.
TEST(TabStrip, GeometryFollowsTheCaptions) {
    TabStripModel model;
    model.SetCaption(L"General|Interface|Sleep Mode|Misc|");
    model.Layout(TenPerCharacter);
    EXPECT_EQ(model.Left(0), 2);
    EXPECT_EQ(model.Width(0), 85);
    EXPECT_EQ(model.Left(1), 87);
    EXPECT_EQ(model.Left(3), 2 + 85 + 105 + 115);
    EXPECT_EQ(model.RowEnd(), model.Left(3) + 55);
}

// A tab owns the pixels after its Left up to and including Left + Width. So x = 57 is tab 0's last
// pixel and x = 222 is tab 3's. A click on the tab that is already active changes nothing and
// returns no event.
TEST(TabStrip, ClickPicksTheTabUnderThePointerAndIgnoresTheEnds) {
    TabStripModel model = FourTabs();  // tabs at 2, 57, 112, 167; row ends at 222
    struct Case {
        int x;
        std::optional<int> event;
        int active;
    };
    const Case cases[] = {
        {2, std::nullopt, 0},  // on L(0): left of the first tab
        {0, std::nullopt, 0},
        {223, std::nullopt, 0},  // right of the last tab
        {60, 1, 1},
        {57, 0, 0},              // the first pixel of L(1) still belongs to tab 0
        {222, 3, 3},             // the row's last pixel
        {200, std::nullopt, 3},  // the active tab again: no event
        {3, 0, 0},
    };
    // The cases run in order on one model, so each case's expected active tab follows from the
    // clicks before it.
    for (const Case& c : cases) {
        EXPECT_EQ(model.MouseDown(c.x), c.event) << c.x;
        EXPECT_EQ(model.activeTab(), c.active) << c.x;
    }
}

// Left at tab 0 and Right at tab 3 return nothing and leave the tab as it is. Any other key
// returns the active tab without moving it.
TEST(TabStrip, ArrowsStopAtTheEndsAndOtherKeysReportTheCurrentTab) {
    TabStripModel model = FourTabs();
    EXPECT_EQ(model.KeyDown(TabStripModel::Key::Left), std::nullopt);
    EXPECT_EQ(model.KeyDown(TabStripModel::Key::Other), 0);
    EXPECT_EQ(model.KeyDown(TabStripModel::Key::Right), 1);
    EXPECT_EQ(model.KeyDown(TabStripModel::Key::Right), 2);
    EXPECT_EQ(model.KeyDown(TabStripModel::Key::Right), 3);
    EXPECT_EQ(model.KeyDown(TabStripModel::Key::Right), std::nullopt);
    EXPECT_EQ(model.activeTab(), 3);
    EXPECT_EQ(model.KeyDown(TabStripModel::Key::Other), 3);
    EXPECT_EQ(model.KeyDown(TabStripModel::Key::Left), 2);
}

// An active tab beyond the new count is reset to 0, not moved to the last tab. An active tab that
// still fits is kept.
TEST(TabStrip, FewerTabsThanTheActiveOneResetsIt) {
    TabStripModel model = FourTabs();
    model.SetActiveTab(3);
    model.SetNumberOfTabs(2);
    EXPECT_EQ(model.activeTab(), 0);
    model.SetActiveTab(1);
    model.SetNumberOfTabs(2);
    EXPECT_EQ(model.activeTab(), 1);
    model.Layout(TenPerCharacter);
    // Two tabs of 55 after the 2-pixel start: 112.
    EXPECT_EQ(model.RowEnd(), 2 + 55 + 55);
    EXPECT_EQ(model.KeyDown(TabStripModel::Key::Right), std::nullopt);
}

// Index n replaces the text between separators n and n+1. Index 3 here lands after the last '|',
// so the new text is appended without a separator of its own. An index past that changes nothing,
// and reading a missing tab gives an empty string.
TEST(TabStrip, SettingOneCaptionReplacesOnlyThatOne) {
    TabStripModel model;
    model.SetCaption(L"Tab0|Tab1|Tab2|");
    model.SetTabCaption(1, L"Interface");
    EXPECT_EQ(model.caption(), L"Tab0|Interface|Tab2|");
    EXPECT_EQ(model.TabCaption(1), L"Interface");
    EXPECT_EQ(model.TabCaption(2), L"Tab2");
    model.SetTabCaption(0, L"");
    EXPECT_EQ(model.caption(), L"|Interface|Tab2|");
    model.SetTabCaption(3, L"New");  // after the last separator
    EXPECT_EQ(model.caption(), L"|Interface|Tab2|New");
    model.SetTabCaption(9, L"X");  // no such separator: unchanged
    EXPECT_EQ(model.caption(), L"|Interface|Tab2|New");
    EXPECT_EQ(model.TabCaption(7), L"");
}

}  // namespace
}  // namespace vp
