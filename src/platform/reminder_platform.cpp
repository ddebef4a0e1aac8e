/*
 * Carries out the reminder scheduler's requests on the machine: playing a sound file, measuring
 * how long the user has been idle, power actions, and starting a program or document through the
 * shell. Suspend, shutdown and restart first enable the shutdown privilege in the process token.
 * ShellRun turns a failure into an outcome carrying the system's error text.
 */
#include "platform/reminder_platform.h"

#include <mmsystem.h>
#include <powrprof.h>
#include <shellapi.h>

#include "platform/system_message.h"
#include "platform/handles.h"

namespace vp {
namespace {

// Shutting down, restarting and logging off others need the shutdown privilege on NT systems.
void EnableShutdownPrivilege() {
    win::UniqueKernelHandle token;
    // Each failed step just returns, so the power action is still attempted and fails on its own
    // if the privilege is missing.
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, token.put()))
        return;
    TOKEN_PRIVILEGES privileges{};
    if (!LookupPrivilegeValueW(nullptr, SE_SHUTDOWN_NAME, &privileges.Privileges[0].Luid)) return;
    privileges.PrivilegeCount = 1;
    privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
    AdjustTokenPrivileges(token.get(), FALSE, &privileges, 0, nullptr, nullptr);
}

}  // namespace

std::wstring SystemErrorText(DWORD error) {
    const std::wstring text = win::SystemMessage(error);
    // Codes without a system text read as "#" and the number, so such a code 12345 gives "#12345".
    return text.empty() ? L"#" + std::to_wstring(error) : text;
}

void Win32ReminderPlatform::PlaySoundFile(const std::wstring& path) {
    // Asynchronous, so the caller does not wait for the sound; a file that cannot be played stays
    // silent instead of playing the default sound.
    PlaySoundW(path.c_str(), nullptr, SND_FILENAME | SND_ASYNC | SND_NODEFAULT);
}

int Win32ReminderPlatform::IdleMinutes(bool initialise) {
    LASTINPUTINFO info{};
    info.cbSize = sizeof(info);
    if (GetLastInputInfo(&info)) {
        if (initialise) return 0;
        const DWORD idle = GetTickCount() - info.dwTime;  // wraps correctly after 49 days
        // Rounded to the nearest minute: 89,999 ms gives 1, 90,000 ms gives 2.
        return static_cast<int>((idle + 30000) / 60000);
    }
    // Without the system's record of the last input: watch the cursor and the keys.
    POINT cursor{};
    GetCursorPos(&cursor);
    // Movement is judged against the position saved by the previous call, so the initialising call
    // only records the cursor.
    bool active = cursor.x != lastCursor_.x || cursor.y != lastCursor_.y;
    lastCursor_ = cursor;
    if (initialise) return 0;
    for (int key : {VK_BACK, VK_RETURN, VK_ESCAPE, VK_NUMLOCK})
        if (GetAsyncKeyState(key) & 0x8000) active = true;
    for (int key = 32; key <= 254 && !active; ++key)
        if (GetAsyncKeyState(key) & 0x8000) active = true;
    // No minute count is known here: -1 means the cursor moved or a key is down now, -2 means
    // neither.
    return active ? -1 : -2;
}

void Win32ReminderPlatform::PerformPowerAction(int mode) {
    switch (mode) {
        case power_mode::kStandby:
            EnableShutdownPrivilege();
            if (!SetSuspendState(FALSE, TRUE, FALSE))
                MessageBoxW(nullptr, L"Not able to suspend!\r\nDoes hardware allow?", L"Vellumpad",
                            MB_OK | MB_ICONERROR | MB_SYSTEMMODAL);
            return;
        case power_mode::kMonitorOff: {
            HWND window = mainWindow_ ? mainWindow_() : nullptr;
            if (!window) window = GetDesktopWindow();
            // The value 2 switches the monitor off; the desktop window stands in when no main
            // window is available.
            SendMessageW(window, WM_SYSCOMMAND, SC_MONITORPOWER, 2);
            return;
        }
        case power_mode::kShutDown:
            EnableShutdownPrivilege();
            ExitWindowsEx(EWX_SHUTDOWN | EWX_FORCE | EWX_POWEROFF | EWX_FORCEIFHUNG,
                          SHTDN_REASON_FLAG_PLANNED);
            return;
        case power_mode::kRestart:
            EnableShutdownPrivilege();
            ExitWindowsEx(EWX_REBOOT | EWX_FORCE | EWX_FORCEIFHUNG, SHTDN_REASON_FLAG_PLANNED);
            return;
        case power_mode::kLogOff:
            // Logging off one's own session needs no shutdown privilege; the default case logs off
            // without forcing programs to close.
            ExitWindowsEx(EWX_LOGOFF | EWX_FORCE | EWX_FORCEIFHUNG, 0);
            return;
        default:
            ExitWindowsEx(EWX_LOGOFF, 0);
            return;
    }
}

RunOutcome ShellRun(const RunRequest& request, HWND owner) {
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof(info);
    // The shell shows no error dialogs, and the call returns only once the start has been handed
    // over, so GetLastError below describes this attempt.
    info.fMask = SEE_MASK_FLAG_NO_UI | SEE_MASK_NOASYNC;
    info.hwnd = owner;
    // A program starts with its default verb; documents and addresses are opened.
    info.lpVerb = request.kind == RunRequest::Kind::Shell ? L"open" : nullptr;
    info.lpFile = request.target.c_str();
    info.lpParameters = request.parameters.empty() ? nullptr : request.parameters.c_str();
    info.nShow = SW_SHOWNORMAL;
    if (ShellExecuteExW(&info)) return {};
    const DWORD error = GetLastError();
    // Errors naming a missing or malformed target are told apart, so the caller can report the
    // target as not found.
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ||
        error == ERROR_BAD_PATHNAME || error == ERROR_INVALID_NAME)
        return {RunOutcome::Kind::NotFound, SystemErrorText(error)};
    return {RunOutcome::Kind::Failed, SystemErrorText(error)};
}

}  // namespace vp
