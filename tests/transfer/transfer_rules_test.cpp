/*
 * Tests the rules that shape the settings a transfer package carries. It checks which note entries
 * name external files or images, and how an export points the checked ones at transfer files in
 * the notes folder. It checks how an import moves paths under the old notes folder to a new one,
 * which window-handle values stay on their computer, which archive names an import may write, and
 * that the importer's texts exist in every language. Text reads a value back for the assertions.
 */
#include "transfer/transfer_rules.h"

#include <set>
#include <string>

#include <gtest/gtest.h>

namespace {

using vp::RegFile;
using vp::RegFileKey;

// Returns "<missing>" when the key or the value is absent, and "?" when RegValueText yields
// nothing for the value.
std::wstring Text(RegFile& file, std::wstring_view key, std::wstring_view name) {
    RegFileKey* k = file.Find(key);
    auto* v = k ? k->Find(name) : nullptr;
    return v ? vp::RegValueText(*v).value_or(L"?") : L"<missing>";
}

TEST(TransferRules, ListsExternalAndImageNotesOnly) {
    // The vector index is the note number, so unset slots, like the explicitly empty entry 9,
    // stand for notes without an entry.
    std::vector<std::wstring> entries(12);
    // An empty path before the tab marks an internal note, which is not listed.
    entries[1] = L"\tInternal_";
    entries[2] = L"C:\\Docs\\todo.txt\tTodo_";
    entries[4] = L"iiC:\\Pics\\cat.bmp\tCat_";
    entries[7] = L"D:\\old.txt\u00b5Old@";  // older separator, encrypted
    entries[9] = L"";
    // Rows keep the note number and the path without the "ii" image prefix, with the name losing
    // its trailing "_" or "@". Every row starts checked.
    const auto rows = vp::ListExternalNotes(entries);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].number, 2);
    EXPECT_EQ(rows[0].path, L"C:\\Docs\\todo.txt");
    EXPECT_EQ(rows[0].name, L"Todo");
    EXPECT_FALSE(rows[0].image);
    EXPECT_EQ(rows[1].number, 4);
    EXPECT_EQ(rows[1].path, L"C:\\Pics\\cat.bmp");
    EXPECT_TRUE(rows[1].image);
    EXPECT_EQ(rows[2].path, L"D:\\old.txt");
    EXPECT_TRUE(rows[0].checked && rows[1].checked && rows[2].checked);
}

// Builds zzNotN entries of the form path, tab, name_ for notes 2, 4, 5, 6 and 8, and adds the
// notes-folder value only when one is given.
RegFile Settings(std::wstring notesFolder) {
    RegFile file;
    RegFileKey root{std::wstring(vp::kRegFileRoot), false, {}};
    if (!notesFolder.empty())
        root.values.push_back(vp::MakeRegString(L"FldrSavNotZw", notesFolder));
    root.values.push_back(vp::MakeRegString(L"zzNot2", L"C:\\Docs\\todo.txt\tTodo_"));
    root.values.push_back(vp::MakeRegString(L"zzNot4", L"iiC:\\Pics\\cat.bmp\tCat_"));
    root.values.push_back(vp::MakeRegString(L"zzNot5", L"C:\\Docs\\skip.txt\tSkip_"));
    root.values.push_back(vp::MakeRegString(L"zzNot6", L"C:\\Gone.txt\tGone_"));
    root.values.push_back(vp::MakeRegString(L"zzNot8", L"C:\\Data\\transfn8.vp\tAgain_"));
    file.keys.push_back(root);
    return file;
}

