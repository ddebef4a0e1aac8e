/*
 * Drives NoteSwitch through a fake view, an in-memory store and file system and the CP1252 codec,
 * checking what each ShowNote call writes, reads and shows. The fixture registers note 1 with
 * caption First and its file holding "one". A zzNot entry holds an optional linked path or
 * ii-prefixed image path, a tab and a caption ending in a mark character. Failures are injected
 * per path through writeFailures, readFailures and folders, and the view's scripted choices decide
 * between abort, ignore and retry. TestCrypto supplies the real cipher with a scripted password.
 */
#include "notes/note_switch.h"

#include <functional>

#include <gtest/gtest.h>

#include "base/cp1252_codec.h"
#include "core/memory_store.h"
#include "notes/note_files.h"
#include "notes/vcd_file.h"
#include "support/cp1252_test_codec.h"
#include "support/english_note_texts.h"
#include "support/fake_random.h"
#include "support/fake_note_view.h"
#include "support/memory_file_system.h"

namespace vp {
namespace {

using test::FakeView;

// The real side-note cipher with repeatable filler bytes; the password is asked of the test.
class TestCrypto : public NoteCrypto {
  public:
    // Returns the scripted answer; an unset answer acts as a cancelled prompt. The arguments are
    // ignored, and asked lets tests see when a cached password made the prompt unnecessary.
    std::optional<std::wstring> AskPassword(int, bool) override {
        ++asked;
        return answer;
    }
    const CipherContext& Cipher() const override { return cipher; }
    // Builds a side-note file with the same cipher the switch uses, so a test can plant a file
    // that a known password opens.
    std::string File(std::wstring_view text, std::wstring_view password) {
        return BuildSideNoteFile(text, SecureWString(password), cipher);
    }
    std::optional<std::wstring> answer;
    int asked = 0;
    test::Cp1252TestCodec codec;
    test::SeededRandom random{3};
    // Declared after codec and random because it is built from them, and members are initialised
    // in declaration order.
    CipherContext cipher{codec, CipherSettings{}, random};
};

class NoteSwitchTest : public ::testing::Test {
  protected:
    // notes is declared last, so the view, store, files, codec and texts it is given are already
    // built.
    NoteSwitchTest() : notes(view, store, files, codec, texts, L"C:\\Data") {
        store.CreateKey(kMainKey, RegRoot::CurrentUser);
        view.owner = &notes;
        store.Set(L"zzNot1", L"\tFirst_");
        files.files[L"C:\\Data\\quicktmp.001"] = "one";
    }
    std::string File(int n) { return files.files[InternalNoteFilePath(L"C:\\Data", n)]; }

