// The importer's switch from the old notes to the new ones, stopped at each of its steps as a
// process kill would stop it, and completed at the next run from its journal.
#include "platform/package_import.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/settings_store.h"
#include "platform/registry_store.h"
#include "platform/registry_transfer.h"
#include "transfer/importer_texts.h"
#include "transfer/reg_file.h"

namespace vp {
namespace {

std::string Read(const std::wstring& path) {
    std::ifstream in(std::filesystem::path(path), std::ios::binary);
    if (!in) return "<missing>";
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void Write(const std::wstring& path, const std::string& bytes) {
    std::ofstream(std::filesystem::path(path), std::ios::binary) << bytes;
}

bool Exists(const std::wstring& path) {
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::wstring Value(const wchar_t* subkey, const wchar_t* name) {
    RegistryStore store;
    const auto read = store.ReadValue(RegRoot::CurrentUser, std::wstring(kMainKey) + subkey, name);
    return read.value.empty() ? L"<missing>" : read.value;
}

void RemoveTree(const std::wstring& folder) {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

class ImportSwitch : public ::testing::Test {
  protected:
    void SetUp() override {
        saved_ = ExportUserKey(kMainKey, kRegFileRoot);
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        folder_ = std::wstring(temp) + L"vp-import-switch";
        RemoveTree(folder_);
        CreateDirectoryW(folder_.c_str(), nullptr);

        package_.notes = {
            {L"quicktmp.001", "new 1"}, {L"quicktmp.002", "new 2"}, {L"transfn3.vp", "external"}};
        RegFile& settings = package_.settings;
        settings.keys.push_back({std::wstring(kRegFileRoot),
                                 false,
                                 {MakeRegString(L"FldrSavNotZw", L"C:\\on the other computer"),
                                  MakeRegString(L"zzNot2", L"\tSecond_")}});
        settings.keys.push_back({std::wstring(kRegFileRoot) + L"\\remind",
                                 false,
                                 {MakeRegString(L"Name1", L"Call Anna")}});
    }
    void TearDown() override {
        RemoveTree(folder_);
        RegDeleteTreeW(HKEY_CURRENT_USER, std::wstring(kMainKey).c_str());
        if (saved_) ReplaceUserKey(*saved_, kMainKey, kRegFileRoot, nullptr);
        RegistryStore().DeleteValue(RegRoot::CurrentUser, L"software\\orvel", L"vptransfPending");
    }

    // The computer before the import: three note files and settings naming them.
    void WriteOldProfile() {
        Write(folder_ + L"\\quicktmp.001", "old 1");
        Write(folder_ + L"\\quicktmp.$$$", "old main");
        Write(folder_ + L"\\QuickText.dat", "old history");
        RegFile old;
        old.keys.push_back(
            {std::wstring(kRegFileRoot),
             false,
             {MakeRegString(L"FldrSavNotZw", folder_), MakeRegString(L"zzNot1", L"\tOld_")}});
        ASSERT_TRUE(ReplaceUserKey(old, kMainKey, kRegFileRoot, nullptr));
    }

    // Every note in place, every old note in "old", the package's settings pointing here and
    // no trace of the switch.
    void ExpectImported() {
        EXPECT_EQ(Read(folder_ + L"\\quicktmp.001"), "new 1");
        EXPECT_EQ(Read(folder_ + L"\\quicktmp.002"), "new 2");
        EXPECT_EQ(Read(folder_ + L"\\transfn3.vp"), "external");
        EXPECT_FALSE(Exists(folder_ + L"\\quicktmp.$$$"));
        EXPECT_FALSE(Exists(folder_ + L"\\QuickText.dat"));
        EXPECT_EQ(Read(folder_ + L"\\old\\quicktmp.001"), "old 1");
        EXPECT_EQ(Read(folder_ + L"\\old\\quicktmp.$$$"), "old main");
        EXPECT_EQ(Read(folder_ + L"\\old\\QuickText.dat"), "old history");
        EXPECT_NE(Read(folder_ + L"\\old\\settings.reg"), "<missing>");
        EXPECT_EQ(Value(L"", L"FldrSavNotZw"), folder_);
        EXPECT_EQ(Value(L"", L"zzNot2"), L"\tSecond_");
        EXPECT_EQ(Value(L"", L"zzNot1"), L"<missing>");
        EXPECT_EQ(Value(L"", L"halfWritten"), L"<missing>");
        EXPECT_EQ(Value(L"\\remind", L"Name1"), L"Call Anna");
        EXPECT_FALSE(Exists(folder_ + L"\\vptransf.jnl"));
        EXPECT_FALSE(Exists(folder_ + L"\\vptransf.new"));
        EXPECT_FALSE(HasInterruptedImport(folder_));
        EXPECT_EQ(PendingImportFolder(), L"");
    }

    std::optional<RegFile> saved_;
    std::wstring folder_;
    ImportPackage package_;
};

TEST_F(ImportSwitch, ImportsAndKeepsTheOldNotes) {
    WriteOldProfile();
    const ImportOutcome outcome = ImportIntoFolder(package_, folder_ + L"\\");
    EXPECT_EQ(outcome.textId, 0) << std::string(outcome.detail.begin(), outcome.detail.end());
    ExpectImported();
}

// Three old notes to back up, three new ones to move in, then the settings: seven points at
// which a kill can stop the switch.
TEST_F(ImportSwitch, AKillAtAnyStepIsCompletedAtTheNextRun) {
    struct Case {
        int stopAt;
        const char* meanwhile;  // what happened between the kill and the next run
    };
    const Case cases[] = {{0, ""},
                          {1, ""},
                          {2, ""},
                          {3, ""},
                          {4, ""},
                          {5, ""},
                          {6, ""},
                          {4, "a note written into the half-switched folder"},
                          {6, "the key written half-way"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.stopAt) + " " + c.meanwhile);
        RemoveTree(folder_);
        CreateDirectoryW(folder_.c_str(), nullptr);
        WriteOldProfile();
        int steps = 0;
        const ImportOutcome stopped =
            ImportIntoFolder(package_, folder_, [&] { return steps++ < c.stopAt; });
        ASSERT_NE(stopped.textId, 0);
        ASSERT_TRUE(HasInterruptedImport(folder_));
        EXPECT_EQ(PendingImportFolder(), folder_);
        const std::string meanwhile = c.meanwhile;
        if (meanwhile.starts_with("a note"))
            Write(folder_ + L"\\quicktmp.002", "written meanwhile");
        if (meanwhile.starts_with("the key")) {
            RegDeleteTreeW(HKEY_CURRENT_USER, std::wstring(kMainKey).c_str());
            RegistryStore().Set(L"halfWritten", L"1");
        }

        const ImportOutcome finished = FinishInterruptedImport(PendingImportFolder());
        EXPECT_EQ(finished.textId, 0)
            << std::string(finished.detail.begin(), finished.detail.end());
        ExpectImported();
        if (meanwhile.starts_with("a note")) {
            EXPECT_EQ(Read(folder_ + L"\\old\\quicktmp.002"), "written meanwhile");
        }
    }
}

// A second import into the folder first completes the interrupted one: its notes go to "old"
// like any others.
TEST_F(ImportSwitch, ANewImportCompletesTheInterruptedOneFirst) {
    WriteOldProfile();
    int steps = 0;
    ASSERT_NE(ImportIntoFolder(package_, folder_, [&] { return steps++ < 2; }).textId, 0);
    package_.notes[0].bytes = "newer 1";
    ASSERT_EQ(ImportIntoFolder(package_, folder_).textId, 0);
    EXPECT_EQ(Read(folder_ + L"\\quicktmp.001"), "newer 1");
    EXPECT_EQ(Read(folder_ + L"\\old\\quicktmp.001"), "old 1");
    EXPECT_EQ(Read(folder_ + L"\\old\\quicktmp.001 (2)"), "new 1");
    EXPECT_EQ(Read(folder_ + L"\\old\\quicktmp.$$$"), "old main");
    EXPECT_FALSE(HasInterruptedImport(folder_));
}

// A file held open by another program: it can neither be moved nor moved back.
HANDLE Hold(const std::wstring& path) {
    return CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                       nullptr);
}

// A switch that fails and cannot be undone has not kept the old notes: the user is told that
// the folder is half switched and where the old notes are, and the next run completes it.
TEST_F(ImportSwitch, AFailedUndoSaysTheFolderIsHalfSwitched) {
    WriteOldProfile();
    int steps = 0;
    HANDLE movedIn = INVALID_HANDLE_VALUE, staged = INVALID_HANDLE_VALUE;
    const ImportOutcome failed = ImportIntoFolder(package_, folder_, [&] {
        // Three old notes have gone to "old" and the first new one has come in: it cannot go
        // back, and the next one cannot come in.
        if (++steps == 5) {
            movedIn = Hold(folder_ + L"\\quicktmp.001");
            staged = Hold(folder_ + L"\\vptransf.new\\quicktmp.002");
        }
        return true;
    });
    ASSERT_NE(movedIn, INVALID_HANDLE_VALUE);
    ASSERT_NE(staged, INVALID_HANDLE_VALUE);
    EXPECT_EQ(failed.textId, importer_text::kHalfSwitched);
    EXPECT_TRUE(failed.detail.starts_with(folder_))
        << std::string(failed.detail.begin(), failed.detail.end());
    EXPECT_TRUE(HasInterruptedImport(folder_));
    EXPECT_EQ(Read(folder_ + L"\\old\\quicktmp.001"), "old 1");

    // While it still cannot be finished, another import says so instead of starting anew.
    const ImportOutcome again = ImportIntoFolder(package_, folder_);
    EXPECT_EQ(again.textId, importer_text::kEarlierPending);
    EXPECT_EQ(again.detail, folder_);

    CloseHandle(movedIn);
    CloseHandle(staged);
    EXPECT_EQ(FinishInterruptedImport(folder_).textId, 0);
    ExpectImported();
}

// Killed before the switch began (while staging): nothing of the folder was touched, and the
// next run only clears the staging.
TEST_F(ImportSwitch, AKillWhileStagingLeavesTheOldNotes) {
    WriteOldProfile();
    CreateDirectoryW((folder_ + L"\\vptransf.new").c_str(), nullptr);
    Write(folder_ + L"\\vptransf.new\\quicktmp.001", "half staged");
    EXPECT_FALSE(HasInterruptedImport(folder_));
    EXPECT_EQ(FinishInterruptedImport(folder_).textId, 0);
    EXPECT_EQ(Read(folder_ + L"\\quicktmp.001"), "old 1");
    EXPECT_FALSE(Exists(folder_ + L"\\vptransf.new"));
    EXPECT_EQ(Value(L"", L"zzNot1"), L"\tOld_");
}

}  // namespace
}  // namespace vp