TEST(TransferRules, ExportPointsCheckedExternalNotesAtTheirTransferFiles) {
    RegFile file = Settings(L"");  // an empty value: the folder in use is written
    std::vector<vp::ExternalNoteRow> rows = {
        {2, L"Todo", L"C:\\Docs\\todo.txt", false, true},
        {4, L"Cat", L"C:\\Pics\\cat.bmp", true, true},
        {5, L"Skip", L"C:\\Docs\\skip.txt", false, false},     // unchecked: stays as it is
        {6, L"Gone", L"C:\\Gone.txt", false, true},            // missing file: stays
        {8, L"Again", L"C:\\Data\\transfn8.vp", false, true},  // already a transfer file
    };
    // C:\Gone.txt is left out of this set, so the existence callback reports it missing.
    const std::set<std::wstring> existing = {L"C:\\Docs\\todo.txt", L"C:\\Pics\\cat.bmp",
                                             L"C:\\Docs\\skip.txt", L"C:\\Data\\transfn8.vp"};
    // Only rows that are checked, whose file exists, and that are not already a transfer file
    // yield a file to copy, here notes 2 and 4. The folder is written without its trailing
    // backslash.
    const auto files = vp::PrepareExportSettings(
        file, L"C:\\Data\\", rows, [&](const std::wstring& p) { return existing.count(p) > 0; });
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0].number, 2);
    EXPECT_EQ(files[0].source, L"C:\\Docs\\todo.txt");
    EXPECT_EQ(files[1].number, 4);
    const std::wstring root(vp::kRegFileRoot);
    EXPECT_EQ(Text(file, root, L"FldrSavNotZw"), L"C:\\Data");
    EXPECT_EQ(Text(file, root, L"zzNot2"), L"C:\\Data\\transfn2.vp\tTodo_");
    // The image prefix "ii" stays in front of the new path.
    EXPECT_EQ(Text(file, root, L"zzNot4"), L"iiC:\\Data\\transfn4.vp\tCat_");
    EXPECT_EQ(Text(file, root, L"zzNot5"), L"C:\\Docs\\skip.txt\tSkip_");
    EXPECT_EQ(Text(file, root, L"zzNot6"), L"C:\\Gone.txt\tGone_");
    EXPECT_EQ(Text(file, root, L"zzNot8"), L"C:\\Data\\transfn8.vp\tAgain_");
    // The number is not padded: 17 gives transfn17.vp.
    EXPECT_EQ(vp::TransferNoteName(17), "transfn17.vp");
}

TEST(TransferRules, ImportMovesEveryPathUnderTheOldFolderToTheTarget) {
    RegFile file = Settings(L"C:\\Data");
    const std::wstring root(vp::kRegFileRoot);
    // The lower-case spelling still counts as the old folder, so case is ignored when matching it.
    file.Find(root)->values.push_back(vp::MakeRegString(L"zzNot3", L"c:\\data\\transfn3.vp\tT_"));
    // C:\Data2 only begins with the old folder's text and is left alone.
    file.Find(root)->values.push_back(vp::MakeRegString(L"zzNot9", L"C:\\Data2\\x.txt\tOther_"));
    file.keys.push_back(
        {root + L"\\remind", false, {vp::MakeRegString(L"t1", L"VLAD|C:\\Data\\quicktmp.004|x")}});
    // The call returns true when a notes folder is set; with none, as in noFolder below, it
    // returns false.
    ASSERT_TRUE(vp::RewriteNotesFolder(file, L"E:\\New Notes\\"));
    EXPECT_EQ(Text(file, root, L"FldrSavNotZw"), L"E:\\New Notes");
    EXPECT_EQ(Text(file, root, L"zzNot3"), L"E:\\New Notes\\transfn3.vp\tT_");
    EXPECT_EQ(Text(file, root, L"zzNot9"), L"C:\\Data2\\x.txt\tOther_");  // another folder
    EXPECT_EQ(Text(file, root, L"zzNot2"), L"C:\\Docs\\todo.txt\tTodo_");
    // A path in the middle of a reminder value, after a "|", is rewritten as well.
    EXPECT_EQ(Text(file, root + L"\\remind", L"t1"), L"VLAD|E:\\New Notes\\quicktmp.004|x");

    RegFile noFolder = Settings(L"");
    EXPECT_FALSE(vp::RewriteNotesFolder(noFolder, L"E:\\x"));
}

// Window handles of the program's and the toolbar's command boxes mean nothing on another
// computer: an export leaves them out, an import keeps the ones of the computer it runs on.
TEST(TransferRules, WindowHandlesStayOnTheirComputer) {
    const std::wstring root(vp::kRegFileRoot);
    RegFile exported = Settings(L"C:\\Data");
    exported.Find(root)->values.push_back(vp::MakeRegString(L"SchonGestartet", L"1234"));
    exported.Find(root)->values.push_back(vp::MakeRegString(L"hQuicktextQQ", L"5678"));
    // With no rows and every file present, only the handle values can change.
    vp::PrepareExportSettings(exported, L"C:\\Data", {}, [](const std::wstring&) { return true; });
    EXPECT_EQ(Text(exported, root, L"schonGestartet"), L"<missing>");
    EXPECT_EQ(Text(exported, root, L"hQuicktextQQ"), L"<missing>");
    EXPECT_EQ(Text(exported, root, L"zzNot2"), L"C:\\Docs\\todo.txt\tTodo_");

    // A package of an older version still carries them.
    RegFile package = Settings(L"C:\\Data");
    package.Find(root)->values.push_back(vp::MakeRegString(L"schonGestartet", L"1234"));
    package.Find(root)->values.push_back(vp::MakeRegString(L"hQuicktextQQ", L"5678"));
    // The computer running the import has its own hQuicktextQQ of 42 and no schonGestartet.
    RegFile present = Settings(L"D:\\Here");
    present.Find(root)->values.push_back(vp::MakeRegString(L"hQuicktextQQ", L"42"));
    // Handle values are removed from the package and taken from this computer where it has them:
    // hQuicktextQQ becomes 42 and schonGestartet disappears.
    vp::KeepThisComputersValues(package, &present);
    EXPECT_EQ(Text(package, root, L"schonGestartet"), L"<missing>");
    EXPECT_EQ(Text(package, root, L"hQuicktextQQ"), L"42");
    // Without this computer's settings, every handle value is dropped.
    vp::KeepThisComputersValues(package, nullptr);
    EXPECT_EQ(Text(package, root, L"hQuicktextQQ"), L"<missing>");
}

