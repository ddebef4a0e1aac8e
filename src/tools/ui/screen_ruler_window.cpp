/*
 * Shows a small tool window with a pencil in a box. Pressing the left button on the pencil starts
 * a measurement: the window captures the mouse, the host hides the main window, and an overlay
 * covers the virtual screen. Each Ctrl press fixes a corner in `path_`. Mouse moves redraw the
 * overlay's line from the last corner to the cursor. Releasing the button, or losing the capture,
 * ends the measurement in Finish, which adds the end point, hides the overlay, restores the main
 * window, and shows the path's length in pixels and in centimetres at the DPI of the monitor where
 * the path ends. The overlay draws straight from `path_`, which it holds by reference from the
 * window.
 */
#include "texts/text_ids.h"
#include "tools/ui/screen_ruler_window.h"

#include <cmath>

namespace vp::tools {

namespace {

using namespace ruler_ids;

constexpr int kClientWidth = 258, kClientHeight = 114;  // 96-DPI pixels
// The instruction above takes four lines: the German one while measuring needs them.
constexpr RECT kPencil{8, 66, 41, 99};
// With LWA_COLORKEY, pixels of this colour are fully see-through.
constexpr COLORREF kKey = RGB(255, 0, 255);  // the overlay's transparent colour

}  // namespace

// A borderless topmost window over the whole virtual screen, transparent but for the lines and
// transparent to the mouse.
class ScreenRulerWindow::Overlay : public ui::Window {
  public:
    explicit Overlay(const RulerPath& path) : path_(path) {}

    // `origin_` is taken again on each Show, and `cursor_` is cleared so no line from an earlier
    // measurement reappears.
    bool Show() {
        const int x = GetSystemMetrics(SM_XVIRTUALSCREEN), y = GetSystemMetrics(SM_YVIRTUALSCREEN);
        origin_ = {x, y};
        if (!hwnd()) {
            ui::WindowSpec spec;
            // A layered window with WS_EX_TRANSPARENT lets the mouse pass through.
            // WS_EX_NOACTIVATE keeps the activation with the ruler window, which holds the
            // capture.
            spec.exStyle = WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_TOOLWINDOW | WS_EX_TOPMOST |
                           WS_EX_NOACTIVATE;
            spec.style = WS_POPUP;
            spec.x = x;
            spec.y = y;
            spec.width = GetSystemMetrics(SM_CXVIRTUALSCREEN);
            spec.height = GetSystemMetrics(SM_CYVIRTUALSCREEN);
            if (!Create({L"Vellumpad.RulerOverlay"}, spec)) return false;
            SetLayeredWindowAttributes(hwnd(), kKey, 0, LWA_COLORKEY);
        }
        cursor_.reset();
        ShowWindow(hwnd(), SW_SHOWNOACTIVATE);
        return true;
    }
    void Hide() {
        if (hwnd()) ShowWindow(hwnd(), SW_HIDE);
    }
    void Follow(POINT cursor) {
        cursor_ = cursor;
        if (hwnd()) {
            InvalidateRect(hwnd(), nullptr, FALSE);
            UpdateWindow(hwnd());
        }
    }

  protected:
    bool OnEraseBackground(HDC) override { return true; }
    // The whole client is filled with the key colour, so only the lines stay visible. The pen is
    // at least 2 px wide, scaled by DPI.
    bool OnPaint() override {
        win::PaintDC paint(hwnd());
        RECT client{};
        GetClientRect(hwnd(), &client);
        HDC dc = paint.get();
        HBRUSH key = CreateSolidBrush(kKey);
        FillRect(dc, &client, key);
        DeleteObject(key);
        const int width = std::max(2, ui::Dpi::Of(hwnd()).Scale(2));
        HPEN pen = CreatePen(PS_SOLID, width, RGB(0, 0, 0));
        HGDIOBJ old = SelectObject(dc, pen);
        const auto& points = path_.points();
        if (!points.empty()) {
            // Path points are screen coordinates, so `origin_` is subtracted. For example, with
            // the virtual screen starting at x = −1920, a point at x = −1000 is drawn at client x
            // 920.
            MoveToEx(dc, points[0].x - origin_.x, points[0].y - origin_.y, nullptr);
            for (size_t i = 1; i < points.size(); ++i)
                LineTo(dc, points[i].x - origin_.x, points[i].y - origin_.y);
            // The last segment runs to the cursor and moves with it until the next corner.
            if (cursor_) LineTo(dc, cursor_->x - origin_.x, cursor_->y - origin_.y);
        }
        SelectObject(dc, old);
        DeleteObject(pen);
        return true;
    }

