// Sleep mode as the program uses it: the wake strip window, the Win32 system services and the
// sleep controller, wired together. The main window supplies its SleepHost (usually a
// Win32SleepHost subclass) and forwards three things to controller():
//   - WM_ACTIVATEAPP with wParam 0: OnDeactivateApp(Shift held); its 5 ms timer: OnAutoSleepTimer()
//   - the sleep button, the menu entry and Escape: OnSleepButton() / GoToSleep()
//   - the command box's wake: WakeDirect()
// The wake hotkey is received by the strip window unless SetHotkeyWindow names another window,
// whose WM_HOTKEY id 1 must then call controller().OnHotkey().
#pragma once

#include <windows.h>

#include <memory>

#include "window/sleep_controller.h"
#include "window/ui/sleep_win32.h"
#include "window/ui/wake_strip_window.h"

namespace vp::win {

class SleepMode {
  public:
    SleepMode(SleepHost& host, SettingsStore& store, TextLookup text);
    SleepMode(const SleepMode&) = delete;
    SleepMode& operator=(const SleepMode&) = delete;

    // Loads the strip window (hidden), reads the settings and registers the wake hotkey when
    // the wake method asks for one. Returns false when the hotkey could not be registered
    // (message 881 has been shown): start-up then stays awake.
    // A strip already shown by ShowStripEarly is taken over.
    bool Load(HINSTANCE instance, bool firstStart);
    // A start that will end asleep shows the strip before anything else is built: it is all
    // the user sees of the start. Reads the strip's settings, places the strip at its edge and
    // paints it, and registers the wake hotkey for the strip (quietly: a refusal is reported by
    // Load, in the user's language), so that the strip works as soon as it is seen. Input that
    // arrives before the start ends waits in the queue. False (nothing shown) when the wake method
    // shows no strip while the hotkey works, or the window could not be made.
    bool ShowStripEarly(HINSTANCE instance);
    // Start-up's last step: sleep at once without animation, or show nothing here.
    void SleepAtStart() { controller_.GoToSleep(false); }

    // The hotkey of an early strip is given up first: it was registered for the strip.
    void SetHotkeyWindow(HWND window) {
        system_.UnregisterHotkey();
        system_.SetHotkeyWindow(window);
    }

    SleepController& controller() { return controller_; }
    WakeStripWindow& strip() { return strip_; }
    Win32SleepSystem& system() { return system_; }

  private:
    SleepHost& host_;
    Win32SleepSystem system_;
    WakeStripWindow strip_;
    SleepController controller_;
};

}  // namespace vp::win
