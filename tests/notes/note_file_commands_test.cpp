/*
 * Drives NoteFileCommands, which opens, saves, drops and lists recent files for the main note,
 * over fake views, prompts, an in-memory file system and store, and a NoteSwitch that can show
 * side notes in the same view. While a side note is shown, the commands still report the main
 * note's text, caption and changed flag, and switching back goes through NoteSwitch, which saves
 * the side note. Dialogs and questions are answered from queued FakeFilePrompts answers, messages
 * appear as "#id" from EnglishNoteTexts, and the host callbacks record the status text and the
 * recent-file menu slots. The tests also cover save-changes and large-file questions, line-end and
 * encoding rules, autosave ticks and encrypted ".vcd" files handed to FakeEncryptedFiles.
 */
#include "notes/note_file_commands.h"

#include <deque>
#include <functional>
#include <map>

#include <gtest/gtest.h>

#include "base/cp1252_codec.h"
#include "core/memory_store.h"
#include "notes/note_switch.h"
#include "support/english_note_texts.h"
#include "support/fake_file_prompts.h"
#include "support/fake_note_view.h"
#include "support/memory_file_system.h"

namespace vp {
namespace {

using test::FakeFilePrompts;

constexpr wchar_t kFolder[] = L"C:\\Data";
constexpr wchar_t kA[] = L"C:\\Docs\\a.txt";
constexpr wchar_t kB[] = L"C:\\Docs\\b.txt";

class NoteFileCommandsTest : public ::testing::Test {
  protected:
    // Members are built in declaration order, and commands is declared last because it holds
    // references to all the others and Host()'s callbacks capture status and menu through this.
    NoteFileCommandsTest()
        : notes(view, store, files, codec, texts, kFolder),
          commands(notes, view, store, files, codec, texts, prompts, Host(), &encrypted) {
        store.CreateKey(kMainKey, RegRoot::CurrentUser);
        // The fake view reports edits to the note switch that owns it.
        view.owner = &notes;
        // Side note 1 is an internal note named "First" whose file holds "first".
        store.Set(L"zzNot1", L"\tFirst_");
        files.files[kA] = "alpha";
        files.files[kB] = "beta";
        files.files[InternalNoteFilePath(kFolder, 1)] = "first";
    }
    // The callbacks set the status text, fill a recent-menu slot and supply the quick text
    // "quick", which side-note saves write to their own file; the fourth member is left null.
    FileCommandsHost Host() {
        return {[this](const std::wstring& s) { status = s; },
                [this](int slot, const std::wstring& path) { menu[slot] = path; },
                [] { return std::wstring(L"quick"); }, nullptr};
    }
    // The main note as the user left it: typed text, modified.
    void Type(const std::wstring& text) {
        // Setting text through the view raises the change notice; the assert makes sure each
        // scenario starts from a changed note.
        view.SetText(text);
        ASSERT_TRUE(commands.Changed());
    }
    std::wstring Question(size_t i = 0) const {
        return i < prompts.questions.size() ? prompts.questions[i].text : L"<none>";
    }

