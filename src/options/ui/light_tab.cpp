/*
 * Draws and drives the tab strip on top of TabStripModel. Setters pass their values to the model
 * and then re-measure the captions (Relayout) or report the change (Raise), while the mouse and
 * key handlers turn client pixels and virtual keys into model calls. All geometry lives in the
 * model in 96-DPI pixels, and every hit test and every drawing call goes through dpi_ to scale it
 * out or back. Painting happens off screen in a fixed order: the frame, then every tab's outline
 * and caption, then the active tab's raised box, so the box covers its neighbours and the frame's
 * top edge.
 */
#include "options/ui/light_tab.h"

#include <algorithm>

namespace vp {

namespace {

// The row of tabs (`TabStrip`) sits at (3, 2) and is 17 high; the frame's top edge runs under it.
constexpr int kRowLeft = 3, kRowTop = 2, kRowHeight = 17;
// The frame's top edge at 18 lies one pixel above the row's bottom at 2 + 17 = 19, so the row and
// the frame overlap.
constexpr int kFrameTop = 18;
// The outline colours C0..C3 (C3 is the system's application workspace colour).
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kLightGrey = 14737632;
constexpr COLORREF kBlack = RGB(0, 0, 0);

}  // namespace

// dpi_ is taken from the parent before the window exists, because a WM_SETFONT sent right after
// creation runs Relayout, which measures in that DPI.
bool LightTab::Create(HWND parent, int id, const RECT& place) {
    dpi_ = ui::Dpi::Of(parent);
    return ui::Window::Create({kClassName, CS_HREDRAW | CS_VREDRAW},
                              {.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS,
                               .title = L"",
                               .x = place.left,
                               .y = place.top,
                               .width = place.right - place.left,
                               .height = place.bottom - place.top,
                               .parent = parent,
                               .childId = id});
}

// Widths depend on the caption text, so each caption or count change re-measures; no event is
// raised here.
void LightTab::SetCaption(std::wstring caption) {
    model_.SetCaption(std::move(caption));
    Relayout();
}

void LightTab::SetTabCaption(int index, std::wstring_view text) {
    model_.SetTabCaption(index, text);
    Relayout();
}

void LightTab::SetNumberOfTabs(int count) {
    model_.SetNumberOfTabs(count);
    Relayout();
}

// This raises even when the index equals the current tab. The owner's ShowPage calls it only when
// they differ, so the ShowPage run by the callback finds them equal and the round trip stops
// there.
void LightTab::SetActiveTab(int index) {
    model_.SetActiveTab(index);
    Raise(index);
}

// The control repaints whenever its window exists, but afterTabChange runs only when the model
// reported an index; a click on the active tab or an arrow at either end only repaints.
void LightTab::Raise(std::optional<int> index) {
    if (hwnd()) InvalidateRect(hwnd(), nullptr, FALSE);
    if (index && afterTabChange) afterTabChange(*index);
}

// The font is created on the first layout when no parent font has arrived. Measured widths are
// turned back into 96-DPI pixels so the model's geometry holds at any DPI; TabRect and Paint scale
// them out again.
void LightTab::Relayout() {
    if (!ownFont_) ownFont_ = ui::CreateMessageFont(dpi_);
    win::WindowDC dc(hwnd());
    win::SelectedObject selected(dc.get(), font());
    model_.Layout([&](std::wstring_view text) {
        SIZE size{};
        GetTextExtentPoint32W(dc.get(), text.data(), static_cast<int>(text.size()), &size);
        return dpi_.Unscale(size.cx);
    });
    if (hwnd()) InvalidateRect(hwnd(), nullptr, FALSE);
}

// Example at 96 DPI: a 400 x 300 client gives the page area (4, 22, 396, 296), four pixels inside
// the frame whose top edge sits at 18.
RECT LightTab::PageArea() const {
    RECT client{};
    GetClientRect(hwnd(), &client);
    const int inset = dpi_.Scale(4);
    return {inset, dpi_.Scale(kFrameTop + 4), client.right - inset, client.bottom - inset};
}

// Model lefts are relative to the row, so kRowLeft is added before scaling; at 96 DPI tab 0 starts
// at 3 + 2 = 5.
RECT LightTab::TabRect(int index) const {
    const int left = dpi_.Scale(kRowLeft + model_.Left(index));
    return {left, dpi_.Scale(kRowTop), left + dpi_.Scale(model_.Width(index)),
            dpi_.Scale(kRowTop + kRowHeight)};
}

void LightTab::OnSize(UINT, int, int) { InvalidateRect(hwnd(), nullptr, FALSE); }

// The own font is recreated at the new DPI before Relayout, because Relayout only creates one when
// none exists; a font from the parent is still preferred by font().
void LightTab::OnDpiChanged(int dpi, const RECT&) {
    dpi_ = ui::Dpi(dpi);
    ownFont_ = ui::CreateMessageFont(dpi_);
    Relayout();
}

std::optional<LRESULT> LightTab::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            return std::nullopt;
        case WM_SETFONT:
            // The parent's font is only borrowed and measured with; ownFont_ stays as the
            // fallback.
            font_ = reinterpret_cast<HFONT>(wParam);
            Relayout();
            if (LOWORD(lParam)) InvalidateRect(hwnd(), nullptr, FALSE);
            return 0;
        case WM_GETFONT:
            return reinterpret_cast<LRESULT>(font());
        // Only arrow keys are claimed. The dialog manager still moves the focus with Tab, while
        // Left and Right reach OnKey.
        case WM_GETDLGCODE:
            return DLGC_WANTARROWS;
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            // Focus only decides whether the focus rectangle is drawn, so both messages record the
            // state and repaint.
            focused_ = message == WM_SETFOCUS;
            InvalidateRect(hwnd(), nullptr, FALSE);
            return 0;
        default:
            return std::nullopt;
    }
}

