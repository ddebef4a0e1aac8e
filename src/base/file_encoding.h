// The encodings of the text files the user opens and saves as the main note: the system ANSI
// code page, UTF-8 with or without a byte-order mark, and UTF-16 with a mark. A file is written
// back in the encoding it came in, so opening and saving never changes bytes the user did not
// edit. The files the program keeps for itself (notes, the quick text, encrypted text) follow one
// rule of their own, the note copy below.
//
// Text is UTF-16 in a std::wstring on every platform: characters beyond U+FFFF are surrogate
// pairs, also where wchar_t is 32 bits wide.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "base/ansi_codec.h"
#include "base/file_system.h"

namespace vp {

inline constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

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

// The rule of every text the program keeps for itself (side notes, the main note's rescue copy,
// the quick text, the plain text inside an encrypted note): ANSI as always while the code page
// holds the text, so files of earlier versions and other programs stay byte for byte the same,
// otherwise UTF-8 with its mark, so that no character is lost. Reading takes UTF-8 only after
// the mark (and valid UTF-8 after it); everything else is ANSI.
std::string EncodeNoteCopy(std::wstring_view text, const AnsiCodec& codec);
std::wstring DecodeNoteCopy(std::string_view bytes, const AnsiCodec& codec);
// Whether bytes are a note copy in UTF-8 (the mark and valid UTF-8 after it).
bool IsUtf8NoteCopy(std::string_view bytes);
// EncodeNoteCopy written atomically in pieces: a large ANSI note needs no byte string of its
// size, and is encoded once; only text the code page cannot hold is encoded again as UTF-8.
FileError WriteNoteCopyAtomic(FileSystem& files, std::wstring_view path, std::wstring_view text,
                              const AnsiCodec& codec);
// DecodeNoteCopy of bytes that come piece by piece.
std::unique_ptr<AnsiCodec::PieceDecoder> StartNoteCopyDecoding(const AnsiCodec& codec, size_t size);

// A side note's text from its file: a note linked to a file of the user's own is read as Open
// reads a file, the program's own note file as a note copy.
std::wstring DecodeSideNote(std::string_view bytes, bool linkedFile, const AnsiCodec& codec);

// Strict UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF.
bool IsValidUtf8(std::string_view bytes);
std::wstring Utf8ToText(std::string_view validUtf8);
// An unpaired surrogate becomes U+FFFD.
std::string TextToUtf8(std::wstring_view text);

}  // namespace vp
