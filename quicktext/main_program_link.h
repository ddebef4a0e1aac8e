// The Win32 side of the control's link to the main program: its command box found by handle and
// checked, commands sent as ANSI WM_SETTEXT with a timeout, and the claim that makes one control
// at a time the active one in the user's session.
#pragma once

#include <windows.h>

#include "platform/handles.h"
#include "quicktext/quick_text_session.h"

namespace vp::quicktext {

class WinMainProgramLink : public MainProgramLink {
  public:
    // How long a send waits for the main program before the command is dropped.
    static constexpr UINT kSendTimeoutMs = 3000;

    bool IsCommandBox(uint64_t handle) override;
    SendResult Send(uint64_t handle, const std::wstring& command) override;
};

// One active control per user and session: a named mutex in the session's namespace whose name
// carries the user's SID. Held from a successful Claim until the object goes.
class InstanceClaim {
  public:
    // True when no other control (in this or another process) holds the claim.
    bool Claim();
    bool held() const { return static_cast<bool>(mutex_); }

  private:
    win::UniqueKernelHandle mutex_;
};

}  // namespace vp::quicktext
