/*
 * Decides whether a text from settings or from outside is a plain http or https address with a
 * host, by matching the scheme without regard to case and then scanning every character.
 */
#include "core/web_address.h"

#include <cwctype>

namespace vp {

namespace {

// Only the text is lowered, so the prefix must be given in lower case to match.
bool StartsWithNoCase(std::wstring_view text, std::wstring_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (std::towlower(text[i]) != static_cast<wint_t>(prefix[i])) return false;
    }
    return true;
}

}  // namespace

bool IsPlainWebAddress(std::wstring_view address) {
    size_t scheme = 0;
    if (StartsWithNoCase(address, L"https://")) {
        scheme = 8;
    } else if (StartsWithNoCase(address, L"http://")) {
        scheme = 7;
    } else {
        return false;
    }
    if (address.size() == scheme || address[scheme] == L'/') return false;  // no host
    for (const wchar_t c : address) {
        if (c <= L' ' || c == L'"' || c == L'\\' || c == 0x7F) return false;
    }
    return true;
}

}  // namespace vp
