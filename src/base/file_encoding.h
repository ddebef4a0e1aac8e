// The encodings of the text files the user opens and saves as the main note: the system ANSI
// code page, UTF-8 with or without a byte-order mark, and UTF-16 with a mark. A file is written
// back in the encoding it came in, so opening and saving never changes bytes the user did not
// edit. Note files and the program's own formats are not read through here: they stay ANSI.
//
// Text is UTF-16 in a std::wstring on every platform: characters beyond U+FFFF are surrogate
// pairs, also where wchar_t is 32 bits wide.
#pragma once

#include <string>
#include <string_view>

namespace vp {

class AnsiCodec;

enum class FileEncoding { Ansi, Utf8, Utf8Bom, Utf16Le, Utf16Be };

struct DecodedFile {
    std::wstring text;
    FileEncoding encoding = FileEncoding::Ansi;
};

// How a file's bytes are read:
// - EF BB BF followed by valid UTF-8: UTF-8 with mark;
// - FF FE / FE FF: UTF-16 little / big endian; an odd last byte becomes U+FFFD;
// - valid UTF-8 holding at least one non-ASCII character: UTF-8;
// - anything else (plain ASCII, invalid UTF-8 even after a mark): the ANSI code page, which
//   keeps every byte.
DecodedFile DecodeFileBytes(std::string_view bytes, const AnsiCodec& codec);

// The bytes of text in encoding, with the mark for Utf8Bom and the UTF-16 encodings.
std::string EncodeFileText(std::wstring_view text, FileEncoding encoding, const AnsiCodec& codec);

// Whether the ANSI code page holds every character of text (nothing would become "?" or a
// look-alike letter on the way through it).
bool AnsiHoldsText(std::wstring_view text, const AnsiCodec& codec);

// The program's own copy of the main note (the rescue file kept across a crash or an exit with
// unsaved text): ANSI as always while the code page holds the text, otherwise UTF-8 with its
// mark, so that no character is lost. Reading takes UTF-8 only after the mark.
std::string EncodeNoteCopy(std::wstring_view text, const AnsiCodec& codec);
std::wstring DecodeNoteCopy(std::string_view bytes, const AnsiCodec& codec);

// Strict UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF.
bool IsValidUtf8(std::string_view bytes);
std::wstring Utf8ToText(std::string_view validUtf8);
// An unpaired surrogate becomes U+FFFD.
std::string TextToUtf8(std::wstring_view text);

}  // namespace vp
