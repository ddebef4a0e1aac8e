/*
 * Tests the unit converter as a pure function, with no window involved. Each test builds a request
 * through Conv from a category, a source and a target unit, the input text and a decimal
 * separator. It then checks the outcome: the failure kind, the rewritten input echo, the result
 * text and, for number systems, the two's-complement flag. Unit indices come from the anonymous
 * enums below, which must keep the order of each category's unit list, or every table row points
 * at another unit. Only the list and text test needs TextCatalogue objects, one English and one
 * German.
 */
#include "tools/unit_converter.h"

#include <gtest/gtest.h>

#include "core/text_catalogue.h"

namespace vp::tools {
namespace {

// One expected conversion. The result is compared as exact text, so each row fixes the rounding
// and the exponent format as well as the value.
struct Case {
    int category, from, to;
    const wchar_t* input;
    const wchar_t* result;
};

// The point is the default separator; tests pass a comma to check that input is read, and results
// are written, with a comma system's mark.
ConversionOutcome Conv(int category, int from, int to, std::wstring input,
                       std::wstring separator = L".") {
    return Convert({category, from, to, std::move(input), std::move(separator)});
}

// Every row uses the point separator and must report no failure as well as the exact text. Rows
// carry no name, so a failing row is identified by its category, units and input.
void ExpectAll(std::initializer_list<Case> cases) {
    for (const Case& c : cases) {
        ConversionOutcome outcome = Conv(c.category, c.from, c.to, c.input);
        EXPECT_EQ(outcome.failure, ConversionFailure::kNone) << c.input;
        EXPECT_EQ(outcome.result, c.result)
            << "category " << c.category << ", " << c.from << " to " << c.to << ": " << c.input;
    }
}

// Unit indices by name, as the lists show them.
enum { km, m, cm, mi, nmi, in, ft, yd };
// Each list restarts at 0, so an index names a unit only together with its category: C and km are
// both 0.
enum { C, F, Re, K };
enum { m3, l, in3, gal, floz, bbl };
enum { kg, lb, oz };
enum { PS, hp, kW };
enum { sec, min, hour, day, week };
enum { J, cal, eV };
enum { Pa, PSI, atm, bar, Torr };
enum { B, KB, MB, GB, TB };

TEST(UnitConverter, Length) {
    // The rounding rows work like this: 1234.5678 m is 1.2345678 km, and with four input decimals
    // the minimum of five applies, giving 1.23457. 1234.56789012 has eight decimals, so
    // 1.23456789012 keeps eight and becomes 1.23456789. Trailing zeros are dropped, so 1.123 stays
    // 1.123, not 1.12300. Below 1, and in exponent form as with 1E-05, nothing is rounded.
    ExpectAll({
        {kLength, km, m, L"1", L"1000"},
        {kLength, mi, m, L"1", L"1609.344"},
        {kLength, in, cm, L"1", L"2.54"},
        {kLength, nmi, m, L"1", L"1852"},
        {kLength, ft, m, L"1", L"0.3048"},
        {kLength, yd, ft, L"1", L"3"},
        // The customary units meet exactly.
        {kLength, in, mi, L"63360", L"1"},
        {kLength, ft, mi, L"5280", L"1"},
        {kLength, yd, mi, L"1760", L"1"},
        {kLength, in, yd, L"36", L"1"},
        {kLength, in, ft, L"12", L"1"},
        // Rounded to the input's decimals, at least five.
        {kLength, m, km, L"1234.5678", L"1.23457"},
        {kLength, m, km, L"1234.56789012", L"1.23456789"},
        {kLength, m, m, L"1.123", L"1.123"},
        // Below 1 the result is left as computed.
        {kLength, m, km, L"0.123", L"0.000123"},
        {kLength, m, km, L"-0.1", L"-0.0001"},
        {kLength, cm, km, L"1", L"1E-05"},
    });
}

TEST(UnitConverter, Temperature) {
    // These rows need an offset as well as a factor: 0 °C is 32 °F and 273.15 K, the two scales
    // meet at -40, and conversions between F, K and Re are checked both ways.
    ExpectAll({
        {kTemperature, C, F, L"0", L"32"},
        {kTemperature, C, K, L"0", L"273.15"},
        {kTemperature, C, F, L"100", L"212"},
        {kTemperature, C, F, L"-40", L"-40"},
        {kTemperature, K, C, L"0", L"-273.15"},
        {kTemperature, K, F, L"273.15", L"32"},
        {kTemperature, F, C, L"212", L"100"},
        {kTemperature, F, K, L"32", L"273.15"},
        {kTemperature, F, Re, L"212", L"80"},
        {kTemperature, Re, C, L"80", L"100"},
        {kTemperature, K, Re, L"373.15", L"80"},
    });
}

TEST(UnitConverter, VolumeMassPowerEnergyPressure) {
    // A result of at least 1 gets the five-decimal minimum: 1 gal gives 3.78541 l, and 100 hp
    // gives 74.56999 kW. Below 1 it stays unrounded, as with bar to atm. 1 J in eV goes into
    // exponent form with eight decimals kept.
    ExpectAll({
        {kVolume, m3, l, L"1", L"1000"},
        {kVolume, gal, l, L"1", L"3.78541"},
        {kVolume, gal, in3, L"1", L"231"},
        {kVolume, bbl, gal, L"1", L"42"},
        {kVolume, bbl, floz, L"1", L"5376"},
        {kVolume, floz, gal, L"128", L"1"},
        {kVolume, in3, bbl, L"9702", L"1"},
        {kMass, lb, oz, L"1", L"16"},
        {kMass, lb, kg, L"1", L"0.45359237"},
        {kMass, oz, lb, L"32", L"2"},
        {kMass, kg, lb, L"1", L"2.20462"},
        {kPower, kW, PS, L"1", L"1.35962"},
        {kPower, hp, kW, L"100", L"74.56999"},
        {kEnergy, cal, J, L"1", L"4.184"},
        {kEnergy, J, eV, L"1", L"6.24150974E+18"},
        {kPressure, atm, Pa, L"1", L"101325"},
        {kPressure, atm, Torr, L"1", L"760"},
        {kPressure, bar, atm, L"1", L"0.986923266716013"},
        {kPressure, atm, PSI, L"1", L"14.69595"},
    });
}

TEST(UnitConverter, TimeAndInformationStorageAreExactMultiples) {
    // Storage units step by 1024: 1 TB is 1024^4 = 1099511627776 bytes. 1000 B is 1000/1024 =
    // 0.9765625 KB, which is below 1 and so is shown unrounded.
    ExpectAll({
        {kTime, week, sec, L"1", L"604800"},
        {kTime, day, min, L"1", L"1440"},
        {kTime, min, hour, L"90", L"1.5"},
        {kTime, hour, week, L"168", L"1"},
        // Binary multiples: 1 KB is 1024 bytes, not 1000.
        {kInformation, KB, B, L"1", L"1024"},
        {kInformation, MB, KB, L"1", L"1024"},
        {kInformation, TB, B, L"1", L"1099511627776"},
        {kInformation, B, KB, L"1000", L"0.9765625"},
        {kInformation, B, TB, L"1099511627776", L"1"},
    });
}

TEST(UnitConverter, NumberSystems) {
    // Hexadecimal covers 32-bit signed values: -1 becomes FFFFFFFF, and FFFFFFFF reads back as -1.
    // Leading zeros are allowed, so the nine digits 0000000FF are 255. Binary keeps fractions, as
    // in 101.1 = 5.5 and 2.75 = 10.11; 0.1 is shown with ten binary places. 2^32 = 4294967296
    // gives 33 binary digits, so positive binary output is not limited to 32 bits.
    ExpectAll({
        {kNumberSystems, kDecimal, kHexadecimal, L"255", L"FF"},
        {kNumberSystems, kDecimal, kHexadecimal, L"-1", L"FFFFFFFF"},
        {kNumberSystems, kDecimal, kHexadecimal, L"2147483647", L"7FFFFFFF"},
        {kNumberSystems, kDecimal, kHexadecimal, L"-2147483648", L"80000000"},
        {kNumberSystems, kHexadecimal, kDecimal, L"ff", L"255"},
        {kNumberSystems, kHexadecimal, kDecimal, L"FFFFFFFF", L"-1"},
        {kNumberSystems, kHexadecimal, kDecimal, L"0000000FF", L"255"},
        {kNumberSystems, kHexadecimal, kBinary, L"A", L"1010"},
        {kNumberSystems, kBinary, kDecimal, L"101", L"5"},
        {kNumberSystems, kBinary, kDecimal, L"101.1", L"5.5"},
        {kNumberSystems, kBinary, kHexadecimal, L"11111111", L"FF"},
        {kNumberSystems, kDecimal, kBinary, L"0", L"0"},
        {kNumberSystems, kDecimal, kBinary, L"2.75", L"10.11"},
        {kNumberSystems, kDecimal, kBinary, L"0.1", L"0.0001100110"},
        {kNumberSystems, kDecimal, kBinary, L"4294967296", L"100000000000000000000000000000000"},
    });
}

TEST(UnitConverter, NegativeBinaryIsThirtyTwoBitTwosComplement) {
    // -5 in 32-bit two's complement is 2^32 - 5 = 0xFFFFFFFB, which is 29 ones followed by 011;
    // the flag marks the result as a negative number in that form.
    ConversionOutcome outcome = Conv(kNumberSystems, kDecimal, kBinary, L"-5");
    EXPECT_EQ(outcome.result, std::wstring(29, L'1') + L"011");
    EXPECT_TRUE(outcome.twosComplement);
    outcome = Conv(kNumberSystems, kDecimal, kBinary, L"-2147483648");
    EXPECT_EQ(outcome.result, L"1" + std::wstring(31, L'0'));
    // The flag is also set when a hexadecimal input with its top bit set is shown in binary, and
    // it stays clear for a positive decimal input.
    outcome = Conv(kNumberSystems, kHexadecimal, kBinary, L"FFFFFFFE");
    EXPECT_EQ(outcome.result, std::wstring(31, L'1') + L"0");
    EXPECT_TRUE(outcome.twosComplement);
    EXPECT_FALSE(Conv(kNumberSystems, kDecimal, kBinary, L"5").twosComplement);
}

TEST(UnitConverter, NumberSystemRoundTrips) {
    // For each value, decimal to hex and back must give the same text, and binary and hex must map
    // to each other in both directions. Binary back to decimal is checked only for values that are
    // not negative.
    for (long long value : {0LL, 1LL, 7LL, 255LL, 4096LL, 65535LL, 123456789LL, 2147483647LL, -1LL,
                            -5LL, -1000LL, -2147483648LL}) {
        std::wstring decimal = std::to_wstring(value);
        std::wstring hex = Conv(kNumberSystems, kDecimal, kHexadecimal, decimal).result;
        EXPECT_EQ(Conv(kNumberSystems, kHexadecimal, kDecimal, hex).result, decimal) << hex;
        std::wstring binary = Conv(kNumberSystems, kDecimal, kBinary, decimal).result;
        EXPECT_EQ(Conv(kNumberSystems, kBinary, kHexadecimal, binary).result, hex) << binary;
        EXPECT_EQ(Conv(kNumberSystems, kHexadecimal, kBinary, hex).result, binary) << hex;
        if (value >= 0) {
            EXPECT_EQ(Conv(kNumberSystems, kBinary, kDecimal, binary).result, decimal) << binary;
        }
    }
}

TEST(UnitConverter, HexadecimalRoundsTheInputToAWholeNumber) {
    // The decimal input is rounded to a whole number before conversion, and the input echo shows
    // the rounded number too. Halves go to the even neighbour: 2,5 becomes 2 and 3.5 becomes 4.
    ConversionOutcome outcome = Conv(kNumberSystems, kDecimal, kHexadecimal, L"2,5", L",");
    EXPECT_EQ(outcome.input, L"2");
    EXPECT_EQ(outcome.result, L"2");
    EXPECT_EQ(Conv(kNumberSystems, kDecimal, kHexadecimal, L"3.5").result, L"4");
}

TEST(UnitConverter, NumberSystemsOutOfRangeFail) {
    // These inputs fail: one past either 32-bit bound in decimal; nine significant hex digits;
    // text that is not hex; a minus sign in hex; a negative fraction or 1E+19 to binary; and 2^40
    // in binary. A failure leaves the result empty and the two's-complement flag clear.
    struct Bad {
        int from, to;
        std::wstring input;
    } cases[] = {
        {kDecimal, kHexadecimal, L"2147483648"},
        {kDecimal, kHexadecimal, L"-2147483649"},
        {kHexadecimal, kDecimal, L"123456789"},
        {kHexadecimal, kDecimal, L"XYZ"},
        {kHexadecimal, kDecimal, L"-1"},
        {kDecimal, kBinary, L"-2147483649"},
        {kDecimal, kBinary, L"-2.5"},
        {kDecimal, kBinary, L"1E+19"},
        {kBinary, kHexadecimal, L"1" + std::wstring(40, L'0')},
    };
    for (const Bad& c : cases) {
        ConversionOutcome outcome = Conv(kNumberSystems, c.from, c.to, c.input);
        EXPECT_EQ(outcome.failure, ConversionFailure::kFailed) << c.input;
        EXPECT_TRUE(outcome.result.empty());
        EXPECT_FALSE(outcome.twosComplement);
    }
}

TEST(UnitConverter, CoordinatesNormaliseTheirMarks) {
    // The input echo is rewritten into the canonical marks, with the doubled apostrophe turned
    // into a quote and spaces added. 12° 30' 36" is 12 + 30/60 + 36/3600 = 12.51, written here
    // with the comma separator.
    ConversionOutcome outcome = Conv(kCoordinates, kDms, kDd, L"12\u00B030'36''", L",");
    EXPECT_EQ(outcome.input, L"12\u00B0 30' 36\"");
    EXPECT_EQ(outcome.result, L"12,51\u00B0");
    // Decimal degrees without their sign get one.
    outcome = Conv(kCoordinates, kDd, kDms, L"12.51");
    EXPECT_EQ(outcome.input, L"12.51\u00B0");
    EXPECT_EQ(outcome.result, L"12\u00B0 30' 36\"");
}

TEST(UnitConverter, Coordinates) {
    // Traced example: 12.51° has 0.51 × 60 = 30.6 minutes, and 30.6' splits into 30' and 0.6 × 60
    // = 36". A DM input with whole minutes gets 0".
    const std::wstring deg = L"\u00B0";
    struct Geo {
        int from, to;
        std::wstring input, result;
    } cases[] = {
        {kDms, kDm, L"12" + deg + L" 30' 36\"", L"12" + deg + L" 30.6'"},
        {kDms, kDd, L"48" + deg + L" 51' 29.5\"", L"48.858" + deg},
        {kDms, kRad, L"180" + deg + L" 0' 0\"", L"3.14159"},
        {kDm, kDd, L"12" + deg + L" 30.6'", L"12.51" + deg},
        {kDm, kDms, L"12" + deg + L" 30.6'", L"12" + deg + L" 30' 36\""},
        {kDm, kDms, L"12" + deg + L" 30'", L"12" + deg + L" 30' 0\""},
        {kDd, kDm, L"12.51" + deg, L"12" + deg + L" 30.6'"},
        {kDd, kDms, L"12" + deg, L"12" + deg + L" 0' 0\""},
        {kDd, kDm, L"12" + deg, L"12" + deg + L" 0'"},
        {kDd, kRad, L"90" + deg, L"1.5708"},
        {kRad, kDd, L"1", L"57.29578"},
        {kRad, kDm, L"0.5", L"28" + deg + L" 38.873385392'"},
        // 1 rad is 57° 17' 44.806247...; the last digit follows π as 3.14159265358979.
        {kRad, kDms, L"-1", L"-57" + deg + L" 17' 44.806247097\""},
    };
    for (const Geo& c : cases) {
        // Each row uses the point separator and must report no failure.
        ConversionOutcome outcome = Conv(kCoordinates, c.from, c.to, c.input);
        EXPECT_EQ(outcome.failure, ConversionFailure::kNone) << c.input;
        EXPECT_EQ(outcome.result, c.result) << c.from << " to " << c.to << ": " << c.input;
    }
}

TEST(UnitConverter, CoordinatesWithoutTheirMarksHaveNoRule) {
    // Without the degree and minute marks the input matches no format and gives kNoRule. When the
    // marks are present but the numbers are not, or a radian value is not a number, the outcome is
    // kFailed.
    EXPECT_EQ(Conv(kCoordinates, kDms, kDd, L"12 30 36").failure, ConversionFailure::kNoRule);
    EXPECT_EQ(Conv(kCoordinates, kDm, kDms, L"12\u00B0 30").failure, ConversionFailure::kNoRule);
    EXPECT_EQ(Conv(kCoordinates, kRad, kDd, L"one").failure, ConversionFailure::kFailed);
    EXPECT_EQ(Conv(kCoordinates, kDms, kDd, L"a\u00B0 b' c\"").failure, ConversionFailure::kFailed);
}

TEST(UnitConverter, InputEdges) {
    // Empty input counts as 0; text is refused before anything changes.
    EXPECT_EQ(Conv(kLength, km, m, L"").result, L"0");
    ConversionOutcome outcome = Conv(kLength, km, m, L"12abc");
    EXPECT_EQ(outcome.failure, ConversionFailure::kInvalidInput);
    EXPECT_EQ(outcome.input, L"12abc");
    EXPECT_TRUE(outcome.result.empty());
    EXPECT_EQ(Conv(kNumberSystems, kBinary, kDecimal, L"12:30").failure,
              ConversionFailure::kInvalidInput);
    // Negative and big numbers; an overflow fails instead of printing infinity.
    EXPECT_EQ(Conv(kLength, km, m, L"-5").result, L"-5000");
    // 1E300 km × 100000 is 1E+305 cm. 1E305 km would be 1E310 cm, which is beyond the largest
    // double, so the conversion fails. 123456789012345678 m is 123456789012345.678 km, which comes
    // out as 15 significant digits.
    EXPECT_EQ(Conv(kLength, km, cm, L"1E300").result, L"1E+305");
    EXPECT_EQ(Conv(kLength, m, km, L"123456789012345678").result, L"123456789012346");
    EXPECT_EQ(Conv(kLength, km, cm, L"1E305").failure, ConversionFailure::kFailed);
    EXPECT_EQ(Conv(kEnergy, cal, eV, L"1E300").failure, ConversionFailure::kFailed);
}

TEST(UnitConverter, EitherSeparatorIsReadAsTheSystemOne) {
    // German, French, Polish, Dutch, Swedish, Spanish and Romanian systems use the comma,
    // English the point; the other mark typed by habit is read as the system's.
    for (const wchar_t* separator : {L",", L"."}) {
        for (const wchar_t* typed : {L"1,5", L"1.5"}) {
            ConversionOutcome outcome = Conv(kLength, km, m, typed, separator);
            EXPECT_EQ(outcome.input, std::wstring(L"1") + separator + L"5");
            EXPECT_EQ(outcome.result, L"1500");
        }
        EXPECT_EQ(Conv(kLength, m, ft, L"1", separator).result,
                  std::wstring(L"3") + separator + L"28084");
    }
}

TEST(UnitConverter, EveryPairOfEveryCategoryHasARule) {
    // Every ordered pair of units, same-unit pairs included, must convert 1 without failure in
    // each category except coordinates, and every category must have at least three units.
    for (int category = 0; category < kCategoryCount; ++category) {
        if (category == kCoordinates) continue;  // needs marks, covered above
        const int count = UnitCount(category);
        ASSERT_GE(count, 3) << category;
        for (int from = 0; from < count; ++from) {
            for (int to = 0; to < count; ++to) {
                ConversionOutcome outcome = Conv(category, from, to, L"1");
                EXPECT_EQ(outcome.failure, ConversionFailure::kNone)
                    << category << ": " << from << " to " << to;
                EXPECT_FALSE(outcome.result.empty());
            }
        }
    }
    // Unit index 8 is one past yd in the length list; an index outside the list reports kNoRule.
    EXPECT_EQ(Conv(kLength, 0, 8, L"1").failure, ConversionFailure::kNoRule);
}

TEST(UnitConverter, ListsAndTexts) {
    // The name lists must have one entry per category and per unit in both languages, so a new
    // unit needs a name in each catalogue. German separates kFailed from kNoRule in its failure
    // texts, while English uses one text for both kInvalidInput and kFailed.
    TextCatalogue english;
    english.SetLanguage(lang::kEnglish);
    TextCatalogue german;
    german.SetLanguage(lang::kGerman);
    ASSERT_EQ(CategoryNames(english).size(), static_cast<size_t>(kCategoryCount));
    ASSERT_EQ(CategoryNames(german).size(), static_cast<size_t>(kCategoryCount));
    EXPECT_EQ(CategoryNames(german)[kInformation], L"Datenmengen");
    for (int category = 0; category < kCategoryCount; ++category) {
        EXPECT_EQ(UnitNames(category, english).size(), static_cast<size_t>(UnitCount(category)))
            << category;
        EXPECT_EQ(UnitNames(category, german).size(), static_cast<size_t>(UnitCount(category)))
            << category;
    }
    EXPECT_EQ(UnitNames(kLength, german)[nmi], L"Meile (nautisch)");
    EXPECT_EQ(FailureText(ConversionFailure::kFailed, german), L"Ung\u00FCltig/Fehler");
    EXPECT_EQ(FailureText(ConversionFailure::kNoRule, german), L"Ung\u00FCltig");
    EXPECT_EQ(FailureText(ConversionFailure::kInvalidInput, english), L"Invalid Number!");
    EXPECT_EQ(FailureText(ConversionFailure::kFailed, english), L"Invalid Number!");
}

TEST(UnitConverter, KeyFilter) {
    // The last argument decides where a minus sign is taken: with 0 it passes, with 1 it does not.
    // Hex letters pass in either case only for hexadecimal, and the degree sign passes only for
    // coordinates. Enter is refused, while code 22 (Ctrl+V) passes so that pasting still works.
    EXPECT_TRUE(ConverterAcceptsChar(L'7', kLength, 0, 3));
    EXPECT_TRUE(ConverterAcceptsChar(L'-', kLength, 0, 0));
    EXPECT_FALSE(ConverterAcceptsChar(L'-', kLength, 0, 1));
    EXPECT_FALSE(ConverterAcceptsChar(L'A', kNumberSystems, kDecimal, 0));
    EXPECT_TRUE(ConverterAcceptsChar(L'f', kNumberSystems, kHexadecimal, 0));
    EXPECT_FALSE(ConverterAcceptsChar(L'g', kNumberSystems, kHexadecimal, 0));
    EXPECT_TRUE(ConverterAcceptsChar(L'\u00B0', kCoordinates, kDms, 2));
    EXPECT_FALSE(ConverterAcceptsChar(L'\u00B0', kLength, 0, 2));
    EXPECT_FALSE(ConverterAcceptsChar(L'\r', kLength, 0, 0));
    EXPECT_TRUE(ConverterAcceptsChar(22, kLength, 0, 0));  // Ctrl+V
}

}  // namespace
}  // namespace vp::tools
