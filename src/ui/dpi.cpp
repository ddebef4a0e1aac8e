/*
 * Finds the per-monitor DPI functions of user32 by name at run time and falls back in steps when
 * they are absent. DpiOf asks for the window's own DPI, then uses SystemDpi. SystemDpi asks the
 * system, then the screen DC's vertical pixels per inch, and finally gives kDesign. Each lookup
 * sits in a function-local static, so GetProcAddress runs once per name.
 */
#include "ui/dpi.h"

#include "platform/handles.h"

namespace vp::ui {
namespace {

// The per-monitor functions came with Windows 10; the program also runs where they are missing.
template <typename F>
F User32Function(const char* name) {
    static HMODULE user32 = GetModuleHandleW(L"user32.dll");
    return user32 ? reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(user32, name)))
                  : nullptr;
}

}  // namespace

bool UsePerMonitorDpi() {
    using SetContext = BOOL(WINAPI*)(HANDLE);
    static const auto set = User32Function<SetContext>("SetProcessDpiAwarenessContext");
    // DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2, spelled out for older headers.
    return set && set(reinterpret_cast<HANDLE>(static_cast<INT_PTR>(-4)));
}

int SystemDpi() {
    using ForSystem = UINT(WINAPI*)();
    static const auto forSystem = User32Function<ForSystem>("GetDpiForSystem");
    // A zero from GetDpiForSystem counts as missing and falls through to the screen DC.
    int dpi = forSystem ? static_cast<int>(forSystem()) : 0;
    if (dpi <= 0) {
        win::WindowDC screen(nullptr);
        dpi = screen.get() ? GetDeviceCaps(screen.get(), LOGPIXELSY) : 0;
    }
    return dpi > 0 ? dpi : Dpi::kDesign;
}

int DpiOf(HWND window) {
    using ForWindow = UINT(WINAPI*)(HWND);
    static const auto forWindow = User32Function<ForWindow>("GetDpiForWindow");
    if (window && forWindow) {
        if (const auto dpi = static_cast<int>(forWindow(window)); dpi > 0) return dpi;
    }
    return SystemDpi();
}

}  // namespace vp::ui
