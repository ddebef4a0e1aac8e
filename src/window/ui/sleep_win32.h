// Win32 implementations of what going to sleep and waking need: the system services
// (foreground, mouse, monitors, hotkey, messages) and a main-window adapter over a window and
// its note edit control. The main window derives from Win32SleepHost and overrides the program
// services (autosave, rescue file, focusless input ...) that it owns.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "window/sleep_controller.h"

namespace vp::win {

// Twips and pixels at the screen's logical DPI (15 twips per pixel at 96 DPI).
int ScreenDpi();
int PixelsToTwips(int pixels);
int TwipsToPixels(int twips);
RECT TwipRectToPixels(const TwipRect& rect);
TwipRect PixelRectToTwips(const RECT& rect);

inline WindowId ToId(HWND window) { return reinterpret_cast<WindowId>(window); }
inline HWND ToHwnd(WindowId id) { return reinterpret_cast<HWND>(id); }

// Brings a window to the front: through AttachThreadInput when another thread owns the
// foreground. Nothing for null, for the window already in front, or for a hidden window that is
// not one of the program's own.
void ForceForeground(HWND window, bool ownWindow);

class Win32SleepSystem : public SleepSystem {
  public:
    // The hotkey is registered on this window (id 1); its WM_HOTKEY reaches the controller.
    void SetHotkeyWindow(HWND window) { hotkeyWindow_ = window; }
    bool hotkeyWindowSet() const { return hotkeyWindow_ != nullptr; }
    // The owner of message boxes.
    void SetMessageOwner(HWND window) { messageOwner_ = window; }
    // Where messages go instead of a message box (tests).
    std::function<void(const std::wstring&)> messageSink;

    WindowId Foreground() override;
    void ForceForeground(WindowId window, bool ownWindow) override;
    void ClickAtCursor() override;
    bool ShiftHeld() override;
    bool ModifierHeld() override;
    WindowId WindowUnderCursor() override;
    ScreenMetrics Screen() override;
    bool OnAnyMonitor(const TwipRect& rect) override;
    void TrimWorkingSet() override;
    bool RegisterHotkey(int key, unsigned modifiers) override;
    void UnregisterHotkey() override;
    void ShowMessage(const std::wstring& text) override;
    void Wait(int milliseconds) override;

  private:
    HWND hotkeyWindow_ = nullptr;
    HWND messageOwner_ = nullptr;
    bool registered_ = false;
};

// The main window as the controller sees it: a top-level window and its note edit control.
class Win32SleepHost : public SleepHost {
  public:
    Win32SleepHost() = default;
    Win32SleepHost(HWND window, HWND note) : window_(window), note_(note) {}
    void Attach(HWND window, HWND note) {
        window_ = window;
        note_ = note;
    }
    bool animating() const { return animating_; }

    WindowId Id() const override { return ToId(window_); }
    bool IsShown() override;
    bool IsMinimizedOrMaximized() override;
    void RestoreNormal() override;
    TwipRect Rect() override;
    void SetRect(const TwipRect& rect) override;
    int InnerWidth() override;
    void Show() override;
    void Hide() override;
    bool AnimateSystem(bool show) override;
    void Repaint() override;
    void SetAnimating(bool animating) override { animating_ = animating; }
    void AnimationFrame() override;
    std::wstring NoteText() override;
    void SetNoteText(const std::wstring& text) override;
    NoteSelection Selection() override;
    void SetSelection(NoteSelection selection) override;
    void FocusNote() override;
    void SetTopmost(bool topmost) override;
    void SetTaskbarButton(bool shown) override;
    bool SetTransparency(int alpha) override;
    void PumpEvents() override;

  protected:
    HWND window_ = nullptr;
    HWND note_ = nullptr;
    bool animating_ = false;
};

// Lets pending window messages run (the program's "let events run").
void PumpPendingMessages();
// Whether a key is held down on the keyboard now, whichever program has the keyboard.
bool KeyDown(int virtualKey);

}  // namespace vp::win
