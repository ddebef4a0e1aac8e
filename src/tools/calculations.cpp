/*
 * Parses two operand texts, applies one of eight operations in double arithmetic and formats the
 * result with the same separator. An operand that does not parse, an unknown operation, a zero
 * divisor or a result that is not finite gives nullopt. Mod, GCD and LCM first round both operands
 * half-even to whole numbers that must fit in 32 bits.
 */
#include "tools/calculations.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "base/text_split.h"
#include "texts/text_ids.h"
#include "tools/number_text.h"

namespace vp::tools {

namespace {

std::optional<int64_t> Whole32(double value) {
    double rounded = RoundHalfEven(value, 0);
    // The negated range test also refuses NaN. The int64 return lets LCM multiply two such values
    // without overflow, since the product is at most 2^62 in size.
    if (!(rounded >= INT32_MIN && rounded <= INT32_MAX)) return std::nullopt;
    return static_cast<int64_t>(rounded);
}

// Euclid's algorithm on absolute values. Example: Gcd(12, -18) runs 18,12 then 12,6 then 6,0 and
// returns 6. Gcd(0, 0) is 0, which LCM refuses.
int64_t Gcd(int64_t a, int64_t b) {
    a = std::llabs(a);
    b = std::llabs(b);
    while (b != 0) {
        int64_t rest = a % b;
        a = b;
        b = rest;
    }
    return a;
}

}  // namespace

std::optional<std::wstring> Calculate(int operation, std::wstring_view aText,
                                      std::wstring_view bText, std::wstring_view separator) {
    auto a = ParseNumber(aText, separator);
    auto b = ParseNumber(bText, separator);
    if (!a || !b) return std::nullopt;
    double result = 0;
    switch (operation) {
        case kAdd:
            result = *a + *b;
            break;
        case kSubtract:
            result = *a - *b;
            break;
        case kMultiply:
            result = *a * *b;
            break;
        case kDivide:
            if (*b == 0) return std::nullopt;
            result = *a / *b;
            break;
        case kRaise:
            result = std::pow(*a, *b);
            break;
        case kModulo:
        case kGcd:
        case kLcm: {
            auto x = Whole32(*a), y = Whole32(*b);
            if (!x || !y) return std::nullopt;
            if (operation == kModulo) {
                if (*y == 0) return std::nullopt;
                // Integer % truncates toward zero: -7 mod 3 gives -1, 7 mod -3 gives 1.
                result = static_cast<double>(*x % *y);  // the sign follows a
            } else if (operation == kGcd) {
                result = static_cast<double>(Gcd(*x, *y));
            } else {
                int64_t divisor = Gcd(*x, *y);
                if (divisor == 0) return std::nullopt;
                // Example: LCM(4, 6) = 24 / Gcd 2 = 12. Dividing after the product stays exact
                // because the divisor divides it.
                result = static_cast<double>(std::llabs(*x * *y) / divisor);
            }
            break;
        }
        default:
            return std::nullopt;
    }
    // Catches overflow to infinity from +, - or x, and NaN from pow, for example a negative base
    // with a fractional exponent.
    if (!std::isfinite(result)) return std::nullopt;
    return FormatNumber(result, separator);
}

std::vector<std::wstring> OperationNames(const TextCatalogue& texts) {
    return SplitList(texts.GetText(kTextXModGCDLCM));
}

std::wstring CalcFailureText(const TextCatalogue& texts) {
    return texts.GetText(kTextError, L"Fehler");
}

// Besides digits and the decimal marks, accepts the control codes for Backspace and Ctrl+C,
// Ctrl+V, Ctrl+X, Ctrl+Z, so editing and clipboard keys reach the box.
bool OperandAcceptsChar(wchar_t ch, int caret) {
    if (ch >= L'0' && ch <= L'9') return true;
    switch (ch) {
        case 8:
        case 3:
        case 22:
        case 24:
        case 26:
        case L':':
        case L'.':
        case L',':
            return true;
        case L'-':
            // A minus is accepted only at the first position; the function does not check whether
            // the text already starts with one.
            return caret == 0;
        default:
            return false;
    }
}

}  // namespace vp::tools
