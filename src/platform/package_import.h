// Applying a checked package (transfer/import_package.h) to a notes folder on this computer.
//
// The switch from the old notes to the new ones:
//   1. every new file is written and flushed into a staging folder T\vptransf.new;
//   2. the old note files of T (quicktmp.*, QuickText.dat, transfn*.vp) move into T\old, an
//      older backup there of the same name is kept under a numbered name;
//   3. the staged files move into T;
//   4. the settings key is saved to T\old\settings.reg and replaced by the package's settings,
//      their notes folder rewritten to T.
// Steps 2 to 4 are renames inside one folder tree and a registry rewrite. When any of them
// fails, what was done is undone in reverse (new files back out, old files back in, the
// previous settings written back), so T holds either the old notes or the new ones.
// Before the first rename the whole plan is written to the journal T\vptransf.jnl (and T to
// the registry, HKCU\Software\orvel\vptransfPending). A process killed in the middle of
// the switch leaves the journal behind; FinishInterruptedImport completes that switch at the
// next run, so no file is lost and no mix of old and new notes stays.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <string_view>

#include "transfer/import_package.h"

namespace vp {

struct ImportOutcome {
    int textId = 0;       // importer_text id to show; 0 on success
    std::wstring detail;  // the %s of the text
};

// The notes folder as typed: without trailing backslashes (a drive root keeps its one).
std::wstring TrimFolder(std::wstring_view folder);

// Sends "yVP4/beend" to the running program named by the settings value SchonGestartet, when
// that window belongs to a process whose file is vellumpad.exe, and waits up to waitMs for the
// process to end. False when it is still running afterwards.
bool StopRunningProgram(DWORD waitMs);

// How long the running program gets to save and end after the exit command.
inline constexpr DWORD kProgramExitWaitMs = 30000;

// Steps 1 to 4 above; the folder must exist and be writable (checked first, reported as
// kFolderMissing / kAccessDenied). An interrupted import into the same folder is finished
// first. proceed, for tests: asked before each rename and before the settings; false stops
// right there, leaving everything as a process kill would.
ImportOutcome ImportIntoFolder(const ImportPackage& package, std::wstring_view folder,
                               const std::function<bool()>& proceed = {});

// The folder of a switch that has begun and not ended (a kill), or empty.
std::wstring PendingImportFolder();

// True when folder holds the journal of a switch that was not completed.
bool HasInterruptedImport(std::wstring_view folder);

// Completes the switch recorded in folder's journal: the renames not done yet, then the
// staged settings. Nothing to do (textId 0) when there is no journal; a switch killed before
// its journal was written only leaves the staging folder, which goes.
ImportOutcome FinishInterruptedImport(std::wstring_view folder);

}  // namespace vp
