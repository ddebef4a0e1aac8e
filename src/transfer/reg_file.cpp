/*
 * Reads and writes files in the registry editor's version 5 export format. WriteRegFile turns a
 * RegFile of keys and values into UTF-16LE bytes with a byte-order mark, and ValueLine picks the
 * quoted-string, dword or hex-list form for each value. ParseRegFile decodes UTF-16LE bytes and
 * hands the text to Parser, which opens a key at each bracket line and adds value lines to the
 * latest key. Value data is stored as raw little-endian bytes, with strings as UTF-16 plus a
 * terminator, through RegStringData and RegValueText. IsKeyInside and FindKeyOutside check that
 * key paths lie below a given root.
 */
#include "transfer/reg_file.h"

#include <cwctype>

namespace vp {

namespace {

// Must match the first line exactly. Run compares the untrimmed line, so leading or trailing
// blanks on it are rejected.
constexpr std::wstring_view kHeader = L"Windows Registry Editor Version 5.00";
// Counted from lineStart. Once a line passes this width after a comma, a backslash continuation is
// inserted there.
constexpr size_t kHexLineWidth = 76;  // where the registry editor wraps its hex lists

// Folds only the ASCII capitals. Other letters compare exactly, so 'Ä' and 'ä' differ.
wchar_t FoldAscii(wchar_t c) { return c >= L'A' && c <= L'Z' ? c - L'A' + L'a' : c; }

// Used for key paths and value names. Different lengths never match, and for equal lengths case is
// ignored only for ASCII letters.
bool EqualNoCase(std::wstring_view a, std::wstring_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
    return true;
}

// Appends one UTF-16 code unit, low byte first. The mask keeps 16 bits where wchar_t is wider.
// Example: L'A' gives 41 00.
void PutUnit(std::string& out, wchar_t c) {
    const uint32_t unit = static_cast<uint32_t>(c) & 0xffff;
    out += static_cast<char>(unit & 0xff);
    out += static_cast<char>(unit >> 8);
}

void PutText(std::string& out, std::wstring_view text) {
    for (const wchar_t c : text) PutUnit(out, c);
}

// Puts a backslash before each backslash and quote: a\b"c becomes "a\\b\"c". ReadQuoted undoes
// exactly this.
std::wstring Quoted(std::wstring_view text) {
    std::wstring out = L"\"";
    for (const wchar_t c : text) {
        if (c == L'\\' || c == L'"') out += L'\\';
        out += c;
    }
    return out + L"\"";
}

// A REG_SZ the quoted form can carry: even length, one terminator, no line break or zero inside.
std::optional<std::wstring> PlainStringText(const RegFileValue& value) {
    if (value.type != kRegSz) return std::nullopt;
    const auto text = RegValueText(value);
    // The size check requires exactly one terminator and nothing after it: "ab" must be 6 bytes.
    // Data that fails this check is written as hex(1) instead, so its bytes come back unchanged.
    if (!text || value.data.size() != (text->size() + 1) * 2) return std::nullopt;
    for (const wchar_t c : *text)
        if (c == L'\r' || c == L'\n' || c == L'\0') return std::nullopt;
    return text;
}

// Fills the digits from the right, padded with zeros, and drops higher bits. Example:
// HexDigits(0x1f, 4) gives "001f".
std::wstring HexDigits(uint32_t v, int digits) {
    static constexpr wchar_t kDigits[] = L"0123456789abcdef";
    std::wstring out(digits, L'0');
    for (int i = digits - 1; i >= 0; --i, v >>= 4) out[i] = kDigits[v & 15];
    return out;
}

std::wstring ValueLine(const RegFileValue& value) {
    std::wstring line = value.name.empty() ? std::wstring(L"@") : Quoted(value.name);
    line += L'=';
    // Writes the deletion form name=- and ignores the value's type and data.
    if (value.remove) return line + L"-";
    if (const auto text = PlainStringText(value)) return line + Quoted(*text);
    if (value.type == kRegDword && value.data.size() == 4) {
        uint32_t v = 0;
        // Reads the 4 bytes little-endian: 78 56 34 12 becomes dword:12345678.
        for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<uint8_t>(value.data[i]);
        return line + L"dword:" + HexDigits(v, 8);
    }
    if (value.type == kRegBinary) {
        line += L"hex:";
    } else {  // the registry editor writes the type in hex without padding
        std::wstring digits;
        // Builds the type's hex digits without padding: type 7 gives hex(7). Type 0 produces no
        // digits, hence "0".
        for (uint32_t t = value.type; t; t >>= 4) digits.insert(0, 1, L"0123456789abcdef"[t & 15]);
        line += L"hex(" + (digits.empty() ? std::wstring(L"0") : digits) + L"):";
    }
    // Position where the current output line starts. After a break it points at the two-space
    // indent, so the indent counts toward the width.
    size_t lineStart = 0;
    for (size_t i = 0; i < value.data.size(); ++i) {
        line += HexDigits(static_cast<uint8_t>(value.data[i]), 2);
        if (i + 1 < value.data.size()) {
            line += L',';
            // Checked only after a comma, so a break always follows a comma, and no comma trails
            // the last byte.
            if (line.size() - lineStart > kHexLineWidth) {
                line += L"\\\r\n  ";
                lineStart = line.size() - 2;
            }
        }
    }
    return line;
}

// ---- reading ----

class Parser {
  public:
    Parser(std::wstring text, RegParseError* error) : text_(std::move(text)), error_(error) {}