    FakeView view;
    MemoryStore store;
    test::MemoryFileSystem files;
    Cp1252Codec codec;
    test::EnglishNoteTexts texts;
    NoteSwitch notes;
};

TEST_F(NoteSwitchTest, SwitchesSavesAndRestoresMainNoteAndCaret) {
    view.text = L"main text";
    notes.OnTextChanged();
    ASSERT_TRUE(notes.mainModified());
    notes.ShowNote(1);
    EXPECT_EQ(notes.current(), 1);
    EXPECT_EQ(view.text, L"one");
    EXPECT_EQ(view.caption, L"First");
    EXPECT_EQ(view.treeNote, 1);
    EXPECT_EQ(notes.MainText(), L"main text");
    view.text = L"one \u20ac more";
    view.caret = 3;
    notes.ShowNote(0);
    // The euro sign is written as its single CP1252 byte, 0x80.
    EXPECT_EQ(File(1), "one \x80 more");
    EXPECT_EQ(view.text, L"main text");
    EXPECT_EQ(view.caption, L"(Untitled)");
    EXPECT_TRUE(notes.mainModified()) << "showing the main note again is no change";
    notes.SetMainModified(false);
    notes.ShowNote(1);
    // Each note's caret is restored when the note is shown again, and switching notes leaves the
    // main note's modified flag as it was set.
    EXPECT_EQ(view.caret, 3u);
    EXPECT_FALSE(notes.mainModified());
}

TEST_F(NoteSwitchTest, SameNoteDoesNothing) {
    notes.ShowNote(1);
    const int writes = files.writes;
    view.text = L"changed";
    notes.ShowNote(1);
    EXPECT_EQ(files.writes, writes);
    EXPECT_EQ(view.text, L"changed");
}

TEST_F(NoteSwitchTest, ZxNumberRules) {
    // Zero, 3, letters, four digits and an empty field all fall back to note 4; the field is
    // rewritten to 4 and the option stays 4.
    for (const wchar_t* typed : {L"0", L"3", L"abc", L"1234", L""}) {
        notes.ShowNote(0);
        view.zx = typed;
        notes.ShowNote(4);
        EXPECT_EQ(notes.current(), 4) << typed;
        EXPECT_EQ(view.zx, L"4") << typed;
        EXPECT_TRUE(view.zxShown);
        EXPECT_EQ(view.option, 4);
    }
    view.zx = L"57";
    notes.ShowNote(4);
    EXPECT_EQ(notes.current(), 57);
    // A valid typed number becomes the current note, and the scroll position follows it. Choosing
    // another option hides the field.
    EXPECT_EQ(view.scroll, 57);
    notes.ShowNote(2);
    EXPECT_FALSE(view.zxShown);

    // Digits and backspace are accepted and letters and Enter beep; with 3 as the second argument,
    // digits and backspace are refused but Tab is still accepted.
    EXPECT_EQ(ClassifyZxKey(L'7', 2), ZxKey::Accept);
    EXPECT_EQ(ClassifyZxKey(8, 0), ZxKey::Accept);
    EXPECT_EQ(ClassifyZxKey(L'a', 1), ZxKey::Beep);
    EXPECT_EQ(ClassifyZxKey(13, 1), ZxKey::Beep);
    EXPECT_EQ(ClassifyZxKey(L'7', 3), ZxKey::Refuse);
    EXPECT_EQ(ClassifyZxKey(8, 3), ZxKey::Refuse);
    EXPECT_EQ(ClassifyZxKey(9, 3), ZxKey::Accept);
}

TEST_F(NoteSwitchTest, MissingEntryShowsDefaultCaptionAndCreatesItsFileOnLeaving) {
    view.zx = L"12";
    notes.ShowNote(4);
    // A note with no zzNot entry gets a numbered default caption and empty text, and its file is
    // created only when the note is left.
    EXPECT_EQ(view.caption, L"Vellumpad 12");
    EXPECT_EQ(view.text, L"");
    EXPECT_FALSE(files.Exists(InternalNoteFilePath(L"C:\\Data", 12)));
    notes.ShowNote(0);
    EXPECT_TRUE(files.Exists(InternalNoteFilePath(L"C:\\Data", 12)));
}

TEST_F(NoteSwitchTest, FailedWriteKeepsNoteShownOnAbortAndOldFileOnIgnore) {
    notes.ShowNote(1);
    view.text = L"new";
    files.writeFailures[L"C:\\Data\\quicktmp.001"] = FileError::DiskFull;
    notes.ShowNote(2);
    // Under the view's default choice the switch is abandoned: note 1 stays shown with its typed
    // text, and the option goes back to 1.
    EXPECT_EQ(notes.current(), 1);
    EXPECT_EQ(view.text, L"new");
    EXPECT_EQ(view.option, 1);
    EXPECT_EQ(view.saveErrors, std::vector<FileError>{FileError::DiskFull});
    EXPECT_EQ(File(1), "one");
    view.saveChoice = ErrorChoice::Ignore;
    notes.ShowNote(2);
    EXPECT_EQ(notes.current(), 2);
    EXPECT_EQ(File(1), "one") << "the old text is whole after a failed write";
}

TEST_F(NoteSwitchTest, UnreadableTargetSwitchesBackAndRetryReadsAgain) {
    notes.ShowNote(1);
    files.folders.insert(L"C:\\Data\\quicktmp.002");  // a folder where the note file should be
    notes.ShowNote(2);
    // A failed read of the target restores note 1's option, caption and text.
    EXPECT_EQ(notes.current(), 1);
    EXPECT_EQ(view.option, 1);
    EXPECT_EQ(view.caption, L"First");
    EXPECT_EQ(view.text, L"one");
    EXPECT_EQ(view.readErrors, std::vector<FileError>{FileError::IsFolder});
    // Locked by another program; Retry after the lock is gone shows the note.
    files.folders.clear();
    files.files[L"C:\\Data\\quicktmp.002"] = "two";
    files.readFailures[L"C:\\Data\\quicktmp.002"] = FileError::Locked;
    view.readChoice = ErrorChoice::Retry;
    // The read-error callback removes the lock before the retry, so the second read succeeds.
    view.onReadError = [&] { files.readFailures.clear(); };
    notes.ShowNote(2);
    EXPECT_EQ(notes.current(), 2);
    EXPECT_EQ(view.text, L"two");
    EXPECT_EQ(view.readErrors.back(), FileError::Locked);
}

TEST_F(NoteSwitchTest, ImageNotesAreShownAndNeverWritten) {
    store.Set(L"zzNot2", L"iiC:\\pic.bmp\tHoliday_");
    notes.ShowNote(2);
    EXPECT_EQ(view.image, L"C:\\pic.bmp");
    EXPECT_EQ(view.caption, L"Holiday");
    view.text = L"typed";
    notes.ShowNote(0);
    EXPECT_TRUE(view.image.empty());
    // Text typed over an image note is dropped, and no note file is made for it.
    EXPECT_FALSE(files.Exists(InternalNoteFilePath(L"C:\\Data", 2)));
}

TEST_F(NoteSwitchTest, EncryptedNoteWithoutPasswordStaysAndKeepsItsFile) {
    store.Set(L"zzNot3", L"\tBank@");
    files.files[L"C:\\Data\\quicktmp.003"] = "plain for now";
    notes.ShowNote(3);  // no marker: shown as plain text
    EXPECT_EQ(view.text, L"plain for now");
    view.text = L"secret";
    notes.ShowNote(0);  // no cipher installed: as a cancelled password
    EXPECT_EQ(notes.current(), 3);
    // Leaving is refused, so the plain file keeps its old text and the new text is never written
    // unencrypted.
    EXPECT_EQ(File(3), "plain for now");

    TestCrypto crypto;
    notes.SetCrypto(&crypto);
    notes.ShowNote(0);  // cancelled
    EXPECT_EQ(notes.current(), 3);
    crypto.answer = L"pw";
    notes.ShowNote(0);
    EXPECT_EQ(notes.current(), 0);
    EXPECT_TRUE(File(3).starts_with("VellumpadVcd3"));
    // The written file starts with the format-3 marker and does not contain the text.
    EXPECT_EQ(File(3).find("secret"), std::string::npos);
    EXPECT_TRUE(DecryptSideNoteFile(File(3), SecureWString(L"pw"), crypto.cipher).verified);
    EXPECT_TRUE(notes.IsUnlocked(3));

    // Coming back uses the cached password.
    crypto.asked = 0;
    notes.ShowNote(3);
    // The password cached when the note was saved opens it again without a prompt.
    EXPECT_EQ(crypto.asked, 0);
    EXPECT_EQ(view.text, L"secret");
    EXPECT_EQ(view.lastMark, L'_');
    notes.ShowNote(0);
    // Autosave never writes an encrypted note in the clear.
    notes.ShowNote(3);
    view.text = L"changed";
    files.writes = 0;
    // SaveShownSideNote reports success for an encrypted note but writes nothing.
    EXPECT_EQ(notes.SaveShownSideNote(), FileError::None);
    EXPECT_EQ(files.writes, 0);
}

TEST_F(NoteSwitchTest, WrongPasswordAsksBeforeShowingAndNoGoesBack) {
    store.Set(L"zzNot3", L"\tBank@");
    TestCrypto crypto;
    files.files[L"C:\\Data\\quicktmp.003"] = crypto.File(L"secret", L"pw");
    notes.SetCrypto(&crypto);
    crypto.answer = L"wrong";
    view.text = L"main";
    notes.ShowNote(3);
    // A wrong password brings one doubtful prompt. The answer keeps the main note and its text,
    // and the note stays locked.
    EXPECT_EQ(view.doubtful, 1);
    EXPECT_EQ(notes.current(), 0);
    EXPECT_EQ(view.text, L"main");
    EXPECT_FALSE(notes.IsUnlocked(3));
    crypto.answer = L"pw";
    notes.ShowNote(3);
    // The right password raises no further prompt.
    EXPECT_EQ(view.doubtful, 1);
    EXPECT_EQ(view.text, L"secret");
}

// About one file in 65,536 has a ciphertext that itself ends in CR LF, just before the CR LF
// that ends the file. Only the file's own line end may be taken off, or the right password
// reads as a wrong one.
TEST_F(NoteSwitchTest, EncryptedNoteWhoseCipherEndsInCrLfOpensWithItsPassword) {
    store.Set(L"zzNot3", L"\tBank@");
    TestCrypto crypto;
    notes.SetCrypto(&crypto);
    // The last ciphertext byte depends only on the length (the NUL is always last), the one
    // before it on the text's last character: find a length, then the character.
    std::wstring text;
    std::string file;
    // Tries all-'a' texts of growing length, up to 4000, until a file ends in two CR LF pairs.
    for (size_t length = 1; length < 4000 && !file.ends_with("\r\n\r\n"); ++length) {
        text.assign(length, L'a');
        file = crypto.File(text, L"pw");
        // Only lengths whose last ciphertext byte is already LF can work.
        if (file.size() < 4 || file[file.size() - 3] != '\n') continue;
        // The byte before it is the text's last character XOR its key byte, so a character of 'a'
        // ^ byte ^ CR turns that byte into CR. For example, a byte of 0x20 gives 0x61 ^ 0x20 ^
        // 0x0D = 0x4C.
        const char last = static_cast<char>('a' ^ file[file.size() - 4] ^ '\r');
        // The character is decoded through the cipher's codec, so it encodes back to exactly that
        // byte.
        text.back() = crypto.codec.Decode(std::string(1, last)).at(0);
        file = crypto.File(text, L"pw");
    }
    ASSERT_TRUE(file.ends_with("\r\n\r\n"));
    files.files[L"C:\\Data\\quicktmp.003"] = file;
    crypto.answer = L"pw";
    notes.ShowNote(3);
    // No doubtful prompt: only the file's own final CR LF was taken off.
    EXPECT_EQ(view.doubtful, 0);
    EXPECT_EQ(notes.current(), 3);
    EXPECT_EQ(view.text, text);
}

TEST(NoteFiles, AutosaveCounterRunsEveryIntervalTick) {
    AutosaveCounter counter;
    std::vector<bool> runs;
    for (int i = 0; i < 6; ++i) runs.push_back(counter.Tick(L"3"));
    // With "3" the pass runs on the third and sixth ticks.
    EXPECT_EQ(runs, (std::vector<bool>{false, false, true, false, false, true}));
    // A zero, empty or non-numeric interval never runs the pass.
    EXPECT_FALSE(counter.Tick(L"0"));
    EXPECT_FALSE(counter.Tick(L""));
    EXPECT_FALSE(counter.Tick(L"x"));
    // Lowering the interval below the counter must not stop saving for good.
    AutosaveCounter lowered;
    // Four ticks at interval 9 leave the counter above 2; the next six ticks at "2" must still run
    // at least twice.
    for (int i = 0; i < 4; ++i) lowered.Tick(L"9");
    int ran = 0;
    for (int i = 0; i < 6; ++i) ran += lowered.Tick(L"2") ? 1 : 0;
    EXPECT_GE(ran, 2);
}

TEST_F(NoteSwitchTest, AutosavePassWritesBackupQuickTextAndPlainSideNote) {
    view.text = L"main";
    notes.ShowNote(1);
    view.text = L"side";
    RunAutosavePass(notes, files, codec, L"quick");
    // The main-note backup comes from the switch's copy even while note 1 is shown, and the quick
    // text is the argument passed in.
    EXPECT_EQ(files.files[L"C:\\Data\\quicktmp.$$$"], "main");
    EXPECT_EQ(files.files[L"C:\\Data\\QuickText.dat"], "quick");
    EXPECT_EQ(File(1), "side");
    store.Set(L"zzNot2", L"iiC:\\p.gif\tPic_");
    notes.ShowNote(2);
    files.writes = 0;
    RunAutosavePass(notes, files, codec, L"");
    // With an image note shown, only the backup and the quick text are written.
    EXPECT_EQ(files.writes, 2) << "backup and quick text only";
}

}  // namespace
}  // namespace vp
