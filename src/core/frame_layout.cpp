/*
 * Turns window sizes in twips into rectangles for the top row, note bar, content area and status
 * line, and keeps the tree/separator/note split in a ContentState that outlives each layout.
 * ToggleTree, DragSplitter, ToggleTreeAtSplitter and ApplyStartMode change only that state; the
 * next LayOutFrame call turns it into rectangles. The field ratio (window width over tree width)
 * links the two: when ratio is above 1, LayOutFrame sizes a shown tree from it. Each toggle or
 * drag that hides or resizes the tree stores the ratio first.
 */
#include "core/frame_layout.h"

#include <algorithm>
#include <cmath>

namespace vp {

namespace {

int Round(double value) { return static_cast<int>(std::lround(value)); }

}  // namespace

FrameLayout LayOutFrame(const FrameInput& input, ContentState& content) {
    using namespace frame;
    FrameLayout layout;
    // A zero or negative factor would divide by zero or flip widths below, so it falls back to the
    // 0.9 used off 120 dpi.
    const double factor = input.factor > 0 ? input.factor : 0.9;

    layout.line1 = {0, kLineTop, input.innerWidth + 20, 30};

    layout.bar = {15, kBarTop, std::max(0, input.innerWidth - 30), kBarHeight};
    layout.copyButton = {std::max(0, layout.bar.width - kCopyButtonWidth), 0, kCopyButtonWidth,
                         kBarHeight};
    const int quickLeft = input.barItemsWidth + 30;
    // The quick-text box fills the gap between the bar's own items and the copy button, with 30
    // twips of margin on both sides.
    layout.quickText = {quickLeft, 0, std::max(0, layout.copyButton.left - 30 - quickLeft),
                        kBarHeight};

    const int contentTop = input.barShown ? kBarTop + kBarHeight + 30 : kContentTopWithoutBar;
    // Example: factor 0.9 gives Round(33.3) = 33, so innerWidth 5000 leaves a content width of
    // 4967; factor 1.0 leaves 4970.
    const int contentWidth = std::max(0, input.innerWidth - Round(30 / factor));
    // At factor 0.9 the status line is Round(200 / 0.9) = 222 twips high, so innerHeight 4000 puts
    // it at 3778.
    layout.statusTop = input.innerHeight - Round(kStatusHeight / factor);
    const int contentHeight = input.statusShown ? layout.statusTop - contentTop - 60
                                                : input.innerHeight - contentTop - 30;
    layout.content = {15, contentTop, contentWidth, std::max(0, contentHeight)};
    const int height = layout.content.height;

    if (content.treeShown) {
        // Example: windowWidth 5805 with the default ratio 2.5 gives a tree 2322 twips wide, and
        // the note takes the rest of the content width.
        if (content.ratio > 1) {
            content.treeWidth = Round(input.windowWidth / content.ratio);
            content.separatorLeft = content.treeWidth;
            content.noteLeft = content.separatorLeft + content.separatorWidth;
            content.noteWidth = contentWidth - content.noteLeft;
        } else {
            content.treeWidth =
                std::max(0, contentWidth - content.noteWidth - content.separatorWidth);
            content.separatorLeft = content.treeWidth;
            content.noteLeft = content.separatorLeft + content.separatorWidth;
        }
        layout.tree = {0, 0, content.treeWidth, height};
    } else {
        // A hidden tree still has a separator at the left edge, so the note starts right after it.
        content.noteLeft = content.separatorWidth;
        content.noteWidth = contentWidth - content.noteLeft;
        layout.tree = {0, 0, 0, height};
    }
    content.noteWidth = std::max(0, content.noteWidth);
    layout.separator = {content.separatorLeft, 0, content.separatorWidth, height};
    layout.note = {content.noteLeft, 0, content.noteWidth, height};

    // The top row is placed right to left from 30 twips inside the right edge: a first width of
    // 255 at innerWidth 5000 puts that control at 4715, and the next one ends there.
    int right = input.innerWidth - 30;
    for (int i = 0; i < kTopRowCount; ++i) {
        const int width = std::max(0, input.topRowWidths[i]);
        right -= width;
        layout.topRow[i] = {right, kTopRowTop, width, kTopRowHeight};
    }
    return layout;
}

void ToggleTree(ContentState& content, int windowWidth) {
    using namespace frame;
    if (content.treeShown) {
        // The ratio is saved on hiding so that LayOutFrame can later size the reopened tree to the
        // same share of the window.
        if (content.treeWidth > 0) content.ratio = double(windowWidth) / content.treeWidth;
        content.separatorLeft = 0;
        content.separatorWidth = kSeparatorHiddenWidth;
        content.treeShown = false;
        return;
    }
    // The previous width is reused unless it is under 260 twips, in which case the tree reopens at
    // 1200.
    if (content.treeWidth < kTreeMinWidth) content.treeWidth = kTreeRestoredWidth;
    content.separatorLeft = content.treeWidth;
    content.separatorWidth = kSeparatorShownWidth;
    content.treeShown = true;
    content.noteLeft = content.separatorLeft + content.separatorWidth;
    content.ratio = double(windowWidth) / content.treeWidth;
}

void DragSplitter(ContentState& content, int barLeft, int windowWidth, int contentWidth,
                  int minNoteWidth) {
    using namespace frame;
    barLeft = std::max(0, barLeft);
    // Below 200 twips the tree hides and the splitter stays at the left edge, wider than the
    // toggle's hidden separator.
    if (barLeft < kHideTreeBelow) {
        if (content.treeShown && content.treeWidth > 0 && windowWidth > 0) {
            content.ratio = double(windowWidth) / content.treeWidth;  // for a double click
        }
        content.treeShown = false;
        content.separatorLeft = 0;
        content.separatorWidth = kSplitterDraggedHiddenWidth;
        return;
    }
    // A hidden tree only reopens beyond 209 twips; a drag between 200 and 209 leaves it hidden, so
    // the tree does not flicker at the threshold.
    if (!content.treeShown && barLeft <= kShowTreeBeyond) return;
    // Example: contentWidth 5000, minNoteWidth 1000 and barLeft 4500 give a 4000-twip tree; the
    // lower limit of 200 holds even when the note minimum eats the whole width.
    const int width = std::min(barLeft, std::max(kHideTreeBelow, contentWidth - minNoteWidth));
    content.treeShown = true;
    content.treeWidth = width;
    content.separatorLeft = width;
    content.separatorWidth = kSplitterWidth;
    content.noteLeft = width + kSplitterWidth;
    if (windowWidth > 0) content.ratio = double(windowWidth) / width;
}

void ToggleTreeAtSplitter(ContentState& content, int windowWidth) {
    using namespace frame;
    // A shown tree whose separator already sits under 200 twips takes the reopen branch below
    // instead of hiding.
    if (content.treeShown && content.separatorLeft >= kHideTreeBelow) {
        if (content.treeWidth > 0 && windowWidth > 0) {
            content.ratio = double(windowWidth) / content.treeWidth;
        }
        content.treeShown = false;
        content.separatorLeft = 0;
        content.separatorWidth = kSplitterClickedHiddenWidth;
        return;
    }
    // Trees narrower than 210 twips reopen at 500, so a double click never shows a sliver.
    if (content.treeWidth < kSplitterReopenBelow) content.treeWidth = kSplitterReopenWidth;
    content.treeShown = true;
    content.separatorLeft = content.treeWidth;
    content.separatorWidth = kSplitterWidth;
    content.noteLeft = content.separatorLeft + content.separatorWidth;
    if (windowWidth > 0) content.ratio = double(windowWidth) / content.treeWidth;
}

void ApplyStartMode(ContentState& content, int mode) {
    // Only the tree bit matters here; widths are left for the next LayOutFrame call to work out.
    if ((mode & kModeTree) != 0) {
        content.treeShown = true;
        content.separatorWidth = frame::kSplitterWidth;
        return;
    }
    content.treeShown = false;
    content.separatorLeft = 0;
    content.separatorWidth = frame::kSeparatorHiddenWidth;
}

int LayoutModeOf(bool barShown, bool treeShown) {
    // Example: bar and tree both shown give 1 | 2 = 3; neither gives 0.
    return (barShown ? kModeBar : 0) | (treeShown ? kModeTree : 0);
}

int FirstClockTickDelayMs(int currentSecond) {
    // The clamp keeps the delay between 1.2 s and 60.2 s; second 45 gives 15 000 + 200 = 15 200
    // ms, so the first tick falls just after the next minute begins.
    const int second = std::clamp(currentSecond, 0, 59);
    return 1000 * (60 - second) + 200;
}

double LayoutFactorForDpi(int dotsPerInch) {
    if (dotsPerInch <= 0) return 0.9;
    // Integer division: 120 dpi gives 12 twips per pixel and 1440 / 12 = 120, so 1.0; 96 dpi gives
    // 15 and 96, so 0.9. Any dpi that truncates to 12 twips per pixel also gets 1.0, and above
    // 1440 dpi the result is 0.9.
    const int twipsPerPixel = 1440 / dotsPerInch;
    return twipsPerPixel > 0 && 1440 / twipsPerPixel == 120 ? 1.0 : 0.9;
}

}  // namespace vp
