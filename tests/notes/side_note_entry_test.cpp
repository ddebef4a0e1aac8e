/*
 * Tests how side-note entries are parsed, read from the store, formatted and turned into file
 * paths, and which note names are valid. An entry is an optional path, then a separator (TAB or a
 * micro sign), then the name, and it ends in a flag character: _ for plain, @ for encrypted.
 */
#include "notes/side_note_entry.h"

#include <gtest/gtest.h>

#include "core/memory_store.h"
#include "support/english_note_texts.h"

namespace vp {
namespace {

TEST(ParseSideNoteEntry, ReadsAllSeparatorsAndLocations) {
    struct Case {
        std::wstring entry;
        NoteLocation location;
        std::wstring path, name;
        wchar_t flag;
    };
    // Both micro sign forms, U+00B5 and U+03BC, separate just as a TAB does. An empty path means
    // the note is internal, and an "ii" prefix marks an image note.
    const Case cases[] = {
        {L"\tShopping_", NoteLocation::Internal, L"", L"Shopping", L'_'},
        {L"\u00b5Shopping_", NoteLocation::Internal, L"", L"Shopping", L'_'},
        {L"\u03bcBank@", NoteLocation::Internal, L"", L"Bank", L'@'},
        {L"C:\\a\\list.txt\tlist.txt_", NoteLocation::External, L"C:\\a\\list.txt", L"list.txt",
         L'_'},
        {L"C:\\old\u00b5list@", NoteLocation::External, L"C:\\old", L"list", L'@'},
        // The last TAB wins over an earlier micro sign; a micro sign in a name is kept.
        {L"C:\\x\u00b5y\tna\u00b5me_", NoteLocation::External, L"C:\\x\u00b5y", L"na\u00b5me",
         L'_'},
        // Image notes are never encrypted.
        {L"iiC:\\pic.jpg\tHoliday@", NoteLocation::Image, L"C:\\pic.jpg", L"Holiday", L'_'},
        // No separator: internal, the whole string is name and flag.
        {L"Plain_", NoteLocation::Internal, L"", L"Plain", L'_'},
        {L"", NoteLocation::Internal, L"", L"", L'_'},
        // Corrupt: nothing after the separator; a flag that is neither reads as plain.
        {L"C:\\f.txt\t", NoteLocation::External, L"C:\\f.txt", L"", L'_'},
        {L"\tNamex", NoteLocation::Internal, L"", L"Name", L'_'},
    };
    // Each field is checked separately, with the raw entry printed on a failure.
    for (const Case& c : cases) {
        const SideNoteEntry e = ParseSideNoteEntry(c.entry);
        EXPECT_EQ(e.location, c.location) << c.entry;
        EXPECT_EQ(e.path, c.path) << c.entry;
        EXPECT_EQ(e.name, c.name) << c.entry;
        EXPECT_EQ(e.flag, c.flag) << c.entry;
    }
}

TEST(SideNoteEntry, MissingAndEmptyValuesAreTheDefaultInternalNote) {
    MemoryStore store;
    store.CreateKey(kMainKey, RegRoot::CurrentUser);
    store.Set(L"zzNot8", L"");
    const test::EnglishNoteTexts texts;
    // Number 7 has no value and number 8 has an empty one. Both read as not existing and get the
    // default internal name with their own number.
    for (int n : {7, 8}) {
        const StoredEntry s = ReadSideNoteEntry(store, texts, n);
        EXPECT_FALSE(s.exists);
        EXPECT_EQ(s.entry.location, NoteLocation::Internal);
        EXPECT_EQ(s.entry.name, L"Vellumpad " + std::to_wstring(n));
        EXPECT_FALSE(s.entry.encrypted());
    }
}

TEST(SideNoteEntry, FilePathsAndNames) {
    // The number is zero-padded to three digits after "quicktmp.", and a folder that already ends
    // in a backslash does not get a second one.
    EXPECT_EQ(InternalNoteFilePath(L"C:\\Notes", 4), L"C:\\Notes\\quicktmp.004");
    EXPECT_EQ(InternalNoteFilePath(L"C:\\Notes\\", 123), L"C:\\Notes\\quicktmp.123");
    EXPECT_EQ(FormatSideNoteEntry(L"", L"Vellumpad 5", L'_'), L"\tVellumpad 5_");
    // An external entry keeps its own path, so the folder and the number passed in are ignored.
    EXPECT_EQ(NoteFilePath(L"D:", 9, ParseSideNoteEntry(L"E:\\t.txt\tt_")), L"E:\\t.txt");
    // Empty names are refused, as are names ending in a flag and names containing a TAB or either
    // micro sign, because these would be read as separators or flags.
    for (const wchar_t* bad : {L"", L"a_", L"a@", L"a\tb", L"x\u00b5", L"\u03bcy"}) {
        EXPECT_FALSE(IsValidNoteName(bad)) << bad;
    }
    EXPECT_TRUE(IsValidNoteName(L"Bank"));
}

}  // namespace
}  // namespace vp
