// Quickbar snapshot files: a copy of the main note's text that a reminder task shows later.
// They lie in the program folder as "quickbar.000" to "quickbar.099" and belong to their task.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/ansi_codec.h"
#include "base/file_system.h"

namespace vp {

inline constexpr int kQuickbarSnapshotSlots = 100;

// "<folder>\quickbar.<nnn>" for the first number 000..099 whose file does not exist.
std::optional<std::wstring> FreeQuickbarSnapshotPath(const FileSystem& files,
                                                     std::wstring_view programFolder);
// Writes the text (system ANSI code page) to a free snapshot file; its path, or nullopt when no
// number is free or the write failed.
std::optional<std::wstring> WriteQuickbarSnapshot(FileSystem& files, const AnsiCodec& codec,
                                                  std::wstring_view programFolder,
                                                  std::wstring_view noteText);
// True when the action string (code + path) names one of the program's snapshot files: the path
// is "<folder>\quickbar." followed by three digits. Folder names compare without regard to case.
bool NamesQuickbarSnapshot(std::wstring_view action, std::wstring_view programFolder);
// Looser test of the wizard: the action string contains "<folder>\quickbar." anywhere.
bool MentionsQuickbarSnapshot(std::wstring_view action, std::wstring_view programFolder);

}  // namespace vp