    std::optional<RegFile> Run() {
        std::wstring line;
        // The header must be the very first line, before any blank or comment line.
        if (!NextLine(line) || line != kHeader) return Fail("not a version 5 registry file");
        RegFile file;
        RegFileKey* key = nullptr;
        while (NextLine(line)) {
            const std::wstring_view view = Trim(line);
            // Blank lines and lines starting with ';' are skipped wherever they appear.
            if (view.empty() || view[0] == L';') continue;
            if (view[0] == L'[') {
                // "[]" fails the size test. "[-]" passes it but becomes an empty path, which is
                // rejected below.
                if (view.back() != L']' || view.size() < 3) return Fail("bad key line");
                RegFileKey k;
                std::wstring_view path = view.substr(1, view.size() - 2);
                if (path[0] == L'-') {
                    k.remove = true;
                    path.remove_prefix(1);
                }
                k.path = std::wstring(path);
                if (k.path.empty()) return Fail("empty key name");
                file.keys.push_back(std::move(k));
                // Reset right after each push_back, which may move the earlier keys, so key never
                // points at a moved element.
                key = &file.keys.back();
                continue;
            }
            if (!key) return Fail("value outside a key");
            // A deletion key carries no values.
            if (key->remove) return Fail("value under a removed key");
            RegFileValue value;
            // ParseValue has already recorded its own error.
            if (!ParseValue(view, value)) return std::nullopt;
            key->values.push_back(std::move(value));
        }
        return file;
    }

  private:
    // Records the 1-based number of the last line read; ParseRegFile's own error uses 0.
    std::optional<RegFile> Fail(const char* what) {
        if (error_) *error_ = {lineNumber_, what};
        return std::nullopt;
    }

    static std::wstring_view Trim(std::wstring_view s) {
        while (!s.empty() && (s.front() == L' ' || s.front() == L'\t')) s.remove_prefix(1);
        while (!s.empty() && (s.back() == L' ' || s.back() == L'\t')) s.remove_suffix(1);
        return s;
    }

    // Splits on '\n' and drops a trailing '\r', so both CRLF and LF files read the same. Text
    // ending in "\n" yields no extra empty line.
    bool NextLine(std::wstring& line) {
        if (pos_ >= text_.size()) return false;
        size_t end = text_.find(L'\n', pos_);
        if (end == std::wstring::npos) end = text_.size();
        line = text_.substr(pos_, end - pos_);
        if (!line.empty() && line.back() == L'\r') line.pop_back();
        pos_ = end + 1;
        ++lineNumber_;
        return true;
    }

    // A quoted string starting at s[at] == '"'; at moves past the closing quote.
    bool ReadQuoted(std::wstring_view s, size_t& at, std::wstring& out) {
        ++at;
        for (; at < s.size(); ++at) {
            if (s[at] == L'"') {
                ++at;
                return true;
            }
            if (s[at] == L'\\') {
                // A backslash at the end of the line breaks out and reports the string as
                // unterminated.
                if (++at >= s.size()) break;
            }
            out += s[at];
        }
        Fail("unterminated string");
        return false;
    }

