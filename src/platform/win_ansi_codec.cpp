#include "platform/win_ansi_codec.h"

#include <windows.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <optional>

#include "platform/fresh_pages.h"

namespace vp::win {
namespace {
// The conversion functions take int lengths: convert in pieces below that limit. A piece
// ends on a whole character: never between the two halves of a surrogate pair or a lead
// byte and its trail byte.
constexpr size_t kPiece = 1u << 24;

// Every ANSI code page keeps 0..127 as ASCII, and a DBCS trail byte can only follow a lead
// byte (which is above 127). So a run of ASCII at the start converts one to one, and what
// follows it starts on a whole character. Notes are mostly ASCII: this spares the system
// conversion, which on a large note costs more than writing the file.
template <typename From, typename To>
size_t CopyAsciiPrefix(const From* from, size_t count, To* to) {
    size_t i = 0;
    while (i < count && static_cast<unsigned>(from[i]) < 0x80u) {
        to[i] = static_cast<To>(from[i]);
        ++i;
    }
    return i;
}

// The most bytes one UTF-16 unit can become in the code page (2 for DBCS).
size_t MaxBytesPerUnit(UINT codePage) {
    CPINFO info{};
    return GetCPInfo(codePage, &info) && info.MaxCharSize > 1 ? info.MaxCharSize : 1;
}

// How many of the bytes end on a whole character: all of them, or one fewer where the last is
// a lead byte waiting for its trail byte. A trail byte may look like a lead byte, so the run of
// such bytes at the end is counted: it starts on a character (the byte before it ends one), and
// an odd run ends on a lone lead byte.
size_t WholeCharacterBytes(UINT codePage, std::string_view bytes) {
    size_t cut = bytes.size();
    while (cut > 0 && IsDBCSLeadByteEx(codePage, static_cast<BYTE>(bytes[cut - 1]))) --cut;
    return ((bytes.size() - cut) & 1) != 0 ? bytes.size() - 1 : bytes.size();
}

// Decodes a file as it is read, into one text whose room is made once: no buffer for the
// file's bytes. A lead byte at the end of a piece waits for the first byte of the next.
class WinPieceDecoder : public AnsiCodec::PieceDecoder {
  public:
    WinPieceDecoder(UINT codePage, size_t size) : codePage_(codePage) { ResizeFresh(out_, size); }
    void Add(std::string_view piece) override {
        if (piece.empty()) return;
        if (lead_) {
            const char pair[2] = {*lead_, piece.front()};
            lead_.reset();
            Convert(std::string_view(pair, 2));
            piece.remove_prefix(1);
        }
        const size_t whole = WholeCharacterBytes(codePage_, piece);
        if (whole < piece.size()) lead_ = piece.back();
        Convert(piece.substr(0, whole));
    }
    std::wstring Finish() override {
        if (lead_) {
            const char lone = *lead_;
            lead_.reset();
            Convert(std::string_view(&lone, 1));
        }
        out_.resize(written_);
        return std::move(out_);
    }

  private:
    // Bytes that end on a whole character; a byte never becomes more than one UTF-16 unit.
    void Convert(std::string_view bytes) {
        if (out_.size() - written_ < bytes.size()) out_.resize(written_ + bytes.size());
        const size_t ascii = CopyAsciiPrefix(reinterpret_cast<const unsigned char*>(bytes.data()),
                                             bytes.size(), out_.data() + written_);
        written_ += ascii;
        if (ascii == bytes.size()) return;
        const int done = MultiByteToWideChar(
            codePage_, 0, bytes.data() + ascii, static_cast<int>(bytes.size() - ascii),
            out_.data() + written_,
            static_cast<int>(std::min<size_t>(out_.size() - written_, INT_MAX)));
        if (done > 0) written_ += static_cast<size_t>(done);
    }

    UINT codePage_;
    std::wstring out_;
    size_t written_ = 0;
    std::optional<char> lead_;
};
}  // namespace

std::unique_ptr<AnsiCodec::PieceDecoder> WinAnsiCodec::StartDecoding(size_t size) const {
    return std::make_unique<WinPieceDecoder>(codePage_, size);
}

std::string WinAnsiCodec::Encode(std::wstring_view text) const {
    std::string out;
    ResizeFresh(out, text.size());
    size_t at = CopyAsciiPrefix(text.data(), text.size(), out.data());
    size_t written = at;
    if (at < text.size()) out.resize(at + (text.size() - at) * MaxBytesPerUnit(codePage_));
    while (at < text.size()) {
        size_t n = std::min(kPiece, text.size() - at);
        if (at + n < text.size() && IS_HIGH_SURROGATE(text[at + n - 1])) --n;
        // One pass into room for the worst case instead of measuring first.
        const int room = static_cast<int>(std::min<size_t>(out.size() - written, INT_MAX));
        const int done = WideCharToMultiByte(codePage_, 0, text.data() + at, static_cast<int>(n),
                                             out.data() + written, room, nullptr, nullptr);
        if (done > 0) written += static_cast<size_t>(done);
        at += n;
    }
    out.resize(written);
    return out;
}

bool WinAnsiCodec::EncodeInPieces(std::wstring_view text, const BytePieceSink& sink) const {
    // One buffer of a fixed size, filled and handed on again and again: a large note never
    // needs a byte string of its whole size (whose fresh pages cost more than the conversion).
    const size_t units = kEncodedPieceBytes / MaxBytesPerUnit(codePage_);
    const auto buffer = std::make_unique_for_overwrite<char[]>(kEncodedPieceBytes);
    for (size_t at = 0; at < text.size();) {
        const size_t end = TextPieceEnd(text, at, units);
        const size_t count = end - at;
        size_t written = CopyAsciiPrefix(text.data() + at, count, buffer.get());
        if (written < count) {
            const int done = WideCharToMultiByte(
                codePage_, 0, text.data() + at + written, static_cast<int>(count - written),
                buffer.get() + written, static_cast<int>(kEncodedPieceBytes - written), nullptr,
                nullptr);
            if (done > 0) written += static_cast<size_t>(done);
        }
        if (written > 0 && !sink(std::string_view(buffer.get(), written))) return false;
        at = end;
    }
    return true;
}

std::wstring WinAnsiCodec::Decode(std::string_view bytes) const {
    // A byte never becomes more than one UTF-16 unit in an ANSI code page.
    std::wstring out;
    ResizeFresh(out, bytes.size());
    size_t at = CopyAsciiPrefix(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                                out.data());
    size_t written = at;
    while (at < bytes.size()) {
        size_t n = std::min(kPiece, bytes.size() - at);
        if (at + n < bytes.size()) n = WholeCharacterBytes(codePage_, bytes.substr(at, n));
        const int room = static_cast<int>(std::min<size_t>(out.size() - written, INT_MAX));
        const int done = MultiByteToWideChar(codePage_, 0, bytes.data() + at, static_cast<int>(n),
                                             out.data() + written, room);
        if (done > 0) written += static_cast<size_t>(done);
        at += n;
    }
    out.resize(written);
    return out;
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

}  // namespace vp::win
