/*
 * Converts the kept clipboard's text and picture to and from their file forms. Text is written in
 * the code page when it round-trips unchanged, and otherwise as UTF-8 behind the byte-order mark,
 * using local UTF-8/UTF-16 converters. Pictures go through ReadDibLayout, which works out from a
 * packed bitmap's header how many header and pixel bytes it needs. BmpFileFromDib adds a 14-byte
 * file header in front of the bitmap. DibFromBmpFile removes that header and, when needed, closes
 * a gap before the pixels. Each bitmap is refused unless its header matches the bytes present.
 */
#include "core/kept_clipboard.h"

#include <cstdint>

namespace vp {

namespace {

constexpr char kUtf8Mark[] = "\xEF\xBB\xBF";

// Standard UTF-8 encoding by code-point range; for example, U+00E9 becomes 0xC3 0xA9.
void AppendUtf8(std::string& out, uint32_t code) {
    if (code < 0x80) {
        out += char(code);
    } else if (code < 0x800) {
        out += char(0xC0 | (code >> 6));
        out += char(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += char(0xE0 | (code >> 12));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    } else {
        out += char(0xF0 | (code >> 18));
        out += char(0x80 | ((code >> 12) & 0x3F));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    }
}

// Where wchar_t is 16 bits, code points above the BMP become a surrogate pair: 0x1F600 gives
// 0xD83D 0xDE00. With a 32-bit wchar_t the code point is stored as it is.
void AppendUtf16(std::wstring& out, uint32_t code) {
    if (code >= 0x10000 && sizeof(wchar_t) == 2) {
        code -= 0x10000;
        out += wchar_t(0xD800 + (code >> 10));
        out += wchar_t(0xDC00 + (code & 0x3FF));
    } else {
        out += wchar_t(code);
    }
}

// UTF-16 to UTF-8. A lone surrogate is written as its own three bytes, so that even a broken
// pair copied from some program comes back as it was.
std::string ToUtf8(std::wstring_view text) {
    std::string out;
    // The extra three bytes leave room for the mark EncodeKeptText puts in front.
    out.reserve(text.size() + 3);
    for (size_t i = 0; i < text.size(); ++i) {
        uint32_t code = uint32_t(text[i]);
        // Only a high surrogate directly followed by a low one is combined into one code point;
        // every other unit is encoded on its own.
        if (code >= 0xD800 && code < 0xDC00 && i + 1 < text.size() &&
            uint32_t(text[i + 1]) >= 0xDC00 && uint32_t(text[i + 1]) < 0xE000) {
            code = 0x10000 + ((code - 0xD800) << 10) + (uint32_t(text[i + 1]) - 0xDC00);
            ++i;
        }
        AppendUtf8(out, code);
    }
    return out;
}

std::wstring FromUtf8(std::string_view bytes) {
    std::wstring out;
    out.reserve(bytes.size());
    size_t i = 0;
    while (i < bytes.size()) {
        const uint8_t lead = uint8_t(bytes[i]);
        size_t extra = 0;
        uint32_t code = lead;
        // Lead bytes 0xC0 and 0xC1 could only start overlong forms, and 0xF5 and above would start
        // values past U+10FFFF, so they fall to the replacement branch.
        if (lead >= 0xC2 && lead < 0xE0) {
            extra = 1, code = lead & 0x1F;
        } else if (lead >= 0xE0 && lead < 0xF0) {
            extra = 2, code = lead & 0x0F;
        } else if (lead >= 0xF0 && lead < 0xF5) {
            extra = 3, code = lead & 0x07;
        } else if (lead >= 0x80) {
            code = 0xFFFD;  // a byte that cannot start a character
        }
        // Checks that all continuation bytes exist before they are read; a sequence cut off at the
        // end becomes a replacement character.
        bool valid = i + extra < bytes.size();
        for (size_t k = 1; valid && k <= extra; ++k) {
            const uint8_t next = uint8_t(bytes[i + k]);
            valid = (next & 0xC0) == 0x80;
            code = (code << 6) | (next & 0x3F);
        }
        // Overlong forms and values beyond Unicode are not characters.
        if (valid &&
            ((extra == 2 && code < 0x800) || (extra == 3 && (code < 0x10000 || code > 0x10FFFF)))) {
            // Three-byte surrogate values are not rejected, so the lone surrogates ToUtf8 writes
            // decode back to themselves.
            valid = false;
        }
        if (!valid) {
            out += wchar_t(0xFFFD);
            // Only the lead byte is skipped, so each continuation byte after it is then read as
            // its own invalid byte and gives one more U+FFFD.
            ++i;
            continue;
        }
        AppendUtf16(out, code);
        i += extra + 1;
    }
    return out;
}

// Little-endian reads with no bounds check; each caller must first make sure the bytes exist.
uint32_t U32(std::string_view bytes, size_t at) {
    return uint32_t(uint8_t(bytes[at])) | uint32_t(uint8_t(bytes[at + 1])) << 8 |
           uint32_t(uint8_t(bytes[at + 2])) << 16 | uint32_t(uint8_t(bytes[at + 3])) << 24;
}
uint16_t U16(std::string_view bytes, size_t at) {
    return uint16_t(uint8_t(bytes[at]) | uint8_t(bytes[at + 1]) << 8);
}
void Put32(std::string& out, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) out += char((value >> shift) & 0xFF);
}

// Where a packed bitmap's pixels start and how many bytes of them its header asks for.
struct DibLayout {
    size_t headerBytes = 0;  // header, colour masks and colour table
    uint64_t pixelBytes = 0;
};

enum : uint32_t { kRgb = 0, kRle8 = 1, kRle4 = 2, kBitfields = 3, kJpeg = 4, kPng = 5, kAlpha = 6 };

std::optional<DibLayout> ReadDibLayout(std::string_view dib) {
    if (dib.size() < 12) return std::nullopt;
    const uint32_t headerSize = U32(dib, 0);
    int64_t width = 0, height = 0;
    uint32_t bitCount = 0, compression = kRgb, imageSize = 0;
    uint64_t colours = 0, entryBytes = 4, maskBytes = 0;
    // The 12-byte core header has 16-bit sizes and 3-byte colour entries; the dib.size() >= 12
    // check covers all its fields.
    if (headerSize == 12) {  // the old core header
        width = U16(dib, 4);
        height = U16(dib, 6);
        bitCount = U16(dib, 10);
        entryBytes = 3;
        if (bitCount <= 8) colours = uint64_t(1) << bitCount;
    } else if (headerSize >= 40 && headerSize <= 124 && dib.size() >= headerSize) {
        width = int32_t(U32(dib, 4));
        height = int32_t(U32(dib, 8));
        bitCount = U16(dib, 14);
        compression = U32(dib, 16);
        imageSize = U32(dib, 20);
        // A colour count of 0 means the full table for its bit depth; an 8-bit bitmap then has 256
        // four-byte entries, so header 40 + 1024 = 1064.
        colours = U32(dib, 32);
        if (colours == 0 && bitCount <= 8 && bitCount > 0) colours = uint64_t(1) << bitCount;
        // The masks follow a plain header; the larger headers carry them inside.
        if (headerSize == 40 && compression == kBitfields) maskBytes = 12;
        if (headerSize == 40 && compression == kAlpha) maskBytes = 16;
    } else {
        return std::nullopt;
    }
    DibLayout layout;
    // Computed in 64 bits and capped at 65536 colours, so a huge stated colour count cannot
    // overflow the sum.
    const uint64_t headerBytes = headerSize + maskBytes + colours * entryBytes;
    if (colours > 65536 || headerBytes > dib.size()) return std::nullopt;
    layout.headerBytes = size_t(headerBytes);
    if (width <= 0 || height == 0 || width > 65535 || height > 65535 || height < -65535) {
        return std::nullopt;
    }
    // A negative height marks rows stored top down; only the row count matters for size.
    const uint64_t rows = uint64_t(height < 0 ? -height : height);
    switch (compression) {
        case kRgb:
        case kBitfields:
        case kAlpha: {
            if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 &&
                bitCount != 24 && bitCount != 32) {
                return std::nullopt;
            }
            // Each row is padded to four bytes: width 3 at 24 bits is 72 bits, rounded up to 96,
            // so 12 bytes per row.
            const uint64_t stride = (uint64_t(width) * bitCount + 31) / 32 * 4;
            layout.pixelBytes = stride * rows;
            break;
        }
        case kRle8:
        case kRle4:
        case kJpeg:
        case kPng:
            // Compressed pixel data has no size derivable from the dimensions, so the header's
            // image size must give it.
            if (imageSize == 0) return std::nullopt;
            layout.pixelBytes = imageSize;
            break;
        default:
            return std::nullopt;
    }
    if (layout.pixelBytes == 0) return std::nullopt;
    return layout;
}

}  // namespace

