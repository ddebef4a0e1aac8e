/*
 * Converts between file bytes and text in the encodings the program knows. DecodeFileBytes
 * recognises a file by its UTF-16 marks, then by a UTF-8 mark followed by valid UTF-8, then as
 * unmarked valid UTF-8 with some non-ASCII byte, and otherwise hands it to the ANSI codec;
 * EncodeFileText writes text back in the encoding it reports. Note copies follow a narrower rule:
 * the ANSI code page when it holds every character, otherwise UTF-8 with the mark, for whole
 * strings and for the piecewise writer and decoder alike. Bytes or units that cannot be converted
 * become U+FFFD.
 */
#include "base/file_encoding.h"

#include <cstdint>

#include <optional>

#include "base/ansi_codec.h"

namespace vp {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

uint8_t Byte(std::string_view bytes, size_t at) { return static_cast<uint8_t>(bytes[at]); }

bool StartsWith(std::string_view bytes, uint8_t first, uint8_t second) {
    return bytes.size() >= 2 && Byte(bytes, 0) == first && Byte(bytes, 1) == second;
}

bool IsHighSurrogate(uint32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(uint32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Code points from 0x10000 become a surrogate pair: 0x1F600 minus 0x10000 is 0xF600, giving 0xD800
// + 0x3D = 0xD83D and 0xDC00 + 0x200 = 0xDE00.
void AppendUtf16(std::wstring& out, char32_t code) {
    if (code < 0x10000) {
        out += static_cast<wchar_t>(code);
        return;
    }
    code -= 0x10000;
    out += static_cast<wchar_t>(0xD800 + (code >> 10));
    out += static_cast<wchar_t>(0xDC00 + (code & 0x3FF));
}

// The length of the UTF-8 sequence at bytes[at] and its code point; 0 when it is not valid.
size_t ReadUtf8(std::string_view bytes, size_t at, char32_t& code) {
    const uint8_t lead = Byte(bytes, at);
    if (lead < 0x80) {
        code = lead;
        return 1;
    }
    size_t length = 0;
    char32_t minimum = 0;
    // Leads 0xC0 and 0xC1 could only start overlong forms, and 0xF5 and above only values past
    // 0x10FFFF, so the ranges leave them out. E2 82 AC gives code 0x2, then 0x82, then 0x20AC,
    // which is at least 0x800, so the length is 3.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, minimum = 0x80, code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, minimum = 0x800, code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, minimum = 0x10000, code = lead & 0x07;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the bytes is invalid.
    if (bytes.size() - at < length) return 0;
    for (size_t i = 1; i < length; ++i) {
        const uint8_t next = Byte(bytes, at + i);
        // Every following byte must have the form 10xxxxxx.
        if ((next & 0xC0) != 0x80) return 0;
        code = (code << 6) | (next & 0x3F);
    }
    // Rejects overlong forms below the minimum, values past 0x10FFFF and the surrogate range.
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return length;
}

std::wstring Utf16ToText(std::string_view bytes, bool bigEndian) {
    std::wstring text;
    text.reserve(bytes.size() / 2 + 1);
    size_t at = 0;
    // Surrogate units are copied as they come, paired or not. Big-endian 00 41 and little-endian
    // 41 00 both give 0x0041.
    for (; at + 1 < bytes.size(); at += 2) {
        const uint32_t first = Byte(bytes, at), second = Byte(bytes, at + 1);
        text += static_cast<wchar_t>(bigEndian ? (first << 8) | second : (second << 8) | first);
    }
    // Half a character at the end: shown as such instead of dropped without a trace.
    if (at < bytes.size()) text += static_cast<wchar_t>(kReplacement);
    return text;
}

// The UTF-16 code units of text; a wider wchar_t holding a whole code point is split.
template <typename Unit>
void ForEachUtf16Unit(std::wstring_view text, Unit&& unit) {
    for (const wchar_t c : text) {
        const auto code = static_cast<uint32_t>(c);
        // With a 16-bit wchar_t no unit exceeds 0xFFFF and every unit passes unchanged; a 32-bit
        // one has its code points above 0xFFFF split into a pair and its values past 0x10FFFF
        // replaced.
        if (code > 0xFFFF && code <= 0x10FFFF) {
            unit(0xD800 + ((code - 0x10000) >> 10));
            unit(0xDC00 + ((code - 0x10000) & 0x3FF));
        } else {
            unit(code > 0xFFFF ? uint32_t{kReplacement} : code);
        }
    }
}

std::string TextToUtf16(std::wstring_view text, bool bigEndian) {
    // The byte-order mark comes first, then each unit as two bytes in the chosen order: 0x20AC is
    // 20 AC big-endian and AC 20 little-endian.
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    bytes.reserve(2 + text.size() * 2);
    ForEachUtf16Unit(text, [&](uint32_t unit) {
        const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    });
    return bytes;
}

// Callers pass at most 0x10FFFF; the branches follow UTF-8's one-, two-, three- and four-byte
// forms.
void AppendUtf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

}  // namespace

// Empty input is valid.
bool IsValidUtf8(std::string_view bytes) {
    char32_t code = 0;
    for (size_t at = 0; at < bytes.size();) {
        const size_t length = ReadUtf8(bytes, at, code);
        if (length == 0) return false;
        at += length;
    }
    return true;
}

std::wstring Utf8ToText(std::string_view validUtf8) {
    std::wstring text;
    text.reserve(validUtf8.size());
    char32_t code = 0;
    for (size_t at = 0; at < validUtf8.size();) {
        const size_t length = ReadUtf8(validUtf8, at, code);
        // Callers in this file check validity first; an invalid byte still yields U+FFFD, and the
        // scan resumes one byte further on.
        if (length == 0) {
            text += static_cast<wchar_t>(kReplacement);
            ++at;
            continue;
        }
        AppendUtf16(text, code);
        at += length;
    }
    return text;
}

std::string TextToUtf8(std::wstring_view text) {
    std::string bytes;
    bytes.reserve(text.size() + text.size() / 4);
    uint32_t pendingHigh = 0;
    ForEachUtf16Unit(text, [&](uint32_t unit) {
        // A high surrogate waits for the next unit: D83D then DE00 join to 0x10000 + (0x3D << 10)
        // + 0x200 = 0x1F600, written as four bytes. A high one followed by anything else writes
        // U+FFFD, and the unit is then handled on its own.
        if (pendingHigh != 0) {
            if (IsLowSurrogate(unit)) {
                AppendUtf8(bytes, 0x10000 + ((pendingHigh - 0xD800) << 10) + (unit - 0xDC00));
                pendingHigh = 0;
                return;
            }
            AppendUtf8(bytes, kReplacement);
            pendingHigh = 0;
        }
        if (IsHighSurrogate(unit)) {
            pendingHigh = unit;
        } else {
            // A low surrogate with no high one before it becomes U+FFFD.
            AppendUtf8(bytes, IsLowSurrogate(unit) ? kReplacement : unit);
        }
    });
    // A high surrogate at the very end also becomes U+FFFD.
    if (pendingHigh != 0) AppendUtf8(bytes, kReplacement);
    return bytes;
}

DecodedFile DecodeFileBytes(std::string_view bytes, const AnsiCodec& codec) {
    // The UTF-16 marks are checked first. A marked UTF-8 file with invalid bytes after the mark
    // falls through, fails the unmarked test as a whole and is decoded as ANSI, mark bytes
    // included.
    if (StartsWith(bytes, 0xFF, 0xFE))
        return {Utf16ToText(bytes.substr(2), false), FileEncoding::Utf16Le};
    if (StartsWith(bytes, 0xFE, 0xFF))
        return {Utf16ToText(bytes.substr(2), true), FileEncoding::Utf16Be};
    if (bytes.starts_with(kUtf8Mark) && IsValidUtf8(bytes.substr(kUtf8Mark.size()))) {
        return {Utf8ToText(bytes.substr(kUtf8Mark.size())), FileEncoding::Utf8Bom};
    }
    // All-ASCII bytes, an empty file among them, go to the code page and are reported as Ansi.
    bool ascii = true;
    for (const char c : bytes) {
        if (static_cast<uint8_t>(c) >= 0x80) {
            ascii = false;
            break;
        }
    }
    if (!ascii && IsValidUtf8(bytes)) return {Utf8ToText(bytes), FileEncoding::Utf8};
    return {codec.Decode(bytes), FileEncoding::Ansi};
}

std::string EncodeFileText(std::wstring_view text, FileEncoding encoding, const AnsiCodec& codec) {
    switch (encoding) {
        case FileEncoding::Utf8:
            return TextToUtf8(text);
        case FileEncoding::Utf8Bom:
            return std::string(kUtf8Mark) + TextToUtf8(text);
        case FileEncoding::Utf16Le:
            return TextToUtf16(text, false);
        case FileEncoding::Utf16Be:
            return TextToUtf16(text, true);
        // ANSI falls through to the codec, which turns characters the code page lacks into '?'.
        case FileEncoding::Ansi:
            break;
    }
    return codec.Encode(text);
}

std::string EncodeNoteCopy(std::wstring_view text, const AnsiCodec& codec) {
    // Text the code page holds exactly is stored as ANSI; anything else is stored as UTF-8 with
    // the mark, which DecodeNoteCopy recognises.
    if (std::optional<std::string> ansi = codec.EncodeExact(text)) return std::move(*ansi);
    return EncodeFileText(text, FileEncoding::Utf8Bom, codec);
}

bool IsUtf8NoteCopy(std::string_view bytes) {
    return bytes.starts_with(kUtf8Mark) && IsValidUtf8(bytes.substr(kUtf8Mark.size()));
}

std::wstring DecodeNoteCopy(std::string_view bytes, const AnsiCodec& codec) {
    if (IsUtf8NoteCopy(bytes)) return Utf8ToText(bytes.substr(kUtf8Mark.size()));
    return codec.Decode(bytes);
}

FileError WriteNoteCopyAtomic(FileSystem& files, std::wstring_view path, std::wstring_view text,
                              const AnsiCodec& codec) {
    bool lostCharacter = false;
    const FileError ansiError = files.WriteAtomicPieces(path, [&](const BytePieceSink& sink) {
        return codec.EncodeInPiecesExact(text, sink, lostCharacter);
    });
    // Without a lost character the ANSI result stands, whether the write succeeded or failed.
    if (!lostCharacter) return ansiError;
    // The ANSI attempt left the old file as it was; UTF-8 takes at most four bytes a unit.
    constexpr size_t kUnits = kEncodedPieceBytes / 4;
    // 16 384 units make at most 65 536 bytes a piece; TextPieceEnd keeps each surrogate pair in
    // one piece, since TextToUtf8 would turn a split half into U+FFFD.
    return files.WriteAtomicPieces(path, [&](const BytePieceSink& sink) {
        if (!sink(kUtf8Mark)) return false;
        for (size_t at = 0; at < text.size();) {
            const size_t end = TextPieceEnd(text, at, kUnits);
            if (!sink(TextToUtf8(text.substr(at, end - at)))) return false;
            at = end;
        }
        return true;
    });
}

namespace {

// Holds the first bytes until the mark is seen or ruled out: ANSI goes on to the code page's
// own decoder piece by piece, a marked copy is kept and decoded whole at the end.
class NoteCopyDecoder : public AnsiCodec::PieceDecoder {
  public:
    NoteCopyDecoder(const AnsiCodec& codec, size_t size) : codec_(codec), size_(size) {}
    void Add(std::string_view piece) override {
        if (ansi_) {
            ansi_->Add(piece);
            return;
        }
        held_ += piece;
        // While the held bytes are still a proper beginning of the mark, nothing is decided: a
        // first piece of one byte equal to the mark's first byte just waits.
        if (held_.size() < kUtf8Mark.size() && kUtf8Mark.starts_with(held_)) return;
        if (held_.starts_with(kUtf8Mark)) return;  // kept whole for DecodeNoteCopy
        // The held bytes are no longer a beginning of the mark, so they go to the ANSI decoder in
        // one go, and so does every later piece.
        ansi_ = codec_.StartDecoding(size_);
        ansi_->Add(held_);
        held_.clear();
    }
    std::wstring Finish() override {
        if (ansi_) return ansi_->Finish();
        // With no ANSI decoder, either the mark was seen or too few bytes came to rule it out, as
        // with an empty file; DecodeNoteCopy then decodes UTF-8 after a valid mark and everything
        // else with the code page.
        return DecodeNoteCopy(held_, codec_);
    }

  private:
    const AnsiCodec& codec_;
    size_t size_;
    std::string held_;
    std::unique_ptr<AnsiCodec::PieceDecoder> ansi_;
};

}  // namespace

std::unique_ptr<AnsiCodec::PieceDecoder> StartNoteCopyDecoding(const AnsiCodec& codec,
                                                               size_t size) {
    return std::make_unique<NoteCopyDecoder>(codec, size);
}

std::wstring DecodeSideNote(std::string_view bytes, bool linkedFile, const AnsiCodec& codec) {
    // A linked file goes through the full detection of DecodeFileBytes, while a note copy only
    // gets the mark test.
    return linkedFile ? DecodeFileBytes(bytes, codec).text : DecodeNoteCopy(bytes, codec);
}

// True when the code page holds every character exactly.
bool AnsiHoldsText(std::wstring_view text, const AnsiCodec& codec) {
    return codec.EncodeExact(text).has_value();
}

}  // namespace vp
