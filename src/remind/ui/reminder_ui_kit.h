// Small pieces the reminder windows share: pixel scaling for the screen's DPI, the message
// font, child-control creation and a modal loop that keeps the rest of the program's windows
// alive but disabled.
#pragma once

#include <windows.h>

#include <string>

#include "platform/handles.h"

namespace vp::ui {

// Design pixels (96 DPI) to screen pixels.
class Scale {
  public:
    Scale();
    int operator()(int designPixels) const { return MulDiv(designPixels, dpi_, 96); }
    int dpi() const { return dpi_; }

  private:
    int dpi_ = 96;
};

// The system's message font at the screen's DPI; bold on request.
win::UniqueFont CreateMessageFont(bool bold = false);

// A child control with the font set. id doubles as its menu handle.
HWND AddControl(HWND parent, const wchar_t* className, const std::wstring& text, DWORD style, int x,
                int y, int width, int height, int id, HFONT font, DWORD exStyle = 0);

// Runs messages until `done` is set; the owner is disabled meanwhile. Tab, Enter and Escape work
// as in a dialog. A WM_QUIT met on the way is posted again for the main loop.
void RunModalLoop(HWND window, HWND owner, const bool& done);

// The window procedure of a window class W: stores the object given to CreateWindowEx at
// WM_NCCREATE and hands every message to its Handle(message, wParam, lParam). No exception leaves
// it. W declares `friend struct ui::WindowAccess;` and has a member `HWND hwnd_`.
struct WindowAccess {
    template <typename W>
    static void Attach(W* self, HWND window) {
        self->hwnd_ = window;
    }
    template <typename W>
    static LRESULT Handle(W* self, UINT message, WPARAM wParam, LPARAM lParam) {
        return self->Handle(message, wParam, lParam);
    }
};

template <typename W>
LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* self = static_cast<W*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        WindowAccess::Attach(self, window);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<W*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!self) return DefWindowProcW(window, message, wParam, lParam);
    try {
        return WindowAccess::Handle(self, message, wParam, lParam);
    } catch (...) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

// Registers a window class with W's procedure; true when it exists afterwards.
template <typename W>
bool RegisterWindowClass(const wchar_t* className, HBRUSH background) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = &WindowProcedure<W>;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = background;
    windowClass.lpszClassName = className;
    return RegisterClassExW(&windowClass) || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

// Converts lone line feeds to CR LF, as edit controls need.
std::wstring WithCrLf(const std::wstring& text);

}  // namespace vp::ui
