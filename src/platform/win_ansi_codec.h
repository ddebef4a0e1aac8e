// Text to and from the system ANSI code page (CP_ACP), as note files and the wire use it.
#pragma once

#include "base/ansi_codec.h"

namespace vp::win {

class WinAnsiCodec : public AnsiCodec {
  public:
    // The system's code page; another one only where a test needs a code page with lead bytes.
    explicit WinAnsiCodec(unsigned codePage = 0 /* CP_ACP */) : codePage_(codePage) {}
    std::string Encode(std::wstring_view text) const override;
    std::wstring Decode(std::string_view bytes) const override;
    bool EncodeInPieces(std::wstring_view text, const BytePieceSink& sink) const override;
    std::optional<std::string> EncodeExact(std::wstring_view text) const override;
    bool EncodeInPiecesExact(std::wstring_view text, const BytePieceSink& sink,
                             bool& lostCharacter) const override;
    std::unique_ptr<PieceDecoder> StartDecoding(size_t size) const override;
    const ByteCharacters* SingleByteCharacters() const override;
    bool IsLeadByte(unsigned char byte) const override;

  private:
    unsigned codePage_;
};

}  // namespace vp::win
