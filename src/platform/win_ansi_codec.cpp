#include "platform/win_ansi_codec.h"

#include <windows.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "platform/fresh_pages.h"

namespace vp::win {
namespace {
// The conversion functions take int lengths: one call converts at most this much. A call ends
// on a whole character: never between the two halves of a surrogate pair or a lead byte and
// its trail byte.
constexpr size_t kMostPerCall = 1u << 24;

// Every ANSI code page keeps 0..127 as ASCII, and a DBCS trail byte can only follow a lead
// byte (which is above 127). So a run of ASCII at the start converts one to one, and what
// follows it starts on a whole character. Notes are mostly ASCII: this spares the system
// conversion, which on a large note costs more than writing the file.
template <typename From, typename To>
size_t CopyAsciiPrefix(const From* from, size_t count, To* to) {
    // A block of units is read whole and tested with one compare, then copied: the compiler
    // turns both into a few wide instructions, where a unit at a time costs a branch each.
    constexpr size_t kBlock = 16;
    size_t i = 0;
    for (; count - i >= kBlock; i += kBlock) {
        From block[kBlock];
        std::memcpy(block, from + i, sizeof block);
        unsigned all = 0;
        for (const From unit : block) all |= static_cast<unsigned>(unit);
        if (all >= 0x80u) break;
        for (size_t k = 0; k < kBlock; ++k) to[i + k] = static_cast<To>(block[k]);
    }
    while (i < count && static_cast<unsigned>(from[i]) < 0x80u) {
        to[i] = static_cast<To>(from[i]);
        ++i;
    }
    return i;
}

// Converts text into a byte buffer. The most bytes a UTF-16 unit can become (2 for DBCS) is
// asked of the system once, when a unit is first not ASCII.
class Encoder {
  public:
    explicit Encoder(UINT codePage) : codePage_(codePage) {}

    size_t MaxBytesPerUnit() {
        if (maxBytesPerUnit_ == 0) {
            CPINFO info{};
            maxBytesPerUnit_ =
                GetCPInfo(codePage_, &info) && info.MaxCharSize > 1 ? info.MaxCharSize : 1;
        }
        return maxBytesPerUnit_;
    }

    // Converts text that ends on a whole character into out from `written` on, and gives where
    // the bytes end. Out grows to the worst case only where the text is not all ASCII, and is
    // never shrunk: a buffer used again for the next piece keeps its room. With lostCharacter,
    // the system says whether a character became the default one, and look-alike letters are
    // not used: it is set when the code page does not hold the text exactly.
    size_t Into(std::wstring_view text, std::string& out, size_t written,
                bool* lostCharacter = nullptr) {
        if (out.size() - written < text.size()) ResizeFresh(out, written + text.size());
        const size_t ascii = CopyAsciiPrefix(text.data(), text.size(), out.data() + written);
        written += ascii;
        text.remove_prefix(ascii);
        if (text.empty()) return written;
        // One pass into room for the worst case instead of measuring first.
        const size_t worst = text.size() * MaxBytesPerUnit();
        if (out.size() - written < worst) out.resize(written + worst);
        for (size_t at = 0; at < text.size();) {
            const size_t end = TextPieceEnd(text, at, kMostPerCall);
            // UTF-8 as the system code page holds every character, and the system refuses the
            // flag and the default-character question for it.
            const bool checked = lostCharacter != nullptr && !IsUtf8();
            BOOL usedDefault = FALSE;
            const int done = WideCharToMultiByte(
                codePage_, checked ? WC_NO_BEST_FIT_CHARS : 0, text.data() + at,
                static_cast<int>(end - at), out.data() + written,
                static_cast<int>(std::min<size_t>(out.size() - written, INT_MAX)), nullptr,
                checked ? &usedDefault : nullptr);
            if (done > 0) written += static_cast<size_t>(done);
            if (checked && (usedDefault || done <= 0)) {
                *lostCharacter = true;
                return written;
            }
            at = end;
        }
        return written;
    }

