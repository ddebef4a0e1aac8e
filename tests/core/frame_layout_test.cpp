/*
 * Checks the frame arithmetic. LayOutFrame turns a FrameInput (window and inner sizes, scale
 * factor, which parts are shown) and a ContentState (tree shown, ratio) into rectangles for the
 * tree, splitter, note, note bar and top row. ToggleTree, ToggleTreeAtSplitter and DragSplitter
 * change the ContentState between layouts, and LayOutFrame also writes the tree width back into
 * it. The clock's first tick delay, the DPI factor and the start-mode bits are checked here as
 * well.
 */
#include "core/frame_layout.h"

#include <gtest/gtest.h>

namespace vp {
namespace {

// Takes 60 from each side for the inner area, so 6000 by 4000 gives an inner area of 5880 by 3880,
// at factor 1.0.
FrameInput Window(int width, int height) {
    FrameInput input;
    input.windowWidth = width;
    input.innerWidth = width - 2 * 60;
    input.innerHeight = height - 2 * 60;
    input.factor = 1.0;
    return input;
}

TEST(FrameLayout, TreeWidthFollowsTheSeparatorRatio) {
    ContentState content;  // tree shown, ratio 2.5
    FrameLayout layout = LayOutFrame(Window(6000, 4000), content);
    // The default ratio of 2.5 divides the window width: 6000 / 2.5 = 2400.
    EXPECT_EQ(2400, layout.tree.width);
    EXPECT_EQ(2400, layout.separator.left);
    EXPECT_EQ(2400 + 65, layout.note.left);                // the splitter's designed width
    EXPECT_EQ(layout.content.width, layout.note.right());  // the note fills the rest
}

TEST(FrameLayout, NarrowTreeComesBack1200Wide) {
    ContentState content;
    // A ratio of 30 gives 6000 / 30 = 200, the narrowest shown tree in the drag steps below.
    content.ratio = 6000.0 / 200;  // the user dragged the tree down to 200
    LayOutFrame(Window(6000, 4000), content);
    ASSERT_EQ(200, content.treeWidth);

    ToggleTree(content, 6000);
    EXPECT_FALSE(content.treeShown);
    FrameLayout hidden = LayOutFrame(Window(6000, 4000), content);
    EXPECT_EQ(0, hidden.tree.width);
    EXPECT_EQ(0, hidden.separator.left);
    EXPECT_EQ(frame::kSeparatorHiddenWidth, hidden.note.left);

    // A tree that was 200 wide comes back 1200 wide, while a 2400 tree keeps its width (see
    // WideTreeKeepsItsWidthWhenToggled).
    ToggleTree(content, 6000);
    FrameLayout shown = LayOutFrame(Window(6000, 4000), content);
    EXPECT_EQ(1200, shown.tree.width);
    EXPECT_EQ(1200, shown.separator.left);
}

TEST(FrameLayout, DraggedSplitterHidesAndShowsTheTreeWithItsOwnWidths) {
    const FrameInput window = Window(6000, 4000);
    ContentState content;
    const int contentWidth = LayOutFrame(window, content).content.width;
    struct Step {
        int barLeft;
        bool shown;
        int separatorLeft, separatorWidth, noteLeft;
    };
    // The tree is shown again only when the bar is beyond 209, but a shown tree follows the bar
    // down to 200, so a bar between 200 and 209 keeps the current state. The separator is 65 wide
    // when shown and 90 when hidden by dragging.
    const Step steps[] = {
        {1000, true, 1000, 65, 1065},  // the tree follows the bar
        {199, false, 0, 90, 90},       // below 200: hidden, the bar waits at the edge
        {-50, false, 0, 90, 90},       // never left of the edge
        {209, false, 0, 90, 90},       // not yet out far enough
        {210, true, 210, 65, 275},     // beyond 209: shown again
        {205, true, 205, 65, 270},     // a shown tree follows down to 200
        {contentWidth, true, contentWidth - 200, 65, contentWidth - 135},  // the note keeps 200
    };
    for (const Step& step : steps) {
        // The steps share one ContentState, so each row's outcome depends on the state the
        // previous row left.
        DragSplitter(content, step.barLeft, 6000, contentWidth, 200);
        const FrameLayout layout = LayOutFrame(window, content);
        EXPECT_EQ(step.shown, content.treeShown) << step.barLeft;
        EXPECT_EQ(step.separatorLeft, layout.separator.left) << step.barLeft;
        EXPECT_EQ(step.separatorWidth, layout.separator.width) << step.barLeft;
        EXPECT_EQ(step.noteLeft, layout.note.left) << step.barLeft;
        EXPECT_EQ(contentWidth, layout.note.right()) << step.barLeft;
        if (step.shown) {
            EXPECT_EQ(step.separatorLeft, layout.tree.width) << step.barLeft;
        }
    }
}

TEST(FrameLayout, DoubleClickedSplitterTogglesTheTree) {
    const FrameInput window = Window(6000, 4000);
    ContentState content;  // 2400 wide
    LayOutFrame(window, content);
    ToggleTreeAtSplitter(content, 6000);
    FrameLayout layout = LayOutFrame(window, content);
    EXPECT_FALSE(content.treeShown);
    EXPECT_EQ(0, layout.separator.left);
    // A tree hidden by double click leaves a separator 75 wide, not the 90 of a tree hidden by
    // dragging.
    EXPECT_EQ(75, layout.separator.width);
    EXPECT_EQ(75, layout.note.left);
    ToggleTreeAtSplitter(content, 6000);
    layout = LayOutFrame(window, content);
    EXPECT_EQ(2400, layout.tree.width) << "the previous width";
    EXPECT_EQ(65, layout.separator.width);
    EXPECT_EQ(2465, layout.note.left);

    // A tree dragged narrow, then away, reopens 500 wide; so does one dragged to 209.
    const int contentWidth = layout.content.width;
    // Both 205 and 209 were accepted by the shown tree, but neither exceeds 209. After the drag to
    // 100 hides the tree, the splitter reopens it at 500, which puts the note at 565.
    for (int narrow : {205, 209}) {
        DragSplitter(content, narrow, 6000, contentWidth, 200);
        DragSplitter(content, 100, 6000, contentWidth, 200);
        ToggleTreeAtSplitter(content, 6000);
        layout = LayOutFrame(window, content);
        EXPECT_TRUE(content.treeShown) << narrow;
        EXPECT_EQ(500, layout.tree.width) << narrow;
        EXPECT_EQ(565, layout.note.left) << narrow;
    }
    // One of 210 keeps its width.
    DragSplitter(content, 210, 6000, contentWidth, 200);
    ToggleTreeAtSplitter(content, 6000);
    ToggleTreeAtSplitter(content, 6000);
    EXPECT_EQ(210, LayOutFrame(window, content).tree.width);
}

TEST(FrameLayout, WideTreeKeepsItsWidthWhenToggled) {
    ContentState content;
    LayOutFrame(Window(6000, 4000), content);
    ToggleTree(content, 6000);
    ToggleTree(content, 6000);
    EXPECT_EQ(2400, LayOutFrame(Window(6000, 4000), content).tree.width);
}

TEST(FrameLayout, ContentAreaEndsAboveTheStatusLineOrTheBottom) {
    ContentState content;
    FrameInput input = Window(6000, 4000);
    // The 30 and 60 gaps are expected to stay the same at factor 0.9, so these margins are not
    // scaled.
    for (double factor : {1.0, 0.9}) {
        input.factor = factor;
        input.statusShown = false;
        FrameLayout noStatus = LayOutFrame(input, content);
        EXPECT_EQ(input.innerHeight - 30, noStatus.content.bottom()) << factor;

        input.statusShown = true;
        FrameLayout withStatus = LayOutFrame(input, content);
        EXPECT_EQ(withStatus.statusTop - 60, withStatus.content.bottom()) << factor;
        EXPECT_LT(withStatus.content.bottom(), noStatus.content.bottom());
    }
}

TEST(FrameLayout, NoteBarMovesTheContentDown) {
    ContentState content;
    FrameInput input = Window(6000, 4000);
    input.barItemsWidth = 1500;
    FrameLayout without = LayOutFrame(input, content);
    input.barShown = true;
    FrameLayout with = LayOutFrame(input, content);
    EXPECT_EQ(frame::kBarTop + frame::kBarHeight + 30, with.content.top);
    EXPECT_LT(without.content.top, with.content.top);
    // The copy button ends the bar; the quick-text box fills up to it, 30 apart.
    EXPECT_EQ(with.bar.width, with.copyButton.right());
    EXPECT_EQ(with.copyButton.left - 30, with.quickText.right());
    // The 1500 of bar items plus the 30 gap gives 1530.
    EXPECT_EQ(1530, with.quickText.left);
}

TEST(FrameLayout, TopRowRunsRightToLeftWithoutOverlap) {
    ContentState content;
    FrameInput input = Window(6000, 4000);
    for (int i = 0; i < kTopRowCount; ++i) input.topRowWidths[i] = 255 + i * 10;
    FrameLayout layout = LayOutFrame(input, content);
    // The first item ends 30 inside the inner width, and each later item ends where the previous
    // one begins, so the row grows leftward.
    EXPECT_EQ(input.innerWidth - 30, layout.topRow[kSleepButton].right());
    for (int i = 1; i < kTopRowCount; ++i) {
        EXPECT_EQ(layout.topRow[i - 1].left, layout.topRow[i].right()) << i;
    }
}

TEST(FrameLayout, TinyWindowGivesNoNegativeSizes) {
    ContentState content;
    // Window(100, 100) gives inner sizes of -20, so the layout has to clamp instead of subtracting
    // below zero.
    FrameLayout layout = LayOutFrame(Window(100, 100), content);
    EXPECT_GE(layout.content.height, 0);
    EXPECT_GE(layout.content.width, 0);
    EXPECT_GE(layout.note.width, 0);
}

TEST(FrameLayout, StartModesAndModeBits) {
    ContentState content;
    ApplyStartMode(content, 1);
    EXPECT_FALSE(content.treeShown);
    ApplyStartMode(content, 3);
    EXPECT_TRUE(content.treeShown);
    // The first flag is bit 1 and the second is bit 2, so (false, true) gives 2.
    EXPECT_EQ(0, LayoutModeOf(false, false));
    EXPECT_EQ(3, LayoutModeOf(true, true));
    EXPECT_EQ(2, LayoutModeOf(false, true));
}

TEST(Clock, FirstTickComesAfterTheNextFullMinute) {
    // The delay is the seconds left in the minute plus 200 ms: (60 - 50) * 1000 + 200 = 10200. At
    // 0 seconds it waits a whole minute, 60200.
    EXPECT_EQ(10200, FirstClockTickDelayMs(50));  // switched on at 14:26:50
    EXPECT_EQ(60200, FirstClockTickDelayMs(0));
    EXPECT_EQ(1200, FirstClockTickDelayMs(59));
    EXPECT_EQ(30000, kClockPeriodMs);
}

TEST(LayoutFactor, IsOneOnlyAt120DotsPerInch) {
    EXPECT_DOUBLE_EQ(1.0, LayoutFactorForDpi(120));
    EXPECT_DOUBLE_EQ(0.9, LayoutFactorForDpi(96));
    EXPECT_DOUBLE_EQ(0.9, LayoutFactorForDpi(144));
    EXPECT_DOUBLE_EQ(0.9, LayoutFactorForDpi(0));
}

}  // namespace
}  // namespace vp
