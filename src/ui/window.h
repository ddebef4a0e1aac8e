// The base of every window of the program: one class per window, `this` stored at WM_NCCREATE,
// each message handed to a short virtual On... handler.
//
// Exceptions: none crosses the window procedure. A handler that throws counts as not having
// handled its message, which then gets the system's default processing; the fault is written
// to the debugger output.
#pragma once

#include <windows.h>

#include "base/guarded.h"

#include <exception>
#include <optional>
#include <string_view>

namespace vp::ui {

// A window class of the kit; registered on first use with the kit's window procedure.
struct WindowClass {
    const wchar_t* name;
    UINT style = 0;                     // CS_DBLCLKS ...
    HBRUSH background = nullptr;        // null: the window paints its background
    const wchar_t* cursor = IDC_ARROW;  // a system cursor id
    HICON icon = nullptr;
};

// Where and how CreateWindowEx makes the window. Sizes are pixels of the screen.
struct WindowSpec {
    DWORD exStyle = 0;
    DWORD style = WS_OVERLAPPEDWINDOW;
    std::wstring_view title;
    int x = CW_USEDEFAULT, y = CW_USEDEFAULT, width = CW_USEDEFAULT, height = CW_USEDEFAULT;
    HWND parent = nullptr;  // parent of a child, owner of a pop-up
    int childId = 0;        // the control id of a child window
};

class Window {
  public:
    Window() = default;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    // Destroys the window if it still exists.
    virtual ~Window();

    HWND hwnd() const { return hwnd_; }
    // Registers the class when needed and creates the window; false when either failed (or
    // OnCreate refused).
    bool Create(const WindowClass& windowClass, const WindowSpec& spec);
    void Destroy();

  protected:
    // The system's default processing of a message for this window.
    LRESULT Default(UINT message, WPARAM wParam, LPARAM lParam);

    // Handlers. A bool or optional result says whether the message was handled; an unhandled
    // message goes to Default.
    virtual bool OnCreate() { return true; }  // WM_CREATE; false makes Create fail
    virtual void OnDestroy() {}               // WM_DESTROY: children still exist
    virtual void OnDestroyed() {}             // after WM_NCDESTROY; hwnd() is null
    virtual bool OnClose() { return false; }  // WM_CLOSE; unhandled destroys the window
    virtual void OnSize(UINT /*kind*/, int /*width*/, int /*height*/) {}
    virtual bool OnPaint() { return false; }  // paint through a win::PaintDC
    virtual bool OnEraseBackground(HDC) { return false; }
    virtual bool OnCommand(int /*id*/, int /*code*/, HWND /*control*/) { return false; }
    virtual std::optional<LRESULT> OnNotify(const NMHDR&) { return std::nullopt; }
    virtual bool OnTimer(UINT_PTR /*id*/) { return false; }
    // WM_MOUSEMOVE and the button messages, with the point in client coordinates.
    virtual bool OnMouse(UINT /*message*/, POINT /*client*/, WPARAM /*keys*/) { return false; }
    // WM_KEYDOWN, WM_KEYUP, WM_CHAR, WM_SYSKEYDOWN, WM_SYSKEYUP.
    virtual bool OnKey(UINT /*message*/, WPARAM /*key*/, LPARAM /*flags*/) { return false; }
    // WM_CTLCOLOR*: the brush to return (see ui::ControlColours); nullopt for the default.
    virtual std::optional<LRESULT> OnControlColour(UINT /*message*/, HDC, HWND /*control*/) {
        return std::nullopt;
    }
    // WM_DPICHANGED; by default the window takes the rectangle the system suggests.
    virtual void OnDpiChanged(int dpi, const RECT& suggested);
    // Every other message.
    virtual std::optional<LRESULT> OnMessage(UINT, WPARAM, LPARAM) { return std::nullopt; }

  private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Dispatch(UINT message, WPARAM wParam, LPARAM lParam);

    HWND hwnd_ = nullptr;
    bool createRefused_ = false;
};

// Runs a handler under the kit's policy for every window: its result, or fallback when it
// threw (the fault goes to the process's fault sink, as for every guarded step).
template <typename Result, typename Handler>
Result Guard(Handler&& handler, Result fallback) noexcept {
    Result result = fallback;
    Guarded("window message", [&] { result = handler(); });
    return result;
}

}  // namespace vp::ui
