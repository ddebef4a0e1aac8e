/*
 * Converts a typed value between the units of one category: physical quantities through a
 * per-category rule table or a list of unit sizes, number systems (decimal, hexadecimal, binary)
 * and geographic coordinates through their own text-based paths. Convert normalises the input,
 * rejects non-numbers, runs the chosen path inside Guarded and maps thrown NoRule and StepFailed
 * to kNoRule and kFailed. Successful results outside number systems are then rounded to the
 * input's decimals. Name lists, failure texts and a keystroke filter for the input box complete
 * the converter's interface.
 */
#include "tools/unit_converter.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <stdexcept>

#include "base/guarded.h"
#include "base/text_split.h"
#include "texts/text_ids.h"
#include "tools/number_text.h"
#include "tools/unit_tables.h"

namespace vp::tools {

namespace {

constexpr double kPi = 3.14159265358979;
constexpr wchar_t kDegree = L'\u00B0';

// A step that cannot produce a result; Convert turns it into kFailed.
struct StepFailed {};
// A pair without rule or coordinates without the marks of their unit.
struct NoRule {};

// Any piece of text that ParseNumber cannot read ends the step, and Convert reports kFailed.
double Parse(std::wstring_view text, std::wstring_view separator) {
    auto value = ParseNumber(text, separator);
    if (!value) throw StepFailed{};
    return *value;
}

// An infinite or NaN result, as from an overflowing product, becomes a failure instead of text.
std::wstring Format(double value, std::wstring_view separator) {
    if (!std::isfinite(value)) throw StepFailed{};
    return FormatNumber(value, separator);
}

double Checked(double value) {
    if (!std::isfinite(value)) throw StepFailed{};
    return value;
}

// ---- number systems --------------------------------------------------------------------------

int32_t ToInt32(double value) {
    // Written negated so that NaN, for which both comparisons are false, is rejected too.
    if (!(value >= INT32_MIN && value <= INT32_MAX)) throw StepFailed{};
    return static_cast<int32_t>(value);
}

// Digits come from the lowest four bits upward, each put in front; the do loop makes 0 give "0",
// and a negative value shows its 32-bit pattern, -1 as "FFFFFFFF".
std::wstring Hex32(int32_t value) {
    static constexpr wchar_t kDigits[] = L"0123456789ABCDEF";
    auto bits = static_cast<uint32_t>(value);
    std::wstring text;
    do {
        text.insert(text.begin(), kDigits[bits & 15]);
        bits >>= 4;
    } while (bits);
    return text;
}

// Spaces are trimmed and leading zeros dropped while one digit remains, so "000" reads as "0";
// more than eight significant digits cannot fit 32 bits and fail.
int32_t ParseHex32(std::wstring_view text) {
    while (!text.empty() && text.front() == L' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == L' ') text.remove_suffix(1);
    while (text.size() > 1 && text.front() == L'0') text.remove_prefix(1);
    if (text.empty() || text.size() > 8) throw StepFailed{};
    uint32_t bits = 0;
    for (wchar_t ch : text) {
        int digit = ch >= L'0' && ch <= L'9'   ? ch - L'0'
                    : ch >= L'A' && ch <= L'F' ? ch - L'A' + 10
                    : ch >= L'a' && ch <= L'f' ? ch - L'a' + 10
                                               : -1;
        if (digit < 0) throw StepFailed{};
        // "1F": 1, then 1 << 4 | 15 = 31.
        bits = bits << 4 | static_cast<uint32_t>(digit);
    }
    // Eight digits with the top bit set read back negative: "FFFFFFFF" becomes -1.
    return static_cast<int32_t>(bits);
}

std::wstring ConvertNumberSystem(ConversionOutcome& outcome, int from, int to,
                                 std::wstring_view separator) {
    const std::wstring& input = outcome.input;
    auto binary = [&](double value) {
        auto text = NumberToBinary(value, separator, &outcome.twosComplement);
        if (!text) throw StepFailed{};
        return *text;
    };
    if (from == kDecimal) {
        double value = Parse(input, separator);
        if (to == kHexadecimal) {
            double whole = RoundHalfEven(value, 0);
            // The input is rewritten to the whole number actually converted, so the shown input
            // matches the hexadecimal result.
            outcome.input = Format(whole, separator);
            return Hex32(ToInt32(whole));
        }
        return binary(value);
    }
    if (from == kHexadecimal) {
        int32_t value = ParseHex32(input);
        if (to == kDecimal) return std::to_wstring(value);
        // Negative values reach NumberToBinary, which writes them in 32-bit two's complement and
        // sets outcome.twosComplement.
        return binary(value);
    }
    // BinaryToNumber reads every digit as unsigned, so 32 ones give 4294967295.
    double value = Checked(BinaryToNumber(input, separator));
    if (to == kDecimal) return Format(value, separator);
    // Binary digits are bits: all 32 of them fit, so a two's complement reads back.
    double whole = RoundHalfEven(value, 0);
    // Values from 2^31 to 2^32 - 1 move down by 2^32: 4294967295 becomes -1 and then "FFFFFFFF";
    // anything larger fails in ToInt32.
    if (whole > INT32_MAX && whole <= UINT32_MAX) whole -= 4294967296.0;
    return Hex32(ToInt32(whole));
}

// ---- geographic coordinates ------------------------------------------------------------------

struct Marked {
    std::wstring_view degrees, minutes, seconds;  // the texts before and between the marks
    // Stays 0 for decimal degrees, which end at the degree sign.
    size_t afterDegreeMark = 0;                   // index just behind "° "
};

// The marks each unit needs: DMS "° ", "' " and the double quote; DM "° " and "'"; DD "°".
Marked SplitAtMarks(std::wstring_view text, int unit) {
    // Missing marks throw NoRule, reported as kNoRule rather than kFailed.
    Marked marked;
    if (unit == kDd) {
        size_t degree = text.find(kDegree);
        if (degree == std::wstring_view::npos) throw NoRule{};
        marked.degrees = text.substr(0, degree);
        return marked;
    }
    // Every unit but decimal degrees needs the degree sign followed by a space, as
    // NormaliseCoordinates writes it.
    size_t degree = text.find(std::wstring{kDegree, L' '});
    if (degree == std::wstring_view::npos) throw NoRule{};
    marked.degrees = text.substr(0, degree);
    marked.afterDegreeMark = degree + 2;
    if (unit == kDm) {
        size_t minute = text.find(L'\'', marked.afterDegreeMark);
        if (minute == std::wstring_view::npos) throw NoRule{};
        marked.minutes = text.substr(marked.afterDegreeMark, minute - marked.afterDegreeMark);
        return marked;
    }
    // "12° 30' 15\"": the degree sign sits at 2, so afterDegreeMark is 4, "' " at 6 and the quote
    // at 10, giving degrees "12", minutes "30" and seconds "15".
    size_t minute = text.find(L"' ", marked.afterDegreeMark);
    if (minute == std::wstring_view::npos) throw NoRule{};
    size_t second = text.find(L'"', minute + 2);
    if (second == std::wstring_view::npos) throw NoRule{};
    marked.minutes = text.substr(marked.afterDegreeMark, minute - marked.afterDegreeMark);
    marked.seconds = text.substr(minute + 2, second - minute - 2);
    return marked;
}

// The digits after a decimal separator read as "0,digits".
double Fraction(std::wstring_view digits, std::wstring_view separator) {
    // An empty fraction, as in "12,", counts as 0; otherwise "5" with "," reads as "0,5", that is
    // 0.5.
    if (digits.empty()) return 0;
    return Parse(L"0" + std::wstring(separator) + std::wstring(digits), separator);
}

// Minutes and seconds computed from fractions carry the noise of binary arithmetic
// (0.51 * 60 = 30.600000000000001): nine decimals are more than any coordinate needs.
std::wstring Part(double value, std::wstring_view separator) {
    return Format(RoundHalfEven(value, 9), separator);
}

// Degrees with their fraction: "° " then minutes ("'") and, for DMS, seconds ('"').
std::wstring FromDegrees(double wholeDegrees, double fraction, bool withSeconds,
                         std::wstring_view separator) {
    std::wstring text = Format(wholeDegrees, separator) + kDegree + L' ';
    // Minutes and seconds are unsigned; the sign stays with the degrees.
    double minutes = 60 * std::fabs(fraction);
    if (!withSeconds) return text + Part(minutes, separator) + L'\'';
    double whole = std::trunc(minutes);
    // A fraction of 0.51 gives minutes 30.6, whole 30, and seconds 0.6 * 60 = 36 after Part's
    // rounding.
    return text + Format(whole, separator) + L"' " + Part((minutes - whole) * 60, separator) + L'"';
}

std::wstring ConvertCoordinates(const std::wstring& input, int from, int to,
                                std::wstring_view separator) {
    if (from == kRad) {
        double g = Checked(Parse(input, separator) * 180 / kPi);
        double whole = std::trunc(g);
        if (to == kDd) return Format(g, separator);
        // 1 rad is 57.2957…°: whole 57 and fraction 0.2957… give 17.746…' or 57° 17' 44.8…".
        return FromDegrees(whole, g - whole, to == kDms, separator);
    }
    Marked marked = SplitAtMarks(input, from);
    if (from == kDms || from == kDm) {
        double d = Parse(marked.degrees, separator);
        double m = Parse(marked.minutes, separator);
        double s = from == kDms ? Parse(marked.seconds, separator) : 0;
        if (from == kDms && to == kDm) {
            // The degree text stays as typed and the seconds fold into the minutes at three
            // decimals: "12° 30' 15\"" becomes "12° 30.25'" with "." as separator.
            return input.substr(0, marked.afterDegreeMark) +
                   Format(RoundHalfEven(m + s / 60, 3), separator) + L'\'';
        }
        // "12° 30' 15\"" gives 12.50416…, kept as 12.504; radians are computed from this rounded
        // value.
        double degrees = RoundHalfEven(d + m / 60 + s / 3600, 3);
        if (to == kDd) return Format(degrees, separator) + kDegree;
        if (to == kRad) return Format(Checked(degrees * kPi / 180), separator);
        // DM to DMS: the decimal minutes become whole minutes and seconds.
        std::wstring_view minutes = marked.minutes;
        // Only a DM to DMS request reaches here; the minutes are split at their separator as text,
        // not by arithmetic.
        size_t point = minutes.find(separator);
        // Whole minutes only get zero seconds: "12° 30'" becomes "12° 30' 0\"".
        if (point == std::wstring_view::npos) return input + L" 0\"";
        size_t minuteEnd = marked.afterDegreeMark + point;
        // "12° 30.5'" keeps "12° 30", adds "' " and 60 * 0.5 = 30 seconds: "12° 30' 30\"".
        return input.substr(0, minuteEnd) + L"' " +
               Part(60 * Fraction(minutes.substr(point + separator.size()), separator), separator) +
               L'"';
    }
    // From decimal degrees.
    std::wstring_view degreeText = marked.degrees;
    if (to == kRad) return Format(Checked(Parse(degreeText, separator) * kPi / 180), separator);
    size_t point = degreeText.find(separator);
    // Whole degrees get zero minutes and seconds: "12°" becomes "12° 0' 0\"" for DMS.
    if (point == std::wstring_view::npos) return input + (to == kDms ? L" 0' 0\"" : L" 0'");
    double whole = std::trunc(Parse(degreeText, separator));
    // The fraction comes from the typed digits, not from a subtraction, so "12.51" gives exactly
    // 0.51 rather than 12.51 - 12; "-12.5" becomes "-12° 30'".
    double fraction = Fraction(degreeText.substr(point + separator.size()), separator);
    return FromDegrees(whole, fraction, to == kDms, separator);
}

// Steps 2 and 3 for coordinates: two apostrophes make a double quote, decimal degrees get
// their degree sign, and each mark is followed by a space.
std::wstring NormaliseCoordinates(std::wstring text, int from) {
    // Repeats until no pair is left, so "''''" becomes two double quotes.
    for (size_t at; (at = text.find(L"''")) != std::wstring::npos;) text.replace(at, 2, L"\"");
    if (from == kDd && text.find(kDegree) == std::wstring::npos) text += kDegree;
    std::wstring spaced;
    for (size_t i = 0; i < text.size(); ++i) {
        spaced += text[i];
        bool mark = text[i] == kDegree || text[i] == L'\'' || text[i] == L'"';
        // A space follows a mark only when more text follows and it is not a space already:
        // "12°30'15''" becomes "12° 30' 15\"".
        if (mark && i + 1 < text.size() && text[i + 1] != L' ') spaced += L' ';
    }
    return spaced;
}

double ApplyLinear(int category, int from, int to, double x) {
    int count = 0;
    auto table = LinearTable(category, &count);
    if (!table.empty()) {
        if (from >= count || to >= count) throw NoRule{};
        // The table holds count × count rules, one per ordered pair, at from * count + to; before
        // and after let offsets such as temperature zeros be shifted around the scaling.
        const LinearRule& rule = table[from * count + to];
        return Checked((x + rule.before) / rule.divisor * rule.factor + rule.after);
    }
    auto sizes = UnitSizes(category);
    if (sizes.empty() || from >= static_cast<int>(sizes.size()) ||
        to >= static_cast<int>(sizes.size()))
        throw NoRule{};
    // Either way the result is x * sizes[from] / sizes[to]: with sizes 1000 and 1, 3 of the first
    // unit become 3000 of the second.
    if (from > to) return Checked(x * (sizes[from] / sizes[to]));
    return Checked(x / (sizes[to] / sizes[from]));
}

// Step 8: results of at least 1 in magnitude are rounded to the input's decimals, at least 5.
std::wstring RoundLikeInput(const std::wstring& result, const std::wstring& input,
                            std::wstring_view separator) {
    auto value = ParseNumber(result, separator);
    // Results below 1 in magnitude, or unreadable, stay as formatted.
    if (!value || std::fabs(*value) < 1) return result;
    size_t point = input.find(separator);
    int decimals =
        point == std::wstring::npos ? 0 : static_cast<int>(input.size() - point - separator.size());
    if (decimals < 5) decimals = 5;
    // Input "2.5" has one decimal, raised to 5, so 3.14159265 becomes 3.14159; input "1.1234567"
    // keeps seven.
    return FormatNumber(RoundHalfEven(*value, decimals), separator);
}

}  // namespace

int UnitCount(int category) {
    int count = 0;
    if (!LinearTable(category, &count).empty()) return count;
    if (auto sizes = UnitSizes(category); !sizes.empty()) return static_cast<int>(sizes.size());
    // The fixed counts match the three number-system names and the four coordinate names the name
    // lists give.
    if (category == kNumberSystems) return 3;
    if (category == kCoordinates) return 4;
    return 0;
}

ConversionOutcome Convert(const ConversionRequest& request) {
    ConversionOutcome outcome;
    const std::wstring& separator = request.separator;
    const int category = request.category;
    std::wstring input = request.input;
    // Coordinates are normalised with the source unit before the separators are unified.
    if (category == kCoordinates) input = NormaliseCoordinates(std::move(input), request.from);
    input = UnifySeparators(input, separator);
    if (input.empty()) input = L"0";
    const bool hexSource = category == kNumberSystems && request.from == kHexadecimal;
    // Hexadecimal digits and coordinate marks are not numbers, so those inputs skip the check; on
    // rejection outcome.input keeps the text as the user typed it.
    if (!IsNumber(input, separator) && category != kCoordinates && !hexSource) {
        outcome.input = request.input;
        outcome.failure = ConversionFailure::kInvalidInput;
        return outcome;
    }
    // From here outcome.input holds the normalised text; the decimal-to-hexadecimal path may
    // rewrite it again.
    outcome.input = input;
    // A step out of its range fails the conversion; anything else thrown (out of memory) too,
    // and is reported as a fault.
    const bool ran = Guarded("unit conversion", [&] {
        try {
            // Negative or too large indices fail as kNoRule before any path runs.
            if (category < 0 || category >= kCategoryCount || request.from < 0 || request.to < 0 ||
                request.from >= UnitCount(category) || request.to >= UnitCount(category))
                throw NoRule{};
            if (request.from == request.to) {
                // The normalised input is the result, and it is still rounded like the input
                // below.
                outcome.result = input;
            } else if (category == kNumberSystems) {
                outcome.result = ConvertNumberSystem(outcome, request.from, request.to, separator);
            } else if (category == kCoordinates) {
                outcome.result = ConvertCoordinates(input, request.from, request.to, separator);
            } else {
                double x = Parse(input, separator);
                outcome.result =
                    Format(ApplyLinear(category, request.from, request.to, x), separator);
            }
        } catch (const NoRule&) {
            outcome.failure = ConversionFailure::kNoRule;
        } catch (const StepFailed&) {
            outcome.failure = ConversionFailure::kFailed;
        }
    });
    // Guarded returning false means something other than the two step exceptions was thrown.
    if (!ran) outcome.failure = ConversionFailure::kFailed;
    if (outcome.failure != ConversionFailure::kNone) {
        outcome.result.clear();
        // A failed conversion leaves neither a partial result nor a two's complement flag behind.
        outcome.twosComplement = false;
        return outcome;
    }
    // Number-system results are digits of another base; reading them as a decimal number to round
    // them would change them.
    if (category != kNumberSystems)
        outcome.result = RoundLikeInput(outcome.result, outcome.input, separator);
    return outcome;
}

std::optional<std::wstring> NumberToBinary(double value, std::wstring_view separator,
                                           bool* twosComplement) {
    // Values at 9.2e18 or beyond, which come close to the int64 limit, are rejected before the
    // cast below.
    if (!std::isfinite(value) || std::fabs(value) >= 9.2e18) return std::nullopt;
    const double whole = std::trunc(value);
    const bool negative = whole < 0;
    // A 32-bit two's complement has no room for more, and none for a fraction.
    if (negative && (whole < INT32_MIN || whole != value)) return std::nullopt;
    // Values between -1 and 0 truncate to -0, which does not count as negative; -0.5 is rejected
    // here.
    if (value < 0 && !negative && value != 0) return std::nullopt;
    auto n = static_cast<int64_t>(negative ? -whole : whole);
    std::wstring digits;
    do {
        bool one = n % 2 == 1;
        // For negatives each bit of the magnitude is inverted as it is written.
        if (negative) one = !one;
        digits.insert(digits.begin(), one ? L'1' : L'0');
        n /= 2;
    } while (n != 0);
    if (negative) {
        if (twosComplement) *twosComplement = true;
        // The inverted leading zeros up to 32 bits become ones; then one is added from the right:
        // -5 is 101, inverted 010, padded to 29 ones and 010, plus one gives …11111011.
        if (digits.size() < 32) digits.insert(0, 32 - digits.size(), L'1');
        for (size_t i = digits.size(); i-- > 0;) {
            if (digits[i] == L'0') {
                digits[i] = L'1';
                break;
            }
            digits[i] = L'0';
        }
    }
    std::wstring fraction;
    double f = value - whole;
    // Fraction bits come from doubling, at most ten: 0.625 gives "101", 0.1 is cut at
    // "0001100110".
    while (std::fabs(f) > 1e-8 && fraction.size() < 10) {
        f *= 2;
        if (f >= 1) {
            fraction += L'1';
            f -= 1;
        } else {
            fraction += L'0';
        }
    }
    if (!fraction.empty()) return digits + std::wstring(separator) + fraction;
    return digits;
}

double BinaryToNumber(std::wstring_view text, std::wstring_view separator) {
    size_t point = separator.empty() ? std::wstring_view::npos : text.find(separator);
    std::wstring_view whole = text.substr(0, point);
    double value = 0;
    for (size_t i = 0; i < whole.size(); ++i) {
        // Each '1' adds two to the power of its place; any other character adds nothing: "101.1"
        // with "." gives 4 + 1 + 0.5 = 5.5.
        if (whole[i] == L'1') value += std::ldexp(1.0, static_cast<int>(whole.size() - 1 - i));
    }
    if (point != std::wstring_view::npos) {
        std::wstring_view fraction = text.substr(point + separator.size());
        for (size_t i = 0; i < fraction.size(); ++i)
            if (fraction[i] == L'1') value += std::ldexp(1.0, -static_cast<int>(i + 1));
    }
    return value;
}

// ---- texts -----------------------------------------------------------------------------------

namespace {

// One '|'-separated list per category, at the category's index, used as the fallback text for its
// unit names.
constexpr const wchar_t* kGermanUnits[] = {
    L"km|Meter|cm|Meile (Land)|Meile (nautisch)|inch|Fu\u00DF|yard",
    L"\u00B0C|\u00B0F|R\u00E9aumur|Kelvin",
    L"m\u00B3|liter|Cubic inches|gallone|fluid ounce|barrel (\u00F6l)",
    L"kg|Pfund (Lbs)|Ounces",
    L"PS|Horsepower|kW",
    L"Sekunde|Minute|Stunde|Tag|Woche",
    L"Joule|cal|eV",
    L"Pa|PSI|atm|Bar|Torr / mmHg",
    L"Dezimal|Hexadezimal|Bin\u00E4r",
    L"Byte|KB|MB|GB|TB",
};

}  // namespace

std::vector<std::wstring> CategoryNames(const TextCatalogue& texts) {
    // German mode takes the fixed list; other languages split the catalogue text.
    if (texts.germanMode()) {
        return SplitList(
            L"L\u00E4nge|Temperatur|Volumen|Masse|Leistung|Zeit|Energie|Druck|Zahlensysteme|"
            L"Datenmengen|Geokoordinaten");
    }
    return SplitList(texts.GetText(kTextLengthTemperatureVolumeMassPower));
}

std::vector<std::wstring> UnitNames(int category, const TextCatalogue& texts) {
    // Coordinate units use the same fixed list in every language.
    if (category == kCoordinates)
        return SplitList(L"D\u00B0 M' S\"|D\u00B0 M.mm'|D.dddd\u00B0|Rad");
    if (category < 0 || category > kInformation) return {};
    // Categories past kInformation, or negative, got an empty list above; the others take their
    // text ids computed from the category.
    int id = category == kInformation ? 927 : 907 + category;
    return SplitList(texts.GetText(id, kGermanUnits[category]));
}

std::wstring FailureText(ConversionFailure failure, const TextCatalogue& texts) {
    switch (failure) {
        case ConversionFailure::kNone:
            return {};
        case ConversionFailure::kInvalidInput:
            return texts.GetText(kTextInvalidNumber, L"Ung\u00FCltige Zahl");
        case ConversionFailure::kNoRule:
            // Only German mode tells a missing rule from a failed step; other languages show the
            // invalid-number text for both.
            return texts.germanMode() ? L"Ung\u00FCltig" : texts.GetText(kTextInvalidNumber);
        case ConversionFailure::kFailed:
            return texts.germanMode() ? L"Ung\u00FCltig/Fehler" : texts.GetText(kTextInvalidNumber);
    }
    return {};
}

bool ConverterAcceptsChar(wchar_t ch, int category, int fromUnit, int caret) {
    if (ch >= L'0' && ch <= L'9') return true;
    switch (ch) {
        case 8:   // Backspace
        case 3:   // Ctrl+C
        case 22:  // Ctrl+V
        case 24:  // Ctrl+X
        case 26:  // Ctrl+Z
        case L':':
        case L'.':
        case L',':
            return true;
        case L'-':
            // A minus is accepted only as the first character.
            return caret == 0;
        default:
            break;
    }
    // Hexadecimal letters, in either case, are allowed only while the source unit is hexadecimal.
    if (category == kNumberSystems && fromUnit == kHexadecimal &&
        ((ch >= L'A' && ch <= L'F') || (ch >= L'a' && ch <= L'f')))
        return true;
    // Degree sign, apostrophe, double quote and space are typed only for coordinates; any other
    // character is refused.
    if (category == kCoordinates && (ch == kDegree || ch == L'\'' || ch == L'"' || ch == L' '))
        return true;
    return false;
}

}  // namespace vp::tools
