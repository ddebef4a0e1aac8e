// Text to and from the system ANSI code page: note files, the wire protocol, ciphers and
// exports are bytes in that code page. The program uses the system's code page
// (platform/), tests use a fixed Windows-1252 table (base/cp1252_codec.h).
#pragma once

#include <string>
#include <string_view>

namespace vp {

class AnsiCodec {
  public:
    virtual ~AnsiCodec() = default;
    // Characters the code page cannot hold become '?', as the system does.
    virtual std::string Encode(std::wstring_view text) const = 0;
    virtual std::wstring Decode(std::string_view bytes) const = 0;
};

}  // namespace vp
