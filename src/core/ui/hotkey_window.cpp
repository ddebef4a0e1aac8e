/*
 * Wraps a zero-sized hidden STATIC child window so that a wake hotkey handler can be routed to it
 * through a subclass. Create makes the window. TakeOver stores the handler and attaches the
 * subclass once; the subclass runs the handler on WM_HOTKEY id 1 and unregisters that id on
 * WM_DESTROY. GiveBack detaches the subclass, and the destructor detaches it before destroying the
 * window.
 */
#include "core/ui/hotkey_window.h"

#include <utility>

#include "base/guarded.h"

namespace vp {

namespace {
constexpr int kWakeHotkeyId = 1;
}

HotkeyWindow::~HotkeyWindow() {
    subclass_.Detach();
    if (window_ && IsWindow(window_)) DestroyWindow(window_);
}

bool HotkeyWindow::Create(HWND parent) {
    window_ = CreateWindowExW(0, L"STATIC", L"tPc", WS_CHILD, 0, 0, 0, 0, parent, nullptr,
                              GetModuleHandleW(nullptr), nullptr);
    return window_ != nullptr;
}

void HotkeyWindow::TakeOver(std::function<void()> onHotkey) {
    onHotkey_ = std::move(onHotkey);
    // A second call only swaps the handler: the lambda reads onHotkey_ at each message, so the new
    // one takes effect without reattaching.
    if (!window_ || subclass_.attached()) return;
    subclass_.Attach(
        window_,
        [this](HWND window, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
            if (message == WM_DESTROY) {
                // A hotkey left registered on a destroyed window would stay taken until the end.
                UnregisterHotKey(window, kWakeHotkeyId);
            } else if (message == WM_HOTKEY && wParam == kWakeHotkeyId && onHotkey_) {
                Guarded("wake hotkey", [&] { onHotkey_(); });
                return 0;
            }
            return std::nullopt;
        });
}

void HotkeyWindow::GiveBack() { subclass_.Detach(); }

}  // namespace vp
