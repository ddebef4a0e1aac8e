#include "core/kept_clipboard.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "support/cp1252_test_codec.h"

namespace vp {
namespace {

void Put32(std::string& out, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) out += char((value >> shift) & 0xFF);
}
void Put16(std::string& out, uint16_t value) {
    out += char(value & 0xFF);
    out += char(value >> 8);
}

// A packed bitmap with a plain 40-byte header; colours entries of 4 bytes follow it.
std::string Dib(int32_t width, int32_t height, uint16_t bits, uint32_t compression = 0,
                uint32_t coloursUsed = 0, size_t pixelBytes = SIZE_MAX) {
    std::string dib;
    Put32(dib, 40);
    Put32(dib, uint32_t(width));
    Put32(dib, uint32_t(height));
    Put16(dib, 1);
    Put16(dib, bits);
    Put32(dib, compression);
    Put32(dib, 0);  // image size
    Put32(dib, 2835);
    Put32(dib, 2835);
    Put32(dib, coloursUsed);
    Put32(dib, 0);
    if (compression == 3) dib.append(12, '\x11');  // the three colour masks
    const uint32_t colours = coloursUsed ? coloursUsed : bits <= 8 ? 1u << bits : 0;
    for (uint32_t i = 0; i < colours; ++i) Put32(dib, 0x00010203 * i);
    const size_t stride = (size_t(width) * bits + 31) / 32 * 4;
    const size_t rows = size_t(height < 0 ? -height : height);
    const size_t count = pixelBytes == SIZE_MAX ? stride * rows : pixelBytes;
    for (size_t i = 0; i < count; ++i) dib += char(i * 7 + 1);
    return dib;
}

uint32_t At32(const std::string& bytes, size_t at) {
    return uint32_t(uint8_t(bytes[at])) | uint32_t(uint8_t(bytes[at + 1])) << 8 |
           uint32_t(uint8_t(bytes[at + 2])) << 16 | uint32_t(uint8_t(bytes[at + 3])) << 24;
}

TEST(KeptClipboardText, CodePageWhenItHoldsEveryCharacterElseUtf8) {
    const test::Cp1252TestCodec codec;
    struct Case {
        std::wstring text;
        std::string bytes;
    };
    const Case cases[] = {
        {L"", ""},
        {L"Grüße\r\n€ 5",
         "Gr\xFC\xDF"
         "e\r\n\x80 5"},
        // Outside Windows-1252: Polish, Greek, an emoji (a surrogate pair) and a lone surrogate.
        {L"Łódź",
         "\xEF\xBB\xBF\xC5\x81\xC3\xB3"
         "d\xC5\xBA"},
        {L"\u03A9=\U0001F600", "\xEF\xBB\xBF\xCE\xA9=\xF0\x9F\x98\x80"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.bytes, EncodeKeptText(c.text, codec));
        EXPECT_EQ(c.text, DecodeKeptText(c.bytes, codec));
    }
    // A question mark of the user's own stays a question mark, and the file reads back.
    EXPECT_EQ("why?", EncodeKeptText(L"why?", codec));
    if constexpr (sizeof(wchar_t) == 2) {
        const std::wstring lone = {L'a', wchar_t(0xD800), L'b'};
        EXPECT_EQ(lone, DecodeKeptText(EncodeKeptText(lone, codec), codec));
    }
    // Broken UTF-8 after the mark becomes replacement characters, never a crash or a cut.
    EXPECT_EQ(L"a\uFFFD\uFFFDb\uFFFD\uFFFD", DecodeKeptText("\xEF\xBB\xBF"
                                                            "a\xC0\x80"
                                                            "b\xE2\x82",
                                                            codec));
}

TEST(KeptClipboardPicture, BmpFileRoundTripsEveryLayout) {
    const std::string dibs[] = {
        Dib(3, 2, 24),              // rows padded to 4 bytes
        Dib(5, -4, 32),             // top-down
        Dib(9, 3, 1),               // two-colour table
        Dib(4, 4, 8, 0, 3),         // a short colour table
        Dib(6, 2, 16, 3),           // colour masks after the header
        Dib(2, 2, 24) + "padding",  // the clipboard's block may be longer than the bitmap
    };
    for (const std::string& dib : dibs) {
        const auto file = BmpFileFromDib(dib);
        ASSERT_TRUE(file.has_value());
        EXPECT_EQ("BM", file->substr(0, 2));
        EXPECT_EQ(file->size(), At32(*file, 2));
        EXPECT_EQ(dib, file->substr(14));
        EXPECT_EQ(dib, DibFromBmpFile(*file).value_or("none"));
    }
    // Where the pixels start: 14 + 40 + table (+ masks).
    EXPECT_EQ(14u + 40 + 2 * 4, At32(*BmpFileFromDib(Dib(9, 3, 1)), 10));
    EXPECT_EQ(14u + 40 + 12, At32(*BmpFileFromDib(Dib(6, 2, 16, 3)), 10));
    EXPECT_EQ(14u + 40, At32(*BmpFileFromDib(Dib(3, 2, 24)), 10));
}

TEST(KeptClipboardPicture, FileWithAGapBeforeThePixelsIsPacked) {
    const std::string dib = Dib(3, 2, 8, 0, 2);
    const size_t headerBytes = 40 + 2 * 4;
    std::string file = "BM";
    Put32(file, 0);  // a wrong size field is not trusted either way
    Put32(file, 0);
    Put32(file, uint32_t(14 + headerBytes + 6));
    file += dib.substr(0, headerBytes) + "gap..." + dib.substr(headerBytes);
    EXPECT_EQ(dib, DibFromBmpFile(file).value_or("none"));
}

TEST(KeptClipboardPicture, DamagedBitmapsAreRefused) {
    const std::string good = *BmpFileFromDib(Dib(3, 2, 24));
    std::string wrongStart = good;
    wrongStart[10] = 2;  // pixels said to start inside the header
    std::string beyondEnd = good;
    beyondEnd[12] = 1;  // pixels said to start 64 KB later
    std::string hugeWidth = good;
    hugeWidth[14 + 7] = 0x7F;
    std::string badDepth = good;
    badDepth[14 + 14] = 7;
    std::string hugeTable = good;
    hugeTable[14 + 35] = 0x40;  // a billion colours
    const std::string refused[] = {
        "",
        "BM",
        good.substr(0, good.size() - 1),  // one pixel byte short
        "XX" + good.substr(2),
        wrongStart,
        beyondEnd,
        hugeWidth,
        badDepth,
        hugeTable,
    };
    for (const std::string& file : refused) {
        EXPECT_FALSE(DibFromBmpFile(file).has_value()) << file.size();
    }
    EXPECT_FALSE(BmpFileFromDib(Dib(3, 2, 24, 0, 0, 11)).has_value());  // 12 pixel bytes needed
    EXPECT_FALSE(BmpFileFromDib(Dib(0, 2, 24)).has_value());
    EXPECT_FALSE(BmpFileFromDib(Dib(3, 0, 24)).has_value());
    EXPECT_FALSE(BmpFileFromDib(Dib(3, 2, 24, 9)).has_value());  // unknown compression
    EXPECT_FALSE(BmpFileFromDib("short").has_value());
}

}  // namespace
}  // namespace vp
