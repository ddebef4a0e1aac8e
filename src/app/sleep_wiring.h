// Sleep mode in the running program: the wake strip is loaded while the settings are read (on
// a start expected to end asleep it is shown before anything else is built), the strip, the wake
// hotkey, the sleep button, Escape, the menu's sleep entry, the command box and the automatic sleep
// all go through one sleep controller, and the strip's 20-second timer runs the reminder check.
//
// The main window's messages that sleeping needs (the application losing the focus, the
// automatic-sleep timer, the always-on-top repair after a wake, resizes during an animation)
// are taken from a subclass of the main window, so that the frame itself knows nothing of them.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "app/app.h"
#include "window/sleep_control.h"
#include "window/ui/sleep_mode.h"
#include "window/ui/sleep_win32.h"
#include "ui/subclass.h"

namespace vp {

class ReminderWiring;

class SleepWiring {
  public:
    // Registers with the application's start-up and shut-down steps; call before App::Run. The
    // strip's reminder timer drives the reminders' check from then on.
    SleepWiring(App& app, ReminderWiring& reminders);
    SleepWiring(const SleepWiring&) = delete;
    SleepWiring& operator=(const SleepWiring&) = delete;
    ~SleepWiring();

  private:
    // The main window `Form1` and its note `Text1` as the sleep controller sees them, with the
    // program services it asks for.
    class Host : public win::Win32SleepHost {
      public:
        Host(App& app, ReminderWiring& reminders) : app_(app), reminders_(reminders) {}
        void SetMinuteTimer(bool running) override;
        void StartTopTimer() override;
        void StartAutoSleepTimer() override;
        void SetTopmost(bool topmost) override;
        void SetTaskbarButton(bool shown) override;
        void LayOut() override;
        void ForcedAutosave() override;
        void WriteRescueFile() override;
        bool FocuslessInputOn() override;
        void SetFocuslessHook(bool installed) override;
        bool EndLabelEdit() override;
        bool ReminderAlertOpen() override;
        void ConfirmReminderAlert() override;
        void AskDontShowAgain(const std::wstring& text, std::wstring_view valueName) override;

      private:
        App& app_;
        ReminderWiring& reminders_;
        bool focuslessSuspended_ = false;  // focusless input was on when the window went to sleep
    };

    // What App calls: start-up's sleep, the command box's wake. Registered with App from
    // construction on; without the strip it hides and shows the window.
    class Control : public SleepControl {
      public:
        explicit Control(SleepWiring& wiring) : wiring_(wiring) {}
        void Sleep(bool animate) override;
        void Wake(bool skipDelay) override;
        bool Asleep() const override;

      private:
        SleepWiring& wiring_;
    };

    void Load(bool firstStart);
    // An early strip (shown before the main window) is not loaded until Load takes it over.
    bool StripLoaded() const { return loaded_ && sleep_->strip().hwnd() != nullptr; }
    void WireStripEvents(ReminderWiring& reminders);
    void OnFilesDropped(const std::vector<std::wstring>& files);
    void WriteStripSize();
    void Unload();

    bool OnMainWindowMessage(UINT message, WPARAM wParam, LRESULT& result);
    bool PromptOpen() const;  // a question of the program is on the screen
    static BOOL CALLBACK FindDialog(HWND window, LPARAM found);

    App& app_;
    Host host_;
    Control control_;
    std::unique_ptr<win::SleepMode> sleep_;
    // The main window's activation, its sleep timers and its sizing during the animation,
    // through the kit's subclass (the one way into a window from outside it).
    ui::Subclass mainWindowMessages_;
    bool loaded_ = false;
    bool shownEarly_ = false;  // the strip went up before the main window was built
    bool unloaded_ = false;
};

}  // namespace vp
