// The main window's layout rules in twips: where the top row, the note bar, the content area
// (tree, separator, note) and the status line go for a given window size, how the tree is
// toggled, and when the clock ticks. Pure arithmetic; the window converts twips to pixels.
#pragma once

#include <array>

#include "base/twips.h"

namespace vp {

// Layout mode (`Leist`): bit 0 shows the note bar, bit 1 the tree.
inline constexpr int kModeBar = 1, kModeTree = 2;

// Designed positions of the frame (twips).
namespace frame {
inline constexpr int kInitialWidth = 5805, kInitialHeight = 4020;
inline constexpr int kTopRowTop = 30, kTopRowHeight = 240, kTopButtonWidth = 255;
inline constexpr int kLineTop = 290;
inline constexpr int kBarTop = 300, kBarHeight = 370, kBarHiddenHeight = 5;
inline constexpr int kContentTopWithoutBar = 300;
inline constexpr int kTreeMinWidth = 260, kTreeRestoredWidth = 1200;
// The "N" button's toggle puts the separator at these widths.
inline constexpr int kSeparatorShownWidth = 75, kSeparatorHiddenWidth = 70;
// The splitter itself: its designed width beside a shown tree, the width it has at the left
// edge after dragging the tree away, and after a double click hid the tree.
inline constexpr int kSplitterWidth = 65, kSplitterDraggedHiddenWidth = 90,
                     kSplitterClickedHiddenWidth = 75;
// Dragged below the first (twips), the tree hides; beyond the second it shows again. A double
// click reopens a tree narrower than kSplitterReopenBelow at kSplitterReopenWidth.
inline constexpr int kHideTreeBelow = 200, kShowTreeBeyond = 209;
inline constexpr int kSplitterReopenBelow = 210, kSplitterReopenWidth = 500;
inline constexpr int kCopyButtonWidth = 300;
inline constexpr int kStatusHeight = 200;
inline constexpr double kDefaultRatio = 2.5;
}  // namespace frame

// The switchable parts of the content area, kept between layouts.
struct ContentState {
    bool treeShown = true;
    int treeWidth = 0;      // as last laid out
    int separatorLeft = 0;  // relative to the content area
    int separatorWidth = frame::kSplitterWidth;
    int noteLeft = 0;  // relative to the content area
    int noteWidth = 0;
    double ratio = frame::kDefaultRatio;  // window width / tree width (`SepVerh`)
};

struct FrameInput {
    int windowWidth = frame::kInitialWidth;  // outer width, for the separator ratio
    int innerWidth = 0, innerHeight = 0;
    double factor = 0.9;  // the layout factor: 1.0 at 120 dots per inch, else 0.9
    bool barShown = false;
    bool statusShown = true;
    int topRowWidths[6] = {};  // widths in TopRow order (0 for a hidden control)
    int barItemsWidth = 0;     // what the bar holds left of the quick-text box
};

// The top row, right to left: Command1, Command6, Command7, Command5, OptKeyListen, LblTime.
// The buttons' form names: Command1, Command6, Command7, Command5.
enum TopRow {
    kSleepButton,  // Command1
    kMenuButton,   // Command6
    kBarButton,    // Command7
    kTreeButton,   // Command5
    kOptKeyListen,
    kLblTime,
    kTopRowCount
};

struct FrameLayout {
    TwipRect line1;
    TwipRect bar;                    // the note bar (Picture2); only meaningful when shown
    TwipRect quickText, copyButton;  // inside the bar
    TwipRect content;                // the content area (Bild)
    TwipRect tree, separator, note;  // relative to the content area
    int statusTop = 0;
    std::array<TwipRect, kTopRowCount> topRow;
};

// Lays the frame out and updates the content state (tree width, separator, note).
FrameLayout LayOutFrame(const FrameInput& input, ContentState& content);

// Shows or hides the tree; the caller lays out and repaints afterwards.
void ToggleTree(ContentState& content, int windowWidth);

// The splitter dragged so that its left edge is at barLeft (twips in the content area): below
// kHideTreeBelow the tree hides and the bar waits at the left edge; beyond kShowTreeBeyond
// the tree shows as wide as barLeft, kept narrower than the content area by minNoteWidth.
void DragSplitter(ContentState& content, int barLeft, int windowWidth, int contentWidth,
                  int minNoteWidth);

// The splitter double-clicked: a hidden tree opens to its previous width (kSplitterReopenWidth
// when that is narrow), a shown one is hidden.
void ToggleTreeAtSplitter(ContentState& content, int windowWidth);

// The content state a layout mode gives at start (mode 0 and 1 hide the tree).
void ApplyStartMode(ContentState& content, int mode);

// The layout mode recomputed from what is visible.
int LayoutModeOf(bool barShown, bool treeShown);

// Milliseconds from switching the clock on to its first tick, then every kClockPeriodMs.
inline constexpr int kClockPeriodMs = 30000;
int FirstClockTickDelayMs(int currentSecond);

// The layout factor for a screen's dots per inch: 1.0 at exactly 120 (twips per pixel 12).
double LayoutFactorForDpi(int dotsPerInch);

}  // namespace vp