    static int HexValue(wchar_t c) {
        if (c >= L'0' && c <= L'9') return c - L'0';
        c = FoldAscii(c);
        if (c >= L'a' && c <= L'f') return c - L'a' + 10;
        return -1;
    }

    bool ParseValue(std::wstring_view s, RegFileValue& value) {
        size_t at = 0;
        // '@' is the default value, whose name stays empty.
        if (s[0] == L'@') {
            at = 1;
        } else if (s[0] != L'"' || !ReadQuoted(s, at, value.name)) {
            // ReadQuoted has already called Fail when it returns false, so only a line that does
            // not start with a quote is reported here.
            if (s[0] != L'"') Fail("bad value line");
            return false;
        }
        std::wstring_view rest = Trim(s.substr(at));
        if (rest.empty() || rest[0] != L'=') return Fail("missing '='"), false;
        rest = Trim(rest.substr(1));
        if (rest == L"-") {
            value.remove = true;
            return true;
        }
        if (!rest.empty() && rest[0] == L'"') {
            size_t q = 0;
            std::wstring text;
            if (!ReadQuoted(rest, q, text)) return false;
            if (!Trim(rest.substr(q)).empty()) return Fail("text after a string"), false;
            value.type = kRegSz;
            value.data = RegStringData(text);
            return true;
        }
        if (rest.substr(0, 6) == L"dword:") {
            const std::wstring_view digits = rest.substr(6);
            // One to eight digits, so v cannot overflow. Example: dword:ff is stored as ff 00 00
            // 00.
            if (digits.empty() || digits.size() > 8) return Fail("bad dword"), false;
            uint32_t v = 0;
            for (const wchar_t c : digits) {
                const int h = HexValue(c);
                if (h < 0) return Fail("bad dword"), false;
                v = v << 4 | static_cast<uint32_t>(h);
            }
            value.type = kRegDword;
            value.data.clear();
            for (int i = 0; i < 4; ++i) value.data += static_cast<char>(v >> (8 * i) & 0xff);
            return true;
        }
        if (rest.substr(0, 3) != L"hex") return Fail("unknown value type"), false;
        rest.remove_prefix(3);
        value.type = kRegBinary;
        if (!rest.empty() && rest[0] == L'(') {
            const size_t close = rest.find(L')');
            // close == 1 rejects "hex()". close > 9 limits the type to eight digits, so t fits in
            // 32 bits.
            if (close == std::wstring_view::npos || close == 1 || close > 9)
                return Fail("bad hex type"), false;
            uint32_t t = 0;
            for (const wchar_t c : rest.substr(1, close - 1)) {
                const int h = HexValue(c);
                if (h < 0) return Fail("bad hex type"), false;
                t = t << 4 | static_cast<uint32_t>(h);
            }
            value.type = t;
            rest.remove_prefix(close + 1);
        }
        if (rest.empty() || rest[0] != L':') return Fail("bad hex value"), false;
        rest.remove_prefix(1);
        // The list may go on over lines that end in a backslash.
        std::wstring list(rest);
        std::wstring next;
        // Each line that ends in a backslash is joined with the trimmed next line. NextLine also
        // advances lineNumber_, so errors name the last line read.
        while (!list.empty() && Trim(list).back() == L'\\') {
            list = std::wstring(Trim(list));
            list.pop_back();
            if (!NextLine(next)) return Fail("hex list cut short"), false;
            list += Trim(next);
        }
        value.data.clear();
        const std::wstring_view items = Trim(list);
        size_t i = 0;
        // Reads two digits per byte, separated by commas with optional spaces. "01, 2a" gives 01
        // 2a. An empty list gives empty data, and a trailing comma is rejected.
        while (i < items.size()) {
            while (i < items.size() && items[i] == L' ') ++i;
            const int hi = i < items.size() ? HexValue(items[i]) : -1;
            const int lo = i + 1 < items.size() ? HexValue(items[i + 1]) : -1;
            if (hi < 0 || lo < 0) return Fail("bad hex byte"), false;
            value.data += static_cast<char>(hi << 4 | lo);
            i += 2;
            while (i < items.size() && items[i] == L' ') ++i;
            if (i < items.size()) {
                if (items[i] != L',') return Fail("bad hex list"), false;
                ++i;
                if (i >= items.size()) return Fail("bad hex list"), false;
            }
        }
        return true;
    }

