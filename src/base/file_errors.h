// Descriptions of file errors for the messages that show them.
#pragma once

#include <string>

#include "base/file_system.h"

namespace vp {

// A short English description, as the system's run-time error texts read ("Disk full").
std::wstring FileErrorDescription(FileError error);

// Reads larger than this are refused with FileError::TooLarge: no note is that big, and a
// mistaken open of a disk image must not take all memory.
inline constexpr uint64_t kMaxReadBytes = 256ull * 1024 * 1024;

}  // namespace vp
