/*
 * Carries out the scheduler's requests in the Win32 program. Alerts and countdowns both go through
 * Show, which runs one modal alert window. Started programs go to the shell with the owner window.
 * Every main-window request goes through a hook that is skipped when empty. While ShowModal runs,
 * Show keeps a flag and a pointer to the live alert, so a second request is refused and the sleep
 * code can confirm the alert on the screen.
 */
#include "remind/ui/reminder_actions.h"

#include "base/guarded.h"
#include "platform/reminder_platform.h"

namespace vp {
namespace {

template <typename F, typename... Args>
void Call(const F& function, Args&&... args) {
    // An empty std::function is skipped, so an unfilled hook does nothing instead of throwing
    // std::bad_function_call.
    if (function) function(std::forward<Args>(args)...);
}

}  // namespace

int Win32ReminderActions::Show(const AlertOptions& options) {
    // One alert at a time: the window is modal and its loop lets other events through.
    if (alertOpen_) return alert_result::kBusy;
    alertOpen_ = true;
    AlertWindow alert(texts_, hooks_.colours ? hooks_.colours() : AlertColours{});
    // Clears both the flag and the pointer when Show returns or throws, so a later alert can open
    // and ConfirmAlert never reaches the destroyed window.
    struct Reset {
        bool& flag;
        AlertWindow*& shown;
        ~Reset() {
            flag = false;
            shown = nullptr;
        }
    } reset{alertOpen_, shownAlert_};
    shownAlert_ = &alert;
    alert.onOkClosed = hooks_.restoreStripTopmost;
    return alert.ShowModal(Owner(), options);
}

int Win32ReminderActions::ShowAlert(const AlertRequest& request) {
    AlertOptions options;
    options.text = request.text;
    // Only a task slot above zero can offer "don't show"; slot 0 or below never gets it, whatever
    // the request asks.
    options.offerDontShow = request.slot > 0 && request.offerDontShow;
    options.showExecuteNow = request.showExecuteNow;
    return Show(options);
}

int Win32ReminderActions::ShowCountdown(int mode) {
    AlertOptions options;
    options.countdownMode = mode;
    return Show(options);
}

void Win32ReminderActions::EditTask(int slot) { Call(hooks_.editTask, slot); }

RunOutcome Win32ReminderActions::Run(const RunRequest& request) {
    return ShellRun(request, Owner());
}

void Win32ReminderActions::WakeMainWindow(bool atStart) { Call(hooks_.wake, atStart); }
void Win32ReminderActions::SelectNoteButton(int button) { Call(hooks_.selectNoteButton, button); }
void Win32ReminderActions::ShowNumberedSideNote(int number) { Call(hooks_.showSideNote, number); }
bool Win32ReminderActions::MainNoteHasText() {
    // With no hook, the main note counts as empty.
    return hooks_.mainNoteHasText && hooks_.mainNoteHasText();
}
bool Win32ReminderActions::NewMainNote() {
    // The application always fills this hook; without it no new note was made, and the task
    // must not load over the note that is there.
    VP_ASSERT(hooks_.newMainNote != nullptr);
    return hooks_.newMainNote && hooks_.newMainNote();
}
void Win32ReminderActions::OpenEncryptedNote(const std::wstring& path) {
    Call(hooks_.openEncryptedNote, path);
}
void Win32ReminderActions::LoadIntoMainNote(const std::wstring& path, const std::string& bytes) {
    Call(hooks_.loadIntoMainNote, path, bytes);
}
void Win32ReminderActions::EndProgram() { Call(hooks_.endProgram); }

}  // namespace vp
