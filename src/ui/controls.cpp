#include "ui/controls.h"

#include <string>

#include "ui/drawing.h"

namespace vp::ui {
namespace {

constexpr wchar_t kPrivateDcEdit[] = L"VellumpadEdit";
WNDPROC systemEditProc = nullptr;

// The edit box narrows the clipping region of the DC it paints with. A shared DC forgets that
// when it is given back; a private one would keep it, and the next paint after a resize, or
// lines drawn over the box by others, would be cut to the old size. So the region is cleared
// before and after each paint.
void ClearClipRegion(HWND box) {
    if (HDC dc = GetDC(box)) {
        SelectClipRgn(dc, nullptr);
        ReleaseDC(box, dc);
    }
}

LRESULT CALLBACK PrivateDcEditProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_PAINT) return CallWindowProcW(systemEditProc, box, message, wParam, lParam);
    ClearClipRegion(box);
    const LRESULT result = CallWindowProcW(systemEditProc, box, message, wParam, lParam);
    ClearClipRegion(box);
    return result;
}

}  // namespace

const wchar_t* PrivateDcEditClass(HINSTANCE instance) {
    static const bool registered = [instance] {
        WNDCLASSEXW edit{};
        edit.cbSize = sizeof(edit);
        if (!GetClassInfoExW(nullptr, L"EDIT", &edit)) return false;
        systemEditProc = edit.lpfnWndProc;
        edit.lpfnWndProc = PrivateDcEditProc;
        edit.style |= CS_OWNDC;
        edit.hInstance = instance;
        edit.lpszClassName = kPrivateDcEdit;
        return RegisterClassExW(&edit) != 0;
    }();
    return registered ? kPrivateDcEdit : L"EDIT";
}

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
