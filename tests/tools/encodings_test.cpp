/*
 * Checks the text tools: Base64 in both directions with line breaks and lenient decoding, URL
 * encoding and ROT13 through the single-byte codec from the test support, title case through a
 * case mapper, narrowing to low bytes, hex text and the hash function table. AsciiCases is the
 * mapper used here: it shifts only A to Z and a to z by 32, so the title case results depend on
 * ASCII alone.
 */
#include "tools/encodings.h"

#include <gtest/gtest.h>

#include <cwctype>

#include "support/cp1252_test_codec.h"

namespace vp::tools {
namespace {

// Characters outside the two ASCII letter ranges pass through both methods unchanged.
class AsciiCases : public CaseMapper {
  public:
    std::wstring Upper(std::wstring_view text) const override {
        std::wstring result(text);
        for (wchar_t& ch : result)
            if (ch >= L'a' && ch <= L'z') ch = static_cast<wchar_t>(ch - 32);
        return result;
    }
    std::wstring Lower(std::wstring_view text) const override {
        std::wstring result(text);
        for (wchar_t& ch : result)
            if (ch >= L'A' && ch <= L'Z') ch = static_cast<wchar_t>(ch + 32);
        return result;
    }
};

// Each byte string must encode to its text and decode back. After that, all 256 byte values in one
// string must survive a round trip.
TEST(Encodings, Base64RfcVectorsBothWays) {
    // RFC 4648, section 10.
    const std::pair<const char*, const wchar_t*> vectors[] = {
        {"", L""},
        {"f", L"Zg=="},
        {"fo", L"Zm8="},
        {"foo", L"Zm9v"},
        {"foob", L"Zm9vYg=="},
        {"fooba", L"Zm9vYmE="},
        {"foobar", L"Zm9vYmFy"},
    };
    for (auto [bytes, text] : vectors) {
        EXPECT_EQ(Base64Encode(bytes), text);
        EXPECT_EQ(Base64Decode(text), bytes);
    }
    std::string all;
    for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
    EXPECT_EQ(Base64Decode(Base64Encode(all)), all);
}

// 57 bytes are 19 groups of three, exactly 76 characters with no break. 58 bytes need one more
// padded group, so a CRLF follows the 76th character and four characters come after it. Decoding
// skips the break.
TEST(Encodings, Base64BreaksLinesAfter76Characters) {
    std::wstring one = Base64Encode(std::string(57, 'x'));
    EXPECT_EQ(one.size(), 76u);
    EXPECT_EQ(one.find(L"\r\n"), std::wstring::npos);
    std::wstring two = Base64Encode(std::string(58, 'x'));
    ASSERT_EQ(two.size(), 76u + 2 + 4);
    EXPECT_EQ(two.substr(76, 2), L"\r\n");
    EXPECT_EQ(Base64Decode(two), std::string(58, 'x'));
}

TEST(Encodings, Base64DecodeForgivesWhatItCannotRead) {
    EXPECT_EQ(Base64Decode(L"Zm9vY"), "foo");    // 4k + 1: the last character is ignored
    EXPECT_EQ(Base64Decode(L"Zm9vYg"), "foob");  // padding may be missing
    EXPECT_EQ(Base64Decode(L"Zm9v\r\nYmFy"), "foobar");
    EXPECT_EQ(Base64Decode(L"!!!!"), std::string(3, '\0'));  // outside the alphabet: 0
}

// A space becomes '+'. '&', '-' and '~' are escaped as well. The euro sign is escaped as the
// codec's byte for it, 0x80. Decoding takes lower-case hex digits too.
TEST(Encodings, UrlEncodingRoundTrips) {
    test::Cp1252TestCodec codec;
    EXPECT_EQ(UrlEncode(L"a b&c", codec), L"a+b%26c");
    EXPECT_EQ(UrlDecode(L"a+b%26c", codec), L"a b&c");
    EXPECT_EQ(UrlEncode(L"\u00E4-\u20AC~", codec), L"%E4%2D%80%7E");
    EXPECT_EQ(UrlDecode(L"%E4%2d%80%7E", codec), L"\u00E4-\u20AC~");
    // A "%" without two hexadecimal digits is kept, not turned into a NUL.
    EXPECT_EQ(UrlDecode(L"100%zz 5%", codec), L"100%zz 5%");
    const std::wstring text = L"Stra\u00DFe 12/3?x=1&y=\"q\"";
    EXPECT_EQ(UrlDecode(UrlEncode(text, codec), codec), text);
}

// ROT13 moves only ASCII letters, so "ä" stays while 'z' becomes 'm', and applying it twice gives
// back the input. TitleCase raises the first letter after any whitespace, CRLF included, lowers
// the rest and keeps double spaces.
TEST(Encodings, Rot13AndCases) {
    test::Cp1252TestCodec codec;
    EXPECT_EQ(Rot13(L"Hello, World! \u00E4z", codec), L"Uryyb, Jbeyq! \u00E4m");
    EXPECT_EQ(Rot13(Rot13(L"abcXYZ", codec), codec), L"abcXYZ");
    AsciiCases cases;
    EXPECT_EQ(TitleCase(L"hello WORLD", cases), L"Hello World");
    EXPECT_EQ(TitleCase(L"one\r\ntwo  three", cases), L"One\r\nTwo  Three");
    EXPECT_EQ(TitleCase(L"", cases), L"");
}

// LowBytes keeps the low byte of each character, so U+0141 becomes 0x41. HexText's flag chooses
// upper or lower case. HashesFiles is true for kMd2 but false for kSha256.
TEST(Encodings, LowBytesAndHex) {
    EXPECT_EQ(LowBytes(L"a\u00FF\u0141"), std::string("a\xFF\x41", 3));
    EXPECT_EQ(HexText({0x00, 0xAB, 0x0F}, true), L"00AB0F");
    EXPECT_EQ(HexText({0x00, 0xAB, 0x0F}, false), L"00ab0f");
    EXPECT_STREQ(HashFunctionName(kSha256), L"SHA256");
    EXPECT_STREQ(HashFunctionName(kLen), L"Len");
    EXPECT_TRUE(HashesFiles(kMd2));
    EXPECT_FALSE(HashesFiles(kSha256));
}

}  // namespace
}  // namespace vp::tools
