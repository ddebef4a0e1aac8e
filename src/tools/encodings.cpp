/*
 * Turns text into encoded forms and into hash input for the calculations window. Rot13, UrlEncode
 * and UrlDecode turn the text into the code page's bytes and back, Base64 works on bytes directly,
 * and TitleCase relies on the system case mapper. HashFunctionName gives each HashFunction value
 * its caption in the enum's order, so the list and the enum must change together. LowBytes and
 * HexText prepare a digest's input and print its result. The functions share no state.
 */
#include "tools/encodings.h"

namespace vp::tools {

namespace {

// Index k is the character for the 6-bit value k. Base64Decode searches this same table, so
// encoding and decoding agree.
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The value of one hexadecimal digit of either case, or -1; UrlDecode tests for -1 before it uses
// a digit.
int HexValue(wchar_t ch) {
    if (ch >= L'0' && ch <= L'9') return ch - L'0';
    if (ch >= L'A' && ch <= L'F') return ch - L'A' + 10;
    if (ch >= L'a' && ch <= L'f') return ch - L'a' + 10;
    return -1;
}

}  // namespace

const wchar_t* HashFunctionName(int function) {
    static constexpr const wchar_t* kNames[] = {
        L"ROT13",     L"MD2",           L"MD4",           L"MD5",       L"SHA1",
        L"SHA256",    L"Base64 Encode", L"Base64 Decode", L"URLEncode", L"URLDecode",
        L"UPPERcase", L"lowercase",     L"Titlecase",     L"Len"};
    // An index outside the list gives an empty name instead of reading past the table.
    return function >= 0 && function < kHashFunctionCount ? kNames[function] : L"";
}

std::wstring Rot13(std::wstring_view text, const AnsiCodec& codec) {
    std::string bytes = codec.Encode(text);
    for (char& byte : bytes) {
        // Only ASCII letters move: 'H' becomes 'U' and 'U' becomes 'H', so running it twice gives
        // the text back. Other bytes of the code page pass through unchanged.
        if ((byte >= 'A' && byte <= 'M') || (byte >= 'a' && byte <= 'm'))
            byte = static_cast<char>(byte + 13);
        else if ((byte >= 'N' && byte <= 'Z') || (byte >= 'n' && byte <= 'z'))
            byte = static_cast<char>(byte - 13);
    }
    return codec.Decode(bytes);
}

std::wstring Base64Encode(std::string_view bytes) {
    std::wstring text;
    size_t line = 0;
    auto put = [&](char ch) {
        // The break is put in before the 77th character, so each full line holds exactly 76
        // characters and the text never ends in CR LF.
        if (line == 76) {
            text += L"\r\n";
            line = 0;
        }
        text += static_cast<wchar_t>(ch);
        ++line;
    };
    for (size_t i = 0; i < bytes.size(); i += 3) {
        uint32_t group = static_cast<uint8_t>(bytes[i]) << 16;
        // At the end count is 1 or 2; the missing bytes stay 0 and '=' replaces the characters
        // that only they would fill. For example, the single byte 0x4D gives 0x4D0000, which
        // splits into 19, 16 and prints 'TQ=='.
        size_t count = bytes.size() - i < 3 ? bytes.size() - i : 3;
        if (count > 1) group |= static_cast<uint8_t>(bytes[i + 1]) << 8;
        if (count > 2) group |= static_cast<uint8_t>(bytes[i + 2]);
        put(kAlphabet[group >> 18 & 63]);
        put(kAlphabet[group >> 12 & 63]);
        put(count > 1 ? kAlphabet[group >> 6 & 63] : '=');
        put(count > 2 ? kAlphabet[group & 63] : '=');
    }
    return text;
}

std::string Base64Decode(std::wstring_view text) {
    std::vector<uint8_t> values;
    for (size_t i = 0; i < text.size(); ++i) {
        // A CR counts as a line break only when an LF follows it.
        if (text[i] == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n') {
            ++i;
            continue;
        }
        if (text[i] == L'=') continue;
        int value = 0;
        for (int k = 0; k < 64; ++k) {
            if (text[i] == static_cast<wchar_t>(kAlphabet[k])) {
                value = k;
                break;
            }
        }
        values.push_back(static_cast<uint8_t>(value));
    }
    std::string bytes;
    size_t i = 0;
    // Four 6-bit values give 24 bits, which are written out as three bytes, high byte first.
    for (; i + 4 <= values.size(); i += 4) {
        uint32_t group = values[i] << 18 | values[i + 1] << 12 | values[i + 2] << 6 | values[i + 3];
        bytes += static_cast<char>(group >> 16);
        bytes += static_cast<char>(group >> 8 & 255);
        bytes += static_cast<char>(group & 255);
    }
    // Because '=' was dropped, 'TQ==' leaves rest 2 and gives back one byte, 0x4D.
    size_t rest = values.size() - i;
    if (rest >= 2) {
        uint32_t group = values[i] << 18 | values[i + 1] << 12;
        if (rest == 3) group |= values[i + 2] << 6;
        bytes += static_cast<char>(group >> 16);
        if (rest == 3) bytes += static_cast<char>(group >> 8 & 255);
    }
    return bytes;
}

std::wstring UrlEncode(std::wstring_view text, const AnsiCodec& codec) {
    static constexpr wchar_t kHex[] = L"0123456789ABCDEF";
    std::wstring encoded;
    for (char ch : codec.Encode(text)) {
        auto byte = static_cast<uint8_t>(ch);
        // Only ASCII digits and letters stay as they are, so '-', '.', '_' and every byte above
        // 127 become %XX.
        if (byte == ' ') {
            encoded += L'+';
        } else if ((byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') ||
                   (byte >= 'a' && byte <= 'z')) {
            encoded += static_cast<wchar_t>(byte);
        } else {
            encoded += L'%';
            encoded += kHex[byte >> 4];
            encoded += kHex[byte & 15];
        }
    }
    return encoded;
}

std::wstring UrlDecode(std::wstring_view text, const AnsiCodec& codec) {
    // Work on the code page's bytes so that a character of several bytes comes back whole.
    std::string bytes = codec.Encode(text);
    std::string decoded;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '+') {
            decoded += ' ';
        } else if (bytes[i] == '%' && i + 2 < bytes.size() && HexValue(bytes[i + 1]) >= 0 &&
                   HexValue(bytes[i + 2]) >= 0) {
            // The two hex digits make one byte, and i skips past them so the loop goes on after
            // the escape.
            decoded += static_cast<char>(HexValue(bytes[i + 1]) * 16 + HexValue(bytes[i + 2]));
            i += 2;
        } else {
            decoded += bytes[i];
        }
    }
    return codec.Decode(decoded);
}

