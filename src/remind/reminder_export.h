// The reminder export file: the tasks as a registry editor file ("REGEDIT4") that the user runs
// on another computer to import them. Bytes in the system ANSI code page, lines ended by CR LF.
//
// A value of printable characters is written as "Name1"="text" with backslashes doubled and
// double quotes written as \". A value holding a line break or another control character cannot
// be a quoted string in this format; it is written as hex(1): its ANSI bytes and a terminating
// 00, which the registry editor imports as the same string value.
#pragma once

#include <string>
#include <vector>

#include "base/ansi_codec.h"
#include "base/file_system.h"
#include "remind/reminder_store.h"

namespace vp {

struct ReminderExport {
    std::string bytes;
    // Value names ("Pfad3") holding characters the ANSI code page cannot carry; they are written
    // with '?' in their place. The caller tells the user.
    std::vector<std::wstring> notCarried;
};

ReminderExport BuildReminderExport(const ReminderStore& store, const AnsiCodec& codec);

// Builds the file and writes it atomically, replacing an existing file.
FileError WriteReminderExport(const ReminderStore& store, const AnsiCodec& codec, FileSystem& files,
                              std::wstring_view path,
                              std::vector<std::wstring>* notCarried = nullptr);

}  // namespace vp
