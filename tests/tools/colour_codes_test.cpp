/*
 * Checks conversion between HTML colour codes and colour numbers written as "&H" hex in
 * blue-green-red order, so "#FF8000" becomes "&H80FF". Colour names are matched in any case and
 * include system colours, which become numbers with the top bit set ("window" is "&H80000005").
 * Converting back, a system number is resolved through a callback passed in, here
 * FakeSystemColour, and plain decimal numbers are read too.
 */
#include "tools/colour_codes.h"

#include <gtest/gtest.h>

namespace vp::tools {
namespace {

// Index 5 gets 0x00F0E0D0. Since the low byte is red, "&H80000005" becomes "#D0E0F0".
uint32_t FakeSystemColour(int index) { return index == 5 ? 0x00F0E0D0 : 0x00010203; }

// Codes need six hex digits with or without '#'. Three or seven digits, a non-hex digit, an empty
// text, an unknown name and a name after '#' all give nullopt.
TEST(ColourCodes, HtmlToNumber) {
    struct Case {
        const wchar_t* html;
        std::optional<std::wstring> number;
    } cases[] = {
        {L"#FF8000", L"&H80FF"},
        {L"#ff8000", L"&H80FF"},
        {L"FF8000", L"&H80FF"},
        {L"#000000", L"&H0"},
        {L"#FFFFFF", L"&HFFFFFF"},
        {L"#123456", L"&H563412"},
        {L"navy", L"&H800000"},
        {L"NAVY", L"&H800000"},
        {L"Red", L"&HFF"},
        {L"window", L"&H80000005"},
        {L"threedface", L"&H8000000F"},
        {L"#GG0000", std::nullopt},
        {L"#FFF", std::nullopt},
        {L"#FF80001", std::nullopt},
        {L"", std::nullopt},
        {L"nosuchcolour", std::nullopt},
        {L"#navy", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(HtmlToColourNumber(c.html), c.number) << c.html;
}

// "&H" numbers are read in either case and decimals as they stand ("33023" is 0x80FF). Values
// above 0xFFFFFF without the system bit, unknown system numbers, bad hex, a bare "&H", negatives
// and empty text give nullopt.
TEST(ColourCodes, NumberToHtml) {
    struct Case {
        const wchar_t* number;
        std::optional<std::wstring> html;
    } cases[] = {
        {L"&H80FF", L"#FF8000"},      {L"&h80ff", L"#FF8000"},       {L"&H0", L"#000000"},
        {L"0080FF", L"#FF8000"},      {L"33023", L"#FF8000"},        {L"0", L"#000000"},
        {L"&H80000005", L"#D0E0F0"},  // the current window colour
        {L"&H1000000", std::nullopt}, {L"&H80000019", std::nullopt}, {L"&HXYZ", std::nullopt},
        {L"&H", std::nullopt},        {L"16777216", std::nullopt},   {L"-1", std::nullopt},
        {L"", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ColourNumberToHtml(c.number, FakeSystemColour), c.html) << c.number;
}

// Each code must come back unchanged from its number, which proves that no channel is swapped or
// lost. The closing checks pin the raw value parser and the "&H" printer.
TEST(ColourCodes, RoundTripsEveryChannel) {
    for (const wchar_t* html : {L"#FF8000", L"#010203", L"#ABCDEF", L"#00FF00"}) {
        auto number = HtmlToColourNumber(html);
        ASSERT_TRUE(number);
        EXPECT_EQ(ColourNumberToHtml(*number, FakeSystemColour), std::optional<std::wstring>(html));
    }
    EXPECT_EQ(ColourNumberValue(L"&H80000005"), std::optional<uint32_t>(0x80000005));
    EXPECT_EQ(ColourNumberText(0x80FF), L"&H80FF");
}

}  // namespace
}  // namespace vp::tools
