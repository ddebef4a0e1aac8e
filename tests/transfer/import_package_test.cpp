/*
 * Tests LoadImportPackage on packages built in memory. Settings writes registration-file text with
 * one value under the program's root key and, on request, a second, foreign key. Package zips
 * named entries and wraps the archive with BuildPackage, adding importer text, an export time and
 * a computer name. A sound package yields its notes and settings. A hostile or damaged one is
 * refused whole, with a refusal kind and a detail text, and yields neither notes nor settings.
 */
#include "transfer/import_package.h"

#include <string>

#include <gtest/gtest.h>

#include "transfer/package_format.h"
#include "transfer/zip_archive.h"

namespace {

using vp::ImportRefusal;

std::string Settings(std::wstring_view extraKey = {}) {
    vp::RegFile file;
    file.keys.push_back(
        {std::wstring(vp::kRegFileRoot), false, {vp::MakeRegString(L"FldrSavNotZw", L"C:\\Old")}});
    if (!extraKey.empty())
        file.keys.push_back(
            {std::wstring(extraKey), false, {vp::MakeRegString(L"evil", L"x.exe")}});
    return vp::WriteRegFile(file);
}

// The writer accepts even path-like names such as ..\evil.txt, so refusing them is left to the
// loader under test.
std::string Package(const std::vector<std::pair<std::string, std::string>>& entries) {
    vp::ZipWriter writer;
    for (const auto& [name, data] : entries) EXPECT_TRUE(writer.Add(name, data));
    return vp::BuildPackage("MZ importer", "5.3.2024", "DESK", writer.Finish());
}

TEST(ImportPackage, ASoundPackageYieldsItsNotesAndSettings) {
    // Of the three entries, vptransf.reg becomes the settings and the other two become notes. Note
    // bytes, embedded zero bytes included, come back unchanged.
    const auto package = vp::LoadImportPackage(Package({{"quicktmp.001", "one"},
                                                        {"vptransf.reg", Settings()},
                                                        {"transfn4.vp", std::string("\0Vpc", 4)}}));
    ASSERT_EQ(package.refusal, ImportRefusal::None)
        << std::string(package.detail.begin(), package.detail.end());
    EXPECT_EQ(package.exportTime, "5.3.2024");
    EXPECT_EQ(package.computerName, "DESK");
    ASSERT_EQ(package.notes.size(), 2u);
    EXPECT_EQ(package.notes[0].name, L"quicktmp.001");
    EXPECT_EQ(package.notes[1].bytes, std::string("\0Vpc", 4));
    ASSERT_EQ(package.settings.keys.size(), 1u);
}

TEST(ImportPackage, HostilePackagesAreRefusedWhole) {
    // Refused cases: parent-folder names with either slash, drive-absolute and rooted paths, and
    // folder entries. A key outside the program's root is also refused, even under
    // HKEY_CURRENT_USER. Further cases are an archive cut 30 bytes short, text with no package
    // marker, a missing settings entry, and two entries whose names differ only in case.
    const std::string sound = Package({{"quicktmp.001", "one"}, {"vptransf.reg", Settings()}});
    struct Case {
        const char* what;
        std::string file;
        ImportRefusal refusal;
        std::wstring detail;
    };
    const Case cases[] = {
        {"parent folder", Package({{"..\\evil.txt", "x"}, {"vptransf.reg", Settings()}}),
         ImportRefusal::ForbiddenFile, L"..\\evil.txt"},
        {"parent folder, slash", Package({{"quicktmp.001", "x"}, {"../quicktmp.002", "x"}}),
         ImportRefusal::ForbiddenFile, L"../quicktmp.002"},
        {"absolute", Package({{"C:\\Windows\\evil.dll", "x"}}), ImportRefusal::ForbiddenFile,
         L"C:\\Windows\\evil.dll"},
        {"rooted", Package({{"/quicktmp.001", "x"}}), ImportRefusal::ForbiddenFile,
         L"/quicktmp.001"},
        {"folder", Package({{"sub/", ""}}), ImportRefusal::ForbiddenFile, L"sub/"},
        {"Run key",
         Package(
             {{"vptransf.reg",
               Settings(L"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Run")}}),
         ImportRefusal::ForeignKey,
         L"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Run"},
        {"machine key",
         Package({{"vptransf.reg", Settings(L"HKEY_LOCAL_MACHINE\\Software\\orvel\\vellumpad")}}),
         ImportRefusal::ForeignKey, L"HKEY_LOCAL_MACHINE\\Software\\orvel\\vellumpad"},
        {"truncated", sound.substr(0, sound.size() - 30), ImportRefusal::Damaged,
         L"archive cut short"},
        {"no marker", "MZ just the importer", ImportRefusal::NoData, L""},
        {"no settings", Package({{"quicktmp.001", "x"}}), ImportRefusal::Damaged,
         L"vptransf.reg incomplete"},
        {"twice the same note", Package({{"quicktmp.001", "x"}, {"QUICKTMP.001", "y"}}),
         ImportRefusal::Damaged, L"two entries named QUICKTMP.001"},
    };
    for (const Case& c : cases) {
        const auto package = vp::LoadImportPackage(c.file);
        EXPECT_EQ(package.refusal, c.refusal) << c.what;
        EXPECT_EQ(package.detail, c.detail) << c.what;
        EXPECT_TRUE(package.notes.empty()) << c.what;
        EXPECT_TRUE(package.settings.keys.empty()) << c.what;
    }
}

TEST(ImportPackage, ACorruptedEntryIsCaughtByItsChecksum) {
    std::string file = Package({{"quicktmp.001", "stored text"}, {"vptransf.reg", Settings()}});
    // "stored text" is too short to deflate, so its bytes stand in the file as they are.
    const size_t at = file.find("stored text");
    ASSERT_NE(at, std::string::npos);
    file[at] = 'S';
    const auto package = vp::LoadImportPackage(file);
    EXPECT_EQ(package.refusal, ImportRefusal::Damaged);
    EXPECT_EQ(package.detail, L"quicktmp.001: checksum differs");
}

}  // namespace