bool LightTab::OnMouse(UINT message, POINT client, WPARAM) {
    if (message != WM_LBUTTONDOWN) return false;
    // A press focuses the strip first, so the focus rectangle appears and later arrow keys reach
    // it; the press counts as handled even when it falls outside the row.
    if (GetFocus() != hwnd()) SetFocus(hwnd());
    const int top = dpi_.Scale(kRowTop);
    // Presses on the row; the raised box of the active tab covers its own place in the row.
    if (client.y < 0 || client.y > top + dpi_.Scale(kRowHeight)) return true;
    // Client pixels are unscaled to 96-DPI pixels and shifted by kRowLeft into the row coordinates
    // the model uses.
    Raise(model_.MouseDown(dpi_.Unscale(client.x) - kRowLeft));
    return true;
}

bool LightTab::OnKey(UINT message, WPARAM key, LPARAM) {
    if (message != WM_KEYDOWN) return false;
    // Any key other than the two arrows is passed as Other; whatever the model returns is raised,
    // and the key is reported as handled.
    const auto which = key == VK_LEFT    ? TabStripModel::Key::Left
                       : key == VK_RIGHT ? TabStripModel::Key::Right
                                         : TabStripModel::Key::Other;
    Raise(model_.KeyDown(which));
    return true;
}

bool LightTab::OnPaint() {
    win::PaintDC paint(hwnd());
    RECT client{};
    GetClientRect(hwnd(), &client);
    // Drawn off screen and copied in one step: no flicker when the active tab moves.
    win::MemoryDC memory(paint.get());
    win::UniqueBitmap bitmap(CreateCompatibleBitmap(paint.get(), client.right, client.bottom));
    {
        // The bitmap is selected only inside this block, so it is deselected before the bitmap and
        // the memory DC are released.
        win::SelectedObject selected(memory.get(), bitmap.get());
        Paint(memory.get(), client);
        BitBlt(paint.get(), 0, 0, client.right, client.bottom, memory.get(), 0, 0, SRCCOPY);
    }
    return true;
}

void LightTab::Line(HDC dc, COLORREF colour, POINT from, POINT to) const {
    // Line widths grow with the DPI in whole pixels, so that the bevel keeps its two steps.
    const int width = std::max(1, (dpi_.value() + 48) / 96);
    win::UniquePen pen(CreatePen(PS_SOLID, width, colour));
    win::SelectedObject selected(dc, pen.get());
    MoveToEx(dc, from.x, from.y, nullptr);
    LineTo(dc, to.x, to.y);
    // LineTo leaves out its end point; setting that pixel closes the corners where two lines meet.
    SetPixelV(dc, to.x, to.y, colour);
}

