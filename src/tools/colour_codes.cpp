/*
 * Converts between HTML colours (#RRGGBB or a name) and colour numbers written as &H hex, six hex
 * digits or decimal, held as 0x00BBGGRR. Names map either to fixed RGB values or to system colour
 * indices above kSystemColourBase. Numbers in that system range become HTML only through a lookup
 * the caller supplies. Each parser trims blanks and returns nullopt on text it rejects.
 */
#include "tools/colour_codes.h"

#include <cwctype>

namespace vp::tools {

namespace {

struct NamedColour {
    const wchar_t* name;
    uint32_t value;  // 0x00BBGGRR, or a system colour
};

// Swaps the red and blue bytes. Example: 0x123456 becomes 0x563412.
constexpr uint32_t Rgb(uint32_t html) {  // 0xRRGGBB to 0x00BBGGRR
    return (html >> 16 & 0xFF) | (html & 0xFF00) | (html & 0xFF) << 16;
}
constexpr uint32_t System(int index) { return kSystemColourBase + static_cast<uint32_t>(index); }

// Names are lowercase because ColourByName lowers only the input before comparing. Some system
// indices appear under two names (15, 16, 20), and the first matching name wins.
constexpr NamedColour kNames[] = {
    {L"aqua", Rgb(0x00FFFF)},
    {L"black", Rgb(0x000000)},
    {L"blue", Rgb(0x0000FF)},
    {L"fuchsia", Rgb(0xFF00FF)},
    {L"gray", Rgb(0x808080)},
    {L"green", Rgb(0x008000)},
    {L"lime", Rgb(0x00FF00)},
    {L"maroon", Rgb(0x800000)},
    {L"navy", Rgb(0x000080)},
    {L"olive", Rgb(0x808000)},
    {L"purple", Rgb(0x800080)},
    {L"red", Rgb(0xFF0000)},
    {L"silver", Rgb(0xC0C0C0)},
    {L"teal", Rgb(0x008080)},
    {L"white", Rgb(0xFFFFFF)},
    {L"yellow", Rgb(0xFFFF00)},
    {L"scrollbar", System(0)},
    {L"background", System(1)},
    {L"activecaption", System(2)},
    {L"inactivecaption", System(3)},
    {L"menu", System(4)},
    {L"window", System(5)},
    {L"windowframe", System(6)},
    {L"menutext", System(7)},
    {L"windowtext", System(8)},
    {L"captiontext", System(9)},
    {L"activeborder", System(10)},
    {L"inactiveborder", System(11)},
    {L"appworkspace", System(12)},
    {L"highlight", System(13)},
    {L"highlighttext", System(14)},
    {L"buttonface", System(15)},
    {L"threedface", System(15)},
    {L"buttonshadow", System(16)},
    {L"threedshadow", System(16)},
    {L"graytext", System(17)},
    {L"buttontext", System(18)},
    {L"inactivecaptiontext", System(19)},
    {L"buttonhighlight", System(20)},
    {L"threedhighlight", System(20)},
    {L"threeddarkshadow", System(21)},
    {L"threedlightshadow", System(22)},
    {L"infotext", System(23)},
    {L"infobackground", System(24)},
};

// Strips only spaces, not tabs or other blanks.
std::wstring_view Trim(std::wstring_view text) {
    while (!text.empty() && text.front() == L' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == L' ') text.remove_suffix(1);
    return text;
}

std::optional<uint32_t> ParseHex(std::wstring_view digits, size_t maxDigits) {
    // A limit of 8 digits keeps the shifted value within 32 bits. Example: "1A" gives 0x1A.
    if (digits.empty() || digits.size() > maxDigits) return std::nullopt;
    uint32_t value = 0;
    for (wchar_t ch : digits) {
        int digit = ch >= L'0' && ch <= L'9'   ? ch - L'0'
                    : ch >= L'A' && ch <= L'F' ? ch - L'A' + 10
                    : ch >= L'a' && ch <= L'f' ? ch - L'a' + 10
                                               : -1;
        if (digit < 0) return std::nullopt;
        value = value << 4 | static_cast<uint32_t>(digit);
    }
    return value;
}

bool Valid(uint32_t value) {
    // Accepts plain 24-bit colours and only the system indices from the base up to
    // kLastSystemColour.
    return value <= 0xFFFFFF || (value >= kSystemColourBase && value <= System(kLastSystemColour));
}

}  // namespace

std::optional<uint32_t> ColourByName(std::wstring_view name) {
    name = Trim(name);
    for (const NamedColour& entry : kNames) {
        std::wstring_view known = entry.name;
        if (known.size() != name.size()) continue;
        bool same = true;
        for (size_t i = 0; i < name.size() && same; ++i)
            same = std::towlower(static_cast<wint_t>(name[i])) == static_cast<wint_t>(known[i]);
        // The comparison stops at the first differing character, so "Red", "RED" and " red " all
        // return red's value.
        if (same) return entry.value;
    }
    return std::nullopt;
}

std::wstring ColourNumberText(uint32_t value) {
    static constexpr wchar_t kDigits[] = L"0123456789ABCDEF";
    std::wstring digits;
    // Writes no leading zeros, and the do-loop makes 0 give "&H0". Example: 0x0000FF gives "&HFF".
    do {
        digits.insert(digits.begin(), kDigits[value & 15]);
        value >>= 4;
    } while (value);
    return L"&H" + digits;
}

std::optional<std::wstring> HtmlToColourNumber(std::wstring_view html) {
    html = Trim(html);
    if (html.empty()) return std::nullopt;
    if (html.front() != L'#') {
        // Text that is not a known name falls through to the hex parse, so "FF0000" without '#' is
        // still read as #FF0000.
        if (auto named = ColourByName(html)) return ColourNumberText(*named);
    } else {
        html.remove_prefix(1);
    }
    if (html.size() != 6) return std::nullopt;
    auto rgb = ParseHex(html, 6);
    if (!rgb) return std::nullopt;
    return ColourNumberText(Rgb(*rgb));
}

std::optional<uint32_t> ColourNumberValue(std::wstring_view number) {
    number = Trim(number);
    std::optional<uint32_t> value;
    // Forms are tried in order: &H with up to 8 hex digits, then exactly six characters read as
    // hex even when they are all decimal digits ("123456" is 0x123456), then up to 10 decimal
    // digits. The 64-bit sum cannot overflow for 10 digits, and values above 0xFFFFFFFF are
    // refused.
    if (number.size() > 2 && number[0] == L'&' && (number[1] == L'H' || number[1] == L'h')) {
        value = ParseHex(number.substr(2), 8);
    } else if (number.size() == 6) {
        value = ParseHex(number, 6);
    } else if (!number.empty() && number.size() <= 10 &&
               number.find_first_not_of(L"0123456789") == std::wstring_view::npos) {
        uint64_t decimal = 0;
        for (wchar_t ch : number) decimal = decimal * 10 + static_cast<uint64_t>(ch - L'0');
        if (decimal <= 0xFFFFFFFF) value = static_cast<uint32_t>(decimal);
    }
    if (!value || !Valid(*value)) return std::nullopt;
    return value;
}

std::optional<std::wstring> ColourNumberToHtml(
    std::wstring_view number, const std::function<uint32_t(int index)>& systemColour) {
    auto value = ColourNumberValue(number);
    if (!value) return std::nullopt;
    uint32_t bgr = *value;
    // System numbers are turned into their index and resolved through the callback; the high byte
    // of its answer is dropped. Without a callback there is no HTML form.
    if (bgr >= kSystemColourBase) {
        if (!systemColour) return std::nullopt;
        bgr = systemColour(static_cast<int>(bgr - kSystemColourBase)) & 0xFFFFFF;
    }
    static constexpr wchar_t kDigits[] = L"0123456789ABCDEF";
    std::wstring html = L"#";
    // The low byte is red, so 0x563412 gives "#123456".
    for (int shift : {0, 8, 16}) {  // red, green, blue
        uint32_t part = bgr >> shift & 0xFF;
        html += kDigits[part >> 4];
        html += kDigits[part & 15];
    }
    return html;
}

}  // namespace vp::tools
