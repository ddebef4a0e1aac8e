// Reminders in the running program: the reminder table, the scheduler with its Win32 actions
// and platform, and the reminder list with the wizard. The application creates one, calls
// Load() when the wake strip is created, and forwards the strip's 20-second timer, start-up,
// shut-down and the power notifications to it.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "base/ansi_codec.h"
#include "base/clock.h"
#include "base/file_system.h"
#include "core/settings_store.h"
#include "core/text_catalogue.h"
#include "core/user_messages.h"
#include "platform/handles.h"
#include "platform/reminder_platform.h"
#include "remind/reminder_store.h"
#include "remind/scheduler.h"
#include "remind/ui/reminder_actions.h"
#include "remind/ui/system_locale_names.h"
#include "ui/window.h"

namespace vp {

class ReminderService {
  public:
    struct Environment {
        SettingsStore& settings;
        const TextCatalogue& texts;
        UserMessages& messages;
        const Clock& clock;
        FileSystem& files;
        const AnsiCodec& codec;
        std::wstring programFolder;
        MainWindowHooks hooks;                       // editTask is filled by the service
        std::function<std::wstring()> mainNoteText;  // for the wizard's snapshot action
        std::function<void()> listClosed;            // topmost repair after the list
    };
    explicit ReminderService(Environment environment);

    // Reads the tasks (once, when the wake strip is created).
    void Load() { store_.LoadTasks(); }
    // The wake strip's 20-second timer.
    void OnTimer() { scheduler_.CheckReminders(0); }
    // Start-up, after Load: tasks due at start, then missed reminders.
    void OnProgramStart() {
        scheduler_.RunStartTasks();
        scheduler_.ReportMissedReminders();
    }
    // Shut-down: false cancels the exit (the user chose to edit a task).
    bool OnProgramEnd() { return scheduler_.RunExitTasks(); }
    // The alert on the screen: shown, and answered as with its OK button.
    bool AlertShown() const { return actions_.AlertShown(); }
    void ConfirmAlert() { actions_.ConfirmAlert(); }
    // The very last step of shut-down. A list still open is saved first: when Windows ends
    // the session the process may end before the list's own loop returns.
    void OnUnloaded() {
        if (listOpen_) store_.SaveTasks();
        scheduler_.PerformPendingPowerAction();
    }
    // WM_POWERBROADCAST of the main window.
    void OnPowerBroadcast(WPARAM event);
    // Until the wake strip forwards its timer: a hidden window of the service's own runs the
    // 20-second check and receives the power notifications (they reach every top-level window).
    bool StartOwnTimer();
    // Once the wake strip forwards its timer: only the window stays, for the power notifications.
    void StopOwnTimer() {
        if (timerWindow_.hwnd()) KillTimer(timerWindow_.hwnd(), kCheckTimer);
    }
    static constexpr wchar_t kTimerClassName[] = L"Vellumpad.Reminders";
    static constexpr UINT_PTR kCheckTimer = 1;

    // The menu's reminder list; editSlot > 0 opens the wizard on that task,
    // ReminderListWindow::kNewTask on a new one.
    void OpenList(HWND owner, int editSlot = 0);

    ReminderStore& store() { return store_; }
    ReminderScheduler& scheduler() { return scheduler_; }
    bool powerActionPending() const { return scheduler_.pendingPowerAction().has_value(); }

  private:
    // The hidden window of the own timer and of the power notifications.
    class TimerWindow : public ui::Window {
      public:
        explicit TimerWindow(ReminderService& service) : service_(service) {}

      protected:
        bool OnTimer(UINT_PTR id) override;
        std::optional<LRESULT> OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

      private:
        ReminderService& service_;
    };

    Environment env_;
    TimerWindow timerWindow_{*this};
    win::SystemLocaleNames locale_;
    ReminderStore store_;
    Win32ReminderPlatform platform_;
    Win32ReminderActions actions_;
    ReminderScheduler scheduler_;
    bool listOpen_ = false;
};

}  // namespace vp
