// The machine as the reminder scheduler sees it: sounds, the user's idle time, power actions,
// and starting a task's program or document.
#pragma once

#include <windows.h>

#include <functional>

#include "remind/scheduler.h"

namespace vp {

class Win32ReminderPlatform : public ReminderPlatform {
  public:
    // mainWindow: receives the monitor-off system command.
    explicit Win32ReminderPlatform(std::function<HWND()> mainWindow)
        : mainWindow_(std::move(mainWindow)) {}

    void PlaySoundFile(const std::wstring& path) override;
    int IdleMinutes(bool initialise) override;
    void PerformPowerAction(int mode) override;

  private:
    std::function<HWND()> mainWindow_;
    POINT lastCursor_{-1, -1};
};

// Starts a "VRUN" target through the shell. The target is handed over as one file name and the
// parameters separately, so quotes or blanks in either never make another command run.
RunOutcome ShellRun(const RunRequest& request, HWND owner);

// The system's text for an error code, without the trailing line break.
std::wstring SystemErrorText(DWORD error);

}  // namespace vp
