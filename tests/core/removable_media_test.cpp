/*
 * Checks that FindRemovableMedia counts only removable and CD-ROM drives whose root can be listed,
 * and that WarnAboutRemovableMedia asks once through its callback when any are found. The answer
 * decides the outcome: Ok goes on, NoShutdown cancels the exit, and Eject sends three MCI commands
 * per CD-ROM holding a disc. Eject ends the steps at the first command that fails. FakeDrives and
 * FakeMci record what the code queried and sent.
 */
#include "core/removable_media.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace vp {
namespace {

// Drives by letter; a letter not listed is no drive at all.
class FakeDrives : public DriveQuery {
  public:
    std::map<wchar_t, DriveKind> kinds;
    std::set<wchar_t> withMedium;
    std::set<wchar_t> listed;  // roots the code asked to list

    // A letter without an entry reports Other, which is how the C: and Z: of TypicalMachine reach
    // the code.
    DriveKind Kind(wchar_t letter) override {
        const auto found = kinds.find(letter);
        return found == kinds.end() ? DriveKind::Other : found->second;
    }
    bool RootListable(wchar_t letter) override {
        listed.insert(letter);
        // Records every root the code tries to list, so a test can check which drive kinds get
        // listed at all.
        return withMedium.count(letter) > 0;
    }
};

class FakeMci : public MciCommands {
  public:
    std::vector<std::wstring> sent;
    size_t failAt = SIZE_MAX;  // index of the command that fails

    bool Send(const std::wstring& command) override {
        sent.push_back(command);
        // Fails only the command at index failAt; the default SIZE_MAX never matches.
        return sent.size() - 1 != failAt;
    }
};

constexpr wchar_t kIntro[] = L"Removable Media in Drive ";

struct Asked {
    RemovableMediaOutcome outcome;
    int asked = 0;
    std::wstring prompt;
};

Asked Warn(FakeDrives& drives, FakeMci& mci, RemovableMediaAnswer answer) {
    Asked run{};
    // The callback counts how often the user would be asked and keeps the last prompt.
    run.outcome = WarnAboutRemovableMedia(drives, mci, kIntro, [&](const std::wstring& prompt) {
        ++run.asked;
        run.prompt = prompt;
        return answer;
    });
    return run;
}

// A: floppy with a disk, C: fixed, D: CD-ROM with a disc, E: CD-ROM empty, F: USB stick,
// Z: network share with files.
FakeDrives TypicalMachine() {
    FakeDrives drives;
    drives.kinds = {{L'a', DriveKind::Removable},
                    {L'd', DriveKind::CdRom},
                    {L'e', DriveKind::CdRom},
                    {L'f', DriveKind::Removable}};
    // C and Z hold media but have no kind entry, so they come back as Other and are never counted.
    drives.withMedium = {L'a', L'c', L'd', L'f', L'z'};
    return drives;
}

TEST(RemovableMedia, CountsRemovableAndCdRomDrivesWithAMedium) {
    FakeDrives drives = TypicalMachine();
    const RemovableMedia media = FindRemovableMedia(drives);
    EXPECT_EQ((std::vector<wchar_t>{L'a', L'd', L'f'}), media.drives);
    EXPECT_EQ((std::vector<wchar_t>{L'd'}), media.cdRoms);
    // Fixed and network drives are never listed (no spinning up, no waiting on the network).
    EXPECT_EQ((std::set<wchar_t>{L'a', L'd', L'e', L'f'}), drives.listed);
    // Letters come back upper case after the intro, joined by "; ".
    EXPECT_EQ(L"Removable Media in Drive A; D; F", RemovableMediaPrompt(kIntro, media));
}

TEST(RemovableMedia, NoDriveCountingAsksNothing) {
    FakeDrives drives;
    drives.kinds = {{L'd', DriveKind::CdRom}};  // an empty CD-ROM drive
    FakeMci mci;
    const Asked run = Warn(drives, mci, RemovableMediaAnswer::NoShutdown);
    EXPECT_EQ(RemovableMediaOutcome::GoOn, run.outcome);
    EXPECT_EQ(0, run.asked);
    EXPECT_TRUE(mci.sent.empty());
}

TEST(RemovableMedia, AnswersOkAndNoShutdown) {
    for (const auto& [answer, expected] :
         {std::pair{RemovableMediaAnswer::Ok, RemovableMediaOutcome::GoOn},
          std::pair{RemovableMediaAnswer::NoShutdown, RemovableMediaOutcome::CancelExit}}) {
        FakeDrives drives = TypicalMachine();
        FakeMci mci;
        const Asked run = Warn(drives, mci, answer);
        EXPECT_EQ(expected, run.outcome);
        EXPECT_EQ(1, run.asked);
        EXPECT_EQ(L"Removable Media in Drive A; D; F", run.prompt);
        EXPECT_TRUE(mci.sent.empty());
    }
}

TEST(RemovableMedia, EjectOpensEveryCdRomDoorInTurn) {
    FakeDrives drives = TypicalMachine();
    drives.kinds[L'g'] = DriveKind::CdRom;
    drives.withMedium.insert(L'g');
    FakeMci mci;
    EXPECT_EQ(RemovableMediaOutcome::GoOn, Warn(drives, mci, RemovableMediaAnswer::Eject).outcome);
    // Each CD-ROM with a disc gets open, door open and close under one alias, one drive after
    // another; E is skipped because it holds no disc.
    EXPECT_EQ((std::vector<std::wstring>{L"Open d: Type CDAudio Alias VellumpadMci",
                                         L"Set VellumpadMci Door Open", L"Close VellumpadMci",
                                         L"Open g: Type CDAudio Alias VellumpadMci",
                                         L"Set VellumpadMci Door Open", L"Close VellumpadMci"}),
              mci.sent);
}

TEST(RemovableMedia, EjectWithOnlyAFloppySendsNothing) {
    FakeDrives drives;
    drives.kinds = {{L'a', DriveKind::Removable}};
    drives.withMedium = {L'a'};
    FakeMci mci;
    EXPECT_EQ(RemovableMediaOutcome::GoOn, Warn(drives, mci, RemovableMediaAnswer::Eject).outcome);
    // A removable drive gets no door command, so Eject sends nothing and the outcome is still
    // GoOn.
    EXPECT_TRUE(mci.sent.empty());
}

TEST(RemovableMedia, AFailingCommandEndsTheStepsAtOnce) {
    // Indices 0 to 2 make each of the first drive's three commands fail in turn.
    for (size_t failAt : {0u, 1u, 2u}) {
        FakeDrives drives = TypicalMachine();
        drives.kinds[L'g'] = DriveKind::CdRom;
        drives.withMedium.insert(L'g');
        FakeMci mci;
        mci.failAt = failAt;
        EXPECT_EQ(RemovableMediaOutcome::EndSteps,
                  Warn(drives, mci, RemovableMediaAnswer::Eject).outcome);
        // Nothing after the failing command, not even the second drive's door.
        EXPECT_EQ(failAt + 1, mci.sent.size()) << failAt;
    }
}

}  // namespace
}  // namespace vp
