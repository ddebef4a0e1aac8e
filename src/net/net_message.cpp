#include "net/net_message.h"

#include <algorithm>
#include <array>
#include <cwctype>

#include "base/file_encoding.h"

namespace vp::net {

std::string BuildTextMessage(const AnsiCodec& codec, std::wstring_view text) {
    std::string message(kTextPrefix);
    message += EncodeNoteCopy(text, codec);
    return message;
}

std::string BuildFileMessageHead(const AnsiCodec& codec, std::wstring_view fullPath) {
    std::string head(kFilePrefix);
    head += EncodeNoteCopy(fullPath, codec);
    head += '|';
    return head;
}

std::optional<ReceivedMessage> ParseMessage(const AnsiCodec& codec, MessageBytes bytes) {
    ReceivedMessage message;
    const std::string_view all = bytes.view();
    if (all.starts_with(kTextPrefix)) {
        message.text = DecodeNoteCopy(all.substr(kTextPrefix.size()), codec);
        return message;
    }
    if (!all.starts_with(kFilePrefix)) return std::nullopt;
    message.isFile = true;
    const size_t searchEnd = std::min(all.size(), kFilePrefix.size() + kMaxPathBytes + 1);
    // The bar is the first one that is a character of its own: in a double-byte code page the
    // second half of a character can be the byte "|" ("ポ" in Shift-JIS is 83 7C).
    // A path in UTF-8 (after its mark) has no such halves: no byte of a character there is "|".
    const bool utf8Path = all.substr(kFilePrefix.size()).starts_with(kUtf8Mark);
    size_t bar = std::string_view::npos;
    for (size_t at = kFilePrefix.size(); at < searchEnd; ++at) {
        const auto byte = static_cast<unsigned char>(all[at]);
        if (byte == '|') {
            bar = at;
            break;
        }
        if (!utf8Path && codec.IsLeadByte(byte)) ++at;
    }
    // The path needs at least two characters: "#VF x|" names no usable path.
    if (bar != std::string_view::npos && bar > kFilePrefix.size() + 1) {
        message.senderPath =
            DecodeNoteCopy(all.substr(kFilePrefix.size(), bar - kFilePrefix.size()), codec);
        bytes.RemovePrefix(bar + 1);
    }
    message.fileBytes = std::move(bytes);
    return message;
}

namespace {

bool IsReservedDeviceName(std::wstring_view name) {
    std::wstring stem(name.substr(0, name.find(L'.')));
    while (!stem.empty() && stem.back() == L' ') stem.pop_back();
    for (wchar_t& ch : stem) ch = static_cast<wchar_t>(std::towupper(ch));
    static constexpr std::array<std::wstring_view, 4> kPlain = {L"CON", L"PRN", L"AUX", L"NUL"};
    if (std::find(kPlain.begin(), kPlain.end(), stem) != kPlain.end()) return true;
    return stem.size() == 4 && (stem.starts_with(L"COM") || stem.starts_with(L"LPT")) &&
           stem[3] >= L'0' && stem[3] <= L'9';
}

// Characters that are not shown but change how a name looks: a right-to-left override makes
// "x\u202Efdp.exe" read as "xexe.pdf". None belongs in a proposed file name.
bool IsFormatCharacter(wchar_t ch) {
    return ch == 0x00AD || ch == 0x061C || ch == 0x180E || (ch >= 0x200B && ch <= 0x200F) ||
           (ch >= 0x202A && ch <= 0x202E) || (ch >= 0x2060 && ch <= 0x206F) || ch == 0xFEFF ||
           (ch >= 0xFFF9 && ch <= 0xFFFB);
}

}  // namespace

std::wstring ProposedFileName(std::wstring_view senderPath) {
    size_t slash = senderPath.find_last_of(L"\\/:");
    std::wstring name(slash == std::wstring_view::npos ? senderPath : senderPath.substr(slash + 1));
    std::erase_if(name, IsFormatCharacter);
    for (wchar_t& ch : name) {
        if (ch < 32 || std::wstring_view(L"<>:\"/\\|?*").find(ch) != std::wstring_view::npos) {
            ch = L'_';
        }
    }
    // Windows drops trailing dots and blanks itself; a name of nothing else names nothing.
    while (!name.empty() && (name.back() == L'.' || name.back() == L' ')) name.pop_back();
    if (IsReservedDeviceName(name)) return {};
    return name;
}

}  // namespace vp::net
