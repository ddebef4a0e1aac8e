#include "ui/subclass.h"

#include "ui/window.h"

namespace vp::ui {

bool Subclass::Attach(HWND window, Handler handler) {
    Detach();
    if (!window || !handler) return false;
    handler_ = std::move(handler);
    // The object's address is the subclass id: two Subclass objects never share one.
    if (!SetWindowSubclass(window, &Subclass::Procedure, reinterpret_cast<UINT_PTR>(this),
                           reinterpret_cast<DWORD_PTR>(this))) {
        handler_ = nullptr;
        return false;
    }
    window_ = window;
    return true;
}

void Subclass::Detach() {
    if (!window_) return;
    RemoveWindowSubclass(window_, &Subclass::Procedure, reinterpret_cast<UINT_PTR>(this));
    window_ = nullptr;
    handler_ = nullptr;
}

LRESULT CALLBACK Subclass::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                     UINT_PTR, DWORD_PTR data) {
    auto* self = reinterpret_cast<Subclass*>(data);
    if (message == WM_NCDESTROY) {
        // The chain below still needs the message; the subclass goes with the window.
        RemoveWindowSubclass(window, &Subclass::Procedure, reinterpret_cast<UINT_PTR>(self));
        self->window_ = nullptr;
        self->handler_ = nullptr;
        return DefSubclassProc(window, message, wParam, lParam);
    }
    // A copy: the handler may detach (and so destroy the stored function) while it runs.
    const Handler handler = self->handler_;
    if (handler) {
        const auto result = Guard([&] { return handler(window, message, wParam, lParam); },
                                  std::optional<LRESULT>());
        if (result) return *result;
    }
    return DefSubclassProc(window, message, wParam, lParam);
}

}  // namespace vp::ui
