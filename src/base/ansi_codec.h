// Text to and from the system ANSI code page: note files, the wire protocol, ciphers and
// exports are bytes in that code page. The program uses the system's code page
// (platform/), tests use a fixed Windows-1252 table (base/cp1252_codec.h).
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace vp {

// The character of every byte in a code page of one byte per character.
using ByteCharacters = std::array<wchar_t, 256>;

class AnsiCodec {
  public:
    virtual ~AnsiCodec() = default;
    // Characters the code page cannot hold become '?', as the system does.
    virtual std::string Encode(std::wstring_view text) const = 0;
    virtual std::wstring Decode(std::string_view bytes) const = 0;
    // For a code page of one byte per character, what each byte decodes to: a byte's position
    // is then its character's, and a search can read the bytes without decoding them. Null for
    // a code page with lead bytes.
    virtual const ByteCharacters* SingleByteCharacters() const { return nullptr; }
};

}  // namespace vp
