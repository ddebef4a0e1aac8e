/*
 * Windows-1252 codec over one 256-entry table built at compile time. Decode looks each byte up in
 * that table. Encode passes ASCII and 0xA0..0xFF through unchanged, searches the 32 entries of
 * kHigh for any other unit and writes '?' when none matches. SingleByteCharacters hands searches
 * the same table.
 */
#include "base/cp1252_codec.h"

#include <cstdint>

namespace vp {
namespace {

// 0x80..0x9F; 0 marks the five bytes Windows leaves undefined, which decode to themselves.
constexpr char16_t kHigh[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

constexpr ByteCharacters kCharacters = [] {
    ByteCharacters table{};
    for (unsigned u = 0; u < 256; ++u) {
        // Bytes 0x80..0x9F take their kHigh entry unless it is 0; every other byte decodes to the
        // character of the same value.
        table[u] = u >= 0x80 && u < 0xA0 && kHigh[u - 0x80] != 0
                       ? static_cast<wchar_t>(kHigh[u - 0x80])
                       : static_cast<wchar_t>(u);
    }
    return table;
}();

}  // namespace

std::string Cp1252Codec::Encode(std::wstring_view text) const {
    std::string out;
    out.reserve(text.size());
    for (const wchar_t c : text) {
        const auto u = static_cast<uint32_t>(c);
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            out += static_cast<char>(u);
            continue;
        }
        char mapped = '?';
        for (int i = 0; i < 32; ++i) {
            // The second test matches an undefined byte's own value, so those five bytes survive a
            // decode and encode round trip.
            if (kHigh[i] == u || (kHigh[i] == 0 && u == 0x80u + i)) {
                mapped = static_cast<char>(0x80 + i);
                break;
            }
        }
        out += mapped;
    }
    return out;
}

std::wstring Cp1252Codec::Decode(std::string_view bytes) const {
    // Filled by index rather than appended: a search across notes decodes every note it reads.
    std::wstring out(bytes.size(), L'\0');
    for (size_t i = 0; i < bytes.size(); ++i)
        out[i] = kCharacters[static_cast<unsigned char>(bytes[i])];
    return out;
}

const ByteCharacters* Cp1252Codec::SingleByteCharacters() const { return &kCharacters; }

}  // namespace vp