    std::wstring text_;
    RegParseError* error_;
    size_t pos_ = 0;
    size_t lineNumber_ = 0;
};

}  // namespace

// Linear scan that returns the first value whose name matches, ignoring ASCII case, or null.
RegFileValue* RegFileKey::Find(std::wstring_view name) {
    for (auto& v : values)
        if (EqualNoCase(v.name, name)) return &v;
    return nullptr;
}

RegFileKey* RegFile::Find(std::wstring_view path) {
    for (auto& k : keys)
        if (EqualNoCase(k.path, path)) return &k;
    return nullptr;
}

// Example: "ab" gives 61 00 62 00 00 00.
std::string RegStringData(std::wstring_view text) {
    std::string out;
    out.reserve((text.size() + 1) * 2);
    PutText(out, text);
    PutUnit(out, L'\0');
    return out;
}

// Reads code-unit pairs up to the first zero. An odd last byte is ignored.
std::optional<std::wstring> RegValueText(const RegFileValue& value) {
    if (value.type != kRegSz && value.type != kRegExpandSz) return std::nullopt;
    std::wstring text;
    for (size_t i = 0; i + 1 < value.data.size(); i += 2) {
        const wchar_t c = static_cast<wchar_t>(static_cast<uint8_t>(value.data[i]) |
                                               static_cast<uint8_t>(value.data[i + 1]) << 8);
        if (c == L'\0') break;
        text += c;
    }
    return text;
}

RegFileValue MakeRegString(std::wstring_view name, std::wstring_view text) {
    RegFileValue value;
    value.name = std::wstring(name);
    value.type = kRegSz;
    value.data = RegStringData(text);
    return value;
}

std::string WriteRegFile(const RegFile& file) {
    std::wstring text(kHeader);
    text += L"\r\n\r\n";
    for (const RegFileKey& key : file.keys) {
        text += L"[";
        if (key.remove) text += L"-";
        text += key.path + L"]\r\n";
        for (const RegFileValue& value : key.values) text += ValueLine(value) + L"\r\n";
        text += L"\r\n";
    }
    // The output starts with the FF FE byte-order mark and is followed by UTF-16LE text.
    std::string out = "\xff\xfe";
    PutText(out, text);
    return out;
}

std::optional<RegFile> ParseRegFile(std::string_view bytes, RegParseError* error) {
    size_t start = 0;
    if (bytes.size() >= 2 && static_cast<uint8_t>(bytes[0]) == 0xff &&
        static_cast<uint8_t>(bytes[1]) == 0xfe)
        start = 2;
    if ((bytes.size() - start) % 2 != 0) {
        if (error) *error = {0, "odd length for UTF-16 text"};
        return std::nullopt;
    }
    std::wstring text;
    text.reserve((bytes.size() - start) / 2);
    for (size_t i = start; i < bytes.size(); i += 2)
        text += static_cast<wchar_t>(static_cast<uint8_t>(bytes[i]) |
                                     static_cast<uint8_t>(bytes[i + 1]) << 8);
    return Parser(std::move(text), error).Run();
}

// The prefix must match ignoring ASCII case and end at a backslash. Example: with root "A\B",
// "A\BC" is rejected and "A\B\C" accepted. Empty parts, "." and ".." are rejected, such as
// "A\B\..\X" or a trailing backslash.
bool IsKeyInside(std::wstring_view path, std::wstring_view root) {
    if (path.size() < root.size() || !EqualNoCase(path.substr(0, root.size()), root)) return false;
    if (path.size() == root.size()) return true;
    if (path[root.size()] != L'\\') return false;
    std::wstring_view rest = path.substr(root.size() + 1);
    // Every part of the relative path must be a plain key name.
    while (true) {
        const size_t slash = rest.find(L'\\');
        const std::wstring_view part = rest.substr(0, slash);
        if (part.empty() || part == L"." || part == L"..") return false;
        if (slash == std::wstring_view::npos) return true;
        rest.remove_prefix(slash + 1);
    }
}

// Returns the first key in file order that lies outside root. The result is empty when the file
// has no keys or every key is inside.
std::optional<std::wstring> FindKeyOutside(const RegFile& file, std::wstring_view root) {
    for (const RegFileKey& key : file.keys)
        if (!IsKeyInside(key.path, root)) return key.path;
    return std::nullopt;
}

}  // namespace vp
