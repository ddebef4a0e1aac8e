/*
 * Runs a nested message loop for a modal window and keeps a counted topmost hand-off. RunModalLoop
 * disables the owner and pumps messages through IsDialogMessageW. It stops at the caller's test,
 * the end of the window or owner, or WM_QUIT, then re-enables the owner, posts WM_QUIT again and
 * calls onClose. TopmostHandOff, SetTopmost and WantsTopmost share two window properties: a
 * nesting count and a flag saying the window goes back to the topmost layer when the count reaches
 * zero.
 */
#include "ui/modal.h"

#include "ui/window.h"

namespace vp::ui {
namespace {

// How many hand-offs hold a window out of the topmost layer (nested dialogs).
constexpr wchar_t kHandOffCount[] = L"Vellumpad.TopmostHandOff";
// Set while a handed-off window is to go back into the topmost layer.
constexpr wchar_t kWantsTopmost[] = L"Vellumpad.WantsTopmost";
// Only the z-order changes; position, size and activation stay.
constexpr UINT kKeepPlace = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;

bool IsTopmost(HWND window) {
    return (GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
}

INT_PTR HandOffCount(HWND window) {
    return reinterpret_cast<INT_PTR>(GetPropW(window, kHandOffCount));
}

// A count of zero removes the property, so GetPropW then gives null and HandOffCount reads zero.
void SetHandOffCount(HWND window, INT_PTR count) {
    if (count > 0)
        SetPropW(window, kHandOffCount, reinterpret_cast<HANDLE>(count));
    else
        RemovePropW(window, kHandOffCount);
}

}  // namespace

ModalEnd RunModalLoop(HWND window, HWND owner, const ModalSteps& steps) {
    // Only an owner that was enabled is enabled again at the end, so a loop under an already
    // disabled owner leaves it disabled.
    const bool ownerWasEnabled = owner && IsWindowEnabled(owner);
    if (ownerWasEnabled) EnableWindow(owner, FALSE);
    ModalEnd end = ModalEnd::Finished;
    int quitCode = 0;
    MSG message;
    for (;;) {
        if (steps.finished && steps.finished()) {
            end = ModalEnd::Finished;
            break;
        }
        if (!IsWindow(window)) {
            end = ModalEnd::WindowGone;
            break;
        }
        if (owner && !IsWindow(owner)) {
            end = ModalEnd::OwnerGone;
            break;
        }
        const BOOL got = GetMessageW(&message, nullptr, 0, 0);
        // An error return of -1 also ends the loop as Quit, with exit code 0.
        if (got == 0 || got == -1) {
            end = ModalEnd::Quit;
            quitCode = got == 0 ? static_cast<int>(message.wParam) : 0;
            break;
        }
        if (IsDialogMessageW(window, &message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    // The owner gets the activation back before the modal window goes away.
    if (ownerWasEnabled && IsWindow(owner)) EnableWindow(owner, TRUE);
    if (end == ModalEnd::Quit) PostQuitMessage(quitCode);
    // A window that vanished together with its owner is reported as OwnerGone.
    if (end == ModalEnd::WindowGone && owner && !IsWindow(owner)) end = ModalEnd::OwnerGone;
    if (steps.onClose) Guard([&] { return (steps.onClose(end), true); }, false);
    return end;
}

TopmostHandOff::TopmostHandOff(HWND window) {
    if (!window || !IsWindow(window)) return;
    const INT_PTR count = HandOffCount(window);
    // A window neither topmost nor already handed off leaves window_ null, and the destructor then
    // does nothing.
    if (count == 0 && !IsTopmost(window)) return;
    window_ = window;
    // Only the outermost hand-off records the wish and lowers the window; nested ones just add to
    // the count.
    if (count == 0) {
        SetPropW(window, kWantsTopmost, reinterpret_cast<HANDLE>(1));
        SetWindowPos(window, HWND_NOTOPMOST, 0, 0, 0, 0, kKeepPlace);
    }
    SetHandOffCount(window, count + 1);
}

TopmostHandOff::~TopmostHandOff() {
    if (!window_ || !IsWindow(window_)) return;
    // Example: two nested dialogs raise the count 0, 1, 2; only the second destructor to run
    // brings it back to 0 and restores the layer.
    const INT_PTR count = HandOffCount(window_) - 1;
    SetHandOffCount(window_, count);
    if (count > 0) return;
    // SetTopmost(window, false) during the hand-off clears the flag, and the window then stays out
    // of the topmost layer.
    const bool wanted = RemovePropW(window_, kWantsTopmost) != nullptr;
    if (wanted) SetWindowPos(window_, HWND_TOPMOST, 0, 0, 0, 0, kKeepPlace);
}

void SetTopmost(HWND window, bool on) {
    if (!window) return;
    // While any hand-off is active, the window's place is left alone and only the wish is recorded
    // for the last destructor.
    if (HandOffCount(window) > 0) {
        if (on)
            SetPropW(window, kWantsTopmost, reinterpret_cast<HANDLE>(1));
        else
            RemovePropW(window, kWantsTopmost);
        return;
    }
    SetWindowPos(window, on ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0, kKeepPlace);
}

bool WantsTopmost(HWND window) {
    if (!window) return false;
    if (HandOffCount(window) > 0) return GetPropW(window, kWantsTopmost) != nullptr;
    return IsTopmost(window);
}

}  // namespace vp::ui
