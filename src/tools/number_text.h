// Numbers as the tools read and print them: in the system's decimal separator, without group
// separators, up to 15 significant digits, exponent notation (capital E, signed exponent) for
// very large and very small magnitudes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vp::tools {

// A number: optional blanks, an optional sign, digits with at most one decimal separator
// (at least one digit), an optional exponent (E or e, optional sign, digits), optional blanks.
// Values beyond the range of a double are not numbers.
std::optional<double> ParseNumber(std::wstring_view text, std::wstring_view separator);
inline bool IsNumber(std::wstring_view text, std::wstring_view separator) {
    return ParseNumber(text, separator).has_value();
}

// Up to 15 significant digits; exponent notation below 1E-5 and from 1E+15.
std::wstring FormatNumber(double value, std::wstring_view separator);

// value rounded to `decimals` places, ties to even, decided on the number's 15-digit decimal
// form (so 2.675 is a tie, as the user reads it). Magnitudes whose digits all lie before the
// place come back unchanged.
double RoundHalfEven(double value, int decimals);

// Every "." while the separator is ",", and every "," while it is ".", becomes the separator.
std::wstring UnifySeparators(std::wstring_view text, std::wstring_view separator);

}  // namespace vp::tools
