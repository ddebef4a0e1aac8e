// Window mechanisms the program builds on: taking over a window's message procedure (with the
// previous procedure kept in the window property "OldWndProc" and an owner in "ObjectPtr"; the
// takeover is a SetWindowSubclass subclass, so giving it back keeps later subclasses),
// the hidden hotkey window, the low-level keyboard hook of focusless input, the message box
// with own button captions, key synthesis and the 25 ms sound timer.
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

// ---- generic procedure replacement -------------------------------------------------------

// Installs procedure on window, keeping the previous one in "OldWndProc" and owner in
// "ObjectPtr". Does nothing (and returns true) when "OldWndProc" is already set. On failure the
// previous procedure is put back, a warning box is shown and false is returned.
bool InstallProcedure(HWND window, WNDPROC procedure, void* owner = nullptr);
// Restores the procedure from "OldWndProc" and removes both properties; nothing when not set.
void RemoveProcedure(HWND window);
// For a procedure installed above, from inside it: passes a message on to the previous one.
LRESULT CallPreviousProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void* ProcedureOwner(HWND window);
bool HasReplacedProcedure(HWND window);

// ---- main window takeover -----------------------------------------------------------------

// What the taken-over main window reports. Both callbacks may be empty.
struct MainWindowEvents {
    std::function<void(bool active)> activateApp;              // WM_ACTIVATEAPP
    std::function<void(int minutesAway)> resumedAfterSuspend;  // more than a minute suspended
};

class MainWindowTakeover {
  public:
    MainWindowTakeover() = default;
    MainWindowTakeover(const MainWindowTakeover&) = delete;
    MainWindowTakeover& operator=(const MainWindowTakeover&) = delete;
    ~MainWindowTakeover() { GiveBack(); }

    // Replaces the window's procedure unless already done.
    void TakeOver(HWND window, MainWindowEvents events);
    // Restores the saved procedure, if any.
    void GiveBack();
    bool takenOver() const { return window_ != nullptr; }

  private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    HWND window_ = nullptr;
    MainWindowEvents events_;
    ULONGLONG suspendedAt_ = 0;  // tick count at PBT_APMSUSPEND, 0 when none
};

// ---- hooks and timers ---------------------------------------------------------------------

// The sound output's periodic callback.
class WaveSource {
  public:
    virtual ~WaveSource() = default;
    virtual void WaveCallback() = 0;
};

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

    void StartSoundTimer(WaveSource* source);
    void StopSoundTimer();
    bool soundTimerRunning() const { return soundTimer_ != 0; }

  private:
    static LRESULT CALLBACK KeyboardProc(int code, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK CbtProc(int code, WPARAM wParam, LPARAM lParam);
    static void CALLBACK WidenTimerProc(HWND window, UINT message, UINT_PTR id, DWORD time);
    static void CALLBACK CentreTimerProc(HWND window, UINT message, UINT_PTR id, DWORD time);
    static void CALLBACK SoundTimerProc(HWND window, UINT message, UINT_PTR id, DWORD time);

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

    UINT_PTR soundTimer_ = 0;
    WaveSource* waveSource_ = nullptr;
};

// Presses Shift, Ctrl and Alt as mask asks (1, 2, 4), presses and releases virtualKey count
// times, then releases the modifiers in reverse order. Nothing when count is 0 or less.
void SynthesizeKeys(int modifierMask, BYTE virtualKey, int count);

}  // namespace vp
