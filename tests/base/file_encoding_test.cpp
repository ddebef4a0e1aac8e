#include "base/file_encoding.h"

#include <gtest/gtest.h>

#include "base/cp1252_codec.h"

namespace vp {
namespace {

using namespace std::string_literals;

struct DecodeCase {
    const char* name;
    std::string bytes;
    std::wstring text;
    FileEncoding encoding;
};

// U+1F600 as the surrogate pair the text box holds.
const std::wstring kSmiley = {wchar_t(0xD83D), wchar_t(0xDE00)};

TEST(FileEncoding, DetectsAndDecodes) {
    const Cp1252Codec codec;
    const DecodeCase cases[] = {
        {"ascii stays ansi", "plain\r\ntext", L"plain\r\ntext", FileEncoding::Ansi},
        {"empty is ansi", "", L"", FileEncoding::Ansi},
        {"cp1252 bytes are ansi", "caf\xE9 \x80", L"caf\u00e9 \u20ac", FileEncoding::Ansi},
        {"utf-8 without mark", "caf\xC3\xA9 \xE2\x82\xAC", L"caf\u00e9 \u20ac", FileEncoding::Utf8},
        {"utf-8 with mark", "\xEF\xBB\xBFHi \xF0\x9F\x98\x80", L"Hi " + kSmiley,
         FileEncoding::Utf8Bom},
        {"mark alone", "\xEF\xBB\xBF", L"", FileEncoding::Utf8Bom},
        // Invalid sequences keep every byte through the code page instead of losing them.
        {"cut sequence", "ab\xC3", L"ab\u00c3", FileEncoding::Ansi},
        {"overlong slash", "\xC0\xAF", L"\u00c0\u00af", FileEncoding::Ansi},
        {"encoded surrogate", "\xED\xA0\x80", L"\u00ed\u00a0\u20ac", FileEncoding::Ansi},
        {"past U+10FFFF", "\xF4\x90\x80\x80", L"\u00f4\u0090\u20ac\u20ac", FileEncoding::Ansi},
        {"mark with invalid rest", "\xEF\xBB\xBF\xE9", L"\u00ef\u00bb\u00bf\u00e9",
         FileEncoding::Ansi},
        {"utf-16 le", "\xFF\xFEH\0i\0\xAC\x20\x3D\xD8\x00\xDE"s, L"Hi\u20ac" + kSmiley,
         FileEncoding::Utf16Le},
        {"utf-16 be", "\xFE\xFF\0H\0i\x20\xAC"s, L"Hi\u20ac", FileEncoding::Utf16Be},
        {"utf-16 odd length", "\xFF\xFEH\0i"s, L"H\ufffd", FileEncoding::Utf16Le},
        {"utf-16 with NUL",
         "\xFF\xFE"
         "a\0\0\0b\0"s,
         L"a\0b"s, FileEncoding::Utf16Le},
    };
    for (const DecodeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const DecodedFile decoded = DecodeFileBytes(c.bytes, codec);
        EXPECT_EQ(decoded.text, c.text);
        EXPECT_EQ(decoded.encoding, c.encoding);
    }
}

TEST(FileEncoding, SavingWritesBackTheBytesThatWereOpened) {
    const Cp1252Codec codec;
    const std::string files[] = {
        "caf\xE9",
        "caf\xC3\xA9\r\n\xF0\x9F\x98\x80",
        "\xEF\xBB\xBFx\xE2\x82\xAC",
        "\xFF\xFEH\0\x3D\xD8\x00\xDE"s,
        "\xFE\xFF\0H\xD8\x3D\xDE\x00"s,
    };
    for (const std::string& bytes : files) {
        const DecodedFile decoded = DecodeFileBytes(bytes, codec);
        EXPECT_EQ(EncodeFileText(decoded.text, decoded.encoding, codec), bytes);
    }
}

TEST(FileEncoding, EncodesEveryCharacter) {
    const Cp1252Codec codec;
    const std::wstring text = L"a\u00e9\u0101\u4e2d" + kSmiley;
    EXPECT_EQ(EncodeFileText(text, FileEncoding::Utf8, codec),
              "a\xC3\xA9\xC4\x81\xE4\xB8\xAD\xF0\x9F\x98\x80");
    EXPECT_EQ(EncodeFileText(L"a", FileEncoding::Utf8Bom, codec),
              "\xEF\xBB\xBF"
              "a");
    EXPECT_EQ(EncodeFileText(L"\u4e2d", FileEncoding::Utf16Le, codec), "\xFF\xFE\x2D\x4E");
    EXPECT_EQ(EncodeFileText(L"\u4e2d", FileEncoding::Utf16Be, codec), "\xFE\xFF\x4E\x2D");
    // A code point held whole in a 32-bit wchar_t is written as its pair.
    if constexpr (sizeof(wchar_t) == 4) {
        const std::wstring whole(1, static_cast<wchar_t>(0x1F600));
        EXPECT_EQ(EncodeFileText(whole, FileEncoding::Utf16Le, codec), "\xFF\xFE\x3D\xD8\x00\xDE"s);
        EXPECT_EQ(TextToUtf8(whole), "\xF0\x9F\x98\x80");
    }
    // Unpaired surrogates cannot be UTF-8: they become U+FFFD, the rest stays.
    EXPECT_EQ(TextToUtf8(std::wstring{L'a', wchar_t(0xD83D), L'b', wchar_t(0xDE00)}),
              "a\xEF\xBF\xBD"
              "b\xEF\xBF\xBD");
}

TEST(FileEncoding, AnsiHoldsOnlyWhatTheCodePageHas) {
    const Cp1252Codec codec;
    EXPECT_TRUE(AnsiHoldsText(L"", codec));
    EXPECT_TRUE(AnsiHoldsText(L"plain ?", codec));
    EXPECT_TRUE(AnsiHoldsText(L"caf\u00e9 \u20ac \u0178", codec));
    EXPECT_FALSE(AnsiHoldsText(L"caf\u00e9 \u4e2d", codec));
    EXPECT_FALSE(AnsiHoldsText(L"\u0101", codec));  // a best-fit "a" is not the same letter
    EXPECT_FALSE(AnsiHoldsText(kSmiley, codec));
}

// The program's own copy of the main note keeps every character: ANSI while the code page holds
// the text (as before), UTF-8 with its mark otherwise; only the mark makes a copy UTF-8.
TEST(FileEncoding, NoteCopyLosesNoCharacter) {
    const Cp1252Codec codec;
    EXPECT_EQ(EncodeNoteCopy(L"caf\u00e9", codec), "caf\xE9");
    const std::wstring mixed = L"caf\u00e9 \u4e2d" + kSmiley;
    EXPECT_EQ(EncodeNoteCopy(mixed, codec).substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_EQ(DecodeNoteCopy(EncodeNoteCopy(mixed, codec), codec), mixed);
    // An ANSI copy that happens to be valid UTF-8 is still read as ANSI.
    EXPECT_EQ(DecodeNoteCopy("caf\xC3\xA9", codec), L"caf\u00c3\u00a9");
}

// A note read piece by piece is read as when whole, wherever the pieces end: also inside the
// mark, and for files shorter than it.
TEST(FileEncoding, NoteCopyReadInPiecesAsWhole) {
    const Cp1252Codec codec;
    const std::wstring mixed = L"caf\u00e9 \u4e2d" + kSmiley;
    for (const std::string& bytes : {EncodeNoteCopy(mixed, codec), "caf\xE9"s, "\xEF\xBB"s, "\xEF"s,
                                     ""s, "\xEF\xBB\xBF\xFF"s}) {
        for (size_t cut = 0; cut <= bytes.size(); ++cut) {
            auto decoder = StartNoteCopyDecoding(codec, bytes.size());
            decoder->Add(std::string_view(bytes).substr(0, cut));
            for (const char byte : bytes.substr(cut)) decoder->Add(std::string_view(&byte, 1));
            EXPECT_EQ(decoder->Finish(), DecodeNoteCopy(bytes, codec)) << bytes << " cut " << cut;
        }
    }
}

}  // namespace
}  // namespace vp
