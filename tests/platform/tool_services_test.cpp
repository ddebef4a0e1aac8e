/*
 * Checks the Windows tool services against known answers: digests of short strings, digests of a
 * file written to the temp folder, checksum path lookup, case mapping and the system time zone
 * rule. The file test shares one temp file across its checks, so their order matters. The checks
 * before DeleteFileW expect the file to be there, and the ones after it expect every call on that
 * path to fail. The zone test cannot know the machine's zone, so it only checks that conversions
 * agree in both directions and that the bias stays within bounds.
 */
#include "platform/tool_services.h"

#include <gtest/gtest.h>

#include <atomic>

#include "tools/encodings.h"

namespace vp::win {
namespace {

using tools::DigestAlgorithm;

// A failed digest becomes the text "(failed)", which never equals a hex digest, so the comparison
// fails with a readable value instead of dereferencing an empty optional.
std::wstring Hex(const std::optional<std::vector<uint8_t>>& bytes) {
    return bytes ? tools::HexText(*bytes, false) : L"(failed)";
}

TEST(ToolServices, DigestsMatchPublishedVectors) {
    CngDigestService service;
    struct Vector {
        DigestAlgorithm algorithm;
        const char* input;
        const wchar_t* digest;
    } vectors[] = {
        // RFC 1319, 1320, 1321; FIPS 180 examples.
        {DigestAlgorithm::kMd2, "abc", L"da853b0d3f88d99b30283a69e6ded6bb"},
        {DigestAlgorithm::kMd2, "", L"8350e5a3e24c153df2275c9f80692773"},
        {DigestAlgorithm::kMd4, "abc", L"a448017aaf21d8525fc10ae87aa6729d"},
        {DigestAlgorithm::kMd4, "", L"31d6cfe0d16ae931b73c59d7e0c089c0"},
        {DigestAlgorithm::kMd5, "abc", L"900150983cd24fb0d6963f7d28e17f72"},
        {DigestAlgorithm::kMd5, "", L"d41d8cd98f00b204e9800998ecf8427e"},
        {DigestAlgorithm::kSha1, "abc", L"a9993e364706816aba3e25717850c26c9cd0d89d"},
        {DigestAlgorithm::kSha256, "abc",
         L"ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {DigestAlgorithm::kSha256, "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         L"248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
    };
    for (const Vector& v : vectors) {
        // The input is streamed into the failure message so that a mismatch names its vector; the
        // empty inputs show as nothing after the message.
        EXPECT_EQ(Hex(service.Of(v.algorithm, v.input)), v.digest) << v.input;
    }
}

// With 32768-byte blocks, 1000000 bytes are 30 full blocks (983040 bytes) and a last block of
// 16960, so a dropped first, middle or last block changes both digests.
TEST(ToolServices, FileDigestFeedsEveryBlock) {
    // A million "a" spans many 32768-byte blocks and ends in a partial one.
    wchar_t folder[MAX_PATH];
    // GetTempPathW ends its path with a backslash, so the file name can be appended directly.
    GetTempPathW(MAX_PATH, folder);
    const std::wstring path = std::wstring(folder) + L"vp_digest_test.bin";
    {
        const std::string content(1000000, 'a');
        // CREATE_ALWAYS truncates any file left by an earlier run, so the digests always see
        // exactly the million bytes written here.
        HANDLE file =
            CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        DWORD written = 0;
        WriteFile(file, content.data(), static_cast<DWORD>(content.size()), &written, nullptr);
        // The handle is closed before the assertion, because a failing ASSERT returns from the
        // test and would otherwise leave the file open.
        CloseHandle(file);
        ASSERT_EQ(written, content.size());
    }
    CngDigestService service;
    EXPECT_EQ(Hex(DigestOfFile(service, DigestAlgorithm::kSha1, path)),
              L"34aa973cd4c4daa4f61eeb2bdbad27316534016f");
    EXPECT_EQ(Hex(DigestOfFile(service, DigestAlgorithm::kMd5, path)),
              L"7707d6ae4e027c70eea2a935c2296f21");
    EXPECT_EQ(FileLength(path), std::optional<uint64_t>(1000000));
    // The flag is already set before the call, so even a readable file must give no digest at all
    // rather than a partial one.
    std::atomic<bool> cancel{true};
    EXPECT_EQ(DigestOfFile(service, DigestAlgorithm::kMd5, path, &cancel), std::nullopt);
    // An existing full path resolves to itself unchanged.
    EXPECT_EQ(ResolveChecksumFile(path), path);
    DeleteFileW(path.c_str());
    // After deletion, the digest fails and the lookup returns an empty string rather than the
    // stale path.
    EXPECT_EQ(DigestOfFile(service, DigestAlgorithm::kMd5, path), std::nullopt);
    EXPECT_EQ(ResolveChecksumFile(path), L"");
    EXPECT_EQ(ResolveChecksumFile(folder), L"");  // a folder is no file
}

TEST(ToolServices, BareNamesAreLookedUpInTheSystemFolder) {
    // A name with no folder must come back with a folder in front, so the result has to contain a
    // backslash before the name.
    std::wstring found = ResolveChecksumFile(L"kernel32.dll");
    ASSERT_FALSE(found.empty());
    EXPECT_NE(found.find(L"\\kernel32.dll"), std::wstring::npos);
    EXPECT_EQ(ResolveChecksumFile(L"no-such-file.xyz"), L"");
}

TEST(ToolServices, CasesFollowTheSystemTables) {
    SystemCaseMapper cases;
    // The sharp s has no single-letter capital in this mapping and stays unchanged, while the
    // umlauts map one to one, so the text keeps its length.
    EXPECT_EQ(cases.Upper(L"stra\u00DFe \u00E4\u00F6\u00FC"), L"STRA\u00DFE \u00C4\u00D6\u00DC");
    EXPECT_EQ(cases.Lower(L"\u00C4BC \u0141\u00D3D\u0179"), L"\u00E4bc \u0142\u00F3d\u017A");
    // Title case raises the first letter of each word and lowers the rest, as "BIRNEN" becoming
    // "Birnen" shows.
    EXPECT_EQ(tools::TitleCase(L"\u00E4pfel und BIRNEN", cases), L"\u00C4pfel Und Birnen");
}

TEST(ToolServices, ZoneRuleIsConsistent) {
    tools::TimeZoneRule rule = SystemZoneRule(2026);
    // Whatever zone the machine has, a date and its timestamp convert back to each other.
    auto rules = [](int year) { return SystemZoneRule(year); };
    // Each timestamp goes to local time and back; only the UTC values are compared, so the test
    // holds in any zone.
    for (int64_t timestamp : {0LL, 1774746000LL, 1792890000LL, 1800000000LL}) {
        auto zoned = tools::FromTimestamp(timestamp, rules);
        ASSERT_TRUE(zoned);
        auto back = tools::FromLocal(zoned->local, rules);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->utc, zoned->utc);
    }
    // The bias must lie between -840 and 720, the widest offsets the test allows.
    EXPECT_GE(rule.bias, -14 * 60);
    EXPECT_LE(rule.bias, 12 * 60);
}

}  // namespace
}  // namespace vp::win
