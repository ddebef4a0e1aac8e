/*
 * Tests the ZIP writer and reader behind the package archives. Files written with a fixed
 * timestamp must read back byte for byte, with text deflated and random bytes stored. A standard
 * unzip tool must accept an archive cut out of a package. Truncated archives, headers that
 * misstate sizes or checksums, and encrypted entries must be refused, while an empty archive stays
 * valid. PatchCentral forges header fields in the first central directory entry to build the
 * faulty inputs.
 */
#include "transfer/zip_archive.h"

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "transfer/package_format.h"

namespace {

using vp::ZipError;
using vp::ZipReader;
using vp::ZipWriter;

// A seeded generator gives the same incompressible bytes on every run.
std::string RandomBytes(size_t n, unsigned seed) {
    std::mt19937 gen(seed);
    std::string out(n, '\0');
    for (char& c : out) c = static_cast<char>(gen() & 0xff);
    return out;
}

struct File {
    std::string name, data;
};

std::vector<File> SampleFiles() {
    std::string text;
    for (int i = 0; i < 300; ++i) text += "Line " + std::to_string(i) + " of a side note\r\n";
    return {{"quicktmp.001", text},
            {"quicktmp.$$$", ""},                           // empty: stored, no data
            {"transfn7.vp", RandomBytes(5000, 7)},          // incompressible: stored
            {"QuickText.dat", std::string("a\0Vpcb", 6)}};  // holds the package marker
}

// Every Add must succeed; the same timestamp for all files keeps the archive the same from run to
// run.
std::string Build(const std::vector<File>& files, int level = 6) {
    ZipWriter writer(level);
    for (const File& f : files)
        EXPECT_TRUE(writer.Add(f.name, f.data, vp::MakeZipTimestamp(2024, 3, 5, 13, 7, 42)));
    return writer.Finish();
}

TEST(ZipArchive, WritesWhatItReadsBackByteForByte) {
    const auto files = SampleFiles();
    const std::string archive = Build(files);
    const ZipReader reader(archive);
    ASSERT_EQ(reader.error(), ZipError::None);
    ASSERT_EQ(reader.entries().size(), files.size());
    for (size_t i = 0; i < files.size(); ++i) {
        const auto& entry = reader.entries()[i];
        EXPECT_EQ(entry.name, files[i].name);
        ZipError error;
        const auto data = reader.Extract(entry, &error);
        ASSERT_TRUE(data) << entry.name << " " << static_cast<int>(error);
        EXPECT_EQ(*data, files[i].data);
    }
    // Text is deflated, random bytes stored.
    EXPECT_EQ(reader.entries()[0].method, 8);
    // Three hundred similar lines must shrink below a quarter of their size.
    EXPECT_LT(reader.entries()[0].compressedSize, files[0].data.size() / 4);
    EXPECT_EQ(reader.entries()[2].method, 0);
    // totalSize sums the uncompressed sizes: the text, 5000 random bytes, the empty file and 6
    // bytes.
    EXPECT_EQ(reader.totalSize(), files[0].data.size() + 5000 + 6);
}

#ifndef _WIN32
// A standard unzip tool lists and tests the archive cut out of a package.
TEST(ZipArchive, UnzipAcceptsTheArchiveCutOutOfAPackage) {
    // Skipped where no unzip tool is installed.
    if (std::system("unzip -v >/dev/null 2>&1") != 0) GTEST_SKIP() << "unzip missing";
    // The importer part itself holds the 16-byte marker, and QuickText.dat holds it again inside
    // the archive, so the cut must still yield the right bytes.
    const std::string package =
        vp::BuildPackage(std::string("MZ importer \0Vpc", 16) + "code", "05.03.2024 13:07:42",
                         "DESK", Build(SampleFiles()));
    const auto contents = vp::ParsePackage(package);
    ASSERT_TRUE(contents);
    char path[] = "/tmp/vpzipXXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    FILE* out = fdopen(fd, "wb");
    fwrite(contents->archive.data(), 1, contents->archive.size(), out);
    fclose(out);
    // -tq tests every entry quietly; -Z1 lists one name per line, in archive order.
    const std::string quiet = std::string("unzip -tq ") + path + " >/dev/null 2>&1";
    const std::string listing = std::string("unzip -Z1 ") + path + " 2>/dev/null";
    EXPECT_EQ(std::system(quiet.c_str()), 0);
    std::string names;
    if (FILE* p = popen(listing.c_str(), "r")) {
        char buf[256];
        while (fgets(buf, sizeof buf, p)) names += buf;
        pclose(p);
    }
    EXPECT_EQ(names, "quicktmp.001\nquicktmp.$$$\ntransfn7.vp\nQuickText.dat\n");
    std::remove(path);
}
#endif

TEST(ZipArchive, EveryTruncationIsRefusedBeforeAnyEntryIsHandedOut) {
    const std::string archive = Build(SampleFiles());
    // Cuts at every 97th byte from 0 upwards; none may produce entries.
    for (size_t cut = 0; cut < archive.size(); cut += 97) {
        const ZipReader reader(std::string_view(archive).substr(0, cut));
        EXPECT_NE(reader.error(), ZipError::None) << "cut at " << cut;
        EXPECT_TRUE(reader.entries().empty());
    }
    // The end record alone, without the entries before it, is no archive either.
    const ZipReader tail(std::string_view(archive).substr(archive.size() - 22));
    EXPECT_NE(tail.error(), ZipError::None);
}

// Patches a 32-bit field of the first central directory entry.
std::string PatchCentral(std::string archive, size_t field, uint32_t value) {
    // Within a central header, offset 16 holds the CRC, 20 the compressed size and 24 the
    // uncompressed size, all little-endian.
    const size_t central = archive.find("PK\x01\x02");
    for (int i = 0; i < 4; ++i) archive[central + field + i] = static_cast<char>(value >> (8 * i));
    return archive;
}

TEST(ZipArchive, HeadersThatLieAboutTheDataAreCaught) {
    const std::vector<File> one = {{"quicktmp.001", std::string(10000, 'x')}};
    const std::string archive = Build(one);
    const ZipReader good(archive);
    ASSERT_EQ(good.error(), ZipError::None);
    const uint32_t size = static_cast<uint32_t>(good.entries()[0].size);

    struct Case {
        const char* what;
        size_t field;
        uint32_t value;
        bool directoryRefused;  // else caught on extraction with `extractError`
        ZipError extractError;
    };
    // Each forged central field disagrees with the local header, runs the data past the directory,
    // or exceeds the size limit, and must be refused when the reader is built.
    const Case cases[] = {
        {"smaller size than the data inflates to (bomb)", 24, size - 1, true, ZipError::None},
        {"larger size", 24, size + 1, true, ZipError::None},
        {"other CRC", 16, good.entries()[0].crc ^ 1, true, ZipError::None},
        {"compressed size beyond the directory", 20, 1u << 20, true, ZipError::None},
        {"size above the limit", 24, 0x90000000u, true, ZipError::None},
    };
    for (const Case& c : cases) {
        const ZipReader reader(PatchCentral(archive, c.field, c.value));
        EXPECT_NE(reader.error(), ZipError::None) << c.what;
    }
    // Central and local header agree but lie together: extraction notices.
    std::string both = PatchCentral(archive, 24, size - 1);
    // Offset 22 of the first local header is its uncompressed size. Since 9999 fits in two bytes,
    // patching the low two makes both headers claim it.
    both[22] = static_cast<char>((size - 1) & 0xff);
    both[23] = static_cast<char>((size - 1) >> 8);
    const ZipReader lying(both);
    ASSERT_EQ(lying.error(), ZipError::None);
    ZipError error;
    EXPECT_FALSE(lying.Extract(lying.entries()[0], &error));
    // The data inflates to more than the agreed size, which gives SizeMismatch.
    EXPECT_EQ(error, ZipError::SizeMismatch);

    // Both claim nearly 2 GB for 10 kB of data: refused without setting that much aside (a
    // 32-bit importer could not, and ended).
    constexpr uint32_t kHuge = 0x7FFFFFF0u;
    std::string huge = PatchCentral(archive, 24, kHuge);
    // The local header is patched in all four bytes so the two headers agree on the huge size.
    for (int i = 0; i < 4; ++i) huge[22 + i] = static_cast<char>(kHuge >> (8 * i));
    const ZipReader claiming(huge);
    ASSERT_EQ(claiming.error(), ZipError::None);
    EXPECT_FALSE(claiming.Extract(claiming.entries()[0], &error));
    EXPECT_EQ(error, ZipError::SizeMismatch);

    std::string crc = PatchCentral(archive, 16, 0x12345678);
    // With the CRC at offset 14 of the local header changed too, the headers agree, and only
    // checking the inflated bytes gives BadChecksum.
    for (int i = 0; i < 4; ++i) crc[14 + i] = static_cast<char>(0x12345678u >> (8 * i));
    const ZipReader badCrc(crc);
    ASSERT_EQ(badCrc.error(), ZipError::None);
    EXPECT_FALSE(badCrc.Extract(badCrc.entries()[0], &error));
    EXPECT_EQ(error, ZipError::BadChecksum);

    // Damaged deflate data.
    std::string garbled = archive;
    // Skipping the 30-byte fixed local header and the 12-character name lands on the first eight
    // bytes of deflate data.
    for (size_t i = 30 + 12; i < 30 + 12 + 8; ++i) garbled[i] = static_cast<char>(0xff);
    const ZipReader damaged(garbled);
    ASSERT_EQ(damaged.error(), ZipError::None);
    EXPECT_FALSE(damaged.Extract(damaged.entries()[0], &error));
}

TEST(ZipArchive, EncryptedEntriesAreNotSupported) {
    std::string archive = Build({{"quicktmp.001", "abc"}});
    const size_t central = archive.find("PK\x01\x02");
    // Bit 0 of the flags, at offset 8 centrally and 6 locally, marks encryption. Setting it in
    // both headers means the flag itself, not a mismatch between them, causes the refusal.
    archive[central + 8] |= 1;
    archive[6] |= 1;
    EXPECT_EQ(ZipReader(archive).error(), ZipError::Unsupported);
}

TEST(ZipArchive, AnEmptyArchiveIsValid) {
    // An archive with only its end record must read without error.
    const ZipReader reader(ZipWriter().Finish());
    EXPECT_EQ(reader.error(), ZipError::None);
    EXPECT_TRUE(reader.entries().empty());
}

}  // namespace
