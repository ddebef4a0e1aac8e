// The warning about media left in removable drives when Windows ends the program: which drives
// count, the question's text, and opening the CD-ROM doors through MCI. The drives and MCI are
// reached through two small interfaces, so this runs without touching a real drive.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vp {

enum class DriveKind { Other, Removable, CdRom };

class DriveQuery {
  public:
    virtual ~DriveQuery() = default;
    // letter is 'a'..'z'.
    virtual DriveKind Kind(wchar_t letter) = 0;
    // Whether a listing of the drive's root succeeds (a medium is in the drive).
    virtual bool RootListable(wchar_t letter) = 0;
};

class MciCommands {
  public:
    virtual ~MciCommands() = default;
    // Sends one MCI command string; false when the command fails.
    virtual bool Send(const std::wstring& command) = 0;
};

struct RemovableMedia {
    std::vector<wchar_t> drives;  // every counted drive, 'a'..'z' in order
    std::vector<wchar_t> cdRoms;  // the counted CD-ROM drives among them
    bool any() const { return !drives.empty(); }
};

// Drives "a" to "z" that are removable or CD-ROM drives and whose root can be listed.
RemovableMedia FindRemovableMedia(DriveQuery& drives);

// intro (the catalogue's "Removable Media in Drive ") followed by the drive letters in upper
// case, separated by "; ".
std::wstring RemovableMediaPrompt(std::wstring_view intro, const RemovableMedia& media);

// The MCI commands that open one CD-ROM drive's door, in order.
std::vector<std::wstring> EjectCommands(wchar_t letter);

enum class RemovableMediaAnswer { Ok, Eject, NoShutdown };

enum class RemovableMediaOutcome {
    GoOn,        // no media, OK, or every door opened: the next shut-down step runs
    CancelExit,  // "No Shutdown": the program keeps running
    EndSteps,    // an MCI command failed: the remaining shut-down steps are skipped, the
                 // program still closes
};

// The whole step: find the drives, ask (only when a drive counts) and carry out the answer.
// ask gets the prompt text and returns the button chosen.
RemovableMediaOutcome WarnAboutRemovableMedia(
    DriveQuery& drives, MciCommands& mci, std::wstring_view intro,
    const std::function<RemovableMediaAnswer(const std::wstring& prompt)>& ask);

}  // namespace vp
