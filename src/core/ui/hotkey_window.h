// The main window's hidden child `tPc` that receives the wake hotkey (id 1). The sleep code
// registers the hotkey on it and gives the handler; the main window only owns it.
#pragma once

#include <windows.h>

#include <functional>

#include "ui/subclass.h"

namespace vp {

class HotkeyWindow {
  public:
    HotkeyWindow() = default;
    HotkeyWindow(const HotkeyWindow&) = delete;
    HotkeyWindow& operator=(const HotkeyWindow&) = delete;
    ~HotkeyWindow();

    // A hidden child of parent.
    bool Create(HWND parent);
    HWND handle() const { return window_; }

    // onHotkey runs on WM_HOTKEY id 1 from now on (a second call replaces the handler).
    void TakeOver(std::function<void()> onHotkey);
    // Stops listening (the window stays).
    void GiveBack();

  private:
    HWND window_ = nullptr;
    ui::Subclass subclass_;
    std::function<void()> onHotkey_;
};

}  // namespace vp
