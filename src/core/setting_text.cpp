/*
 * Strict parsers for setting texts, and the formatter that writes fractional numbers back.
 * ParseInteger and ParseStoredDecimal trim blanks, accept one sign, and reject any other character
 * rather than stopping at it. ParseIntegerIn and the settings readers build on them.
 * FormatStoredDecimal writes '.' as the point, whatever the locale, and ParseStoredDecimal maps
 * that '.' back through the system separator, so a value written by one reads back with the other.
 */
#include "core/setting_text.h"

#include <cmath>
#include <cstdio>
#include <cwctype>
#include <limits>

namespace vp {

// Only spaces and tabs count as blanks; line breaks are kept.
std::wstring_view TrimBlanks(std::wstring_view text) {
    while (!text.empty() && (text.front() == L' ' || text.front() == L'\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == L' ' || text.back() == L'\t')) text.remove_suffix(1);
    return text;
}

bool EqualsNoCase(std::wstring_view a, std::wstring_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::towlower(static_cast<wint_t>(a[i])) != std::towlower(static_cast<wint_t>(b[i])))
            return false;
    }
    return true;
}

std::optional<int64_t> ParseInteger(std::wstring_view text) {
    text = TrimBlanks(text);
    bool negative = false;
    if (!text.empty() && (text.front() == L'-' || text.front() == L'+')) {
        negative = text.front() == L'-';
        text.remove_prefix(1);
    }
    // Leading zeros count against the 19-digit limit, so a 20-character "00000000000000000001" is
    // rejected. Nineteen digits can reach 9999999999999999999, which still fits in uint64_t.
    if (text.empty() || text.size() > 19) return std::nullopt;
    uint64_t magnitude = 0;
    for (wchar_t ch : text) {
        if (ch < L'0' || ch > L'9') return std::nullopt;
        magnitude = magnitude * 10 + static_cast<uint64_t>(ch - L'0');
    }
    // 19 digits fit in uint64_t; check the signed range.
    constexpr auto kMax = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
    if (!negative && magnitude > kMax) return std::nullopt;
    // The negative side allows one more than kMax. "-9223372036854775808" yields INT64_MIN, which
    // has no positive counterpart and so cannot be made by negating a positive value.
    if (negative && magnitude > kMax + 1) return std::nullopt;
    if (negative)
        return magnitude == kMax + 1 ? std::numeric_limits<int64_t>::min()
                                     : -static_cast<int64_t>(magnitude);
    return static_cast<int64_t>(magnitude);
}

std::optional<int64_t> ParseIntegerIn(std::wstring_view text, int64_t low, int64_t high) {
    auto number = ParseInteger(text);
    if (!number || *number < low || *number > high) return std::nullopt;
    return number;
}

std::optional<double> ParseStoredDecimal(std::wstring_view text,
                                         std::wstring_view systemSeparator) {
    // An empty separator would never match and never advance the loop below, so "." stands in for
    // it.
    if (systemSeparator.empty()) systemSeparator = L".";
    std::wstring localised;
    for (wchar_t ch : TrimBlanks(text)) {
        // On a ',' system the stored "2.5" becomes "2,5", and the loop below turns it into "2.5"
        // again. On a '.' system a stored "2,5" fails at the ','.
        if (ch == L'.')
            localised += systemSeparator;
        else
            localised += ch;
    }
    std::wstring_view rest = localised;
    bool negative = false;
    if (!rest.empty() && (rest.front() == L'-' || rest.front() == L'+')) {
        negative = rest.front() == L'-';
        rest.remove_prefix(1);
    }
    // Rebuild as plain ASCII with '.' so the conversion does not depend on the C locale.
    std::string plain;
    bool seenSeparator = false, seenDigit = false;
    while (!rest.empty()) {
        // A separator of several characters is matched as a whole.
        if (rest.substr(0, systemSeparator.size()) == systemSeparator) {
            // A second separator rejects the text, so "1.2.3" gives nullopt.
            if (seenSeparator) return std::nullopt;
            seenSeparator = true;
            plain += '.';
            rest.remove_prefix(systemSeparator.size());
            continue;
        }
        wchar_t ch = rest.front();
        if (ch < L'0' || ch > L'9') return std::nullopt;
        // Keeps the ASCII buffer bounded for absurdly long input.
        if (plain.size() > 400) return std::nullopt;  // no number of ours is that long
        plain += static_cast<char>(ch);
        seenDigit = true;
        rest.remove_prefix(1);
    }
    // A lone "." or "-" has no digit and fails. ".5" and "5." both pass, and strtod reads them as
    // 0.5 and 5.
    if (!seenDigit) return std::nullopt;
    double value = std::strtod(plain.c_str(), nullptr);
    if (!std::isfinite(value)) return std::nullopt;
    // The sign is applied after the conversion, so "-0" gives negative zero, which
    // FormatStoredDecimal writes as "0".
    return negative ? -value : value;
}

std::wstring FormatStoredDecimal(double value) {
    // NaN and the infinities are stored as "0".
    if (!std::isfinite(value)) return L"0";
    char buffer[400];
    // "%.15g" gives "2.5" for 2.5 but "1e+20" for 1e20, so the fixed form below is used instead.
    // 400 bytes hold the longest "%.15f" output: 309 integer digits, the point, 15 decimals and a
    // sign.
    std::snprintf(buffer, sizeof buffer, "%.15g", value);
    std::string text = buffer;
    if (text.find_first_of("eE") != std::string::npos) {
        // Very large or very small: write all digits out, no exponent.
        std::snprintf(buffer, sizeof buffer, "%.15f", value);
        text = buffer;
        // Trailing zeros are stripped only after a point, so
        // "100000000000000000000.000000000000000" becomes "100000000000000000000" and no integer
        // digits are lost.
        if (text.find('.') != std::string::npos) {
            while (text.back() == '0') text.pop_back();
            if (text.back() == '.') text.pop_back();
        }
    }
    // snprintf follows the C locale, which could use ',' for the point.
    for (auto& ch : text)
        if (ch == ',') ch = '.';
    // Negative zero prints as "-0" and is stored as "0".
    if (text == "-0") text = "0";
    return std::wstring(text.begin(), text.end());
}

}  // namespace vp
