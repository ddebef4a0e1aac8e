// Window mechanisms the program builds on: the low-level keyboard hook of focusless
// input and the message box with own button captions. A window's messages are reached only
// through the kit's subclass (ui/subclass.h) or the window's own handlers; the main window's
// activation, power and timer messages go to the wiring that owns them (sleep, reminders).
//
// Hook and timer callbacks carry no context, so the one WindowHooks object the application
// owns registers itself in a single static pointer (WindowHooks::Active) while it lives.
#pragma once

#include <windows.h>

#include <array>
#include <functional>
#include <string>

#include "platform/handles.h"

namespace vp {

struct FocuslessTarget {
    HWND mainWindow = nullptr;  // keys typed while this window is in front are not copied
    HWND note = nullptr;        // the note's edit window (`Text1`)
};

class WindowHooks {
  public:
    WindowHooks();
    WindowHooks(const WindowHooks&) = delete;
    WindowHooks& operator=(const WindowHooks&) = delete;
    ~WindowHooks();

    // The one live instance, for hook and timer callbacks; null when none.
    static WindowHooks* Active() { return active_; }

    // Focusless input: installs the low-level keyboard hook. False when the system refuses.
    bool StartFocusless(FocuslessTarget target, bool ignoreControlKeys);
    void StopFocusless();
    bool focuslessOn() const { return static_cast<bool>(keyboardHook_); }

    // A standard message box whose first to fourth buttons carry the given captions (an empty
    // caption keeps the standard one). With centreOn the box is centred on that window.
    int MessageBoxWithCaptions(HWND owner, const std::wstring& text, const std::wstring& title,
                               UINT type, const std::array<std::wstring, 4>& captions,
                               HWND centreOn = nullptr);
    // For tests: the box shown by the last call was widened.
    bool lastBoxWidened() const { return widened_; }

  private:
    static LRESULT CALLBACK KeyboardProc(int code, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK CbtProc(int code, WPARAM wParam, LPARAM lParam);
    static void CALLBACK WidenTimerProc(HWND window, UINT message, UINT_PTR id, DWORD time);
    static void CALLBACK CentreTimerProc(HWND window, UINT message, UINT_PTR id, DWORD time);

    void OnKey(WPARAM message, const KBDLLHOOKSTRUCT& key);
    void OnBoxActivated(HWND box);
    HWND ApplyCaptions(HWND box);  // sets the captions; returns the third button
    void CentreBox();

    static WindowHooks* active_;

    win::UniqueHook keyboardHook_;
    FocuslessTarget focusless_;
    bool ignoreControlKeys_ = false;

    win::UniqueHook cbtHook_;
    std::array<std::wstring, 4> captions_;
    bool widened_ = false;
    HWND box_ = nullptr;
    HWND centreOn_ = nullptr;
    bool drawingLocked_ = false;
};

}  // namespace vp