namespace {

TEST(ImportPackage, ANoteHoldingTheEscapedMarkerTravelsWhole) {
    // Too short to shrink by deflating, so a plain writer would store it as it is, and the
    // package could not tell it from an escaped marker.
    const std::string note = "\\\\\\\\\\Vpc";
    // A writer without the marker stores the note unchanged, so the archive fails
    // SurvivesEscaping.
    vp::ZipWriter plain;
    ASSERT_TRUE(plain.Add("quicktmp.001", note));
    EXPECT_FALSE(vp::SurvivesEscaping(plain.Finish()));

    // Random cipher text around it: deflate keeps such data in stored blocks, byte for byte.
    std::string cipher(5000, '\0');
    unsigned seed = 7;
    // A fixed seed gives the same pseudo-random bytes on every run, and the note is inserted in
    // the middle of them.
    for (char& c : cipher) c = static_cast<char>((seed = seed * 1103515245 + 12345) >> 16);
    cipher.insert(2500, note);
    // This writer is given the escaped marker, and its archive must pass SurvivesEscaping. After
    // wrapping and loading, both the short note and the cipher text must come back byte for byte.
    vp::ZipWriter writer(6, vp::kEscapedMarker);
    ASSERT_TRUE(writer.Add("quicktmp.001", note));
    ASSERT_TRUE(writer.Add("quicktmp.002", cipher));
    ASSERT_TRUE(writer.Add("vptransf.reg", Settings()));
    const std::string archive = writer.Finish();
    ASSERT_TRUE(vp::SurvivesEscaping(archive));
    const auto package = vp::LoadImportPackage(vp::BuildPackage("MZ", "t", "c", archive));
    ASSERT_EQ(package.refusal, vp::ImportRefusal::None);
    EXPECT_EQ(package.notes.at(0).bytes, note);
    EXPECT_EQ(package.notes.at(1).bytes, cipher);
}

}  // namespace
