#include "base/ansi_codec.h"

#include <algorithm>
#include <cstdint>

namespace vp {

size_t TextPieceEnd(std::wstring_view text, size_t at, size_t units) {
    const size_t end = std::min(text.size(), at + units);
    const auto isHighSurrogate = [](wchar_t c) { return c >= 0xD800 && c <= 0xDBFF; };
    if (end < text.size() && end - at > 1 && isHighSurrogate(text[end - 1])) return end - 1;
    return end;
}

namespace {

// The pieces kept whole and decoded at once.
class JoiningDecoder : public AnsiCodec::PieceDecoder {
  public:
    JoiningDecoder(const AnsiCodec& codec, size_t size) : codec_(codec) { bytes_.reserve(size); }
    void Add(std::string_view piece) override { bytes_ += piece; }
    std::wstring Finish() override { return codec_.Decode(bytes_); }

  private:
    const AnsiCodec& codec_;
    std::string bytes_;
};

}  // namespace

std::unique_ptr<AnsiCodec::PieceDecoder> AnsiCodec::StartDecoding(size_t size) const {
    return std::make_unique<JoiningDecoder>(*this, size);
}

bool AnsiCodec::EncodeInPieces(std::wstring_view text, const BytePieceSink& sink) const {
    // No unit becomes more than two bytes in a code page of this kind.
    constexpr size_t kUnits = kEncodedPieceBytes / 2;
    for (size_t at = 0; at < text.size();) {
        const size_t end = TextPieceEnd(text, at, kUnits);
        if (!sink(Encode(text.substr(at, end - at)))) return false;
        at = end;
    }
    return true;
}

std::optional<std::string> AnsiCodec::EncodeExact(std::wstring_view text) const {
    std::string bytes = Encode(text);
    // A code page of this kind has no flag for a lost character: the round trip is the check.
    // Every code page keeps ASCII, so only text beyond it is looked at again.
    const bool ascii = bytes.size() == text.size() &&
                       std::all_of(text.begin(), text.end(),
                                   [](wchar_t c) { return static_cast<uint32_t>(c) < 0x80; });
    if (!ascii && Decode(bytes) != text) return std::nullopt;
    return bytes;
}

bool AnsiCodec::EncodeInPiecesExact(std::wstring_view text, const BytePieceSink& sink,
                                    bool& lostCharacter) const {
    lostCharacter = false;
    constexpr size_t kUnits = kEncodedPieceBytes / 2;
    for (size_t at = 0; at < text.size();) {
        const size_t end = TextPieceEnd(text, at, kUnits);
        const std::optional<std::string> bytes = EncodeExact(text.substr(at, end - at));
        if (!bytes) {
            lostCharacter = true;
            return false;
        }
        if (!sink(*bytes)) return false;
        at = end;
    }
    return true;
}

}  // namespace vp