// Two lines per side, the second one step inside the first: C0 and C1 run up the left and along
// the top with a 2-pixel cut corner, and C2 and C3 run down the right. x0, x1 and height are
// 96-DPI pixels relative to the origin; t and b shorten the left and right sides from the bottom.
void LightTab::DrawTabOutline(HDC dc, int originX, int originY, int x0, int x1, int height, int t,
                              int b) const {
    const COLORREF colours[4] = {kWhite, kLightGrey, kBlack, GetSysColor(COLOR_APPWORKSPACE)};
    // The step grows in whole pixels: 96 and 120 DPI give 1, while 144 and 192 DPI give 2, so the
    // inner line sits exactly one pen width inside the outer.
    const int step = std::max(1, (dpi_.value() + 48) / 96);
    auto atStep = [&](int x, int dx, int y, int dy) {
        return POINT{originX + dpi_.Scale(x) + dx * step, originY + dpi_.Scale(y) + dy * step};
    };
    for (int i = 0; i < 2; ++i) {
        // Left and top in the light colours.
        Line(dc, colours[i], atStep(x0, i, height - t, 0), atStep(x0, i, 2, 0));
        Line(dc, colours[i], atStep(x0, i, 2, 0), atStep(x0 + 2, 0, 0, i));
        Line(dc, colours[i], atStep(x0 + 2, 0, 0, i), atStep(x1 - 2, 0, 0, i));
        // Right in the dark ones.
        Line(dc, colours[i + 2], atStep(x1 - 2, 0, 0, i + 1), atStep(x1 - 1, -i, 2, 0));
        Line(dc, colours[i + 2], atStep(x1 - 1, -i, 2, 0), atStep(x1 - 1, -i, height - b, 0));
    }
}

void LightTab::Paint(HDC dc, const RECT& client) {
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
    const int w = client.right, h = client.bottom;
    const int step = std::max(1, (dpi_.value() + 48) / 96);
    const COLORREF colours[4] = {kWhite, kLightGrey, kBlack, GetSysColor(COLOR_APPWORKSPACE)};
    // The raised frame of the page area, its top edge under the row of tabs.
    const int frameTop = dpi_.Scale(kFrameTop);
    // With i = 1 the outer ring is drawn in C0 and C2; with i = 2 the inner ring is drawn one step
    // further in, in C1 and C3.
    for (int i = 1; i <= 2; ++i) {
        const int d = i * step;
        Line(dc, colours[i - 1], {d, h - d}, {d, frameTop + d});
        Line(dc, colours[i - 1], {d, frameTop + d}, {w - d, frameTop + d});
        Line(dc, colours[i + 1], {w - d, frameTop + d}, {w - d, h - d});
        Line(dc, colours[i + 1], {w - d, h - d}, {d, h - d});
    }

    win::SelectedObject selectedFont(dc, font());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    const int rowLeft = dpi_.Scale(kRowLeft), rowTop = dpi_.Scale(kRowTop);
    const int active = model_.activeTab();
    // Every tab, the active one included, is drawn in the row first; the raised box painted later
    // covers the active tab.
    for (int k = 0; k < model_.numberOfTabs(); ++k) {
        const int x0 = model_.Left(k), x1 = x0 + model_.Width(k);
        DrawTabOutline(dc, rowLeft, rowTop, x0, x1, kRowHeight, active == 0 ? 0 : 1, 0);
        const std::wstring caption = model_.TabCaption(k);
        TextOutW(dc, rowLeft + dpi_.Scale(x0 + 5), rowTop + dpi_.Scale(3), caption.c_str(),
                 static_cast<int>(caption.size()));
    }
    // An active index outside 0..numberOfTabs - 1 gets no raised box.
    if (active < 0 || active >= model_.numberOfTabs()) return;

    // The active tab, raised in its own box over the row (and over the frame's top edge).
    const int boxLeft = model_.Left(active) - 1;
    const int boxWidth = model_.Width(active) + 6, boxHeight = kRowHeight + 4;
    const RECT box = {dpi_.Scale(boxLeft), dpi_.Scale(kRowTop - 2), dpi_.Scale(boxLeft + boxWidth),
                      dpi_.Scale(kRowTop - 2 + boxHeight)};
    // The box is filled before its outline, so the row outline and the frame edge under it
    // disappear.
    FillRect(dc, &box, GetSysColorBrush(COLOR_BTNFACE));
    DrawTabOutline(dc, box.left, box.top, 0, boxWidth, boxHeight, 2, 1);
    const std::wstring caption = model_.TabCaption(active);
    if (!model_.caption().empty()) {
        TextOutW(dc, box.left + dpi_.Scale(9), box.top + dpi_.Scale(4), caption.c_str(),
                 static_cast<int>(caption.size()));
    }
    if (focused_) {
        // The focus rectangle runs from 4 to boxWidth - 3 across and from 3 to 19 down inside the
        // box, around the caption drawn at (9, 4).
        RECT focus = {box.left + dpi_.Scale(4), box.top + dpi_.Scale(3),
                      box.left + dpi_.Scale(boxWidth - 3), box.top + dpi_.Scale(19)};
        DrawFocusRect(dc, &focus);
    }
}

}  // namespace vp
