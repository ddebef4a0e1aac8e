// The importer's own string table: the same ids in all eight languages, at the language
// offsets of the main program (German 0, English 400, French 1900 ...). The importer is a
// program of its own and carries only these texts.
#pragma once

#include <string>
#include <string_view>

namespace vp::importer_text {
inline constexpr int kTitle = 101, kDescription = 102, kExportDate = 103, kSourceComputer = 104,
                     kWarning = 105, kNotesPath = 106, kNext = 107, kCancel = 108,
                     kFolderMissing = 109, kDoneStarting = 110, kDone = 111, kNotInstalled = 112,
                     kAccessDenied = 114, kDamaged = 115, kForbiddenFile = 116, kNoData = 117,
                     kStillRunning = 118, kForeignKey = 119, kFailedKept = 120, kBrowseTitle = 121,
                     kEarlierFinished = 122, kEarlierPending = 123, kHalfSwitched = 124;
inline constexpr int kAll[] = {
    kTitle,        kDescription, kExportDate,      kSourceComputer, kWarning,      kNotesPath,
    kNext,         kCancel,      kFolderMissing,   kDoneStarting,   kDone,         kNotInstalled,
    kAccessDenied, kDamaged,     kForbiddenFile,   kNoData,         kStillRunning, kForeignKey,
    kFailedKept,   kBrowseTitle, kEarlierFinished, kEarlierPending, kHalfSwitched};
}  // namespace vp::importer_text

namespace vp {

// The text id + offset; an unknown offset reads English, an unknown id is empty. "%s" in the
// text becomes s when s is given.
std::wstring ImporterText(int id, int languageOffset, std::wstring_view s = {});

}  // namespace vp
