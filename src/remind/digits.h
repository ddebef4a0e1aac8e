// Numbers in stored reminder values: decimal digits only, nothing else.
#pragma once

#include <optional>
#include <string_view>

namespace vp {

// The value of a non-empty run of at most maxDigits decimal digits; nullopt for anything else
// (empty, signs, blanks, letters, too long).
inline std::optional<long long> DigitsValue(std::wstring_view text, size_t maxDigits = 12) {
    if (text.empty() || text.size() > maxDigits) return std::nullopt;
    long long value = 0;
    for (wchar_t ch : text) {
        if (ch < L'0' || ch > L'9') return std::nullopt;
        value = value * 10 + (ch - L'0');
    }
    return value;
}

}  // namespace vp