TEST(TransferRules, OnlyTheFilesAnExportWritesMayBeImported) {
    struct Case {
        const char* name;
        bool ok;
    };
    // Accepted names are the settings file, the quick-text file (case ignored), quicktmp with
    // "$$$" or a three-digit extension, and transfn with one to three digits and ".vp". Any drive,
    // separator, ".." part, other extension length or extra suffix is refused.
    const Case cases[] = {
        {"vptransf.reg", true},
        {"VPTRANSF.REG", true},
        {"QuickText.dat", true},
        {"quicktmp.001", true},
        {"quicktmp.$$$", true},
        {"quicktmp.999", true},
        {"transfn7.vp", true},
        {"transfn999.vp", true},
        {"..\\evil.txt", false},
        {"../evil.txt", false},
        {"..", false},
        {"C:\\Windows\\x.dll", false},
        {"\\quicktmp.001", false},
        {"/etc/quicktmp.001", false},
        {"C:quicktmp.001", false},
        {"sub\\quicktmp.001", false},
        {"sub/quicktmp.001", false},
        {"quicktmp.", false},
        {"quicktmp.0001", false},
        {"quicktmp.0:s", false},
        {"quicktmp.00 ", false},
        {"transfn.vp", false},
        {"transfn1234.vp", false},
        {"transfn1.vp.exe", false},
        {"vellumpad.exe", false},
        {"desktop.ini", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(vp::IsImportableName(c.name), c.ok) << c.name;
    // Note files are recognised in any case, and the settings file does not count as one.
    EXPECT_TRUE(vp::IsNoteFileName(L"QUICKTMP.012"));
    EXPECT_FALSE(vp::IsNoteFileName(L"vptransf.reg"));
}

TEST(TransferRules, PathReplacementStopsAtNameBoundaries) {
    // The old folder is replaced only where a backslash, a "|", a tab or the end follows it, so
    // C:\nx\b stays.
    EXPECT_EQ(vp::ReplacePath(L"C:\\n\\a|C:\\n|C:\\nx\\b|C:\\n\tz", L"C:\\n", L"D:\\m"),
              L"D:\\m\\a|D:\\m|C:\\nx\\b|D:\\m\tz");
}

}  // namespace

#include "transfer/importer_texts.h"

namespace {

TEST(ImporterTexts, EveryIdInEveryLanguageWithItsPlaceholder) {
    // Offset 400 is the reference language: an unknown offset falls back to the same English text.
    const int offsets[] = {0, 400, 1900, 3900, 5900, 7900, 9900, 11900};
    for (const int id : vp::importer_text::kAll) {
        // Whether an id takes a path is decided from its English text; every language must then
        // carry %s exactly when English does, and must differ from English.
        const bool takesPath = vp::ImporterText(id, 400).find(L"%s") != std::wstring::npos;
        for (const int offset : offsets) {
            const std::wstring text = vp::ImporterText(id, offset);
            EXPECT_FALSE(text.empty()) << id << "+" << offset;
            EXPECT_EQ(text.find(L"%s") != std::wstring::npos, takesPath) << id << "+" << offset;
            if (offset != 400) {
                EXPECT_NE(text, vp::ImporterText(id, 400))
                    << id << "+" << offset << " untranslated";
            }
        }
    }
    // The third argument replaces %s.
    EXPECT_EQ(vp::ImporterText(109, 400, L"C:\\x"), L"The directory C:\\x does not exist!");
    EXPECT_EQ(vp::ImporterText(107, 0), L"Weiter >");
    EXPECT_EQ(vp::ImporterText(107, 12345), L"Next >");  // unknown offset: English
}

}  // namespace
