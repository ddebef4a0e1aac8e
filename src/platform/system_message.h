// The system's own description of an error code, as FormatMessage gives it: one place, so every
// message that quotes the system's words reads them the same way.
#pragma once

#include <windows.h>

#include <string>

namespace vp::win {

// The description of `code` from the system (or from `module`'s message table), without the
// line break and blanks it ends with. Empty when there is none; callers add their own fallback.
std::wstring SystemMessage(DWORD code, HMODULE module = nullptr);

// The same without a final full stop, for messages that go on after it.
std::wstring SystemMessageWithoutStop(DWORD code, HMODULE module = nullptr);

}  // namespace vp::win