std::wstring TitleCase(std::wstring_view text, const CaseMapper& cases) {
    std::wstring lower = cases.Lower(text);
    for (size_t i = 0; i < lower.size(); ++i) {
        // Only a space or LF starts a word, so a letter after a tab or a hyphen stays lower case.
        // Each character is sent through the mapper on its own.
        if (i == 0 || lower[i - 1] == L' ' || lower[i - 1] == L'\n')
            lower[i] = cases.Upper(std::wstring_view(&lower[i], 1))[0];
    }
    return lower;
}

std::string LowBytes(std::wstring_view text) {
    std::string bytes;
    bytes.reserve(text.size());
    // Characters above U+00FF lose their high byte, so U+0141 and U+0041 both give 0x41.
    for (wchar_t ch : text) bytes += static_cast<char>(ch & 0xFF);
    return bytes;
}

std::wstring HexText(const std::vector<uint8_t>& bytes, bool upper) {
    // Two digits per byte, high nibble first: {0x0A, 0xFF} gives '0aff', or '0AFF' when upper is
    // set.
    const wchar_t* digits = upper ? L"0123456789ABCDEF" : L"0123456789abcdef";
    std::wstring text;
    for (uint8_t byte : bytes) {
        text += digits[byte >> 4];
        text += digits[byte & 15];
    }
    return text;
}

}  // namespace vp::tools
