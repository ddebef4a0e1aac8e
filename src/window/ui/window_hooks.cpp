#include "window/ui/window_hooks.h"

#include <commctrl.h>

#include <algorithm>
#include <exception>
#include <string>

#include "base/guarded.h"
#include "window/key_filter.h"

namespace vp {

namespace {

constexpr UINT_PTR kCentreTimerId = 18;
constexpr UINT_PTR kWidenTimerId = 19;

}  // namespace

WindowHooks* WindowHooks::active_ = nullptr;

WindowHooks::WindowHooks() { active_ = this; }

WindowHooks::~WindowHooks() {
    StopFocusless();
    cbtHook_.reset();
    if (drawingLocked_) LockWindowUpdate(nullptr);
    if (active_ == this) active_ = nullptr;
}

bool WindowHooks::StartFocusless(FocuslessTarget target, bool ignoreControlKeys) {
    focusless_ = target;
    ignoreControlKeys_ = ignoreControlKeys;
    if (!keyboardHook_) {
        keyboardHook_.reset(SetWindowsHookExW(WH_KEYBOARD_LL, &WindowHooks::KeyboardProc,
                                              GetModuleHandleW(nullptr), 0));
    }
    return static_cast<bool>(keyboardHook_);
}

void WindowHooks::StopFocusless() { keyboardHook_.reset(); }

LRESULT CALLBACK WindowHooks::KeyboardProc(int code, WPARAM wParam, LPARAM lParam) {
    WindowHooks* self = active_;
    if (self && code == HC_ACTION && (wParam == WM_KEYDOWN || wParam == WM_SYSKEYDOWN)) {
        Guarded("focusless keys",
                [&] { self->OnKey(wParam, *reinterpret_cast<const KBDLLHOOKSTRUCT*>(lParam)); });
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

void WindowHooks::OnKey(WPARAM message, const KBDLLHOOKSTRUCT& key) {
    if (!focusless_.note || GetForegroundWindow() == focusless_.mainWindow) return;
    switch (FocuslessKeyAction(static_cast<int>(key.vkCode), ignoreControlKeys_)) {
        case KeyCopy::Skip:
            break;
        case KeyCopy::Copy:
            PostMessageW(focusless_.note, static_cast<UINT>(message), key.vkCode, key.flags);
            break;
        case KeyCopy::InsertTab: {
            DWORD start = 0, end = 0;
            SendMessageW(focusless_.note, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                         reinterpret_cast<LPARAM>(&end));
            SendMessageW(focusless_.note, EM_SETSEL, end, end);
            SendMessageW(focusless_.note, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"\t"));
            break;
        }
    }
}

int WindowHooks::MessageBoxWithCaptions(HWND owner, const std::wstring& text,
                                        const std::wstring& title, UINT type,
                                        const std::array<std::wstring, 4>& captions,
                                        HWND centreOn) {
    captions_ = captions;
    widened_ = false;
    box_ = nullptr;
    if (!cbtHook_) {
        cbtHook_.reset(
            SetWindowsHookExW(WH_CBT, &WindowHooks::CbtProc, nullptr, GetCurrentThreadId()));
    }
    centreOn_ = centreOn && IsWindow(centreOn) ? centreOn : nullptr;
    if (centreOn_) {
        drawingLocked_ = LockWindowUpdate(GetDesktopWindow()) != 0;
        if (!SetTimer(centreOn_, kCentreTimerId, 10, &WindowHooks::CentreTimerProc)) {
            if (drawingLocked_) LockWindowUpdate(nullptr);
            drawingLocked_ = false;
            centreOn_ = nullptr;
        }
    }
    const int answer = MessageBoxW(owner, text.c_str(), title.c_str(), type);
    cbtHook_.reset();
    if (centreOn_) KillTimer(centreOn_, kCentreTimerId);
    if (drawingLocked_) LockWindowUpdate(nullptr);
    drawingLocked_ = false;
    centreOn_ = nullptr;
    box_ = nullptr;
    return answer;
}

LRESULT CALLBACK WindowHooks::CbtProc(int code, WPARAM wParam, LPARAM lParam) {
    const LRESULT result = CallNextHookEx(nullptr, code, wParam, lParam);
    WindowHooks* self = active_;
    if (self && code == HCBT_ACTIVATE) {
        Guarded(
            "message box captions", [&] { self->OnBoxActivated(reinterpret_cast<HWND>(wParam)); },
            [&](std::string_view what) {
                self->cbtHook_.reset();
                const std::wstring text =
                    L"Fehler in CBTProc:\r\n" + std::wstring(what.begin(), what.end());
                MessageBoxW(nullptr, text.c_str(), L"CBT-Hook aufgehoben", MB_OK | MB_SYSTEMMODAL);
            });
    }
    return result;
}

void WindowHooks::OnBoxActivated(HWND box) {
    if (box_) return;  // only the first activation is the box itself
    box_ = box;
    ApplyCaptions(box);
    // Some systems set button texts of their own (task- and system-modal boxes under Wine) or
    // place the buttons only after the box is activated: once the box has been laid out, the
    // captions are set again and the third button widened.
    SetTimer(box, kWidenTimerId, 1, &WindowHooks::WidenTimerProc);
}

HWND WindowHooks::ApplyCaptions(HWND box) {
    HWND third = nullptr;
    int index = 0;
    for (HWND child = GetWindow(box, GW_CHILD); child && index < 4;
         child = GetWindow(child, GW_HWNDNEXT)) {
        wchar_t className[16] = {};
        GetClassNameW(child, className, 16);
        if (lstrcmpiW(className, L"Button") != 0) continue;
        const std::wstring& caption = captions_[index];
        if (!caption.empty()) SetWindowTextW(child, caption.c_str());
        if (index == 2) third = child;
        ++index;
    }
    return third;
}

void CALLBACK WindowHooks::WidenTimerProc(HWND box, UINT, UINT_PTR id, DWORD) {
    KillTimer(box, id);
    WindowHooks* self = active_;
    if (!self || box != self->box_) return;
    HWND third = self->ApplyCaptions(box);
    if (!third || !ShouldWidenThirdButton(self->captions_[2], self->widened_)) return;
    self->widened_ = true;
    RECT boxRect{}, buttonRect{};
    GetWindowRect(box, &boxRect);
    GetWindowRect(third, &buttonRect);
    SetWindowPos(box, nullptr, 0, 0, boxRect.right - boxRect.left + kWidenPixels,
                 boxRect.bottom - boxRect.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    SetWindowPos(third, nullptr, 0, 0, buttonRect.right - buttonRect.left + kWidenPixels,
                 buttonRect.bottom - buttonRect.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CALLBACK WindowHooks::CentreTimerProc(HWND window, UINT, UINT_PTR id, DWORD) {
    KillTimer(window, id);
    if (WindowHooks* self = active_) self->CentreBox();
}

void WindowHooks::CentreBox() {
    if (box_ && centreOn_) {
        RECT on{}, box{};
        GetWindowRect(centreOn_, &on);
        GetWindowRect(box_, &box);
        const int width = box.right - box.left, height = box.bottom - box.top;
        int left = on.left + ((on.right - on.left) - width) / 2;
        int top = on.top + ((on.bottom - on.top) - height) / 2;
        left = std::max(0, std::min<int>(left, GetSystemMetrics(SM_CXSCREEN) - width));
        top = std::max(0, std::min<int>(top, GetSystemMetrics(SM_CYSCREEN) - height));
        SetWindowPos(box_, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    }
    if (drawingLocked_) {
        LockWindowUpdate(nullptr);
        // Drawing held back while the box was moved is not always made up for: draw it now.
        if (box_) {
            RedrawWindow(box_, nullptr, nullptr,
                         RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
        }
    }
    drawingLocked_ = false;
}

}  // namespace vp
