/*
 * Runs a dialog from an in-memory template, either modally inside its own message loop or
 * modeless. Procedure keeps the Dialog pointer in DWLP_USER from WM_INITDIALOG until WM_NCDESTROY,
 * and Dispatch hands messages to the virtual hooks OnInit, OnCommand, OnDestroy and OnMessage. A
 * modal dialog ends through Close, which sets ended_ for the loop to see; the loop's caller then
 * destroys the window.
 */
#include "ui/dialog.h"

#include "ui/window.h"

namespace vp::ui {

bool IsDialogWindow(HWND window) {
    wchar_t className[16] = {};
    GetClassNameW(window, className, 16);
    return lstrcmpW(className, L"#32770") == 0;  // the system's dialog class
}

// The window is destroyed here while the object still exists, so the procedure never reaches a
// freed Dialog.
Dialog::~Dialog() {
    if (hwnd_ && IsWindow(hwnd_)) DestroyWindow(hwnd_);
}

// result_ starts as IDCANCEL, so a dialog that ends without Close(result) reports cancel. -1 means
// the window could not be created.
INT_PTR Dialog::RunModal(HWND owner, const DialogTemplate& dialogTemplate,
                         std::function<void(ModalEnd)> onClose) {
    modal_ = true;
    ended_ = false;
    result_ = IDCANCEL;
    HWND dialog = CreateDialogIndirectParamW(GetModuleHandleW(nullptr), dialogTemplate.get(), owner,
                                             &Dialog::Procedure, reinterpret_cast<LPARAM>(this));
    if (!dialog) {
        modal_ = false;
        return -1;
    }
    // OnInit may have closed it already.
    if (!ended_ && IsWindow(dialog)) ShowWindow(dialog, SW_SHOW);
    ModalSteps steps;
    steps.finished = [this] { return ended_; };
    steps.onClose = std::move(onClose);
    RunModalLoop(dialog, owner, steps);
    if (IsWindow(dialog)) DestroyWindow(dialog);
    modal_ = false;
    return result_;
}

HWND Dialog::CreateModeless(HWND owner, const DialogTemplate& dialogTemplate) {
    modal_ = false;
    HWND dialog = CreateDialogIndirectParamW(GetModuleHandleW(nullptr), dialogTemplate.get(), owner,
                                             &Dialog::Procedure, reinterpret_cast<LPARAM>(this));
    if (dialog && IsWindow(dialog)) ShowWindow(dialog, SW_SHOW);
    return dialog;
}

// A modal dialog is only marked here and destroyed after the loop returns. A modeless one is
// destroyed at once. Without a window this does nothing.
void Dialog::Close(INT_PTR result) {
    if (!hwnd_) return;
    if (modal_) {
        result_ = result;
        ended_ = true;
        // The loop is woken to see it even when nothing else comes.
        PostMessageW(hwnd_, WM_NULL, 0, 0);
    } else {
        DestroyWindow(hwnd_);
    }
}

void Dialog::OnCommand(int id, int, HWND) {
    if (id == IDOK || id == IDCANCEL) Close(id);
}

RECT Dialog::DialogUnits(int x, int y, int width, int height) const {
    RECT rect{x, y, x + width, y + height};
    MapDialogRect(hwnd_, &rect);
    return rect;
}

// Messages that come before WM_INITDIALOG find no pointer and get FALSE.
INT_PTR CALLBACK Dialog::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Dialog* self = nullptr;
    if (message == WM_INITDIALOG) {
        self = reinterpret_cast<Dialog*>(lParam);
        self->hwnd_ = window;
        SetWindowLongPtrW(window, DWLP_USER, lParam);
    } else {
        self = reinterpret_cast<Dialog*>(GetWindowLongPtrW(window, DWLP_USER));
    }
    if (!self) return FALSE;
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(window, DWLP_USER, 0);
        self->hwnd_ = nullptr;
        return FALSE;
    }
    const auto result =
        Guard([&] { return std::optional<INT_PTR>(self->Dispatch(message, wParam, lParam)); },
              std::optional<INT_PTR>());
    if (result) return *result;
    // TRUE from WM_INITDIALOG lets the system put the focus on the first control.
    return message == WM_INITDIALOG ? TRUE : FALSE;
}

INT_PTR Dialog::Dispatch(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        // Texts are applied before OnInit, so OnInit can still change them.
        case WM_INITDIALOG:
            ApplyTexts(hwnd_, texts_);
            OnInit();
            return TRUE;
        case WM_COMMAND:
            OnCommand(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam));
            return TRUE;
        case WM_DESTROY:
            OnDestroy();
            return FALSE;
        default:
            break;
    }
    if (auto result = OnMessage(message, wParam, lParam)) return *result;
    return FALSE;
}

}  // namespace vp::ui
