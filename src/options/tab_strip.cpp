/*
 * Keeps a tab row's state without drawing: one caption string split by kSeparator, the tab count,
 * the active tab, and each tab's left and width. Layout must run after the captions or the count
 * change, because Left, Width, RowEnd and MouseDown read only the stored arrays. MouseDown and
 * KeyDown change the active tab and return nullopt when a click hits the active tab or an arrow
 * would leave the row.
 */
#include "options/tab_strip.h"

namespace vp {

// Skips index separators; too few of them give an empty caption, a negative index reads tab 0, and
// the last tab runs to the end of the string, so captions A, B, C joined by kSeparator give B for
// index 1.
std::wstring TabStripModel::TabCaption(int index) const {
    size_t start = 0;
    for (int i = 0; i < index; ++i) {
        const size_t bar = caption_.find(kSeparator, start);
        if (bar == std::wstring::npos) return {};
        start = bar + 1;
    }
    if (start > caption_.size()) return {};
    const size_t end = caption_.find(kSeparator, start);
    return caption_.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
}

void TabStripModel::SetTabCaption(int index, std::wstring_view text) {
    // An index past the last separator changes nothing; otherwise only that segment is replaced,
    // so the other captions keep their places.
    if (index < 0) return;
    size_t start = 0;
    for (int i = 0; i < index; ++i) {
        const size_t bar = caption_.find(kSeparator, start);
        if (bar == std::wstring::npos) return;
        start = bar + 1;
    }
    const size_t end = caption_.find(kSeparator, start);
    caption_.replace(start, end == std::wstring::npos ? std::wstring::npos : end - start, text);
}

void TabStripModel::SetNumberOfTabs(int count) {
    // A negative count becomes 0, and if the active tab no longer exists, the first tab becomes
    // active.
    numberOfTabs_ = count < 0 ? 0 : count;
    if (numberOfTabs_ < activeTab_ + 1) activeTab_ = 0;
}

void TabStripModel::Layout(const std::function<int(std::wstring_view)>& textWidth) {
    // Each width is the measured caption plus kTabPadding, and each tab starts where the previous
    // one ends, with the first at kFirstLeft.
    lefts_.assign(numberOfTabs_, kFirstLeft);
    widths_.assign(numberOfTabs_, 0);
    for (int i = 0; i < numberOfTabs_; ++i) {
        widths_[i] = textWidth(TabCaption(i)) + kTabPadding;
        if (i > 0) lefts_[i] = lefts_[i - 1] + widths_[i - 1];
    }
}

int TabStripModel::Left(int index) const {
    return index >= 0 && index < static_cast<int>(lefts_.size()) ? lefts_[index] : kFirstLeft;
}

int TabStripModel::Width(int index) const {
    return index >= 0 && index < static_cast<int>(widths_.size()) ? widths_[index] : 0;
}

int TabStripModel::RowEnd() const {
    const int last = static_cast<int>(lefts_.size()) - 1;
    return last < 0 ? kFirstLeft : lefts_[last] + widths_[last];
}

std::optional<int> TabStripModel::MouseDown(int x) {
    const int count = static_cast<int>(lefts_.size());
    // A click at or left of the first tab's left edge, or past the row's end, hits nothing;
    // otherwise the hit tab is the last one whose left is below x, so lefts 10 and 60 with x 60
    // pick tab 0.
    if (count == 0 || x <= lefts_[0] || x > RowEnd()) return std::nullopt;
    int clicked = count - 1;
    for (int i = 0; i < count; ++i) {
        if (lefts_[i] >= x) {
            clicked = i - 1;
            break;
        }
    }
    if (clicked == activeTab_) return std::nullopt;
    activeTab_ = clicked;
    return clicked;
}

std::optional<int> TabStripModel::KeyDown(Key key) {
    // Right and Left move by one and give nullopt at either end; any other key leaves the tab
    // unchanged and returns it.
    if (key == Key::Right) {
        if (activeTab_ >= numberOfTabs_ - 1) return std::nullopt;
        ++activeTab_;
    } else if (key == Key::Left) {
        if (activeTab_ <= 0) return std::nullopt;
        --activeTab_;
    }
    return activeTab_;
}

}  // namespace vp
