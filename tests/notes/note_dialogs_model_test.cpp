/*
 * Checks the note-preferences and note-manager models against an in-memory store, where each note
 * has a "zzNot" value made of an optional path, a tab, the name and a last character of '@' for
 * encrypted or '_' for plain; an "ii" prefix marks an image path. LoadNotePreferences parses one
 * entry, and ApplyNotePreferences writes it back and drives the host through the text, show and
 * forget-password calls that RecordingHost logs in order. NoteManagerModel lists the entries from
 * number 4 on, keeps edits and deletions to itself and writes them to the store only on Commit.
 */
#include "notes/note_dialogs_model.h"

#include <gtest/gtest.h>

#include <map>

#include "core/memory_store.h"
#include "support/memory_file_map.h"

namespace vp {
namespace {

// Appends to log in call order, so tests can check the order of text writes and note switches.
class RecordingHost : public NotePreferencesHost {
  public:
    // operator[] makes an unknown note read as empty text.
    std::wstring NodeText(int note) override { return nodes[note]; }
    void SetNodeText(int note, const std::wstring& text) override {
        nodes[note] = text;
        log += L"text;";
    }
    void ShowMainNote() override { log += L"main;"; }
    void ShowNote(int note) override { log += L"show" + std::to_wstring(note) + L";"; }
    void ForgetPassword(int note) override { forgotten.push_back(note); }

    std::map<int, std::wstring> nodes;
    std::vector<int> forgotten;
    std::wstring log;
};

class NoteDialogsTest : public ::testing::Test {
  protected:
    // The main key must exist before values are set and read under it.
    NoteDialogsTest() { store.CreateKey(kMainKey, RegRoot::CurrentUser); }
    MemoryStore store;
    RecordingHost host;
    test::MemoryFileMap files;
};

TEST_F(NoteDialogsTest, PreferencesReadEveryKindOfEntry) {
    store.Set(L"zzNot5", L"\tEinkauf@");
    store.Set(L"zzNot6", L"C:\\notes\\todo.txt\tTodo_");
    store.Set(L"zzNot7", L"iiC:\\pics\\cat.bmp\tKatze_");
    // The µ separator is still read, so entries written with it keep their path and name.
    store.Set(L"zzNot8", L"D:\\old.txt\u00b5Alt_");  // separator of older versions

    NotePreferences internal = LoadNotePreferences(store, 5);
    EXPECT_EQ(internal.name, L"Einkauf");
    EXPECT_EQ(internal.storage, NoteStorage::Internal);
    // wasEncrypted keeps the stored state, so applying can tell whether encryption is being turned
    // on or off.
    EXPECT_TRUE(internal.encrypt);
    EXPECT_TRUE(internal.wasEncrypted);

    NotePreferences external = LoadNotePreferences(store, 6);
    EXPECT_EQ(external.storage, NoteStorage::External);
    EXPECT_EQ(external.externalPath, L"C:\\notes\\todo.txt");
    EXPECT_EQ(external.name, L"Todo");
    EXPECT_FALSE(external.encrypt);

    NotePreferences image = LoadNotePreferences(store, 7);
    EXPECT_EQ(image.storage, NoteStorage::Image);
    EXPECT_EQ(image.imagePath, L"C:\\pics\\cat.bmp");

    EXPECT_EQ(LoadNotePreferences(store, 8).externalPath, L"D:\\old.txt");
    EXPECT_EQ(LoadNotePreferences(store, 8).name, L"Alt");
    // A note with no entry reads as an internal note.
    EXPECT_EQ(LoadNotePreferences(store, 9).storage, NoteStorage::Internal);  // no entry
}

TEST_F(NoteDialogsTest, TurningEncryptionOffRewritesTheEntryAndForgetsThePassword) {
    store.Set(L"zzNot5", L"\tBank@");
    // A locked note's node ends in '@'.
    host.nodes[5] = L"Bank@";  // locked
    NotePreferences preferences = LoadNotePreferences(store, 5);
    preferences.encrypt = false;
    ApplyNotePreferences(store, preferences, host);
    EXPECT_EQ(store.Get(L"zzNot5"), L"\tBank_");
    // The node loses its mark, and the stored password is forgotten.
    EXPECT_EQ(host.nodes[5], L"Bank");
    EXPECT_EQ(host.forgotten, std::vector<int>{5});
    // The plain flag is written before the note is left, so leaving it writes plain text.
    EXPECT_EQ(host.log, L"text;main;text;show5;");
}

TEST_F(NoteDialogsTest, TurningEncryptionOnShowsTheUnlockedMark) {
    store.Set(L"zzNot4", L"\tNotiz_");
    host.nodes[4] = L"Notiz";
    NotePreferences preferences = LoadNotePreferences(store, 4);
    preferences.encrypt = true;
    preferences.name = L"Geheim";
    ApplyNotePreferences(store, preferences, host);
    // Turning encryption on stores '@', while the node shows the name with '_'; no password is
    // forgotten.
    EXPECT_EQ(store.Get(L"zzNot4"), L"\tGeheim@");
    EXPECT_EQ(host.nodes[4], L"Geheim_");
    EXPECT_TRUE(host.forgotten.empty());
}

TEST_F(NoteDialogsTest, AnImageNoteIsNeverEncryptedAndNamesLoseSeparators) {
    store.Set(L"zzNot4", L"\tNotiz@");
    NotePreferences preferences = LoadNotePreferences(store, 4);
    preferences.storage = NoteStorage::Image;
    preferences.imagePath = L"C:\\a.jpg";
    preferences.name = L"Bild\tmit\u00b5Tab";
    ApplyNotePreferences(store, preferences, host);
    // Choosing an image drops encryption, strips the tab and µ from the name and stores "ii" with
    // the image path.
    EXPECT_EQ(store.Get(L"zzNot4"), L"iiC:\\a.jpg\tBildmitTab_");
    EXPECT_EQ(host.nodes[4], L"BildmitTab");
    // The image note's password is forgotten as well.
    EXPECT_EQ(host.forgotten, std::vector<int>{4});
}

TEST_F(NoteDialogsTest, ManagerListsEditsAndDeletesEntries) {
    store.Set(L"zzNot1", L"\tOne_");  // below 4: not the manager's
    store.Set(L"zzNot4", L"\tVier_");
    store.Set(L"zzNot6", L"C:\\x.txt\tSechs@");
    store.Set(L"zzNot7", L"iiC:\\p.bmp\tBild_");
    // Entries 4, 6 and 7 are listed in number order; entry 1 is left out.
    NoteManagerModel manager(store);
    auto items = manager.Items();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].note, 4);
    EXPECT_EQ(items[1].name, L"Sechs");
    EXPECT_TRUE(manager.Describe(6).useFile);
    EXPECT_EQ(manager.Describe(6).path, L"C:\\x.txt");
    EXPECT_TRUE(manager.Describe(7).image);
    EXPECT_FALSE(manager.Describe(4).useFile);
    // With 4, 6 and 7 taken, 5 is the first free number.
    EXPECT_EQ(manager.FirstFreeNumber(), 5);

