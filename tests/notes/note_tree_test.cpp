/*
 * Tests the note tree model against an in-memory store: building categories from category values
 * and note entries, saving them back, deleting and renumbering categories, picking free note
 * numbers, scanning the notes menu, renaming, drag moves, sorting and the collapse mask. Each
 * fixture test starts from an empty store whose main key already exists. It calls Build, changes
 * the tree, and then checks both the tree and the raw stored values, so the order Build, change,
 * SaveCategories matters. A last test checks IsPictureFile on its own.
 */
#include "notes/note_tree.h"

#include <gtest/gtest.h>

#include "core/memory_store.h"
#include "support/english_note_texts.h"
#include "support/memory_file_system.h"

namespace vp {
namespace {

class NoteTreeTest : public ::testing::Test {
  protected:
    // The main key has to exist before any Set or Get. Apart from that key, the store is empty for
    // each test.
    NoteTreeTest() { store.CreateKey(kMainKey, RegRoot::CurrentUser); }
    // Lists the note numbers of one category in tree order, so an order-sensitive check is a
    // single vector comparison.
    std::vector<int> Numbers(size_t category) {
        std::vector<int> out;
        for (const auto& n : tree.categories()[category].notes) out.push_back(n.number);
        return out;
    }
    MemoryStore store;
    test::EnglishNoteTexts texts;
    NoteTreeModel tree;
};

TEST_F(NoteTreeTest, BuildsCategoriesWithLockMarksAndSkipsCorruptValues) {
    store.Set(L"zzK1", L"Work;7;12;");
    // "NoSemicolon" has no field separator and is dropped. That is why only two categories come
    // out, and they keep the tags K1 and K3 from their value names instead of being renumbered.
    store.Set(L"zzK2", L"NoSemicolon");
    // In "Misc" the empty field, "abc" and 5000 are all skipped, which leaves only note 12.
    store.Set(L"zzK3", L"Misc;;abc;5000;12;");
    store.Set(L"zzNot7", L"\tBank@");
    store.Set(L"zzNot12", L"C:\\x.txt\tx.txt_");
    tree.Build(store, texts);
    ASSERT_EQ(tree.categories().size(), 2u);
    EXPECT_EQ(tree.categories()[0].name, L"Work");
    EXPECT_EQ(tree.categories()[0].tag(), L"K1");
    // Note 7 has the @ flag, and it stays visible in the text. Note 12 is a file entry, so its
    // text is the file name after the TAB, without the plain flag.
    EXPECT_EQ(tree.categories()[0].notes[0].text, L"Bank@");
    EXPECT_EQ(tree.categories()[0].notes[1].text, L"x.txt");
    EXPECT_EQ(tree.categories()[1].tag(), L"K3");
    EXPECT_EQ(Numbers(1), std::vector<int>{12});
    // Rebuilding with false and the list {12} drops the @ mark from note 7 and leaves note 12 out
    // of Work.
    tree.Build(store, texts, false, {12});
    EXPECT_EQ(tree.categories()[0].notes[0].text, L"Bank");
    EXPECT_EQ(Numbers(0), std::vector<int>{7});
}

TEST_F(NoteTreeTest, CategoryMaxRules) {
    store.Set(L"zzK11", L"Eleven;");
    // An empty, non-numeric or negative maximum falls back to 10, so zzK11 is beyond the scan and
    // no category is built.
    for (const wchar_t* max : {L"", L"x", L"-1"}) {
        store.Set(L"zzKMax", max);
        tree.Build(store, texts);
        EXPECT_TRUE(tree.categories().empty()) << max << ": 10 assumed, zzK11 not read";
    }
    store.Set(L"zzKMax", L"11");
    tree.Build(store, texts);
    ASSERT_EQ(tree.categories().size(), 1u);
    store.Set(L"zzKMax", L"99999999");  // a corrupt value must not stall the start
    tree.Build(store, texts);
    EXPECT_EQ(tree.categories().size(), 1u);
    // Saving writes the maximum from the categories actually built, 11, not the 99999999 that was
    // read.
    tree.SaveCategories(store);
    EXPECT_EQ(store.Get(L"zzKMax"), L"11");
}

TEST_F(NoteTreeTest, DeleteCategoryRenumbersAndRemovesStaleValues) {
    store.Set(L"zzK1", L"A;1;");
    store.Set(L"zzK2", L"B;");
    store.Set(L"zzK3", L"C;3;");
    store.Set(L"zzKMax", L"3");
    tree.Build(store, texts);
    // Index 0 still holds note 1, so DeleteCategory refuses and returns false.
    EXPECT_FALSE(tree.DeleteCategory(store, 0)) << "a category with notes stays";
    // Deleting B at index 1 shifts C down to tag K2. zzK2 is rewritten with C's value, zzK3 is
    // removed and zzKMax drops from 3 to 2.
    EXPECT_TRUE(tree.DeleteCategory(store, 1));
    EXPECT_EQ(tree.categories()[1].tag(), L"K2");
    EXPECT_EQ(store.Get(L"zzK2"), L"C;3;");
    EXPECT_TRUE(store.ReadValue(RegRoot::CurrentUser, kMainKey, L"zzK3").notFound);
    EXPECT_EQ(store.Get(L"zzKMax"), L"2");

    // With a gap in the numbers no stale category survives to come back twice.
    store.Set(L"zzK5", L"Gap;");
    store.Set(L"zzKMax", L"5");
    // With tags K1, K2 and K5 present and the maximum at 5, Build yields three categories.
    tree.Build(store, texts);
    ASSERT_EQ(tree.categories().size(), 3u);
    // NewCategory takes one past the highest tag, K6, rather than the free K3.
    const size_t added = tree.NewCategory(L"New Category");
    EXPECT_EQ(tree.categories()[added].tag(), L"K6") << "never reuses a tag in use";
    tree.SaveCategories(store);
    EXPECT_TRUE(tree.DeleteCategory(store, added));
    EXPECT_TRUE(tree.DeleteCategory(store, 2));
    // After K6 and Gap are deleted and the tree is rebuilt, only two categories return, so neither
    // zzK5 nor zzK6 is left behind.
    tree.Build(store, texts);
    EXPECT_EQ(tree.categories().size(), 2u);
}

TEST_F(NoteTreeTest, NewSideNoteTakesLowestFreeNumber) {
    // With no category built there is nowhere to file a note, so noCategory is set.
    EXPECT_TRUE(tree.NewSideNote(store, texts, 0, std::nullopt).noCategory);
    store.Set(L"zzK1", L"A;1;");
    store.Set(L"zzNot1", L"\tOne_");
    // An empty zzNot2 counts as free, so the lowest free number is 2 even though the value exists.
    store.Set(L"zzNot2", L"");
    tree.Build(store, texts);
    const auto made = tree.NewSideNote(store, texts, 0, std::nullopt);
    ASSERT_EQ(made.number, 2);
    // The new entry is internal, with an empty path before the TAB, the default name for number 2
    // and the plain flag.
    EXPECT_EQ(store.Get(L"zzNot2"), L"\tVellumpad 2_");
    // Position 0 places the file note after the note at index 0, which gives the order 1, 3, 2.
    // Its name is the file name taken from the path.
    const auto file = tree.NewSideNote(store, texts, 0, 0, L"C:\\docs\\plan.txt");
    ASSERT_EQ(file.number, 3);
    EXPECT_EQ(store.Get(L"zzNot3"), L"C:\\docs\\plan.txt\tplan.txt_");
    EXPECT_EQ(Numbers(0), (std::vector<int>{1, 3, 2}));
    tree.SaveCategories(store);
    EXPECT_EQ(store.Get(L"zzK1"), L"A;1;3;2;");
    // With every number from 4 to 999 taken, no number is left. noCategory stays false because a
    // category exists.
    for (int n = 4; n <= 999; ++n) store.Set(SideNoteValueName(n), L"\tx_");
    const auto full = tree.NewSideNote(store, texts, 0, std::nullopt);
    EXPECT_FALSE(full.number.has_value());
    EXPECT_FALSE(full.noCategory);
}

TEST_F(NoteTreeTest, NotesMenuScanStopsAtFiveWhenFiveAndSixAreMissing) {
    // Only notes 1, 7 and 9 exist. The missing pair 5 and 6 ends the scan after note 1.
    for (int n : {1, 7, 9}) store.Set(SideNoteValueName(n), L"\tN" + std::to_wstring(n) + L"_");
    auto numbers = [&] {
        std::vector<int> out;
        for (const auto& item : ScanNotesMenu(store)) out.push_back(item.number);
        return out;
    };
    EXPECT_EQ(numbers(), std::vector<int>{1});
    store.Set(L"zzNot6", L"");  // exists, though empty: the scan goes on
    EXPECT_EQ(numbers(), (std::vector<int>{1, 7, 9}));
    // A menu caption is the note number, a space and the note name.
    EXPECT_EQ(ScanNotesMenu(store)[1].caption, L"7 N7");
}

TEST_F(NoteTreeTest, RenameKeepsLocationAndFlag) {
    // RenameNote replaces only the name between the micro-sign separator and the @ flag, and keeps
    // the path.
    store.Set(L"zzNot4", L"C:\\b.txt\u00b5Bank@");
    EXPECT_TRUE(NoteTreeModel::RenameNote(store, 4, L"Savings"));
    EXPECT_EQ(store.Get(L"zzNot4"), L"C:\\b.txt\u00b5Savings@");
    // Refused names are the empty one, names ending in a flag character and names containing a
    // TAB.
    for (const wchar_t* bad : {L"", L"x_", L"y@", L"a\tb"}) {
        EXPECT_FALSE(NoteTreeModel::RenameNote(store, 4, bad));
    }
    EXPECT_FALSE(NoteTreeModel::RenameNote(store, 5, L"NoEntry"));
    store.Set(L"zzK1", L"A;4;");
    tree.Build(store, texts);
    // A semicolon would split the category value into extra fields, so that name is refused.
    EXPECT_FALSE(tree.RenameCategory(store, 0, L"a;b"));
    EXPECT_TRUE(tree.RenameCategory(store, 0, L"Finance"));
    EXPECT_EQ(store.Get(L"zzK1"), L"Finance;4;");
}

TEST_F(NoteTreeTest, DragMovesAndSortAndDelete) {
    store.Set(L"zzK1", L"A;1;2;3;");
    store.Set(L"zzK2", L"B;4;");
    store.Set(L"zzK3", L"C;");
    for (int n = 1; n <= 4; ++n)
        store.Set(SideNoteValueName(n), L"\t" + std::wstring(1, L'e' - n) + L"_");
    tree.Build(store, texts);
    tree.MoveNote(0, 0, 0, 2);  // note 1 after note 3
    EXPECT_EQ(Numbers(0), (std::vector<int>{2, 3, 1}));
    tree.MoveNote(0, 1, 1, std::nullopt);  // onto category B: last child
    EXPECT_EQ(Numbers(1), (std::vector<int>{4, 3}));
    // Moving A behind C gives the order B, C, A. Tags follow positions, so A now carries K3.
    EXPECT_TRUE(tree.MoveCategoryAfter(0, 2));
    EXPECT_EQ(tree.categories()[2].name, L"A");
    EXPECT_EQ(tree.categories()[2].tag(), L"K3");
    EXPECT_FALSE(tree.MoveCategoryAfter(1, 0)) << "already follows it";
    tree.SortCategory(0);  // B: 4 ("a") before 3 ("b")
    EXPECT_EQ(Numbers(0), (std::vector<int>{4, 3}));

    test::MemoryFileSystem files;
    files.files[InternalNoteFilePath(L"C:\\D", 3)] = "x";
    // DeleteNote removes the internal file under the folder, clears zzNot3 and drops note 3 from
    // B. It also saves all categories, which is why zzK1 and zzK3 show the moved order.
    tree.DeleteNote(store, files, L"C:\\D", 3);
    EXPECT_TRUE(files.files.empty());
    EXPECT_TRUE(store.Get(L"zzNot3").empty());
    EXPECT_EQ(store.Get(L"zzK1"), L"B;4;");
    EXPECT_EQ(store.Get(L"zzK3"), L"A;2;1;");
}

TEST_F(NoteTreeTest, CollapseMaskRoundTrips) {
    store.Set(L"zzK1", L"A;");
    store.Set(L"zzK3", L"C;");
    tree.Build(store, texts);
    // The mask read back equals the one applied: the first category is collapsed and the second is
    // left expanded.
    tree.ApplyCollapseMask(L"4");
    EXPECT_FALSE(tree.categories()[0].expanded);
    EXPECT_TRUE(tree.categories()[1].expanded);
    EXPECT_EQ(tree.CollapseMask(), L"4");
}

TEST(DroppedFileKind, PicturesByExtensionInAnyCase) {
    const struct {
        const wchar_t* path;
        bool picture;
    } cases[] = {
        {L"C:\\photos\\Holiday.JPG", true},
        {L"C:\\a.jpeg", true},
        {L"C:\\a.gif", true},
        {L"C:\\a.Bmp", true},
        {L"C:\\a.wmf", true},
        {L"C:\\a.EMF", true},
        {L"C:\\a.ico", true},
        {L"C:\\a.cur", true},
        // PNG is not among the kinds the note shows: it is asked about as a file.
        {L"C:\\a.png", false},
        {L"C:\\list.txt", false},
        {L"C:\\jpg", false},
        {L"C:\\folder.jpg\\notes", false},
        {L"", false},
    };
    // Only the extension decides, compared in any case. A bare "jpg" with no dot, a folder named
    // like a picture and an empty path are not pictures.
    for (const auto& c : cases) EXPECT_EQ(IsPictureFile(c.path), c.picture) << c.path;
}

}  // namespace
}  // namespace vp
