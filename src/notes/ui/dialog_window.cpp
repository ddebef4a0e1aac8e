/*
 * Ties a Win32 dialog procedure to a C++ object. RunModal and CreateModeless pass `this` as the
 * creation parameter, and Proc stores it in DWLP_USER at WM_INITDIALOG. Every later message then
 * goes through Dispatch to the virtual handlers. modal_ records how the dialog was started, so
 * Close and the destructor choose EndDialog or DestroyWindow. At WM_NCDESTROY both the stored
 * pointer and hwnd_ are cleared.
 */
#include "notes/ui/dialog_window.h"

#include <vector>

namespace vp {

DialogWindow::~DialogWindow() {
    if (hwnd_ && !modal_) DestroyWindow(hwnd_);
}

INT_PTR DialogWindow::RunModal(HWND owner, const DialogTemplate& dialogTemplate) {
    modal_ = true;
    return DialogBoxIndirectParamW(GetModuleHandleW(nullptr), dialogTemplate.get(), owner, Proc,
                                   reinterpret_cast<LPARAM>(this));
}

HWND DialogWindow::CreateModeless(HWND owner, const DialogTemplate& dialogTemplate) {
    modal_ = false;
    return CreateDialogIndirectParamW(GetModuleHandleW(nullptr), dialogTemplate.get(), owner, Proc,
                                      reinterpret_cast<LPARAM>(this));
}

void DialogWindow::Close(INT_PTR result) {
    if (!hwnd_) return;
    if (modal_)
        EndDialog(hwnd_, result);
    else
        DestroyWindow(hwnd_);
}

std::wstring DialogWindow::ItemText(int id) const {
    HWND item = Item(id);
    // One extra character for the terminator GetWindowTextW writes; the string is then cut to the
    // count actually copied, which may be shorter than the reported length.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(item)) + 1, L'\0');
    text.resize(
        static_cast<std::size_t>(GetWindowTextW(item, text.data(), static_cast<int>(text.size()))));
    return text;
}

void DialogWindow::SetItemText(int id, std::wstring_view text) {
    SetDlgItemTextW(hwnd_, id, std::wstring(text).c_str());
}

SecureWString DialogWindow::TakeSecret(int id) {
    HWND item = Item(id);
    const int length = GetWindowTextLengthW(item);
    std::vector<wchar_t, ZeroingAllocator<wchar_t>> buffer(static_cast<std::size_t>(length) + 1);
    const int copied = GetWindowTextW(item, buffer.data(), static_cast<int>(buffer.size()));
    SecureWString secret(std::wstring_view(buffer.data(), static_cast<std::size_t>(copied)));
    SecureZero(buffer.data(), buffer.size() * sizeof(wchar_t));
    // Overwrite the box's own buffer before emptying it, so the text does not linger there.
    std::wstring blank(static_cast<std::size_t>(length), L' ');
    SetWindowTextW(item, blank.c_str());
    SetWindowTextW(item, L"");
    return secret;
}

INT_PTR CALLBACK DialogWindow::Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    DialogWindow* self = nullptr;
    if (message == WM_INITDIALOG) {
        self = reinterpret_cast<DialogWindow*>(lParam);
        self->hwnd_ = hwnd;
        // Later messages carry no object pointer and find it here; a message that arrives before
        // WM_INITDIALOG reads 0 and gets FALSE.
        SetWindowLongPtrW(hwnd, DWLP_USER, lParam);
    } else {
        self = reinterpret_cast<DialogWindow*>(GetWindowLongPtrW(hwnd, DWLP_USER));
    }
    if (!self) return FALSE;
    try {
        return self->Dispatch(message, wParam, lParam);
    } catch (...) {
        // A failing handler must not take the program down; the dialog simply ignores the event.
        return FALSE;
    }
}

INT_PTR DialogWindow::Dispatch(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            OnInit();
            return TRUE;
        case WM_COMMAND:
            OnCommand(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam));
            return TRUE;
        case WM_NCDESTROY:
            OnDestroy();
            // Clearing both means a stray message after WM_NCDESTROY finds no object in Proc, and
            // Close and the destructor do nothing for a window that is gone.
            SetWindowLongPtrW(hwnd_, DWLP_USER, 0);
            hwnd_ = nullptr;
            return FALSE;
        default:
            break;
    }
    INT_PTR result = 0;
    // FALSE lets the default dialog processing run; result is used only when OnMessage reports the
    // message handled.
    return OnMessage(message, wParam, lParam, &result) ? result : FALSE;
}

}  // namespace vp
