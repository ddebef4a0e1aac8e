#include "platform/win_drives.h"

#include <windows.h>
#include <mmsystem.h>

#include <string>

#include "platform/handles.h"

namespace vp::win {

namespace {

std::wstring Root(wchar_t letter) { return std::wstring(1, letter) + L":\\"; }

// No "insert a disk" box from the system while drives without a medium are probed.
class QuietDriveErrors {
  public:
    QuietDriveErrors() : previous_(SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX)) {}
    ~QuietDriveErrors() { SetErrorMode(previous_); }
    QuietDriveErrors(const QuietDriveErrors&) = delete;
    QuietDriveErrors& operator=(const QuietDriveErrors&) = delete;

  private:
    UINT previous_;
};

}  // namespace

DriveKind WinDriveQuery::Kind(wchar_t letter) {
    switch (GetDriveTypeW(Root(letter).c_str())) {
        case DRIVE_REMOVABLE:
            return DriveKind::Removable;
        case DRIVE_CDROM:
            return DriveKind::CdRom;
        default:
            return DriveKind::Other;
    }
}

bool WinDriveQuery::RootListable(wchar_t letter) {
    QuietDriveErrors quiet;
    WIN32_FIND_DATAW found{};
    const std::wstring pattern = Root(letter) + L"*";
    const UniqueFind search(FindFirstFileW(pattern.c_str(), &found));
    // An empty medium lists nothing but is still there.
    return search || GetLastError() == ERROR_FILE_NOT_FOUND;
}

bool WinMciCommands::Send(const std::wstring& command) {
    return mciSendStringW(command.c_str(), nullptr, 0, nullptr) == 0;
}

}  // namespace vp::win