std::string EncodeKeptText(std::wstring_view text, const AnsiCodec& codec) {
    std::string ansi = codec.Encode(text);
    // The round trip is the test: when decoding the code-page bytes gives back the same text, the
    // code page held every character.
    if (codec.Decode(ansi) == text) return ansi;
    return kUtf8Mark + ToUtf8(text);
}

std::wstring DecodeKeptText(std::string_view bytes, const AnsiCodec& codec) {
    // The mark's three bytes decide the format; any other start is read as the code page.
    if (bytes.substr(0, 3) == kUtf8Mark) return FromUtf8(bytes.substr(3));
    return codec.Decode(bytes);
}

std::optional<std::string> BmpFileFromDib(std::string_view dib) {
    const auto layout = ReadDibLayout(dib);
    // The pixel check is written as a subtraction so it cannot overflow; headerBytes never exceeds
    // dib.size() once ReadDibLayout accepts it. Extra bytes after the pixels are allowed.
    if (!layout || layout->pixelBytes > dib.size() - layout->headerBytes) return std::nullopt;
    // Keeps 14 + dib.size() within the 32-bit file-size field.
    if (dib.size() > 0xFFFFFFFFu - 14) return std::nullopt;
    std::string file = "BM";
    Put32(file, uint32_t(14 + dib.size()));
    Put32(file, 0);  // two reserved words
    // The pixel offset points right behind the header and colour table; for the 8-bit example of
    // 1064 header bytes that is 1078.
    Put32(file, uint32_t(14 + layout->headerBytes));
    file.append(dib);
    return file;
}

std::optional<std::string> DibFromBmpFile(std::string_view file) {
    if (file.size() < 14 + 12 || file.substr(0, 2) != "BM") return std::nullopt;
    const std::string_view dib = file.substr(14);
    const auto layout = ReadDibLayout(dib);
    if (!layout) return std::nullopt;
    // The file header's 32-bit pixel offset, checked below against both the table's end and the
    // file's end.
    const uint64_t pixelsAt = U32(file, 10);
    if (pixelsAt < 14 + layout->headerBytes || pixelsAt > file.size() ||
        layout->pixelBytes > file.size() - pixelsAt) {
        return std::nullopt;
    }
    // Pixels right behind the table, as this program writes them: the bitmap as it was.
    if (pixelsAt == 14 + layout->headerBytes) return std::string(dib);
    // Other programs may leave a gap before the pixels; the clipboard wants them packed.
    std::string packed(dib.substr(0, layout->headerBytes));
    packed.append(file.substr(size_t(pixelsAt), size_t(layout->pixelBytes)));
    return packed;
}

}  // namespace vp