    test::FakeView view;
    MemoryStore store;
    test::MemoryFileSystem files;
    Cp1252Codec codec;
    test::EnglishNoteTexts texts;
    NoteSwitch notes;
    FakeFilePrompts prompts;
    test::FakeEncryptedFiles encrypted;
    std::wstring status;
    std::map<int, std::wstring> menu;
    NoteFileCommands commands;
};

TEST_F(NoteFileCommandsTest, MainNoteStateFollowsItWhileASideNoteIsShown) {
    commands.SetText(L"main");
    EXPECT_TRUE(commands.Changed());
    commands.SetCaption(L"C:\\main.txt");
    commands.SetChanged(false);
    // The commands still report the main note's text and caption while side note 1 fills the view.
    notes.ShowNote(1);
    EXPECT_EQ(commands.ShownNote(), 1);
    EXPECT_EQ(commands.Text(), L"main");
    EXPECT_EQ(commands.Caption(), L"C:\\main.txt");
    EXPECT_EQ(view.caption, L"First") << "the title shows the side note";
    commands.SetCaption(L"C:\\other.txt");
    EXPECT_EQ(view.caption, L"First");
    EXPECT_FALSE(commands.Changed()) << "typing in a side note does not touch the main note";

    // SetText switches back to the main note, saving the side note, before it replaces the text.
    commands.SetText(L"replaced");  // selects the main note first
    EXPECT_EQ(commands.ShownNote(), 0);
    EXPECT_EQ(view.text, L"replaced");
    EXPECT_EQ(view.caption, L"C:\\other.txt");
    EXPECT_TRUE(commands.Changed());
    // The side note's file still holds "first" because it was never edited.
    EXPECT_EQ(files.files[InternalNoteFilePath(kFolder, 1)], "first") << "side note saved";
}

TEST_F(NoteFileCommandsTest, TextPutInFromOutsideCountsAsChangedUntilSaved) {
    commands.SetCaption(kA);
    // The box's own modified flag is enough for Changed, even without a change notice.
    view.boxModified = true;  // pasted by another part of the program, no change notice
    EXPECT_TRUE(commands.Changed());
    EXPECT_TRUE(commands.Save());
    EXPECT_FALSE(commands.Changed());
    // Saving clears the view's modified flag as well.
    EXPECT_FALSE(view.boxModified);
}

TEST_F(NoteFileCommandsTest, OpenEditSaveRoundTrip) {
    // The stored last-opened path becomes the Open dialog's start path, and SaveAtExit writes the
    // newest one back.
    store.Set(L"anfpfadO", L"C:\\Docs\\last.txt");
    commands.LoadAtStart();
    prompts.openAnswer = kA;
    commands.Open();
    ASSERT_EQ(prompts.openRequests.size(), 1u);
    EXPECT_EQ(prompts.openRequests[0].startPath, L"C:\\Docs\\last.txt");
    EXPECT_EQ(prompts.openRequests[0].title, L"#634");
    EXPECT_EQ(view.text, L"alpha");
    EXPECT_EQ(commands.Caption(), kA);
    EXPECT_FALSE(commands.Changed());
    EXPECT_EQ(status, L"#6285#629");
    // Slot 2 is the top of the recent list; SaveAtExit stores it as letz2.
    EXPECT_EQ(menu[2], kA);
    EXPECT_TRUE(prompts.questions.empty()) << "an unchanged note is replaced without asking";
    // Every busy state begun during Open has ended.
    EXPECT_EQ(prompts.busyDepth, 0);

    view.SetText(L"alpha \u20ac edited");
    EXPECT_TRUE(commands.Save());
    // The euro sign is written as its single code-page byte 0x80.
    EXPECT_EQ(files.files[kA], "alpha \x80 edited");
    EXPECT_FALSE(commands.Changed());
    EXPECT_EQ(status, L"#641");
    EXPECT_TRUE(prompts.saveRequests.empty()) << "a note with a file is saved without a dialog";

    commands.SaveAtExit();
    EXPECT_EQ(store.Get(L"anfpfadO"), kA);
    EXPECT_EQ(store.Get(L"letz2"), kA);
}

TEST_F(NoteFileCommandsTest, SaveChangesQuestionBeforeOpen) {
    struct Case {
        const char* name;
        std::wstring text;
        std::deque<Answer> answers;
        std::optional<ChosenSaveFile> saveAs;
        bool asked, opened;
    };
    const Case cases[] = {
        {"cancel keeps the note", L"typed", {Answer::Cancel}, {}, true, false},
        {"no discards", L"typed", {Answer::No}, {}, true, true},
        {"yes saves through Save As", L"typed", {Answer::Yes}, ChosenSaveFile{kB, 1}, true, true},
        {"yes with Save As cancelled keeps the note", L"typed", {Answer::Yes}, {}, true, false},
        {"a blank note is not asked about", L" ", {}, {}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        commands.SetCaption(L"(Untitled)");
        Type(c.text);
        // Prompts are reset each round, and b.txt is restored because the "yes" case overwrites
        // it.
        prompts = {};
        prompts.answers = c.answers;
        prompts.saveAnswer = c.saveAs;
        prompts.openAnswer = kA;
        files.files[kB] = "beta";
        commands.Open();
        EXPECT_EQ(!prompts.questions.empty(), c.asked);
        if (c.asked) {
            // The question quotes the start of the typed text followed by "...".
            EXPECT_EQ(Question(), L"#600\"" + c.text + L"...\"?");
            EXPECT_EQ(prompts.questions[0].title, L"Vellumpad");
        }
        EXPECT_EQ(view.text, c.opened ? std::wstring(L"alpha") : c.text);
        // The note stays changed exactly when nothing was opened over it.
        EXPECT_EQ(commands.Changed(), !c.opened);
        if (c.saveAs) {
            EXPECT_EQ(files.files[kB], "typed");
        }
    }
}

TEST_F(NoteFileCommandsTest, SaveChangesQuestionInGermanNamesTheFile) {
    struct GermanTexts : test::EnglishNoteTexts {
        bool germanMode() const override { return true; }
    } german;
    NoteFileCommands de(notes, view, store, files, codec, german, prompts, Host(), &encrypted);
    de.SetCaption(kB);
    Type(L"x");
    prompts.answers = {Answer::Cancel};
    de.Open();
    // In German mode the question names the note's file instead of quoting its text.
    EXPECT_EQ(Question(), L"Sollen die Änderungen von \"C:\\Docs\\b.txt...\" gespeichert werden?");
}

TEST_F(NoteFileCommandsTest, LargeFileQuestionAbove65000Bytes) {
    for (const size_t size : {size_t{65000}, size_t{65001}}) {
        for (const bool yes : {true, false}) {
            SCOPED_TRACE(std::to_string(size) + (yes ? " yes" : " no"));
            prompts = {};
            // New clears the note first, so only the size question can be asked.
            commands.New();
            files.files[kA] = std::string(size, 'x');
            prompts.answers = {yes ? Answer::Yes : Answer::No};
            prompts.openAnswer = kA;
            commands.Open();
            // 65000 bytes is the largest size read without asking.
            const bool asks = size > 65000;
            EXPECT_EQ(prompts.questions.size(), asks ? 1u : 0u);
            if (asks) {
                EXPECT_EQ(Question(), L"#677");
            }
            // Declining loads nothing, sets status #616 and leaves the untitled caption from New.
            EXPECT_EQ(view.text.size(), !asks || yes ? size : 0u);
            if (asks && !yes) {
                EXPECT_EQ(status, L"#616");
                EXPECT_EQ(commands.Caption(), L"(Untitled)");
            }
        }
    }
}

TEST_F(NoteFileCommandsTest, OpenedFileReadingRules) {
    struct Case {
        const char* name;
        std::string bytes;
        std::deque<Answer> answers;
        std::wstring text;
        std::vector<std::wstring> asked, shown;
    };
    const Case cases[] = {
        {"unix line ends converted", "a\nb\nc", {Answer::Yes}, L"a\r\nb\r\nc", {L"#832"}, {}},
        {"unix line ends kept", "a\nb\nc", {Answer::No}, L"a\nb\nc", {L"#832"}, {}},
        {"utf-16 with byte-order mark",
         std::string("\xff\xfeh\0i\0\xac\x20", 8),
         {},
         L"hi\u20ac",
         {},
         {}},
        {"nul bytes become spaces", std::string("a\0b", 3), {}, L"a b", {}, {L"#918"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompts = {};
        files.files[kA] = c.bytes;
        prompts.answers = c.answers;
        prompts.openAnswer = kA;
        commands.Open();
        EXPECT_EQ(view.text, c.text);
        std::vector<std::wstring> asked, shown;
        for (const auto& q : prompts.questions) asked.push_back(q.text);
        for (const auto& s : prompts.shown) shown.push_back(s.text);
        EXPECT_EQ(asked, c.asked);
        EXPECT_EQ(shown, c.shown);
    }
}

TEST_F(NoteFileCommandsTest, OpenErrorsLeaveTheNoteAsItWas) {
    files.folders.insert(L"C:\\Docs\\folder.txt");
    files.readFailures[kB] = FileError::Locked;
    // A folder, a locked file and a missing file each fail to open.
    for (const wchar_t* path : {L"C:\\Docs\\folder.txt", kB, L"C:\\Docs\\gone.txt"}) {
        SCOPED_TRACE(std::wstring(path).c_str());
        prompts = {};
        commands.SetCaption(L"C:\\keep.txt");
        Type(L"kept");
        prompts.answers = {Answer::No};
        prompts.openAnswer = path;
        commands.Open();
        ASSERT_EQ(prompts.shown.size(), 1u);
        // The message is #620, the path, ": " and then the error text.
        EXPECT_TRUE(prompts.shown[0].text.starts_with(L"#620" + std::wstring(path) + L": "));
        EXPECT_EQ(view.text, L"kept");
        EXPECT_EQ(commands.Caption(), L"C:\\keep.txt");
        EXPECT_TRUE(commands.Changed());
        // A path that failed to open never reaches the top recent slot.
        EXPECT_TRUE(menu.empty() || menu[2] != path);
    }
}

TEST_F(NoteFileCommandsTest, FailedWriteKeepsOldFileAndNoteChanged) {
    commands.SetCaption(kA);
    Type(L"new text");
    files.writeFailures[kA] = FileError::DiskFull;
    EXPECT_FALSE(commands.Save());
    // The failed write leaves the file's old content.
    EXPECT_EQ(files.files[kA], "alpha");
    EXPECT_TRUE(commands.Changed());
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_TRUE(prompts.shown[0].text.starts_with(L"#642Disk full"));
    // Status #610 follows the failed save.
    EXPECT_EQ(status, L"#610");
    EXPECT_TRUE(menu.empty()) << "a file not saved does not enter the recent list";

    // Save As to a read-only target fails the same way and counts as failed for New.
    files.writeFailures[kB] = FileError::AccessDenied;
    prompts.saveAnswer = ChosenSaveFile{kB, 1};
    // The flag is cleared to show that a failed Save As sets it again.
    commands.SetChanged(false);
    EXPECT_FALSE(commands.SaveAs());
    EXPECT_TRUE(commands.Changed()) << "a failed Save As marks the note changed";
    EXPECT_EQ(commands.Caption(), kA);
    prompts.answers = {Answer::Yes};
    prompts.saveAnswer.reset();
    // With an untitled caption, New's Yes saves through Save As; the reset answer cancels that
    // dialog, so New fails and the text stays.
    commands.SetCaption(L"(Untitled)");
    EXPECT_FALSE(commands.New());
    EXPECT_EQ(view.text, L"new text");
}

TEST_F(NoteFileCommandsTest, SaveAsWritesUnderTheNewNameAndRemembersIt) {
    // The stored path becomes the Save dialog's start path and SaveAtExit replaces it with the new
    // target.
    store.Set(L"anfpfadS", L"C:\\Out\\old.txt");
    commands.LoadAtStart();
    Type(L"fresh");
    const std::wstring target = L"C:\\Out\\new.rem";
    prompts.saveAnswer = ChosenSaveFile{target, 2};
    EXPECT_TRUE(commands.Save()) << "an untitled note is saved through Save As";
    ASSERT_EQ(prompts.saveRequests.size(), 1u);
    EXPECT_EQ(prompts.saveRequests[0].startPath, L"C:\\Out\\old.txt");
    EXPECT_EQ(prompts.saveRequests[0].title, L"#637");
    EXPECT_EQ(files.files[target], "fresh");
    EXPECT_EQ(commands.Caption(), target);
    EXPECT_FALSE(commands.Changed());
    EXPECT_EQ(menu[2], target);
    commands.SaveAtExit();
    EXPECT_EQ(store.Get(L"anfpfadS"), target);
}

TEST_F(NoteFileCommandsTest, NewAsksByTheChangedFlagAndEmptiesTheNote) {
    // A backup of the main note exists, so the test can show that New deletes it.
    files.files[MainNoteBackupPath(kFolder)] = "backup";
    commands.SetCaption(kA);
    Type(L"draft");
    prompts.answers = {Answer::Cancel};
    EXPECT_FALSE(commands.New());
    // The question is #631, the file path and "\" ?".
    EXPECT_EQ(Question(), L"#631C:\\Docs\\a.txt\" ?");
    EXPECT_EQ(prompts.questions[0].title, L"#632");
    EXPECT_EQ(view.text, L"draft");

    prompts = {};
    prompts.answers = {Answer::Yes};
    // New(true) asks with title #133 instead of #632.
    EXPECT_TRUE(commands.New(true));
    EXPECT_EQ(prompts.questions[0].title, L"#133") << "a reminder started it";
    // Yes saves the draft to the note's own file before emptying the note.
    EXPECT_EQ(files.files[kA], "draft");
    EXPECT_EQ(view.text, L"");
    EXPECT_EQ(commands.Caption(), L"(Untitled)");
    EXPECT_FALSE(commands.Changed());
    EXPECT_EQ(status, L"");
    EXPECT_EQ(files.files.count(MainNoteBackupPath(kFolder)), 0u);
}

TEST_F(NoteFileCommandsTest, RecentEntriesMoveAndAMissingFileLeaves) {
    const std::wstring c = L"C:\\Docs\\c.txt", d = L"C:\\Docs\\d.txt";
    files.files[c] = "gamma";
    store.Set(L"letz2", kA);
    store.Set(L"letz3", kB);
    store.Set(L"letz4", c);
    store.Set(L"letz5", d);  // d does not exist
    commands.LoadAtStart();
    // Slots 2 to 5 are loaded from letz2 to letz5; slot 6 has no entry.
    EXPECT_EQ(menu[4], c);
    EXPECT_EQ(menu[6], L"");

    // The opened entry moves to slot 2 and the entries above it shift down one slot.
    commands.OpenRecent(4);
    EXPECT_EQ(view.text, L"gamma");
    EXPECT_EQ(commands.Caption(), c);
    EXPECT_FALSE(commands.Changed());
    EXPECT_EQ(status, L"#6285#629");
    EXPECT_EQ(menu[2], c);
    EXPECT_EQ(menu[3], kA);
    EXPECT_EQ(menu[4], kB);

    // After the move, slot 5 still holds the missing d.txt.
    commands.OpenRecent(5);  // d
    ASSERT_EQ(prompts.shown.size(), 1u) << "the error is shown once";
    EXPECT_TRUE(prompts.shown[0].text.starts_with(L"#620" + d));
    EXPECT_EQ(menu[5], L"") << "the missing file left the list";
    // The failed open left an empty untitled note behind.
    EXPECT_EQ(view.text, L"");
    EXPECT_EQ(commands.Caption(), L"(Untitled)");
    commands.OpenRecent(5);
    EXPECT_EQ(prompts.shown.size(), 1u) << "an empty entry does nothing";

    commands.SaveAtExit();
    NoteFileCommands next(notes, view, store, files, codec, texts, prompts, Host(), &encrypted);
    menu.clear();
    next.LoadAtStart();
    EXPECT_EQ(menu[2], c);
    // The removal was saved at exit, so the next start does not list d.txt.
    EXPECT_EQ(menu[5], L"") << "it does not come back at the next start";
}

TEST_F(NoteFileCommandsTest, AnEmptyRecentEntryNeitherSwitchesNotesNorAsks) {
    Type(L"draft");
    notes.ShowNote(1);
    // An empty slot does nothing, so note 1 stays shown and nothing is asked.
    commands.OpenRecent(4);
    EXPECT_EQ(notes.current(), 1);
    EXPECT_TRUE(prompts.questions.empty());
    EXPECT_TRUE(prompts.shown.empty());
}

TEST_F(NoteFileCommandsTest, RecentEncryptedFileIsOnlyOpenedFromOpen) {
    // The ".VCD" extension is matched regardless of case; the entry only shows #777 and the
    // encrypted opener is never called.
    store.Set(L"letz2", L"C:\\Docs\\secret.VCD");
    commands.LoadAtStart();
    commands.OpenRecent(2);
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].text, L"#777");
    EXPECT_TRUE(encrypted.opened.empty());
}

TEST_F(NoteFileCommandsTest, SaveOfASideNoteWritesItAtOnce) {
    // Interval 0 rules out autosave writes in this test.
    store.Set(L"freqAutosave", L"0");
    commands.SetCaption(kA);
    Type(L"main draft");
    notes.ShowNoteNumber(7);
    view.SetText(L"seven");
    EXPECT_TRUE(commands.Save());
    EXPECT_EQ(files.files[InternalNoteFilePath(kFolder, 7)], "seven");
    // Saving a side note writes its note file, the quick text and a backup of the unsaved main
    // note.
    EXPECT_EQ(files.files[QuickTextPath(kFolder)], "quick");
    EXPECT_EQ(files.files[MainNoteBackupPath(kFolder)], "main draft");
    EXPECT_EQ(files.files[kA], "alpha") << "the main note's file is not touched";
    // The main note stays changed, since its own file was not written.
    EXPECT_TRUE(commands.Changed());

    files.writeFailures[InternalNoteFilePath(kFolder, 7)] = FileError::Locked;
    EXPECT_FALSE(commands.Save());
    ASSERT_EQ(prompts.shown.size(), 1u);
    // The message starts with #625 followed by the note number 7 and ": ".
    EXPECT_TRUE(prompts.shown[0].text.starts_with(L"#6257: "));
}

TEST_F(NoteFileCommandsTest, AutosaveTickWritesTheShownSideNoteEveryIntervalMinutes) {
    // With an interval of 3, each tick counts as one minute.
    store.Set(L"freqAutosave", L"3");
    notes.ShowNote(1);
    const std::wstring file = InternalNoteFilePath(kFolder, 1);
    std::vector<std::string> seen;
    for (int minute = 1; minute <= 6; ++minute) {
        view.SetText(L"minute " + std::to_wstring(minute));
        commands.OnAutosaveTick();
        seen.push_back(files.files[file]);
    }
    // The side note is written only on ticks 3 and 6, so the file keeps the text of the last write
    // in between.
    EXPECT_EQ(seen, (std::vector<std::string>{"first", "first", "minute 3", "minute 3", "minute 3",
                                              "minute 6"}));
}

TEST_F(NoteFileCommandsTest, SaveAsOfASideNoteAsksOnceAndKeepsTheMainNote) {
    commands.SetCaption(kA);
    Type(L"main draft");
    notes.ShowNote(1);
    // Answering false cancels Save As before any save dialog.
    prompts.dontShowAgainAnswer = false;
    EXPECT_FALSE(commands.SaveAs());
    ASSERT_EQ(prompts.dontShowAgain.size(), 1u);
    // The question's title is the name of the stored value; storing "1" there skips the question.
    EXPECT_EQ(prompts.dontShowAgain[0].title, L"VcheckZnotspeich");
    EXPECT_TRUE(prompts.saveRequests.empty());

    store.Set(L"VcheckZnotspeich", L"1");
    prompts.saveAnswer = ChosenSaveFile{kB, 1};
    EXPECT_TRUE(commands.SaveAs());
    EXPECT_EQ(prompts.dontShowAgain.size(), 1u) << "not asked again";
    // The side note's text goes to the chosen file while the view keeps the side note's caption.
    EXPECT_EQ(files.files[kB], "first");
    EXPECT_EQ(view.caption, L"First") << "the side note keeps its caption";
    EXPECT_EQ(commands.Caption(), kA);
    EXPECT_TRUE(commands.Changed()) << "the main note is still unsaved";
}

TEST_F(NoteFileCommandsTest, EncryptedFiles) {
    // Open: a cancelled password leaves the main note and its flag alone.
    Type(L"draft");
    prompts.answers = {Answer::No};
    prompts.openAnswer = L"C:\\Docs\\s.vcd";
    encrypted.openResult = {DecryptStatus::Cancelled, L""};
    commands.Open();
    EXPECT_EQ(status, L"#616");
    EXPECT_EQ(view.text, L"draft");
    EXPECT_TRUE(commands.Changed());

    prompts.answers = {Answer::No};
    encrypted.openResult = {DecryptStatus::Ok, L"plain"};
    commands.Open();
    EXPECT_EQ(view.text, L"plain");
    EXPECT_EQ(commands.Caption(), L"C:\\Docs\\s.vcd");
    EXPECT_FALSE(commands.Changed());
    // Encrypted files are never added to the recent list.
    EXPECT_TRUE(menu.empty()) << "encrypted files stay out of the recent list";

    // Save of a ".vcd" note goes through the save dialog with the name and the last format.
    view.SetText(L"plain 2");
    // The save answer picks format 3 for the ".vcd" name.
    prompts.saveAnswer = ChosenSaveFile{L"C:\\Docs\\s.vcd", 3};
    EXPECT_TRUE(commands.Save());
    ASSERT_EQ(prompts.saveRequests.size(), 1u);
    EXPECT_EQ(prompts.saveRequests[0].fileName, L"C:\\Docs\\s.vcd");
    // The save format is marked once per encrypted save.
    EXPECT_EQ(encrypted.marks, 1);
    ASSERT_EQ(encrypted.saved.size(), 1u);
    EXPECT_EQ(encrypted.saved[0].text, L"plain 2");
    // The status text comes from the fake's save result.
    EXPECT_EQ(status, L"saved encrypted");
    EXPECT_FALSE(commands.Changed());
    EXPECT_EQ(files.files.count(L"C:\\Docs\\s.vcd"), 0u) << "never written in the clear";

    // A ".vcd" name typed with the text filter is still written encrypted.
    view.SetText(L"plain 3");
    // The fake's failing result makes Save As return false and the note stay changed.
    encrypted.saveResult = {false, L"#640"};
    prompts.saveAnswer = ChosenSaveFile{L"C:\\Docs\\t.VCD", 1};
    EXPECT_FALSE(commands.SaveAs());
    EXPECT_EQ(encrypted.saved.size(), 2u);
    EXPECT_EQ(files.files.count(L"C:\\Docs\\t.VCD"), 0u);
    EXPECT_TRUE(commands.Changed());
}

TEST_F(NoteFileCommandsTest, DroppedFilesAndText) {
    // A lone CR becomes CRLF and the final line end is dropped.
    files.files[kA] = "one\rtwo\r\nthree\r\n";
    store.Set(L"letz2", kB);
    commands.LoadAtStart();
    // Only the first dropped file is opened.
    commands.DropFiles({kA, kB});
    EXPECT_EQ(view.text, L"one\r\ntwo\r\nthree");
    EXPECT_EQ(commands.Caption(), kA);
    EXPECT_FALSE(commands.Changed());
    EXPECT_EQ(menu[2], kB) << "a drop leaves the recent list alone";

    files.files[kB] = std::string(65001, 'b');
    prompts.answers = {Answer::No};
    // A dropped file above 65000 bytes asks #677 as Open does; No keeps the note.
    commands.DropFiles({kB});
    EXPECT_EQ(Question(), L"#677");
    EXPECT_EQ(view.text, L"one\r\ntwo\r\nthree");

    // Dropped text is appended after a space.
    commands.DropText(L"more");
    EXPECT_EQ(view.text, L"one\r\ntwo\r\nthree more");
    commands.DropFiles({});
    // An empty drop only beeps.
    EXPECT_EQ(prompts.beeps, 1);
}

// A file handed over on the command line or through the command box (a double click in
// Explorer) follows the text rules of Open: UTF-16 is read as such.
TEST_F(NoteFileCommandsTest, CommandLineFilesFollowTheTextRulesOfOpen) {
    const std::wstring path = L"C:\\Docs\\wide.txt";
    // UTF-16 little-endian with its mark.
    files.files[path] = std::string("\xFF\xFEH\0i\0", 6);
    EXPECT_TRUE(commands.OpenFileIntoText(path, false, false));
    EXPECT_EQ(view.text, L"Hi");
    std::wstring added;
    // ReadFile reads the same way into a string without changing the note.
    EXPECT_TRUE(commands.ReadFile(path, added));
    EXPECT_EQ(added, L"Hi");
    EXPECT_TRUE(prompts.shown.empty()) << "UTF-16 with its mark is a text file";
}

// Every way a file becomes the main note remembers its encoding, and Save writes the same bytes
// back; a side note or an untitled note is ANSI unless its text needs more.
TEST_F(NoteFileCommandsTest, FilesAreSavedInTheEncodingTheyCameIn) {
    // UTF-8 without a mark, and UTF-16 big-endian with its mark.
    const std::string utf8 = "caf\xC3\xA9 \xE4\xB8\xAD";
    const std::string utf16 = std::string("\xFE\xFF\0H\x4E\x2D", 6);
    files.files[kA] = utf8;
    files.files[kB] = utf16;
    // Open, Load, drop and the recent list are the four ways a file becomes the main note.
    const std::function<void(const std::wstring&)> ways[] = {
        [&](const std::wstring& path) { prompts.openAnswer = path, commands.Open(); },
        [&](const std::wstring& path) { commands.Load(path); },
        [&](const std::wstring& path) { commands.DropFiles({path}); },
        [&](const std::wstring& path) {
            commands.AddRecentFile(path);
            commands.OpenRecent(2);
        },
    };
    for (const auto& open : ways) {
        for (const std::wstring path : {kA, kB}) {
            const std::string bytes = files.files[path];
            open(path);
            ASSERT_EQ(commands.Caption(), path);
            // Setting the same text marks the note touched, so Save writes again.
            view.SetText(view.text);  // touched, unchanged
            EXPECT_TRUE(commands.Save());
            EXPECT_EQ(files.files[path], bytes);
        }
    }
    // The last round opened b.txt through the recent list.
    EXPECT_EQ(view.text, L"H\u4e2d");
    EXPECT_EQ(commands.mainEncoding(), FileEncoding::Utf16Be);
    // No question came up, since each saved encoding could hold its text.
    EXPECT_TRUE(prompts.questions.empty());

    commands.New();
    // New resets the encoding to ANSI.
    EXPECT_EQ(commands.mainEncoding(), FileEncoding::Ansi);
}

TEST_F(NoteFileCommandsTest, TextTheCodePageCannotHoldIsNeverTurnedIntoQuestionMarks) {
    commands.SetCaption(kA);
    // The CJK character has no place in the ANSI code page.
    Type(L"caf\u00e9 \u4e2d");
    // The program's own copy of the unsaved note keeps every character meanwhile.
    commands.ForcedSave();
    // The backup is written as UTF-8 with a mark without asking.
    EXPECT_EQ(files.files[MainNoteBackupPath(kFolder)],
              "\xEF\xBB\xBF"
              "caf\xC3\xA9 \xE4\xB8\xAD");
    prompts.answers = {Answer::No};
    EXPECT_FALSE(commands.Save()) << "declined: nothing written";
    // Declining the UTF-8 question writes nothing and leaves the note changed.
    EXPECT_TRUE(Question().find(L"UTF-8") != std::wstring::npos) << Question();
    EXPECT_EQ(files.files[kA], "alpha");
    EXPECT_TRUE(commands.Changed());

    prompts.answers = {Answer::Yes};
    EXPECT_TRUE(commands.Save());
    EXPECT_EQ(files.files[kA],
              "\xEF\xBB\xBF"
              "caf\xC3\xA9 \xE4\xB8\xAD");
    EXPECT_EQ(commands.mainEncoding(), FileEncoding::Utf8Bom);
    EXPECT_FALSE(commands.Changed());
    view.SetText(L"caf\u00e9");
    EXPECT_TRUE(commands.Save());
    EXPECT_EQ(files.files[kA],
              "\xEF\xBB\xBF"
              "caf\xC3\xA9")
        << "stays UTF-8, asks once";
    // After switching, the note stays UTF-8 and no further question is asked, two questions in
    // all.
    EXPECT_EQ(prompts.questions.size(), 2u);

    // A side note saved to a file asks the same; its note file stays ANSI.
    notes.ShowNote(1);
    // A side note's Save As to a file asks the same question and writes UTF-8 with a mark, while
    // the main note keeps its own encoding.
    view.SetText(L"\u4e2d");
    prompts.saveAnswer = ChosenSaveFile{kB, 1};
    prompts.answers = {Answer::Yes};
    EXPECT_TRUE(commands.SaveAs());
    EXPECT_EQ(files.files[kB], "\xEF\xBB\xBF\xE4\xB8\xAD");
    EXPECT_EQ(commands.mainEncoding(), FileEncoding::Utf8Bom) << "the main note's own stays";
}

TEST_F(NoteFileCommandsTest, OpenFileIntoTextQuietAndSilent) {
    commands.SetCaption(L"(Untitled)");
    // Quiet mode loads the text but keeps the caption and leaves the note unchanged.
    EXPECT_TRUE(commands.OpenFileIntoText(kA, true, false));
    EXPECT_EQ(view.text, L"alpha");
    EXPECT_EQ(commands.Caption(), L"(Untitled)") << "quiet keeps the caption";
    EXPECT_FALSE(commands.Changed());

    EXPECT_TRUE(commands.Load(kB));
    EXPECT_EQ(commands.Caption(), kB);
    // Load sets the caption and status #619.
    EXPECT_EQ(status, L"#619");

    // Silent mode suppresses the error message, which Load shows; the note keeps its text.
    EXPECT_FALSE(commands.OpenFileIntoText(L"C:\\gone.txt", true, true));
    EXPECT_TRUE(prompts.shown.empty());
    EXPECT_FALSE(commands.Load(L"C:\\gone.txt"));
    EXPECT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(view.text, L"beta");
}

}  // namespace
}  // namespace vp
