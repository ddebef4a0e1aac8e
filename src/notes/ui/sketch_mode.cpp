/*
 * Runs the sketch bar, a child window with Write and Draw buttons, a pen-width scroll bar, a label
 * showing the width on the pen colour, and a Clear button. Draw makes the note box read-only and
 * subclasses the note and image boxes. Their mouse messages then add segments to the Sketch, and
 * each WM_PAINT draws the recorded segments over the box's own painting. The hooks stay while
 * segments remain, even in Write mode. Clear, or leaving Draw with an empty sketch, detaches them.
 * SaveTo captures the box with its lines into a 32-bit bitmap and writes it atomically.
 */
#include "notes/ui/sketch_mode.h"

#include <commctrl.h>
#include <commdlg.h>

#include <algorithm>

#include "platform/win_file_system.h"
#include "texts/text_ids.h"

namespace vp {

namespace {

using namespace sketch_ids;

// The pen-width scroll bar's length at most, in squares of the bar's height.
constexpr int kScrollSquares = 3;
// One-shot timer that puts off making the tooltips; OnTimer kills it on its first tick.
constexpr UINT_PTR kTipsTimer = 1;

// The filter "Bitmap (*.bmp)|*.bmp" as the file dialog wants it.
std::wstring DialogFilter(std::wstring text) {
    // One null is appended; with the string's terminator the list ends in two, e.g. "B|*.bmp"
    // becomes "B\0*.bmp\0\0".
    std::replace(text.begin(), text.end(), L'|', L'\0');
    text.push_back(L'\0');
    return text;
}

}  // namespace

SketchMode::SketchMode(const TextCatalogue& texts, SketchHost host)
    : texts_(texts), host_(std::move(host)) {}

SketchMode::~SketchMode() {
    // The subclass handlers capture this object, so they are detached before it is destroyed.
    Unhook();
    if (tooltip_) DestroyWindow(tooltip_);
}

bool SketchMode::CreateBar(HWND mainWindow) {
    ui::WindowSpec spec;
    spec.style = WS_CHILD | WS_CLIPCHILDREN;
    spec.x = spec.y = 0;
    spec.width = 120;
    spec.height = 20;
    spec.parent = mainWindow;
    ui::WindowClass windowClass{kClassName};
    windowClass.background = GetSysColorBrush(COLOR_BTNFACE);
    return Create(windowClass, spec);
}

bool SketchMode::OnCreate() {
    HWND bar = hwnd();
    font_ = ui::CreateMessageFont(ui::Dpi::Of(bar));
    // Each child gets its control ID as its menu handle, so Control(id) finds it through
    // GetDlgItem, and all share the bar's font; the 10x10 size is replaced by OnSize.
    auto add = [&](const wchar_t* cls, int id, const wchar_t* text, DWORD style) {
        HWND control =
            CreateWindowExW(0, cls, text, WS_CHILD | WS_VISIBLE | style, 0, 0, 10, 10, bar,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
        return control;
    };
    add(L"BUTTON", kWrite, L"A", BS_OWNERDRAW | WS_TABSTOP);
    add(L"BUTTON", kDraw, L"", BS_OWNERDRAW | WS_TABSTOP);
    HWND scroll = add(L"SCROLLBAR", kWidth, L"", SBS_HORZ | WS_TABSTOP);
    // Range kMinWidth..kMaxWidth, page 1 and position 1, matching penWidth_'s starting value.
    SCROLLINFO info{sizeof(info),
                    SIF_RANGE | SIF_PAGE | SIF_POS,
                    Sketch::kMinWidth,
                    Sketch::kMaxWidth,
                    1,
                    1,
                    0};
    SetScrollInfo(scroll, SB_CTL, &info, FALSE);
    // SS_NOTIFY makes the label send STN_CLICKED, which OnCommand turns into the colour chooser.
    add(L"STATIC", kPenLabel, PenWidthLabel(1).c_str(), SS_CENTER | SS_CENTERIMAGE | SS_NOTIFY);
    add(L"BUTTON", kClear, L"C", BS_PUSHBUTTON | WS_TABSTOP);

    // A timer message comes only when no paint is pending: the tooltips after the first paint.
    SetTimer(bar, kTipsTimer, USER_TIMER_MINIMUM, nullptr);
    return true;
}

bool SketchMode::OnTimer(UINT_PTR id) {
    if (id != kTipsTimer) return false;
    KillTimer(hwnd(), kTipsTimer);
    CreateTips();
    return true;
}

void SketchMode::CreateTips() {
    // Made at most once, even if the timer fires again.
    if (tooltip_) return;
    tooltip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, hwnd(),
                               nullptr, nullptr, nullptr);
    const std::pair<int, int> tips[] = {{kWrite, kTextWrite},
                                        {kDraw, kTextDraw},
                                        {kPenLabel, kTextShowsTheCurrentWidthAnd},
                                        {kClear, kTextDeletesTheDrawing}};
    for (const auto& [id, text] : tips) {
        const std::wstring tip = texts_.GetText(text);
        TTTOOLINFOW tool{};
        tool.cbSize = sizeof(tool);
        // With TTF_IDISHWND, uId holds the control's handle, and TTF_SUBCLASS lets the tooltip
        // watch that control's mouse messages itself.
        tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        tool.hwnd = hwnd();
        tool.uId = reinterpret_cast<UINT_PTR>(Control(id));
        tool.lpszText = const_cast<wchar_t*>(tip.c_str());
        SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    }
}

int SketchMode::PenLabelWidth() const {
    win::WindowDC dc(hwnd());
    win::SelectedObject font(dc.get(), font_.get());
    const std::wstring widest = PenWidthLabel(Sketch::kMaxWidth);
    SIZE size{};
    GetTextExtentPoint32W(dc.get(), widest.c_str(), static_cast<int>(widest.size()), &size);
    // A margin of 6 pixels, scaled for the window's DPI, is added to the widest label text.
    return size.cx + ui::Dpi::Of(hwnd()).Scale(6);
}

int SketchMode::PreferredWidth(int height) const {
    // Three squares for Write, Draw and Clear, the label, and a scroll bar three squares long;
    // e.g. height 20 and label 40 give 60 + 40 + 60 = 160.
    return 3 * height + PenLabelWidth() + kScrollSquares * height;
}

void SketchMode::OnSize(UINT, int width, int height) {
    // Every part gets its whole width or none: Write and Draw first, then the pen label, the
    // Clear button, and the pen-width scroll bar with the rest (from one square up to three).
    struct Part {
        int id;
        int width;
    } parts[] = {{kWrite, height},
                 {kDraw, height},
                 {kPenLabel, PenLabelWidth()},
                 {kClear, height},
                 {kWidth, 0}};
    // Example at height 20, label 40, width 150: Write, Draw, label and Clear take 100, which
    // leaves 50 for the scroll bar, kept as at least one square. At width 110 the 10 left is under
    // a square, and the scroll bar is hidden.
    int room = width;
    for (Part& part : parts) {
        if (part.id == kWidth) {
            part.width = std::min(room, kScrollSquares * height);
            if (part.width < height) part.width = 0;
        } else if (part.width > room) {
            part.width = 0;
        }
        room -= part.width;
    }
    // On the bar in their own order: Write, Draw, the scroll bar, the label, Clear.
    const int order[] = {kWrite, kDraw, kWidth, kPenLabel, kClear};
    int left = 0;
    for (int id : order) {
        const Part& part = *std::find_if(std::begin(parts), std::end(parts),
                                         [id](const Part& p) { return p.id == id; });
        HWND control = Control(id);
        // A dropped part is hidden and takes no room, so the parts after it close up.
        if (part.width == 0) {
            ShowWindow(control, SW_HIDE);
            continue;
        }
        MoveWindow(control, left + 1, 0, part.width - 2, height, TRUE);
        ShowWindow(control, SW_SHOWNA);
        left += part.width;
    }
}

void SketchMode::SetDrawMode(bool draw) {
    // The lock is recorded only on the switch into Draw, so choosing Draw again does not record
    // the read-only state that Draw itself set.
    if (draw && !draw_)
        readOnlyBefore_ = (GetWindowLongPtrW(host_.note, GWL_STYLE) & ES_READONLY) != 0;
    draw_ = draw;
    if (draw) {
        SendMessageW(host_.note, EM_SETREADONLY, TRUE, 0);
        Hook();
    } else {
        // When noteLocked is given, it decides; otherwise the state recorded on entering Draw is
        // restored.
        const bool locked = host_.noteLocked ? host_.noteLocked() : readOnlyBefore_;
        SendMessageW(host_.note, EM_SETREADONLY, locked ? TRUE : FALSE, 0);
        // While lines remain, the hook stays so that WM_PAINT keeps drawing them over the text.
        if (sketch_.empty()) Unhook();
        SetFocus(host_.note);
    }
    // Both owner-drawn buttons repaint, because DrawButton draws the chosen mode sunken.
    InvalidateRect(Control(kWrite), nullptr, TRUE);
    InvalidateRect(Control(kDraw), nullptr, TRUE);
}

void SketchMode::SetPenWidth(int width) {
    // Out-of-range input, e.g. a page step past the end, is clamped before it reaches the scroll
    // bar and the label.
    penWidth_ = std::clamp(width, Sketch::kMinWidth, Sketch::kMaxWidth);
    SetScrollPos(Control(kWidth), SB_CTL, penWidth_, TRUE);
    ui::SetText(Control(kPenLabel), PenWidthLabel(penWidth_));
}

void SketchMode::SetPenColour(COLORREF colour) {
    penColour_ = colour;
    penBrush_.Set(colour);
    // The label's background comes from penBrush_ in OnControlColour, so the label is repainted in
    // the new colour.
    InvalidateRect(Control(kPenLabel), nullptr, TRUE);
}

void SketchMode::Clear() {
    sketch_.Clear();
    // In Draw mode the hook stays for new lines; in Write mode an empty sketch leaves nothing to
    // paint.
    if (!draw_) Unhook();
    // Repainting the boxes erases the old lines, because only the box's own painting and the
    // now-empty sketch are drawn.
    InvalidateRect(host_.note, nullptr, TRUE);
    if (host_.image) InvalidateRect(host_.image, nullptr, TRUE);
}

void SketchMode::Hook() {
    auto handler = [this](HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
        return OnNoteMessage(box, message, wParam, lParam);
    };
    // Each hook attaches only once, and a missing image box is skipped; both share the one
    // handler.
    if (!noteHook_.attached() && host_.note) noteHook_.Attach(host_.note, handler);
    if (!imageHook_.attached() && host_.image) imageHook_.Attach(host_.image, handler);
}

void SketchMode::Unhook() {
    noteHook_.Detach();
    imageHook_.Detach();
}

void SketchMode::DrawSegments(HDC dc, size_t from) const {
    const auto& segments = sketch_.segments();
    // Starting at from draws only the segments added since a count was taken, as the mouse
    // handlers do; from 0 redraws them all. Each segment gets its own pen in its own width and
    // colour.
    for (size_t i = from; i < segments.size(); ++i) {
        const SketchSegment& segment = segments[i];
        HPEN pen = CreatePen(PS_SOLID, segment.width, segment.colour);
        HGDIOBJ old = SelectObject(dc, pen);
        MoveToEx(dc, segment.from.x, segment.from.y, nullptr);
        LineTo(dc, segment.to.x, segment.to.y);
        SelectObject(dc, old);
        DeleteObject(pen);
    }
}

void SketchMode::DrawOnArea(HWND window, POINT from, POINT to) const {
    // Not clipped to the children: like the recorded lines, these go over the note box.
    HDC dc = GetDCEx(window, nullptr, DCX_CACHE);
    if (!dc) return;
    // Clipped to area_, the rectangle stored at the press, so the strokes stay inside the note
    // area.
    IntersectClipRect(dc, area_.left, area_.top, area_.right, area_.bottom);
    if (from.x == to.x && from.y == to.y) {
        // A click: a dot as wide as the pen.
        if (penWidth_ <= 1) {
            SetPixelV(dc, from.x, from.y, penColour_);
        } else {
            const win::UniqueBrush brush(CreateSolidBrush(penColour_));
            const win::UniquePen outline(CreatePen(PS_SOLID, 1, penColour_));
            win::SelectedObject withBrush(dc, brush.get()), withPen(dc, outline.get());
            // Centred on the point: width 5 at (10,10) gives the ellipse box 8..13.
            const int left = from.x - penWidth_ / 2, top = from.y - penWidth_ / 2;
            Ellipse(dc, left, top, left + penWidth_, top + penWidth_);
        }
    } else {
        const win::UniquePen pen(CreatePen(PS_SOLID, penWidth_, penColour_));
        win::SelectedObject withPen(dc, pen.get());
        MoveToEx(dc, from.x, from.y, nullptr);
        LineTo(dc, to.x, to.y);
    }
    ReleaseDC(window, dc);
}

bool SketchMode::OnAreaMouse(HWND window, UINT message, POINT client, WPARAM keys,
                             const RECT& area) {
    switch (message) {
        case WM_SETCURSOR:
            // The pen's pointer, as over the note box.
            if (!draw_) return false;
            SetCursor(LoadCursorW(nullptr, IDC_CROSS));
            return true;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            if (!draw_) return false;
            // The area is kept for DrawOnArea's clipping, and the capture keeps moves and the
            // release coming when the pointer leaves the window.
            areaStroke_ = true;
            areaLast_ = client;
            area_ = area;
            SetCapture(window);
            DrawOnArea(window, client, client);
            return true;
        case WM_MOUSEMOVE:
            if (!areaStroke_) return false;
            if (!(keys & MK_LBUTTON)) {  // the release went elsewhere (capture lost)
                areaStroke_ = false;
                return false;
            }
            DrawOnArea(window, areaLast_, client);
            areaLast_ = client;
            return true;
        case WM_LBUTTONUP:
            if (!areaStroke_) return false;
            areaStroke_ = false;
            DrawOnArea(window, areaLast_, client);
            // Releases only the capture that this window holds.
            if (GetCapture() == window) ReleaseCapture();
            return true;
        default:
            return false;
    }
}

std::optional<LRESULT> SketchMode::OnNoteMessage(HWND box, UINT message, WPARAM wParam,
                                                 LPARAM lParam) {
    // Coordinates are read as signed shorts, so under capture, points left of or above the box
    // come out negative.
    const SketchPoint point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    const bool ctrl = (wParam & MK_CONTROL) != 0;
    switch (message) {
        case WM_PAINT: {
            // The box paints itself, then the lines go on top.
            const LRESULT result = ui::Subclass::Next(box, message, wParam, lParam);
            if (const win::WindowDC dc(box); dc.get()) {
                DrawSegments(dc.get());
            }
            return result;
        }
        case WM_VSCROLL:
        case WM_MOUSEWHEEL:
        case WM_KEYUP: {
            // The text moved under the lines: the whole box again, the lines where they were.
            const LRESULT result = ui::Subclass::Next(box, message, wParam, lParam);
            InvalidateRect(box, nullptr, TRUE);
            return result;
        }
        case WM_SETCURSOR:
            if (!draw_) return std::nullopt;
            SetCursor(LoadCursorW(nullptr, IDC_CROSS));
            return TRUE;
        case WM_LBUTTONDOWN:
            if (!draw_) return std::nullopt;
            // The capture keeps the stroke's moves and its release coming to this box even outside
            // it; Press starts the stroke with the current pen.
            SetCapture(box);
            sketch_.Press(point, penWidth_, penColour_);
            return 0;
        case WM_MOUSEMOVE: {
            // Only moves during a pressed stroke, with the button still down, draw.
            if (!draw_ || !sketch_.pressed() || !(wParam & MK_LBUTTON)) return std::nullopt;
            RECT client{};
            GetClientRect(box, &client);
            const POINT inside{point.x, point.y};
            // A move outside the client area is consumed but adds no segment.
            if (!PtInRect(&client, inside)) return 0;
            // The count before Drag lets DrawSegments paint just the segments this move added, not
            // the whole sketch.
            const size_t before = sketch_.segments().size();
            if (sketch_.Drag(point, ctrl)) {
                if (const win::WindowDC dc(box); dc.get()) {
                    DrawSegments(dc.get(), before);
                }
            }
            return 0;
        }
        case WM_LBUTTONUP: {
            if (!draw_) return std::nullopt;
            if (GetCapture() == box) ReleaseCapture();
            // As with moves, only the segments the release adds are painted.
            const size_t before = sketch_.segments().size();
            if (sketch_.Release(point, ctrl)) {
                if (const win::WindowDC dc(box); dc.get()) {
                    DrawSegments(dc.get(), before);
                }
            }
            return 0;
        }
        case WM_LBUTTONDBLCLK:
            // In Draw mode the double-click is consumed, so the box does not act on it.
            return draw_ ? std::optional<LRESULT>(0) : std::nullopt;
        default:
            return std::nullopt;
    }
}

bool SketchMode::OnCommand(int id, int code, HWND) {
    switch (id) {
        case kWrite:
            SetDrawMode(false);
            return true;
        case kDraw:
            SetDrawMode(true);
            return true;
        case kClear:
            Clear();
            return true;
        case kPenLabel:
            // Other notifications from the label are still claimed as handled.
            if (code == STN_CLICKED) ChooseColour();
            return true;
        default:
            return false;
    }
}

void SketchMode::ChooseColour() {
    // Static, so custom colours the user defines persist across calls and are shared by every bar
    // in the process.
    static COLORREF custom[16] = {};
    CHOOSECOLORW choose{};
    choose.lStructSize = sizeof(choose);
    choose.hwndOwner = GetAncestor(hwnd(), GA_ROOT);
    choose.rgbResult = penColour_;
    choose.lpCustColors = custom;
    choose.Flags = CC_RGBINIT | CC_FULLOPEN;
    if (ChooseColorW(&choose)) {
        SetPenColour(choose.rgbResult);
        return;
    }
    // Zero means the user cancelled; only real failures are reported.
    if (CommDlgExtendedError() != 0)
        MessageBoxW(choose.hwndOwner, texts_.GetText(kTextErrorMakingTheColorPalette).c_str(),
                    L"Vellumpad", MB_OK | MB_ICONEXCLAMATION);
}

void SketchMode::SaveWithDialog(HWND owner) {
    wchar_t file[MAX_PATH] = {};
    const std::wstring filter = DialogFilter(texts_.GetText(kTextBitmapBmpBmp));
    const std::wstring title = texts_.GetText(kTextVellumpadSaveAs);
    const std::wstring folder = host_.saveFolder ? host_.saveFolder() : std::wstring();
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = filter.c_str();
    dialog.lpstrFile = file;
    // Matches the size of the file buffer.
    dialog.nMaxFile = MAX_PATH;
    dialog.lpstrTitle = title.c_str();
    // The extension is added when the user types a name without one.
    dialog.lpstrDefExt = L"bmp";
    dialog.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
    dialog.Flags =
        OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_LONGNAMES | OFN_EXPLORER | OFN_NOCHANGEDIR;
    ui::TopmostHandOff handOff(owner);
    if (!GetSaveFileNameW(&dialog)) return;
    if (!SaveTo(file))
        MessageBoxW(owner, (texts_.GetText(kTextError) + file).c_str(), L"Vellumpad",
                    MB_OK | MB_ICONEXCLAMATION);
}

bool SketchMode::SaveTo(const std::wstring& path) {
    // The image note is captured when it is showing, otherwise the text box.
    HWND box = host_.image && IsWindowVisible(host_.image) ? host_.image : host_.note;
    RECT client{};
    GetClientRect(box, &client);
    const int width = client.right, height = client.bottom;
    // A box with no area has nothing to save.
    if (width <= 0 || height <= 0) return false;
    const win::WindowDC screen(box);
    win::MemoryDC memory(screen.get());
    HBITMAP bitmap = CreateCompatibleBitmap(screen.get(), width, height);
    if (!bitmap || !memory.get()) {
        if (bitmap) DeleteObject(bitmap);
        return false;
    }
    // The bitmap is selected into the memory DC for drawing, then deselected again before
    // GetDIBits reads it.
    HGDIOBJ old = SelectObject(memory.get(), bitmap);
    // The box as it shows, drawn into the bitmap, then the lines over it.
    FillRect(memory.get(), &client, GetSysColorBrush(COLOR_WINDOW));
    SendMessageW(box, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(memory.get()),
                 PRF_CLIENT | PRF_ERASEBKGND);
    DrawSegments(memory.get());
    SelectObject(memory.get(), old);

    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    // One 32-bit value per pixel, with rows from the top; 32-bit rows need no padding.
    std::vector<uint32_t> raw(static_cast<size_t>(width) * height);
    const int rows = GetDIBits(memory.get(), bitmap, 0, static_cast<UINT>(height), raw.data(),
                               &info, DIB_RGB_COLORS);
    DeleteObject(bitmap);
    // Fewer rows than asked for counts as failure; the bitmap is already freed.
    if (rows != height) return false;
    // 0x00RRGGBB from the DIB to COLORREF 0x00BBGGRR.
    for (uint32_t& pixel : raw)
        pixel = ((pixel >> 16) & 0xFF) | (pixel & 0xFF00) | ((pixel & 0xFF) << 16);
    const std::string bytes = EncodeBitmap(width, height, raw);
    // An empty encoding is taken as failure, and nothing is written.
    if (bytes.empty()) return false;
    win::WinFileSystem files;
    // True only when the atomic write reports no error.
    return files.WriteAtomic(path, bytes) == FileError::None;
}

std::optional<LRESULT> SketchMode::OnControlColour(UINT message, HDC dc, HWND control) {
    if (message == WM_CTLCOLORSTATIC && control == Control(kPenLabel)) {
        // The width in white or black, whichever reads on the pen colour.
        const int light =
            GetRValue(penColour_) * 3 + GetGValue(penColour_) * 6 + GetBValue(penColour_);
        // The weights 3, 6 and 1 sum to 10, so light runs 0..2550 and 1280 is about half. Yellow
        // (255,255,0) gives 2295 and black text; pure blue gives 255 and white.
        return ui::ControlColours(dc, penBrush_, light > 1280 ? RGB(0, 0, 0) : RGB(255, 255, 255));
    }
    return std::nullopt;
}

void SketchMode::DrawButton(const DRAWITEMSTRUCT& item) const {
    // The button for the current mode counts as chosen: in Draw mode Draw is highlighted and
    // sunken, while Write is raised.
    const bool chosen = (item.CtlID == kDraw) == draw_;
    RECT box = item.rcItem;
    HDC dc = item.hDC;
    FillRect(dc, &box, GetSysColorBrush(chosen ? COLOR_BTNHIGHLIGHT : COLOR_BTNFACE));
    DrawEdge(dc, &box, chosen || (item.itemState & ODS_SELECTED) ? EDGE_SUNKEN : EDGE_RAISED,
             BF_RECT);
    if (item.CtlID == kWrite) {
        SetBkMode(dc, TRANSPARENT);
        HGDIOBJ old = SelectObject(dc, font_.get());
        DrawTextW(dc, L"A", 1, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        SelectObject(dc, old);
    } else {
        // A pen from the lower left to the upper right.
        const int w = box.right - box.left, h = box.bottom - box.top;
        // The stroke grows with the button, e.g. height 24 gives 3 pixels, and it is never under
        // 2.
        HPEN pen = CreatePen(PS_SOLID, std::max(2, h / 8), RGB(0, 0, 0));
        HGDIOBJ old = SelectObject(dc, pen);
        MoveToEx(dc, box.left + w * 3 / 10, box.top + h * 7 / 10, nullptr);
        LineTo(dc, box.left + w * 7 / 10, box.top + h * 3 / 10);
        SelectObject(dc, old);
        DeleteObject(pen);
    }
    if (item.itemState & ODS_FOCUS) {
        RECT focus = box;
        // The focus rectangle sits 3 pixels inside the edge.
        InflateRect(&focus, -3, -3);
        DrawFocusRect(dc, &focus);
    }
}

std::optional<LRESULT> SketchMode::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DRAWITEM) {
        DrawButton(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        return TRUE;
    }
    if (message == WM_HSCROLL && reinterpret_cast<HWND>(lParam) == Control(kWidth)) {
        int width = penWidth_;
        // Line steps move by 1 and page steps by 3; SetPenWidth clamps the result.
        switch (LOWORD(wParam)) {
            case SB_LINELEFT:
                width -= 1;
                break;
            case SB_LINERIGHT:
                width += 1;
                break;
            case SB_PAGELEFT:
                width -= 3;
                break;  // the large step
            case SB_PAGERIGHT:
                width += 3;
                break;
            case SB_THUMBTRACK:
            case SB_THUMBPOSITION:
                // The thumb position comes in the high word and is read as signed.
                width = static_cast<short>(HIWORD(wParam));
                break;
            case SB_LEFT:
                width = Sketch::kMinWidth;
                break;
            case SB_RIGHT:
                width = Sketch::kMaxWidth;
                break;
            // Other codes, such as the end of scrolling, leave the width as it is.
            default:
                return 0;
        }
        SetPenWidth(width);
        return 0;
    }
    return std::nullopt;
}

}  // namespace vp
