// Windows-1252 with the system's rules (unmapped characters become '?'), fixed so that tests
// do not depend on the machine's code page.
#pragma once

#include "base/ansi_codec.h"

namespace vp {

class Cp1252Codec : public AnsiCodec {
  public:
    std::string Encode(std::wstring_view text) const override;
    std::wstring Decode(std::string_view bytes) const override;
    const ByteCharacters* SingleByteCharacters() const override;
};

}  // namespace vp
