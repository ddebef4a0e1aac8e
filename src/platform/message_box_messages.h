// UserMessages as system-modal message boxes, so they stay in front of the always-on-top
// main window and of every other program.
#pragma once

#include <windows.h>

#include "core/user_messages.h"

namespace vp {

class MessageBoxMessages : public UserMessages {
  public:
    // owner may be null; the box is system modal either way.
    explicit MessageBoxMessages(HWND owner = nullptr) : owner_(owner) {}
    void SetOwner(HWND owner) { owner_ = owner; }

    void Show(const std::wstring& text, const std::wstring& caption, MessageKind kind) override;

    // The MessageBox style Show uses for a kind (OK button, icon, system modal).
    static UINT StyleFor(MessageKind kind);

  private:
    HWND owner_;
};

}  // namespace vp