  private:
    const RulerPath& path_;
    POINT origin_{};
    std::optional<POINT> cursor_;
};

ScreenRulerWindow::ScreenRulerWindow(const TextCatalogue& texts, ScreenRulerHost host)
    : texts_(texts), host_(std::move(host)), overlay_(std::make_unique<Overlay>(path_)) {}

ScreenRulerWindow::~ScreenRulerWindow() = default;

HWND ScreenRulerWindow::overlay() const { return overlay_->hwnd(); }

bool ScreenRulerWindow::Open() {
    if (!hwnd()) {
        const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
        const DWORD exStyle = WS_EX_TOOLWINDOW;
        const ui::Dpi dpi = ui::Dpi::System();
        // The client size is scaled from 96-DPI pixels and turned into a frame size for the
        // caption and border.
        RECT frame{0, 0, dpi.Scale(kClientWidth), dpi.Scale(kClientHeight)};
        AdjustWindowRectEx(&frame, style, FALSE, exStyle);
        ui::WindowClass windowClass{kClassName};
        windowClass.background = GetSysColorBrush(COLOR_BTNFACE);
        const std::wstring caption = texts_.GetText(kTextMeasureScreenDistances);
        if (!Create(windowClass, {.exStyle = exStyle,
                                  .style = style,
                                  .title = caption,
                                  .width = frame.right - frame.left,
                                  .height = frame.bottom - frame.top}))
            return false;
    }
    ShowWindow(hwnd(), SW_SHOWNORMAL);
    SetForegroundWindow(hwnd());
    return true;
}

bool ScreenRulerWindow::OnCreate() {
    HWND window = hwnd();
    const ui::Dpi dpi = ui::Dpi::Of(window);
    font_ = ui::CreateMessageFont(dpi);
    auto add = [&](const wchar_t* cls, int id, const std::wstring& text, DWORD style, int x, int y,
                   int w, int h, DWORD ex = 0) {
        return ui::AddControl(window, {cls, id, text, style | WS_VISIBLE, x, y, w, h, ex}, dpi,
                              font_.get());
    };
    add(L"STATIC", kLabel1, texts_.GetText(kTextDragThePencilToThe), SS_LEFT, 8, 6, 242, 56);
    add(L"STATIC", kDistance, texts_.GetText(kTextDistance), SS_LEFT, 50, 66, 100, 14);
    add(L"EDIT", kPixels, L"", ES_READONLY | ES_AUTOHSCROLL | WS_TABSTOP, 50, 82, 62, 21,
        WS_EX_CLIENTEDGE);
    add(L"STATIC", kPixelsUnit, texts_.GetText(kTextPixels), SS_LEFT, 115, 85, 40, 14);
    add(L"STATIC", kTilde1, L"~", SS_CENTER, 152, 85, 10, 14);
    add(L"EDIT", kCentimetres, L"", ES_READONLY | ES_AUTOHSCROLL | WS_TABSTOP, 164, 82, 62, 21,
        WS_EX_CLIENTEDGE);
    add(L"STATIC", kCmUnit, L"cm", SS_LEFT, 229, 85, 24, 14);
    return true;
}

void ScreenRulerWindow::OnDestroy() {
    // If the window closes during a measurement, the capture is released here; the overlay goes
    // with the window and the main window is restored.
    if (measuring_) {
        ReleaseCapture();
        measuring_ = false;
    }
    overlay_->Destroy();
    if (host_.restoreMainWindow) host_.restoreMainWindow();
}

RECT ScreenRulerWindow::PencilRect() const { return ui::Dpi::Of(hwnd()).Scale(kPencil); }

RECT ScreenRulerWindow::PencilOnScreen() const {
    RECT rect = PencilRect();
    // MapWindowPoints converts the RECT as two POINTs; a null target means screen coordinates.
    MapWindowPoints(hwnd(), nullptr, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

bool ScreenRulerWindow::OnPaint() {
    win::PaintDC paint(hwnd());
    // While measuring, the box is left blank; Begin erases it with InvalidateRect(TRUE).
    if (measuring_) return true;  // the pencil is in the user's hand
    const RECT box = PencilRect();
    HDC dc = paint.get();
    DrawEdge(dc, const_cast<RECT*>(&box), EDGE_RAISED, BF_RECT);
    // A pencil from the lower left to the upper right: the tip, the wood and the rubber.
    const int w = box.right - box.left, h = box.bottom - box.top;
    // Each point is a fraction of the box; for example, a 33 px box gives 0.22 × 33 = 7.26, which
    // truncates to 7.
    auto at = [&](double fx, double fy) {
        return POINT{box.left + static_cast<int>(fx * w), box.top + static_cast<int>(fy * h)};
    };
    const POINT body[] = {at(0.22, 0.62), at(0.62, 0.22), at(0.78, 0.38), at(0.38, 0.78)};
    const POINT tip[] = {at(0.22, 0.62), at(0.38, 0.78), at(0.14, 0.86)};
    const POINT rubber[] = {at(0.62, 0.22), at(0.70, 0.14), at(0.86, 0.30), at(0.78, 0.38)};
    HBRUSH yellow = CreateSolidBrush(RGB(240, 200, 40));
    HBRUSH wood = CreateSolidBrush(RGB(230, 190, 140));
    HBRUSH pink = CreateSolidBrush(RGB(230, 120, 140));
    HGDIOBJ oldBrush = SelectObject(dc, yellow);
    Polygon(dc, body, 4);
    SelectObject(dc, wood);
    Polygon(dc, tip, 3);
    SelectObject(dc, pink);
    Polygon(dc, rubber, 4);
    SelectObject(dc, oldBrush);
    DeleteObject(yellow);
    DeleteObject(wood);
    DeleteObject(pink);
    return true;
}

POINT ScreenRulerWindow::CursorOnScreen() const {
    POINT cursor{};
    GetCursorPos(&cursor);
    return cursor;
}

void ScreenRulerWindow::Begin() {
    measuring_ = true;
    // `drawing_` stays false until the first corner, so moves before then draw no line.
    drawing_ = false;
    path_.Clear();
    // The capture comes first: hiding the main window can take a moment, and what the hand
    // does meanwhile (Ctrl, the release) must still come here.
    SetCapture(hwnd());
    // Focus is set so the Ctrl key-downs reach OnKey here.
    SetFocus(hwnd());
    if (host_.hideMainWindow) host_.hideMainWindow();
    SetCursor(LoadCursorW(nullptr, IDC_CROSS));
    InvalidateRect(hwnd(), nullptr, TRUE);
    overlay_->Show();
}

void ScreenRulerWindow::Corner() {
    if (!measuring_) return;
    ui::SetText(Control(kLabel1), texts_.GetText(kTextMoveTheMouseToThe));
    drawing_ = true;
    const POINT cursor = CursorOnScreen();
    // When the path is full, this Ctrl press ends the measurement instead of adding a point.
    if (path_.full()) {
        Finish();  // the tenth corner was the last: the path ends there
        return;
    }
    path_.Add({cursor.x, cursor.y});
    overlay_->Follow(cursor);
}

void ScreenRulerWindow::Finish() {
    if (!measuring_) return;
    measuring_ = false;
    drawing_ = false;
    // The end point is added unless the path is already full; in that case the last corner is the
    // end.
    if (!path_.full()) {
        const POINT cursor = CursorOnScreen();
        path_.Add({cursor.x, cursor.y});
    }
    overlay_->Hide();  // every line goes with it
    if (GetCapture() == hwnd()) ReleaseCapture();
    SetCursor(LoadCursorW(nullptr, IDC_ARROW));
    if (host_.restoreMainWindow) host_.restoreMainWindow();
    // Centimetres at the DPI of the monitor where the path ends.
    const ScreenPoint last = path_.points().back();
    const HMONITOR monitor = MonitorFromPoint({last.x, last.y}, MONITOR_DEFAULTTONEAREST);
    // The system DPI is the fallback. GetDpiForMonitor is looked up at run time in shcore.dll,
    // with type 0 (MDT_EFFECTIVE_DPI), and is used only when it succeeds with a positive value.
    int dpi = ui::Dpi::System().value();
    using GetDpiForMonitorFn = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
    if (HMODULE shcore = LoadLibraryW(L"shcore.dll")) {
        if (auto get = reinterpret_cast<GetDpiForMonitorFn>(
                reinterpret_cast<void*>(GetProcAddress(shcore, "GetDpiForMonitor")))) {
            UINT x = 0, y = 0;
            if (SUCCEEDED(get(monitor, 0, &x, &y)) && x > 0) dpi = static_cast<int>(x);
        }
        FreeLibrary(shcore);
    }
    const double pixels = path_.Pixels();
    // Both numbers are formatted with the host's decimal separator.
    ui::SetText(Control(kPixels), RulerNumber(pixels, host_.decimalSeparator));
    ui::SetText(Control(kCentimetres),
                RulerNumber(PixelsToCentimetres(pixels, dpi), host_.decimalSeparator));
    ui::SetText(Control(kLabel1), texts_.GetText(kTextDragThePencilToThe));
    InvalidateRect(hwnd(), nullptr, TRUE);
}

bool ScreenRulerWindow::OnMouse(UINT message, POINT client, WPARAM) {
    switch (message) {
        case WM_LBUTTONDOWN: {
            const RECT box = PencilRect();
            // A press outside the pencil, or during a measurement, is consumed without effect.
            if (!measuring_ && PtInRect(&box, client)) Begin();
            return true;
        }
        case WM_MOUSEMOVE:
            if (measuring_) {
                SetCursor(LoadCursorW(nullptr, IDC_CROSS));
                // The cursor line is only drawn once a first corner exists.
                if (drawing_ && !path_.points().empty()) overlay_->Follow(CursorOnScreen());
            }
            return true;
        case WM_LBUTTONUP:
            // Finish does nothing when no measurement is running, so a stray button-up is
            // harmless.
            Finish();
            return true;
        default:
            return false;
    }
}

bool ScreenRulerWindow::OnKey(UINT message, WPARAM key, LPARAM flags) {
    // Ctrl down, not its auto-repeat, fixes a corner.
    if (message == WM_KEYDOWN && key == VK_CONTROL && !(flags & (1 << 30))) {
        Corner();
        return true;
    }
    // Escape closes the window only outside a measurement.
    if (message == WM_KEYDOWN && key == VK_ESCAPE && !measuring_) {
        Destroy();
        return true;
    }
    return false;
}

bool ScreenRulerWindow::OnCommand(int id, int, HWND) {
    if (id == IDCANCEL) {
        Destroy();
        return true;
    }
    return false;
}

std::optional<LRESULT> ScreenRulerWindow::OnMessage(UINT message, WPARAM, LPARAM) {
    // Finish's own ReleaseCapture also sends this message, but `measuring_` is false by then, so
    // Finish does not run twice.
    if (message == WM_CAPTURECHANGED && measuring_) {
        // Another window took the mouse: the measurement ends where the cursor is.
        Finish();
        return 0;
    }
    return std::nullopt;
}

}  // namespace vp::tools
