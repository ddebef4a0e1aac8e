#include "platform/win_ansi_codec.h"

#include <windows.h>

#include <algorithm>

namespace vp::win {
namespace {
// The conversion functions take int lengths: convert in pieces below that limit. A piece
// ends on a whole character: never between the two halves of a surrogate pair or a lead
// byte and its trail byte.
constexpr size_t kPiece = 1u << 24;
}  // namespace

std::string WinAnsiCodec::Encode(std::wstring_view text) const {
    std::string out;
    size_t at = 0;
    while (at < text.size()) {
        size_t n = std::min(kPiece, text.size() - at);
        if (at + n < text.size() && IS_HIGH_SURROGATE(text[at + n - 1])) --n;
        const int need = WideCharToMultiByte(CP_ACP, 0, text.data() + at, static_cast<int>(n),
                                             nullptr, 0, nullptr, nullptr);
        if (need > 0) {
            const size_t base = out.size();
            out.resize(base + static_cast<size_t>(need));
            WideCharToMultiByte(CP_ACP, 0, text.data() + at, static_cast<int>(n), out.data() + base,
                                need, nullptr, nullptr);
        }
        at += n;
    }
    return out;
}

std::wstring WinAnsiCodec::Decode(std::string_view bytes) const {
    std::wstring out;
    size_t at = 0;
    while (at < bytes.size()) {
        size_t n = std::min(kPiece, bytes.size() - at);
        if (at + n < bytes.size()) {
            // Step back to the start of a character.
            size_t cut = n;
            while (cut > 0 && IsDBCSLeadByte(static_cast<BYTE>(bytes[at + cut - 1]))) --cut;
            if (((n - cut) & 1) != 0) --n;
        }
        const int need =
            MultiByteToWideChar(CP_ACP, 0, bytes.data() + at, static_cast<int>(n), nullptr, 0);
        if (need > 0) {
            const size_t base = out.size();
            out.resize(base + static_cast<size_t>(need));
            MultiByteToWideChar(CP_ACP, 0, bytes.data() + at, static_cast<int>(n),
                                out.data() + base, need);
        }
        at += n;
    }
    return out;
}

}  // namespace vp::win
