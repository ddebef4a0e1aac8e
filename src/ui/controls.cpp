#include "ui/controls.h"

#include <string>

#include "ui/drawing.h"

namespace vp::ui {

HWND AddControl(HWND parent, const ControlSpec& spec, const Dpi& dpi, HFONT font) {
    const std::wstring text(spec.text);
    HWND control = CreateWindowExW(
        spec.exStyle, spec.className, text.c_str(), WS_CHILD | spec.style, dpi.Scale(spec.x),
        dpi.Scale(spec.y), dpi.Scale(spec.width), dpi.Scale(spec.height), parent,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(spec.id)), GetModuleHandleW(nullptr), nullptr);
    SetFont(control, font);
    return control;
}

void CentreOnWorkArea(WindowSpec& spec, int clientWidth, int clientHeight) {
    RECT frame{0, 0, clientWidth, clientHeight};
    AdjustWindowRectEx(&frame, spec.style, FALSE, spec.exStyle);
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    spec.width = frame.right - frame.left;
    spec.height = frame.bottom - frame.top;
    spec.x = work.left + (work.right - work.left - spec.width) / 2;
    spec.y = work.top + (work.bottom - work.top - spec.height) / 2;
}

void PlaceControl(HWND control, const Dpi& dpi, int x, int y, int width, int height) {
    MoveWindow(control, dpi.Scale(x), dpi.Scale(y), dpi.Scale(width), dpi.Scale(height), TRUE);
}

}  // namespace vp::ui
