// Reminders in the running program: loads the tasks and runs the start tasks and the report of
// missed reminders at start-up, checks the tasks every 20 seconds and after a standby, runs the
// exit tasks at shut-down and carries out a power action whose countdown ran out last of all;
// the menu's reminder entry opens the reminder list.
#pragma once

#include <memory>

#include "app/app.h"
#include "app/note_wiring.h"
#include "platform/message_box_messages.h"
#include "platform/system_clock.h"
#include "platform/win_ansi_codec.h"
#include "platform/win_file_system.h"
#include "remind/ui/reminder_service.h"

namespace vp {

class ReminderWiring {
  public:
    // Registers with the application's start-up and shut-down steps; call before App::Run.
    // notes: the note buttons, side notes and file commands the tasks use.
    ReminderWiring(App& app, NoteWiring& notes);
    ReminderWiring(const ReminderWiring&) = delete;
    ReminderWiring& operator=(const ReminderWiring&) = delete;

    // The wake strip's 20-second timer runs the check (call before App::Run); the service's
    // own timer then stays off, its window still receives the power notifications.
    void UseStripTimer() { stripTimer_ = true; }
    void OnStripTimer() {
        if (service_) service_->OnTimer();
    }
    // The reminder alert on the screen, for the sleep code: it is answered with OK before the
    // window goes to sleep.
    bool AlertShown() const { return service_ && service_->AlertShown(); }
    void ConfirmAlert() {
        if (service_) service_->ConfirmAlert();
    }

  private:
    void Start();
    MainWindowHooks Hooks();

    App& app_;
    NoteWiring& notes_;
    SystemClock clock_;
    win::WinFileSystem files_;
    win::WinAnsiCodec codec_;
    MessageBoxMessages messages_;
    std::unique_ptr<ReminderService> service_;
    bool stripTimer_ = false;
};

}  // namespace vp
