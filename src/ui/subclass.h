// Subclassing a window, only ever through SetWindowSubclass: any number of subclasses stack on
// one window and each can be removed without dropping the ones put on after it.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <optional>

namespace vp::ui {

class Subclass {
  public:
    // A message for the subclassed window. nullopt passes it on down the chain; a handler that
    // wants the result first calls ui::Subclass::Next itself.
    using Handler = std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)>;

    Subclass() = default;
    Subclass(const Subclass&) = delete;
    Subclass& operator=(const Subclass&) = delete;
    ~Subclass() { Detach(); }

    // Subclasses window (after Detach from any earlier one); false when the system refused.
    bool Attach(HWND window, Handler handler);
    // Removes this subclass only. Also happens by itself when the window is destroyed.
    void Detach();
    HWND window() const { return window_; }
    bool attached() const { return window_ != nullptr; }

    // The rest of the chain, from inside a handler.
    static LRESULT Next(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        return DefSubclassProc(window, message, wParam, lParam);
    }

  private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                      UINT_PTR id, DWORD_PTR self);

    HWND window_ = nullptr;
    Handler handler_;
};

}  // namespace vp::ui
