// `LightTab`: the tab strip drawn by the program with plain lines. A row of tabs with bevelled
// outlines over a raised page frame; the active tab is drawn raised in its own box over the row.
// Click or Left/Right arrow changes the tab; the focus rectangle shows in the active tab's box.
// The owner shows and hides its pages in AfterTabChange. The control covers the whole page
// area: the pages go on top of it, inside PageArea().
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "options/tab_strip.h"
#include "ui/kit.h"

namespace vp {

class LightTab : public ui::Window {
  public:
    static constexpr wchar_t kClassName[] = L"Vellumpad.LightTab";

    // AfterTabChange with the new active tab's index.
    std::function<void(int)> afterTabChange;

    // A child of parent at a place given in pixels of the parent.
    bool Create(HWND parent, int id, const RECT& place);

    // `Caption` (all captions, each followed by "|"), one caption, `NumberOfTabs`, `ActiveTab`.
    void SetCaption(std::wstring caption);
    std::wstring TabCaption(int index) const { return model_.TabCaption(index); }
    void SetTabCaption(int index, std::wstring_view text);
    void SetNumberOfTabs(int count);
    int numberOfTabs() const { return model_.numberOfTabs(); }
    // Stores, draws and raises AfterTabChange.
    void SetActiveTab(int index);
    int activeTab() const { return model_.activeTab(); }

    // The client rectangle inside the raised frame, where the owner puts its pages.
    RECT PageArea() const;
    // A tab's rectangle in client pixels (for tests that click it).
    RECT TabRect(int index) const;

  protected:
    bool OnPaint() override;
    bool OnEraseBackground(HDC) override { return true; }
    void OnSize(UINT kind, int width, int height) override;
    bool OnMouse(UINT message, POINT client, WPARAM keys) override;
    bool OnKey(UINT message, WPARAM key, LPARAM flags) override;
    std::optional<LRESULT> OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnDpiChanged(int dpi, const RECT& suggested) override;

  private:
    void Relayout();
    void Raise(std::optional<int> index);
    void Paint(HDC dc, const RECT& client);
    void DrawTabOutline(HDC dc, int originX, int originY, int x0, int x1, int height, int t,
                        int b) const;
    void Line(HDC dc, COLORREF colour, POINT from, POINT to) const;
    HFONT font() const { return font_ ? font_ : ownFont_.get(); }

    TabStripModel model_;
    ui::Dpi dpi_;
    HFONT font_ = nullptr;  // the parent's font, when it gave one
    win::UniqueFont ownFont_;
    bool focused_ = false;
};

}  // namespace vp
