// Text to and from the system ANSI code page: note files, the wire protocol, ciphers and
// exports are bytes in that code page. The program uses the system's code page
// (platform/), tests use a fixed Windows-1252 table (base/cp1252_codec.h).
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/file_system.h"

namespace vp {

// The character of every byte in a code page of one byte per character.
using ByteCharacters = std::array<wchar_t, 256>;

class AnsiCodec {
  public:
    virtual ~AnsiCodec() = default;
    // Characters the code page cannot hold become '?', as the system does.
    virtual std::string Encode(std::wstring_view text) const = 0;
    virtual std::wstring Decode(std::string_view bytes) const = 0;
    // Decodes bytes that come piece by piece (a file read in pieces): Finish gives Decode of all
    // of them joined. A character split between two pieces is joined again.
    class PieceDecoder {
      public:
        virtual ~PieceDecoder() = default;
        virtual void Add(std::string_view piece) = 0;
        virtual std::wstring Finish() = 0;
    };
    // A decoder for about `size` bytes (room is made once; more may come).
    virtual std::unique_ptr<PieceDecoder> StartDecoding(size_t size) const;
    // Encode(text) handed to the sink in pieces of at most kEncodedPieceBytes, in order, so that
    // a large note is written without a byte string of its whole size. A piece never ends
    // between the two halves of a surrogate pair. False when the sink refused a piece.
    virtual bool EncodeInPieces(std::wstring_view text, const BytePieceSink& sink) const;
    // Encode only when the code page holds every character exactly: nullopt as soon as one
    // would become '?' or a look-alike letter. The check is made while encoding, so text the
    // code page holds costs no second pass.
    virtual std::optional<std::string> EncodeExact(std::wstring_view text) const;
    // EncodeInPieces with the same check: at the first piece that would lose a character it
    // stops, sets lostCharacter and gives false (the pieces handed on so far are to be dropped).
    virtual bool EncodeInPiecesExact(std::wstring_view text, const BytePieceSink& sink,
                                     bool& lostCharacter) const;
    // For a code page of one byte per character, what each byte decodes to: a byte's position
    // is then its character's, and a search can read the bytes without decoding them. Null for
    // a code page with lead bytes.
    virtual const ByteCharacters* SingleByteCharacters() const { return nullptr; }
    // Whether the byte begins a character of two bytes (Shift-JIS, GBK, Big5 ...): the byte
    // after it is then that character's second half, whatever its value, even "|" or "\\".
    virtual bool IsLeadByte(unsigned char) const { return false; }
};

inline constexpr size_t kEncodedPieceBytes = 64 * 1024;

// The end of the piece of text that starts at `at` and holds at most `units` UTF-16 units: one
// unit earlier where the last would be the first half of a surrogate pair.
size_t TextPieceEnd(std::wstring_view text, size_t at, size_t units);

}  // namespace vp
