// Checksums and text encodings of the calculations window (frame `Frame2`). Text becomes
// bytes in the system code page (AnsiCodec) wherever the functions work on bytes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/ansi_codec.h"

namespace vp::tools {

// `CombHash`, the same in every language.
enum HashFunction : int {
    kRot13,
    kMd2,
    kMd4,
    kMd5,
    kSha1,
    kSha256,
    kBase64Encode,
    kBase64Decode,
    kUrlEncode,
    kUrlDecode,
    kUpperCase,
    kLowerCase,
    kTitleCase,
    kLen,
    kHashFunctionCount
};
const wchar_t* HashFunctionName(int function);
// MD2 to SHA1 hash files too; the others work on the text only.
inline bool HashesFiles(int function) { return function >= kMd2 && function <= kSha1; }

// Case mapping as the system does it (the program uses the system's tables).
class CaseMapper {
  public:
    virtual ~CaseMapper() = default;
    virtual std::wstring Upper(std::wstring_view text) const = 0;
    virtual std::wstring Lower(std::wstring_view text) const = 0;
};

std::wstring Rot13(std::wstring_view text, const AnsiCodec& codec);
// RFC 4648 alphabet and padding, in lines of 76 characters joined by CR LF.
std::wstring Base64Encode(std::string_view bytes);
// CR LF pairs and "=" are dropped, characters outside the alphabet count as 0; a final group
// of two characters gives one byte, of three two bytes; a single left-over one is ignored.
std::string Base64Decode(std::wstring_view text);
// Each byte of the text in the code page: space "+", digits and ASCII letters kept, any
// other "%XX".
std::wstring UrlEncode(std::wstring_view text, const AnsiCodec& codec);
// "+" is a space and "%XX" a byte; a "%" without two hexadecimal digits stays as it is.
std::wstring UrlDecode(std::wstring_view text, const AnsiCodec& codec);
// Lower case, then upper case at the start and after each space or line feed.
std::wstring TitleCase(std::wstring_view text, const CaseMapper& cases);
// The bytes SHA256 hashes: one per character, the low 8 bits of its UTF-16 code.
std::string LowBytes(std::wstring_view text);
std::wstring HexText(const std::vector<uint8_t>& bytes, bool upper);

}  // namespace vp::tools
