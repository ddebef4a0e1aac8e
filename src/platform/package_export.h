// Writing an export package: the settings key, the note files of the data folder and the
// chosen external notes packed into a ZIP archive in memory and appended, escaped, to a copy
// of the importer. No transfer folder, no shell zip folder, no waiting on other programs: the
// target file is written whole (temporary file, then moved over) or not at all.
#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "transfer/transfer_rules.h"

namespace vp {

struct ExportRequest {
    std::wstring dataFolder;    // the notes folder in use
    std::wstring importerPath;  // vptransf.exe of the program folder
    std::wstring targetPath;    // the package file to write
    std::vector<ExternalNoteRow> externalNotes;
    std::wstring exportTime;  // as shown to the user on the other computer
    std::wstring computerName;
};

struct ExportResult {
    bool ok = false;
    bool targetProblem = false;  // the target cannot be written: text 862 with the file name
    int step = 0;                // the failing step, for the message
    std::wstring description;
};

// Runs on any thread. progress(percent) is called from that thread; cancel, when set, stops
// before the target is written (the target then stays as it was).
ExportResult WriteExportPackage(const ExportRequest& request,
                                const std::function<void(int)>& progress,
                                const std::atomic<bool>* cancel = nullptr);

// The export time and computer name as the package header carries them: the current date and
// time in the user's default short date and long time format; the computer's name, or
// "Unknown" when it cannot be read.
std::wstring CurrentExportTime();
std::wstring ComputerNameOrUnknown();

}  // namespace vp