    // An encrypted note stays encrypted when renamed; a missing file is refused.
    EXPECT_EQ(manager.Apply(6, true, L"C:\\x.txt", L"Six", files),
              NoteManagerModel::ApplyResult::FileMissing);
    files.files[L"C:\\x.txt"] = "";
    EXPECT_EQ(manager.Apply(6, true, L"C:\\x.txt", L"Six", files),
              NoteManagerModel::ApplyResult::Applied);
    // The rename keeps the '@' of the encrypted entry.
    EXPECT_EQ(manager.entry(6), L"C:\\x.txt\tSix@");
    // An image note and a number below 4 are ignored; an unused number 5 gets a new internal
    // entry.
    EXPECT_EQ(manager.Apply(7, false, L"", L"Pic", files), NoteManagerModel::ApplyResult::Ignored);
    EXPECT_EQ(manager.Apply(3, false, L"", L"x", files), NoteManagerModel::ApplyResult::Ignored);
    EXPECT_EQ(manager.Apply(5, false, L"", L"Neu", files), NoteManagerModel::ApplyResult::Applied);
    EXPECT_EQ(manager.entry(5), L"\tNeu_");

    manager.Delete(4);
    // A deletion is queued as "number;" until Commit.
    EXPECT_EQ(manager.deletedList(), L"4;");
    EXPECT_EQ(store.Get(L"zzNot4"), L"\tVier_");  // nothing written before OK
    manager.Commit();
    // Commit removes the deleted value and writes the edited and new ones; entry 1 stays as it
    // was.
    EXPECT_FALSE(store.HasValue(RegRoot::CurrentUser, kMainKey, L"zzNot4"));
    EXPECT_EQ(store.Get(L"zzNot5"), L"\tNeu_");
    EXPECT_EQ(store.Get(L"zzNot6"), L"C:\\x.txt\tSix@");
    EXPECT_EQ(store.Get(L"zzNot1"), L"\tOne_");
}

TEST(NoteManagerModel, AcceptsOnlyNumbersFromFourTo99) {
    // A leading zero is accepted; empty, non-digit, signed and out-of-range inputs are not.
    for (std::wstring_view good : {L"4", L"57", L"99", L"04"})
        EXPECT_TRUE(NoteManagerModel::IsValidNumber(good)) << good.size();
    for (std::wstring_view bad : {L"", L"3", L"100", L"abc", L"-5", L"5a", L"0"})
        EXPECT_FALSE(NoteManagerModel::IsValidNumber(bad)) << bad.size();
}

}  // namespace
}  // namespace vp
