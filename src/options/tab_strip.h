// The tab strip `LightTab` without windows: its captions, the number of tabs, the active tab,
// the tab geometry and what a click or a key does. The control (options/ui/light_tab.h) draws
// it and raises AfterTabChange whenever a method here returns an index.
//
// Geometry is in pixels at 96 DPI: L(0) = 2, W(i) = caption width + 15, L(i) = L(i-1) + W(i-1).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vp {

class TabStripModel {
  public:
    static constexpr wchar_t kSeparator = L'|';
    static constexpr std::wstring_view kDefaultCaption =
        L"Tab0|Tab1|Tab2|Tab3|Tab4|Tab5|Tab6|Tab7|Tab8|Tab9|";
    static constexpr int kFirstLeft = 2;
    static constexpr int kTabPadding = 15;

    enum class Key { Left, Right, Other };

    // `Caption`: all captions, each followed by the separator.
    const std::wstring& caption() const { return caption_; }
    void SetCaption(std::wstring caption) { caption_ = std::move(caption); }
    // The caption with this index; empty when there are fewer.
    std::wstring TabCaption(int index) const;
    // Replaces the text between the index-th and the next separator; nothing when the caption
    // has fewer separators than index.
    void SetTabCaption(int index, std::wstring_view text);

    int numberOfTabs() const { return numberOfTabs_; }
    // A value below the active tab makes tab 0 active.
    void SetNumberOfTabs(int count);

    int activeTab() const { return activeTab_; }
    // Stores the index; the caller draws and raises the event.
    void SetActiveTab(int index) { activeTab_ = index; }

    // Widths from a measure of caption text in 96-DPI pixels.
    void Layout(const std::function<int(std::wstring_view)>& textWidth);
    int Left(int index) const;
    int Width(int index) const;
    int RowEnd() const;  // L(n-1) + W(n-1), or L(0) without tabs

    // A press at x on the row: the new active tab when it changed, else nothing.
    std::optional<int> MouseDown(int x);
    // A key: the index AfterTabChange reports, or nothing (arrow at either end).
    std::optional<int> KeyDown(Key key);

  private:
    std::wstring caption_{kDefaultCaption};
    int numberOfTabs_ = 4;
    int activeTab_ = 0;
    std::vector<int> lefts_, widths_;
};

}  // namespace vp
