// Registry files in the registry editor's format, version 5 (UTF-16 with byte-order mark):
//
//   Windows Registry Editor Version 5.00
//
//   [HKEY_CURRENT_USER\Software\orvel\vellumpad]
//   "name"="text"            REG_SZ
//   "count"=dword:0000000a   REG_DWORD
//   "raw"=hex(7):41,00,...   any other type, as bytes
//   "old"=-                  removes a value;  [-key] removes a key
//
// The settings export writes one and the importer reads one; the importer applies only keys
// inside the program's own key (see FindKeyOutside).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vp {

inline constexpr uint32_t kRegSz = 1, kRegExpandSz = 2, kRegBinary = 3, kRegDword = 4,
                          kRegMultiSz = 7;

// The program's key as registry files name it.
inline constexpr std::wstring_view kRegFileRoot = L"HKEY_CURRENT_USER\\Software\\orvel\\vellumpad";

struct RegFileValue {
    std::wstring name;  // empty: the key's default value ("@")
    uint32_t type = kRegSz;
    std::string data;  // the value's bytes as the registry keeps them (REG_SZ: UTF-16LE + 0)
    bool remove = false;
};

struct RegFileKey {
    std::wstring path;  // full path, "HKEY_CURRENT_USER\..."
    bool remove = false;
    std::vector<RegFileValue> values;
    RegFileValue* Find(std::wstring_view name);  // by name, without case
};

struct RegFile {
    std::vector<RegFileKey> keys;
    RegFileKey* Find(std::wstring_view path);  // by path, without case
};

// Text as the registry keeps a REG_SZ: UTF-16LE with a terminating zero. wchar_t holds one
// UTF-16 unit here on every platform.
std::string RegStringData(std::wstring_view text);
// The text of a REG_SZ or REG_EXPAND_SZ value without its terminator; nullopt for other types.
std::optional<std::wstring> RegValueText(const RegFileValue& value);
RegFileValue MakeRegString(std::wstring_view name, std::wstring_view text);

// The file's bytes: byte-order mark, header, keys in order, CRLF line ends.
std::string WriteRegFile(const RegFile& file);

struct RegParseError {
    size_t line = 0;  // 1-based line of the fault, 0 for the whole file
    std::string what;
};
// Reads a version-5 file. Anything it does not understand is an error, not skipped.
std::optional<RegFile> ParseRegFile(std::string_view bytes, RegParseError* error = nullptr);

// True when path is root or one of its subkeys (without case; "root\" + a non-empty relative
// path whose parts are neither empty nor "." or "..").
bool IsKeyInside(std::wstring_view path, std::wstring_view root);
// The first key of the file that is not inside root, or nullopt when all are.
std::optional<std::wstring> FindKeyOutside(const RegFile& file, std::wstring_view root);

}  // namespace vp
