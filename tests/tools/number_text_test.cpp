/*
 * Checks number text with the decimal separator passed in. ParseNumber takes only that separator,
 * blanks at either end, a sign and an exponent; it rejects anything left over and anything out of
 * double range. FormatNumber prints at most fifteen significant digits and switches to exponent
 * form for extremes. RoundHalfEven rounds to a given number of decimals with ties to even, and
 * UnifySeparators turns '.' or ',' into the one given.
 */
#include "tools/number_text.h"

#include <gtest/gtest.h>

namespace vp::tools {
namespace {

// "1,5" fails with "." because a comma is not a separator there. Digit groups, hex prefixes, a
// lone sign, a bare exponent and a second separator are all rejected.
TEST(NumberText, ParsesInEitherSeparator) {
    struct Case {
        const wchar_t* text;
        const wchar_t* separator;
        std::optional<double> value;
    } cases[] = {
        {L"1.5", L".", 1.5},
        {L"1,5", L",", 1.5},
        {L"1,5", L".", std::nullopt},
        {L" -2 ", L".", -2},
        {L"+3", L".", 3},
        {L".5", L".", 0.5},
        {L"5.", L".", 5},
        {L"1E3", L".", 1000},
        {L"2,5e-3", L",", 0.0025},
        {L"", L".", std::nullopt},
        {L"-", L".", std::nullopt},
        {L"1e", L".", std::nullopt},
        {L"1.2.3", L".", std::nullopt},
        {L"12a", L".", std::nullopt},
        {L"1e400", L".", std::nullopt},
        {L"1 000", L".", std::nullopt},
        {L"0x10", L".", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseNumber(c.text, c.separator), c.value) << c.text << " with " << c.separator;
    }
}

// 1234567890123456 has sixteen digits, so it prints as 1.23456789012346E+15, while fifteen digits
// still print in full. Exponents have at least two digits ("1E-07"), and negative zero prints as
// "0".
TEST(NumberText, PrintsFifteenDigitsAndExponentsForExtremes) {
    EXPECT_EQ(FormatNumber(1609.344, L","), L"1609,344");
    EXPECT_EQ(FormatNumber(-273.15, L"."), L"-273.15");
    EXPECT_EQ(FormatNumber(0.000123, L","), L"0,000123");
    EXPECT_EQ(FormatNumber(1.0 / 3, L"."), L"0.333333333333333");
    EXPECT_EQ(FormatNumber(6.24150974e18, L"."), L"6.24150974E+18");
    EXPECT_EQ(FormatNumber(1e-7, L"."), L"1E-07");
    EXPECT_EQ(FormatNumber(123456789012345.0, L"."), L"123456789012345");
    EXPECT_EQ(FormatNumber(1234567890123456.0, L"."), L"1.23456789012346E+15");
    EXPECT_EQ(FormatNumber(-0.0, L"."), L"0");
}

// The cases expect ties judged on the written decimal digits, although neither 2.675 nor 2.665 is
// exact in binary. 2.675 goes up to the even 8, 2.665 goes down to the even 6, and 1.00005 goes
// down to 1.0000.
TEST(NumberText, RoundsTiesToEvenOnTheDecimalDigits) {
    struct Case {
        double value;
        int decimals;
        double rounded;
    } cases[] = {
        {2.5, 0, 2},
        {3.5, 0, 4},
        {-2.5, 0, -2},
        {2.675, 2, 2.68},
        {2.665, 2, 2.66},
        {1.00005, 4, 1.0},
        {1.234565, 5, 1.23456},
        {9.99999, 3, 10},
        {0.000123, 5, 0.00012},
        {0.4, 0, 0},
        {1e20, 5, 1e20},
        {1.2345678, 5, 1.23457},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(RoundHalfEven(c.value, c.decimals), c.rounded)
            << c.value << " to " << c.decimals;
    }
}

// Only '.' and ',' are swapped. With any other separator the text is returned as it was.
TEST(NumberText, UnifiesTheOtherSeparator) {
    EXPECT_EQ(UnifySeparators(L"1,5", L"."), L"1.5");
    EXPECT_EQ(UnifySeparators(L"1.5", L","), L"1,5");
    EXPECT_EQ(UnifySeparators(L"1.5", L"\u066B"), L"1.5");  // neither: left alone
}

}  // namespace
}  // namespace vp::tools
