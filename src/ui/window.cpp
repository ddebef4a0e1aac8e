/*
 * Base of plain windows. Create registers a class with the kit's procedure once per name and
 * passes the object as the creation parameter. Procedure stores the object pointer in the window's
 * extra bytes at WM_NCCREATE and routes each message through Dispatch to the virtual On...
 * handlers. It falls back to DefWindowProcW when a handler declines or Guard yields its empty
 * fallback. At WM_NCDESTROY the link is cut before OnDestroyed runs.
 */
#include "ui/window.h"

#include <windowsx.h>

#include <string>

namespace vp::ui {
namespace {

constexpr int kSelfSlot = 0;  // the window's extra bytes hold its Window object

}  // namespace

Window::~Window() { Destroy(); }

void Window::Destroy() {
    if (hwnd_ && IsWindow(hwnd_)) DestroyWindow(hwnd_);
}

bool Window::Create(const WindowClass& windowClass, const WindowSpec& spec) {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW info{};
    info.cbSize = sizeof(info);
    // An existing class is reused only when its procedure is the kit's; the style, cursor, icon
    // and background of the first registration then hold for every later window of that name.
    if (!GetClassInfoExW(instance, windowClass.name, &info)) {
        info.style = windowClass.style;
        info.lpfnWndProc = &Window::Procedure;
        info.cbWndExtra = sizeof(Window*);
        info.hInstance = instance;
        info.hCursor = windowClass.cursor ? LoadCursorW(nullptr, windowClass.cursor) : nullptr;
        info.hIcon = windowClass.icon;
        info.hbrBackground = windowClass.background;
        info.lpszClassName = windowClass.name;
        if (!RegisterClassExW(&info) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return false;
    } else if (info.lpfnWndProc != &Window::Procedure) {
        return false;  // a class of that name that is not the kit's
    }
    // Cleared before each creation so that a refusal by an earlier Create is not reported again.
    createRefused_ = false;
    const std::wstring title(spec.title);
    // Only a child window takes the menu parameter as its control id; a top-level window gets no
    // menu.
    const auto menu = (spec.style & WS_CHILD)
                          ? reinterpret_cast<HMENU>(static_cast<INT_PTR>(spec.childId))
                          : nullptr;
    HWND created =
        CreateWindowExW(spec.exStyle, windowClass.name, title.c_str(), spec.style, spec.x, spec.y,
                        spec.width, spec.height, spec.parent, menu, instance, this);
    return created != nullptr && !createRefused_;
}

LRESULT Window::Default(UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(hwnd_, message, wParam, lParam);
}

void Window::OnDpiChanged(int, const RECT& suggested) {
    // Takes the rectangle the system suggests for the new DPI, keeping the z-order and activation.
    SetWindowPos(hwnd_, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT CALLBACK Window::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* created =
            static_cast<Window*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        // A window of this class made without an object (null lpCreateParams) is left to
        // DefWindowProcW for all its messages.
        if (created) {
            created->hwnd_ = window;
            SetWindowLongPtrW(window, kSelfSlot, reinterpret_cast<LONG_PTR>(created));
        }
    }
    // Messages before WM_NCCREATE (WM_GETMINMAXINFO) find no object yet.
    auto* self = reinterpret_cast<Window*>(GetWindowLongPtrW(window, kSelfSlot));
    if (!self) return DefWindowProcW(window, message, wParam, lParam);

    if (message == WM_NCDESTROY) {
        // The object lets go of the window first, so that OnDestroyed may even delete it.
        const LRESULT result = DefWindowProcW(window, message, wParam, lParam);
        // With the slot cleared, any later message for this window goes straight to
        // DefWindowProcW.
        SetWindowLongPtrW(window, kSelfSlot, 0);
        self->hwnd_ = nullptr;
        Guard([self] { return (self->OnDestroyed(), true); }, false);
        return result;
    }
    const auto result =
        Guard([&] { return std::optional<LRESULT>(self->Dispatch(message, wParam, lParam)); },
              std::optional<LRESULT>());
    // An empty optional means Dispatch did not complete, so the message gets default handling.
    return result ? *result : DefWindowProcW(window, message, wParam, lParam);
}

LRESULT Window::Dispatch(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            if (OnCreate()) return 0;
            // Returning -1 makes CreateWindowExW fail; the flag lets Create report the refusal as
            // well.
            createRefused_ = true;
            return -1;
        case WM_DESTROY:
            OnDestroy();
            return 0;
        case WM_CLOSE:
            if (OnClose()) return 0;
            break;
        case WM_SIZE:
            OnSize(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
            return 0;
        case WM_PAINT:
            if (OnPaint()) return 0;
            break;
        case WM_ERASEBKGND:
            // Nonzero tells the system the background is already erased.
            if (OnEraseBackground(reinterpret_cast<HDC>(wParam))) return 1;
            break;
        case WM_COMMAND:
            if (OnCommand(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam))) return 0;
            break;
        case WM_NOTIFY:
            // A value from OnNotify is returned unchanged, since the meaning of a notification's
            // result depends on its code.
            if (auto result = OnNotify(*reinterpret_cast<const NMHDR*>(lParam))) return *result;
            break;
        case WM_TIMER:
            if (OnTimer(wParam)) return 0;
            break;
        case WM_MOUSEMOVE:
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDOWN:
        case WM_RBUTTONUP:
        case WM_RBUTTONDBLCLK:
        case WM_MBUTTONDOWN:
        case WM_MBUTTONUP:
            // GET_X_LPARAM and GET_Y_LPARAM keep the coordinates signed, so points left of or
            // above the client area stay negative.
            if (OnMouse(message, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, wParam)) return 0;
            break;
        case WM_KEYDOWN:
        case WM_KEYUP:
        case WM_CHAR:
        case WM_SYSKEYDOWN:
        case WM_SYSKEYUP:
            if (OnKey(message, wParam, lParam)) return 0;
            break;
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLORLISTBOX:
        case WM_CTLCOLORSCROLLBAR:
            if (auto brush = OnControlColour(message, reinterpret_cast<HDC>(wParam),
                                             reinterpret_cast<HWND>(lParam))) {
                return *brush;
            }
            break;
        case WM_DPICHANGED:
            // The high word of wParam is the new vertical DPI, and lParam points at the suggested
            // window rectangle.
            OnDpiChanged(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
            return 0;
        default:
            if (auto result = OnMessage(message, wParam, lParam)) return *result;
            break;
    }
    // Messages that no handler took end here in Default.
    return Default(message, wParam, lParam);
}

}  // namespace vp::ui
