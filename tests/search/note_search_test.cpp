/*
 * Tests the all-notes find, which walks notes in tree order, and the note sources it reads from.
 * RunFind first searches the shown note's text from nextStart. It then asks the source for each
 * following note in order, wraps round, and stops at the first hit or when startNote comes round.
 * MapSource logs every note asked for, so the tests check the exact visiting order.
 * PlannedNoteSource serves texts added in memory ahead of files decoded by a codec.
 */
#include "search/note_search.h"

#include <gtest/gtest.h>

#include "base/cp1252_codec.h"
#include "core/memory_store.h"
#include "notes/note_tree.h"
#include "support/cp1252_test_codec.h"
#include "support/english_note_texts.h"
#include "support/memory_file_system.h"

namespace vp {
namespace {

// Notes by number; a missing note is one that is not searched (locked, a picture).
class MapSource : public NoteTextSource {
  public:
    // Notes without an entry make TextOf return nullopt, which the pass skips. Each call is logged
    // in asked, found or not.
    std::map<int, std::wstring> texts;
    std::vector<int> asked;
    std::optional<std::wstring> TextOf(int note) override {
        asked.push_back(note);
        const auto it = texts.find(note);
        if (it == texts.end()) return std::nullopt;
        return it->second;
    }
};

class NoteSearchTest : public ::testing::Test {
  protected:
    NoteSearchTest() {
        store.CreateKey(kMainKey, RegRoot::CurrentUser);
        // Work lists notes 5 and 3. Home lists 7 and 5 again, so the expected order 0, 5, 3, 7
        // keeps 5 only at its first place.
        store.Set(L"zzK1", L"Work;5;3;");
        store.Set(L"zzK2", L"Empty;");
        store.Set(L"zzK3", L"Home;7;5;");  // 5 twice: searched once
        // Note entries 3, 5 and 7 must exist for the tree to place them.
        for (int n : {3, 5, 7}) store.Set(L"zzNot" + std::to_wstring(n), L"\tnote");
        tree.Build(store, texts);
        order = NotesInTreeOrder(tree);
        // A plain, case-insensitive matcher for "needle" with no error sink.
        matcher = TextMatcher::Create(L"needle", {}, nullptr);
    }
    FindResult Find(int shown, int start, size_t nextStart = 0) {
        FindRequest request;
        request.shownNote = shown;
        // count is checked before operator[], because indexing a missing note would insert an
        // empty text and turn a skipped note into a searched one.
        request.shownText = source.texts.count(shown) ? source.texts[shown] : L"";
        request.nextStart = nextStart;
        request.allNotes = true;
        request.startNote = start;
        return RunFind(*matcher, order, request, source);
    }
    MemoryStore store;
    test::EnglishNoteTexts texts;
    NoteTreeModel tree;
    std::vector<int> order;
    std::unique_ptr<TextMatcher> matcher;
    MapSource source;
};

TEST_F(NoteSearchTest, TreeOrderStartsWithTheMainNote) {
    EXPECT_EQ(order, (std::vector<int>{0, 5, 3, 7}));
}

TEST_F(NoteSearchTest, FindNextInTheShownNoteThenWrapsInTreeOrder) {
    source.texts = {{0, L"main"}, {5, L"no"}, {3, L"a NEEDLE here"}, {7, L"needle needle"}};
    FindResult r = Find(7, 7, 0);
    EXPECT_EQ(r.kind, FindResult::Kind::HitInShownNote);
    EXPECT_EQ(r.hit.position, 0u);
    // Note 7 is never in asked because its text comes through the request and not the source.
    r = Find(7, 7, 13);  // past the last hit of note 7: on to 0, 5, then 3
    ASSERT_EQ(r.kind, FindResult::Kind::HitInOtherNote);
    EXPECT_EQ(r.note, 3);
    EXPECT_EQ(r.hit.position, 2u);
    EXPECT_EQ(source.asked, (std::vector<int>{0, 5, 3}));
}

TEST_F(NoteSearchTest, NoHitVisitsEveryOtherNoteOnceAndEndsAtTheStart) {
    source.texts = {{0, L"main"}, {5, L"five"}, {3, L"three"}, {7, L"seven"}};
    // With no hit, the pass runs 3 and 7, wraps to 0 and stops before asking for 5 again.
    const FindResult r = Find(5, 5);
    EXPECT_EQ(r.kind, FindResult::Kind::NoMoreMatch);
    EXPECT_EQ(source.asked, (std::vector<int>{3, 7, 0}));
}

TEST_F(NoteSearchTest, ThePassEndsWhenItsStartNoteComesRound) {
    // Began in 5, which was searched then; now in 3 after a hit there: 7 and 0 remain.
    source.texts = {{0, L""}, {5, L"needle"}, {3, L"x"}, {7, L"y"}};
    // Starting note 5 is not asked again, so its "needle" gives no match in this pass.
    const FindResult r = Find(3, 5);
    EXPECT_EQ(r.kind, FindResult::Kind::NoMoreMatch);
    EXPECT_EQ(source.asked, (std::vector<int>{7, 0}));
}

TEST_F(NoteSearchTest, LockedNotesAreSkipped) {
    source.texts = {{0, L""}, {3, L"needle"}, {7, L""}};  // 5 is locked: no text offered
    // Note 5 yields nullopt and is skipped, so the hit comes from 3.
    const FindResult r = Find(0, 0);
    ASSERT_EQ(r.kind, FindResult::Kind::HitInOtherNote);
    EXPECT_EQ(r.note, 3);
}

TEST_F(NoteSearchTest, ErrorsAndCancelEndThePass) {
    // The 2^20-character note 5 makes the pattern fail as TooComplex, ending the pass before note
    // 3 with its "needle" is reached.
    source.texts = {{0, L""}, {5, std::wstring(1 << 20, L'a')}, {3, L"needle"}};
    FindOutcome unused;
    matcher = TextMatcher::Create(L"(a+)+b", {.regex = true}, &unused);
    FindResult r = Find(0, 0);
    EXPECT_EQ(r.kind, FindResult::Kind::Failed);
    EXPECT_EQ(r.error, SearchError::TooComplex);

    matcher = TextMatcher::Create(L"needle", {}, nullptr);
    // Cancel is already set, so the pass ends as Cancelled before finding anything.
    std::atomic<bool> cancel{true};
    FindRequest request;
    request.allNotes = true;
    r = RunFind(*matcher, order, request, source, &cancel);
    EXPECT_EQ(r.error, SearchError::Cancelled);
}

TEST(PlannedNoteSource, TextsInMemoryWinOverFilesAndUnreadableNotesAreSkipped) {
    test::MemoryFileSystem files;
    test::Cp1252TestCodec codec;
    // The literal is split because "\xdfe" would read the 'e' as part of the hex escape.
    files.files[L"C:\\n\\quicktmp.004"] =
        "Gr\xfc\xdf"
        "e";
    PlannedNoteSource source(files, codec);
    source.AddFile(4, L"C:\\n\\quicktmp.004");
    source.AddFile(6, L"C:\\n\\missing");
    source.AddFile(8, L"C:\\n\\quicktmp.004");
    // The text added for note 8 wins over its file, whatever order the two were registered in.
    source.AddText(8, L"edited in the window");
    EXPECT_EQ(source.TextOf(4), L"Grüße");
    EXPECT_EQ(source.TextOf(6), std::nullopt);
    EXPECT_EQ(source.TextOf(8), L"edited in the window");
    EXPECT_EQ(source.TextOf(9), std::nullopt);
}

// Note files in a single-byte code page are searched in their bytes by a plain search and
// decoded for a regular expression: both report the same note and position, and a note
// edited in the window is searched in its edited text, not in its file.
TEST_F(NoteSearchTest, NoteFilesAreSearchedInTheirBytesOrDecoded) {
    test::MemoryFileSystem files;
    Cp1252Codec codec;
    files.files[L"C:\\n\\3"] = "nothing";
    // In Windows-1252, 0xC4 is Ä and 0xE4 is ä.
    files.files[L"C:\\n\\5"] = "zwei \xC4pfel";
    files.files[L"C:\\n\\7"] = "\xE4pfel here";
    PlannedNoteSource planned(files, codec);
    for (int n : {3, 5, 7}) planned.AddFile(n, L"C:\\n\\" + std::to_wstring(n));
    // Note 5's edited text replaces its file, so the file's "Äpfel" is not found and the hit falls
    // to note 7.
    planned.AddText(5, L"edited: no fruit");
    FindRequest request;
    request.allNotes = true;
    // The plain matcher searches the file bytes and the regex matcher the decoded text; both must
    // give note 7, position 0, length 5.
    for (const SearchOptions& options : {SearchOptions{}, SearchOptions{.regex = true}}) {
        matcher = TextMatcher::Create(L"ÄPFEL", options, nullptr);
        const FindResult r = RunFind(*matcher, order, request, planned);
        ASSERT_EQ(r.kind, FindResult::Kind::HitInOtherNote) << options.regex;
        EXPECT_EQ(r.note, 7);
        EXPECT_EQ(r.hit.position, 0u);
        EXPECT_EQ(r.hit.length, 5u);
    }
    planned.AddText(5, L"edited: zwei \xC4pfel");
    // This reuses the regex matcher left from the last loop run. The hit is at 13 because "edited:
    // " is 8 characters and "zwei " is 5.
    const FindResult r = RunFind(*matcher, order, request, planned);
    EXPECT_EQ(r.note, 5);
    EXPECT_EQ(r.hit.position, 13u);
}

}  // namespace
}  // namespace vp
