// Strict conversions between stored setting texts and numbers. Stored values are never
// trusted: anything that is not plainly a number of the expected form gives nullopt, and the
// caller applies its fallback.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vp {

// Optional surrounding blanks, an optional sign, decimal digits. Values outside the 64-bit
// range, empty text and any other character give nullopt.
std::optional<int64_t> ParseInteger(std::wstring_view text);

// Like ParseInteger, limited to [low, high].
std::optional<int64_t> ParseIntegerIn(std::wstring_view text, int64_t low, int64_t high);

// A fractional number as the settings store keeps it: "." in the stored text is first replaced
// by the system's decimal separator, then the text is read with that separator as decimal point
// (digits, at most one separator, an optional sign). So "2.5" and, on a "," system, "2,5"
// both read as 2.5. Non-finite results give nullopt.
std::optional<double> ParseStoredDecimal(std::wstring_view text, std::wstring_view systemSeparator);

// The stored form of a fractional number: up to 15 significant digits, "." as decimal point
// whatever the locale, no exponent, no trailing zeros ("2.5", "12", "-0.25").
std::wstring FormatStoredDecimal(double value);

// The text with blanks removed at both ends.
std::wstring_view TrimBlanks(std::wstring_view text);

// Case-insensitive comparison for ASCII and Latin-1 letters, as registry names compare.
bool EqualsNoCase(std::wstring_view a, std::wstring_view b);

}  // namespace vp
