// Drives a modal window from a thread timer that the window's own message loop dispatches: the
// driver runs once, as soon as a visible window of the class exists. With VP_HOLD_MS set, every
// Hold() keeps the window on screen that long first, so screenshots can be taken from outside.
#pragma once

#include <windows.h>

#include <cstdlib>
#include <functional>
#include <string>

namespace vp::test {

inline std::function<void(HWND)>& DriverFunction() {
    static std::function<void(HWND)> driver;
    return driver;
}
inline std::wstring& DriverClass() {
    static std::wstring name;
    return name;
}

// Lets the window paint and stay visible for VP_HOLD_MS milliseconds (no wait without it).
inline void Hold() {
    const char* hold = std::getenv("VP_HOLD_MS");
    if (!hold) return;
    const DWORD until = GetTickCount() + static_cast<DWORD>(std::atoi(hold));
    MSG message;
    while (GetTickCount() < until) {
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            // Timers wait: no driver re-entry, and countdowns hold still for the picture.
            if (message.message == WM_TIMER) continue;
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        Sleep(20);
    }
}

inline void CALLBACK DriveTimer(HWND, UINT, UINT_PTR timer, DWORD) {
    HWND window = FindWindowW(DriverClass().c_str(), nullptr);
    if (!window || !IsWindowVisible(window)) return;
    KillTimer(nullptr, timer);
    auto driver = std::move(DriverFunction());
    DriverFunction() = nullptr;
    Hold();
    if (driver) driver(window);
}

// Arms the driver; call right before the modal Show... call.
inline void DriveWhenShown(const wchar_t* className, std::function<void(HWND)> driver) {
    DriverClass() = className;
    DriverFunction() = std::move(driver);
    SetTimer(nullptr, 0, 100, &DriveTimer);
}

inline std::wstring ItemText(HWND window, int id) {
    wchar_t text[1024] = {};
    GetDlgItemTextW(window, id, text, 1024);
    return text;
}

inline void Click(HWND window, int id) { SendDlgItemMessageW(window, id, BM_CLICK, 0, 0); }

}  // namespace vp::test
