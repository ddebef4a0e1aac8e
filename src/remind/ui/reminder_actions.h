// The scheduler's view of the running program: alerts and countdowns in the alert window,
// programs started through the shell, and the main window's notes, reached through callbacks
// the application fills.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "core/text_catalogue.h"
#include "remind/scheduler.h"
#include "remind/ui/alert_window.h"

namespace vp {

struct MainWindowHooks {
    std::function<HWND()> owner;  // the window alerts and started programs belong to
    std::function<AlertColours()> colours;
    std::function<void()> restoreStripTopmost;  // after an alert closed with OK
    std::function<void(int slot)> editTask;     // the reminder list and the wizard on a task
    std::function<void(bool atStart)> wake;
    std::function<void(int button)> selectNoteButton;
    std::function<void(int number)> showSideNote;
    std::function<bool()> mainNoteHasText;
    std::function<bool()> newMainNote;
    std::function<void(const std::wstring& path)> openEncryptedNote;
    std::function<void(const std::wstring& path, const std::string& bytes)> loadIntoMainNote;
    std::function<void()> endProgram;
};

class Win32ReminderActions : public ReminderActions {
  public:
    Win32ReminderActions(const TextCatalogue& texts, MainWindowHooks hooks)
        : texts_(texts), hooks_(std::move(hooks)) {}

    MainWindowHooks& hooks() { return hooks_; }
    // The alert on the screen, if one is: the sleep code answers it before the window sleeps.
    bool AlertShown() const { return shownAlert_ != nullptr; }
    void ConfirmAlert() {
        if (shownAlert_) shownAlert_->Confirm();
    }

    int ShowAlert(const AlertRequest& request) override;
    int ShowCountdown(int mode) override;
    void EditTask(int slot) override;
    RunOutcome Run(const RunRequest& request) override;
    void WakeMainWindow(bool atStart) override;
    void SelectNoteButton(int button) override;
    void ShowNumberedSideNote(int number) override;
    bool MainNoteHasText() override;
    bool NewMainNote() override;
    void OpenEncryptedNote(const std::wstring& path) override;
    void LoadIntoMainNote(const std::wstring& path, const std::string& bytes) override;
    void EndProgram() override;

  private:
    int Show(const AlertOptions& options);
    HWND Owner() const { return hooks_.owner ? hooks_.owner() : nullptr; }

    const TextCatalogue& texts_;
    MainWindowHooks hooks_;
    bool alertOpen_ = false;
    AlertWindow* shownAlert_ = nullptr;  // while ShowModal runs
};

}  // namespace vp
