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

void PlaceControl(HWND control, const Dpi& dpi, int x, int y, int width, int height) {
    MoveWindow(control, dpi.Scale(x), dpi.Scale(y), dpi.Scale(width), dpi.Scale(height), TRUE);
}

}  // namespace vp::ui
