// Text to and from the system ANSI code page (CP_ACP), as note files and the wire use it.
#pragma once

#include "base/ansi_codec.h"

namespace vp::win {

class WinAnsiCodec : public AnsiCodec {
  public:
    std::string Encode(std::wstring_view text) const override;
    std::wstring Decode(std::string_view bytes) const override;
    bool EncodeInPieces(std::wstring_view text, const BytePieceSink& sink) const override;
    const ByteCharacters* SingleByteCharacters() const override;
};

}  // namespace vp::win