  private:
    bool IsUtf8() const {
        return codePage_ == CP_UTF8 || (codePage_ == CP_ACP && GetACP() == CP_UTF8);
    }

    UINT codePage_;
    size_t maxBytesPerUnit_ = 0;
};

// Decodes bytes as they come, into one text whose room is made once: a file read in pieces
// needs no buffer for its bytes, and bytes given whole are simply one piece. The bytes of a
// character cut by the end of a piece wait for the rest of it in the next.
class WinPieceDecoder : public AnsiCodec::PieceDecoder {
  public:
    WinPieceDecoder(UINT codePage, size_t size)
        : codePage_(codePage),
          utf8_(codePage == CP_UTF8 || (codePage == CP_ACP && GetACP() == CP_UTF8)) {
        ResizeFresh(out_, size);
    }
    void Add(std::string_view piece) override {
        if (piece.empty()) return;
        if (!held_.empty()) {
            // The held bytes start a character that the first bytes of this piece end; a piece
            // too short for that leaves it waiting still.
            const size_t rest = std::min(piece.size(), RestOfCharacter(piece));
            held_.append(piece.substr(0, rest));
            piece.remove_prefix(rest);
            const size_t whole = piece.empty() ? WholeCharacterBytes(held_) : held_.size();
            Convert(std::string_view(held_).substr(0, whole));
            held_.erase(0, whole);
            if (piece.empty()) return;
        }
        const size_t whole = WholeCharacterBytes(piece);
        held_.assign(piece.substr(whole));
        Convert(piece.substr(0, whole));
    }
    std::wstring Finish() override {
        // Alone, a cut character converts as it would at the very end of the whole text.
        Convert(held_);
        held_.clear();
        out_.resize(written_);
        return std::move(out_);
    }

  private:
    // How many of the bytes end on a whole character: all of them, or fewer where the last
    // character is cut short.
    size_t WholeCharacterBytes(std::string_view bytes) const {
        if (utf8_) {
            // Every byte but a continuation byte (10xxxxxx) starts a character, and its top bits
            // say how many bytes the character has.
            for (size_t back = 1; back <= std::min<size_t>(bytes.size(), 4); ++back) {
                const auto byte = static_cast<unsigned char>(bytes[bytes.size() - back]);
                if ((byte & 0xC0) == 0x80) continue;
                const size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
                return back < length ? bytes.size() - back : bytes.size();
            }
            return bytes.size();
        }
        // A DBCS trail byte may look like a lead byte, so the run of such bytes at the end is
        // counted: it starts on a character (the byte before it ends one), and an odd run ends
        // on a lone lead byte.
        size_t cut = bytes.size();
        while (cut > 0 && IsDBCSLeadByteEx(codePage_, static_cast<BYTE>(bytes[cut - 1]))) --cut;
        return ((bytes.size() - cut) & 1) != 0 ? bytes.size() - 1 : bytes.size();
    }

    // How many bytes at the start of the bytes finish a character cut short before them: the
    // trail byte of a DBCS character, or the continuation bytes of a UTF-8 one (a character
    // has at most three; more are stray bytes, each on its own).
    size_t RestOfCharacter(std::string_view bytes) const {
        if (!utf8_) return 1;
        size_t rest = 0;
        while (rest < 3 && rest < bytes.size() && (bytes[rest] & 0xC0) == 0x80) ++rest;
        return rest;
    }

    // Bytes that end on a whole character; a byte never becomes more than one UTF-16 unit.
    void Convert(std::string_view bytes) {
        if (out_.size() - written_ < bytes.size()) out_.resize(written_ + bytes.size());
        const size_t ascii = CopyAsciiPrefix(reinterpret_cast<const unsigned char*>(bytes.data()),
                                             bytes.size(), out_.data() + written_);
        written_ += ascii;
        for (size_t at = ascii; at < bytes.size();) {
            size_t n = std::min(kMostPerCall, bytes.size() - at);
            if (at + n < bytes.size()) n = WholeCharacterBytes(bytes.substr(at, n));
            const int done = MultiByteToWideChar(
                codePage_, 0, bytes.data() + at, static_cast<int>(n), out_.data() + written_,
                static_cast<int>(std::min<size_t>(out_.size() - written_, INT_MAX)));
            if (done > 0) written_ += static_cast<size_t>(done);
            at += n;
        }
    }

