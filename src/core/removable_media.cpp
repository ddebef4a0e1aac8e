/*
 * Finds the drives that still hold a medium, words the question about them and opens CD-ROM doors
 * through MCI. FindRemovableMedia scans the letters a to z through DriveQuery. It keeps a drive
 * only when it is removable or a CD-ROM drive and its root can be listed. WarnAboutRemovableMedia
 * ties the steps together: with no counted drive nothing is asked. On an Eject answer it sends
 * three MCI commands per CD-ROM drive, in order, and stops at the first failure.
 */
#include "core/removable_media.h"

namespace vp {

namespace {

constexpr wchar_t kMciAlias[] = L"VellumpadMci";

// Upper-cases ASCII letters only; the drive letters passed in here are always 'a' to 'z'.
wchar_t Upper(wchar_t letter) {
    return letter >= L'a' && letter <= L'z' ? wchar_t(letter - L'a' + L'A') : letter;
}

}  // namespace

RemovableMedia FindRemovableMedia(DriveQuery& drives) {
    RemovableMedia media;
    for (wchar_t letter = L'a'; letter <= L'z'; ++letter) {
        const DriveKind kind = drives.Kind(letter);
        // Drives of other kinds are skipped before the slow listing call.
        if (kind == DriveKind::Other) continue;
        // The listing is the slow part (a floppy spins up): only for the drives that qualify.
        if (!drives.RootListable(letter)) continue;
        media.drives.push_back(letter);
        if (kind == DriveKind::CdRom) media.cdRoms.push_back(letter);
    }
    return media;
}

std::wstring RemovableMediaPrompt(std::wstring_view intro, const RemovableMedia& media) {
    std::wstring prompt(intro);
    for (size_t i = 0; i < media.drives.size(); ++i) {
        // For example, drives a and d with intro "X " give "X A; D".
        if (i > 0) prompt += L"; ";
        prompt += Upper(media.drives[i]);
    }
    return prompt;
}

std::vector<std::wstring> EjectCommands(wchar_t letter) {
    const std::wstring alias = kMciAlias;
    // For letter d the commands are "Open d: Type CDAudio Alias <alias>", "Set <alias> Door Open"
    // and "Close <alias>". The shared alias ties the three commands to one device.
    return {L"Open " + std::wstring(1, letter) + L": Type CDAudio Alias " + alias,
            L"Set " + alias + L" Door Open", L"Close " + alias};
}

RemovableMediaOutcome WarnAboutRemovableMedia(
    DriveQuery& drives, MciCommands& mci, std::wstring_view intro,
    const std::function<RemovableMediaAnswer(const std::wstring& prompt)>& ask) {
    const RemovableMedia media = FindRemovableMedia(drives);
    if (!media.any()) return RemovableMediaOutcome::GoOn;
    switch (ask(RemovableMediaPrompt(intro, media))) {
        case RemovableMediaAnswer::Ok:
            return RemovableMediaOutcome::GoOn;
        case RemovableMediaAnswer::NoShutdown:
            return RemovableMediaOutcome::CancelExit;
        // Eject falls through to the loop below. Only CD-ROM drives get commands; other removable
        // drives are counted in the prompt but not acted on.
        case RemovableMediaAnswer::Eject:
            break;
    }
    for (wchar_t letter : media.cdRoms) {
        for (const std::wstring& command : EjectCommands(letter)) {
            // The first failing command ends the loop over all the remaining commands and drives.
            // Doors already opened stay open.
            if (!mci.Send(command)) return RemovableMediaOutcome::EndSteps;
        }
    }
    return RemovableMediaOutcome::GoOn;
}

}  // namespace vp
