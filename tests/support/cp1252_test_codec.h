// Windows-1252 as the system converts it, for tests of code that stores ANSI bytes. The five
// bytes the code page leaves undefined map to the control characters of the same value, so
// every byte survives Decode followed by Encode.
#pragma once

#include <array>

#include "base/ansi_codec.h"

namespace vp::test {

class Cp1252TestCodec : public AnsiCodec {
  public:
    std::string Encode(std::wstring_view text) const override {
        std::string bytes;
        bytes.reserve(text.size());
        for (wchar_t ch : text) bytes.push_back(static_cast<char>(ToByte(ch)));
        return bytes;
    }
    std::wstring Decode(std::string_view bytes) const override {
        std::wstring text;
        text.reserve(bytes.size());
        for (char byte : bytes) text.push_back(ToChar(static_cast<unsigned char>(byte)));
        return text;
    }

    static wchar_t ToChar(unsigned char byte) {
        return byte >= 0x80 && byte < 0xA0 ? kHigh[byte - 0x80] : static_cast<wchar_t>(byte);
    }
    static unsigned char ToByte(wchar_t ch) {
        if (ch < 0x80 || (ch >= 0xA0 && ch <= 0xFF)) return static_cast<unsigned char>(ch);
        for (int i = 0; i < 32; ++i)
            if (kHigh[i] == ch) return static_cast<unsigned char>(0x80 + i);
        return '?';
    }

  private:
    static constexpr std::array<wchar_t, 32> kHigh = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
};

}  // namespace vp::test