    UINT codePage_;
    bool utf8_;
    std::wstring out_;
    size_t written_ = 0;
    std::string held_;  // the start of a character cut by the end of a piece
};
}  // namespace

std::unique_ptr<AnsiCodec::PieceDecoder> WinAnsiCodec::StartDecoding(size_t size) const {
    return std::make_unique<WinPieceDecoder>(codePage_, size);
}

std::wstring WinAnsiCodec::Decode(std::string_view bytes) const {
    WinPieceDecoder decoder(codePage_, bytes.size());
    decoder.Add(bytes);
    return decoder.Finish();
}

std::string WinAnsiCodec::Encode(std::wstring_view text) const {
    std::string out;
    out.resize(Encoder(codePage_).Into(text, out, 0));
    return out;
}

bool WinAnsiCodec::EncodeInPieces(std::wstring_view text, const BytePieceSink& sink) const {
    // One buffer, filled and handed on again and again: a large note never needs a byte string
    // of its whole size (whose fresh pages cost more than the conversion).
    Encoder encoder(codePage_);
    const size_t units = kEncodedPieceBytes / encoder.MaxBytesPerUnit();
    std::string buffer;
    for (size_t at = 0; at < text.size();) {
        const size_t end = TextPieceEnd(text, at, units);
        const size_t written = encoder.Into(text.substr(at, end - at), buffer, 0);
        if (written > 0 && !sink(std::string_view(buffer.data(), written))) return false;
        at = end;
    }
    return true;
}

std::optional<std::string> WinAnsiCodec::EncodeExact(std::wstring_view text) const {
    std::string out;
    bool lostCharacter = false;
    out.resize(Encoder(codePage_).Into(text, out, 0, &lostCharacter));
    if (lostCharacter) return std::nullopt;
    return out;
}

bool WinAnsiCodec::EncodeInPiecesExact(std::wstring_view text, const BytePieceSink& sink,
                                       bool& lostCharacter) const {
    lostCharacter = false;
    Encoder encoder(codePage_);
    const size_t units = kEncodedPieceBytes / encoder.MaxBytesPerUnit();
    std::string buffer;
    for (size_t at = 0; at < text.size();) {
        const size_t end = TextPieceEnd(text, at, units);
        const size_t written = encoder.Into(text.substr(at, end - at), buffer, 0, &lostCharacter);
        if (lostCharacter) return false;
        if (written > 0 && !sink(std::string_view(buffer.data(), written))) return false;
        at = end;
    }
    return true;
}

const ByteCharacters* WinAnsiCodec::SingleByteCharacters() const {
    // Kept for the system's code page alone; another one is read through Decode.
    if (codePage_ != CP_ACP) return nullptr;
    // The system code page does not change while the program runs: one table for all.
    static const std::optional<ByteCharacters> table = []() -> std::optional<ByteCharacters> {
        CPINFO info{};
        if (!GetCPInfo(CP_ACP, &info) || info.MaxCharSize != 1) return std::nullopt;
        ByteCharacters characters{};
        for (unsigned u = 0; u < characters.size(); ++u) {
            const char byte = static_cast<char>(u);
            wchar_t character = 0;
            if (MultiByteToWideChar(CP_ACP, 0, &byte, 1, &character, 1) != 1) return std::nullopt;
            characters[u] = character;
        }
        return characters;
    }();
    return table ? &*table : nullptr;
}

bool WinAnsiCodec::IsLeadByte(unsigned char byte) const {
    return IsDBCSLeadByteEx(codePage_ == CP_ACP ? GetACP() : codePage_, byte) != FALSE;
}

}  // namespace vp::win
