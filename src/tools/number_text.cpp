/*
 * Reads and prints numbers in the user's decimal separator. ParseNumber checks the grammar by
 * hand, rebuilds the text as ASCII with '.', and hands it to std::from_chars. FormatNumber prints
 * with %.15G and swaps the point for the separator. RoundHalfEven rounds on the printed 15-digit
 * decimal form instead of the binary value. UnifySeparators accepts a '.' or ',' typed in place of
 * the separator. Every call takes the separator it needs.
 */
#include "tools/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace vp::tools {

namespace {

bool IsDigit(wchar_t ch) { return ch >= L'0' && ch <= L'9'; }

// Only spaces and tabs count as blanks.
std::wstring_view Trim(std::wstring_view text) {
    while (!text.empty() && (text.front() == L' ' || text.front() == L'\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == L' ' || text.back() == L'\t')) text.remove_suffix(1);
    return text;
}

}  // namespace

std::optional<double> ParseNumber(std::wstring_view text, std::wstring_view separator) {
    text = Trim(text);
    std::string plain;  // ASCII form with "." for from_chars
    size_t i = 0;
    // A leading '+' is dropped, since from_chars does not accept one; a '-' is kept.
    if (i < text.size() && (text[i] == L'+' || text[i] == L'-')) {
        if (text[i] == L'-') plain += '-';
        ++i;
    }
    bool digits = false, point = false;
    while (i < text.size()) {
        if (IsDigit(text[i])) {
            plain += static_cast<char>(text[i]);
            digits = true;
            ++i;
        } else if (!point && !separator.empty() && text.substr(i, separator.size()) == separator) {
            plain += '.';
            point = true;
            i += separator.size();
        } else {
            break;
        }
    }
    // ',5' and '5,' pass this check, but ',' alone and 'E5' do not.
    if (!digits) return std::nullopt;
    if (i < text.size() && (text[i] == L'E' || text[i] == L'e')) {
        plain += 'e';
        ++i;
        if (i < text.size() && (text[i] == L'+' || text[i] == L'-')) {
            plain += static_cast<char>(text[i]);
            ++i;
        }
        bool exponentDigits = false;
        while (i < text.size() && IsDigit(text[i])) {
            plain += static_cast<char>(text[i]);
            exponentDigits = true;
            ++i;
        }
        if (!exponentDigits) return std::nullopt;
    }
    // Anything left over, such as a group separator, means the text is not a number.
    if (i != text.size()) return std::nullopt;
    double value = 0;
    auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    // from_chars reports a value out of range as an error, so '1E999' is not a number.
    if (error != std::errc() || end != plain.data() + plain.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::wstring FormatNumber(double value, std::wstring_view separator) {
    // Zero (including -0) and non-finite values print as '0'.
    if (value == 0 || !std::isfinite(value)) return L"0";
    char buffer[64];
    // For example, 1234.5 with ',' prints as '1234,5', and 1E+20 prints as '1E+20'.
    std::snprintf(buffer, sizeof buffer, "%.15G", value);
    std::string text = buffer;
    // %G keeps at least two exponent digits and drops trailing zeros: "1.5E+20", "1E-07".
    std::wstring result;
    for (char ch : text) {
        if (ch == '.')
            result += separator;
        else
            result += static_cast<wchar_t>(ch);
    }
    return result;
}

double RoundHalfEven(double value, int decimals) {
    if (!std::isfinite(value) || value == 0) return value;
    // The 15 significant digits the user sees: d.dddddddddddddde±x
    char buffer[64];
    // Fourteen digits after the point give 15 significant digits. For example, 2.675 gives
    // mantissa '267500000000000' and exponent 0.
    std::snprintf(buffer, sizeof buffer, "%.14e", std::fabs(value));
    std::string mantissa;
    for (const char* p = buffer; *p && *p != 'e'; ++p)
        if (*p != '.') mantissa += *p;
    const int exponent = std::atoi(std::strchr(buffer, 'e') + 1);
    // For 2.675 with 2 decimals, kept is 3 and the digits are '267'. The next digit is 5, the rest
    // is zero and 7 is odd, so it rounds up to 2.68. With 2.665 the 6 is even, so it stays 2.66.
    const int kept = exponent + 1 + decimals;  // digits before the rounding place
    if (kept >= static_cast<int>(mantissa.size())) return value;
    // kept < 0 means the rounding place lies left of the first digit, so the result is a signed
    // zero.
    if (kept < 0) return std::copysign(0.0, value);
    const int next = mantissa[kept] - '0';
    bool restNonZero = mantissa.find_first_not_of('0', kept + 1) != std::string::npos;
    bool previousOdd = kept > 0 && (mantissa[kept - 1] - '0') % 2 == 1;
    bool up = next > 5 || (next == 5 && (restNonZero || previousOdd));
    std::string digits = mantissa.substr(0, kept);
    int shift = exponent + 1;  // digits before the point
    if (up) {
        int k = static_cast<int>(digits.size()) - 1;
        while (k >= 0 && digits[k] == '9') digits[k--] = '0';
        if (k >= 0)
            ++digits[k];
        else {
            digits.insert(digits.begin(), '1');
            ++shift;
        }
    }
    // With kept 0 and no round-up (for example 0.4 with 0 decimals) no digit remains. With a
    // round-up, 0.6 becomes '0.1e1', which is 1.
    if (digits.empty()) return std::copysign(0.0, value);
    std::string text = "0." + digits + "e" + std::to_string(shift);
    // The digits are read back from decimal text, so the result is the double nearest to the
    // rounded decimal.
    double rounded = std::strtod(text.c_str(), nullptr);
    return std::copysign(rounded, value);
}

std::wstring UnifySeparators(std::wstring_view text, std::wstring_view separator) {
    std::wstring result(text);
    // Only '.' and ',' have an opposite; any other separator leaves the text unchanged.
    wchar_t other = separator == L"," ? L'.' : separator == L"." ? L',' : 0;
    if (!other) return result;
    for (wchar_t& ch : result)
        if (ch == other) ch = separator[0];
    return result;
}

}  // namespace vp::tools
