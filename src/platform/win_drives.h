// The drives and MCI as the removable-media warning sees them on Windows.
#pragma once

#include "core/removable_media.h"

namespace vp::win {

class WinDriveQuery : public DriveQuery {
  public:
    DriveKind Kind(wchar_t letter) override;
    bool RootListable(wchar_t letter) override;
};

class WinMciCommands : public MciCommands {
  public:
    bool Send(const std::wstring& command) override;
};

}  // namespace vp::win
