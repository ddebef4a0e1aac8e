// Message pumping for window tests that drive a dialog from inside its own modal loop.
#pragma once

#include <windows.h>

#include <cstdlib>

namespace vp::test {

// Runs every message waiting in this thread's queue.
inline void Pump() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

// With VP_SHOW_SECONDS set the window stays on screen that long, for screenshots.
inline void HoldForScreenshot() {
    const char* seconds = std::getenv("VP_SHOW_SECONDS");
    if (!seconds) return;
    const DWORD until = GetTickCount() + static_cast<DWORD>(std::atoi(seconds)) * 1000;
    while (GetTickCount() < until) {
        Pump();
        Sleep(20);
    }
}

}  // namespace vp::test
