// The settings store: string values under the per-user registry key of the program.
// Portable code sees the registry only through this interface; the program uses the Win32
// registry (platform/registry_store.h), tests use MemoryStore (core/memory_store.h).
#pragma once

#include <string>
#include <string_view>

namespace vp {

// Predefined roots the program touches.
enum class RegRoot { CurrentUser, LocalMachine, ClassesRoot };

// Value types a caller may write: 1 a string (REG_SZ), 4 a 32-bit integer (REG_DWORD).
enum class RegType { String = 1, Integer = 4 };

struct RegRead {
    std::wstring value;     // REG_SZ without its terminator, REG_DWORD as decimal text, else empty
    bool notFound = false;  // set exactly when the value itself was reported missing
};

inline constexpr std::wstring_view kMainKey = L"software\\orvel\\Vellumpad";
inline constexpr std::wstring_view kProgKey = L"software\\orvel\\Vellumpad\\prog";
inline constexpr std::wstring_view kRemindKey = L"software\\orvel\\Vellumpad\\remind";

class SettingsStore {
  public:
    virtual ~SettingsStore() = default;

    // Never fails loudly: a missing key, value or any error gives an empty value.
    virtual RegRead ReadValue(RegRoot root, std::wstring_view path, std::wstring_view name) = 0;
    // Does not create the key. Access denied is reported to the user; other failures are silent.
    virtual void WriteValue(RegRoot root, std::wstring_view path, std::wstring_view name,
                            std::wstring_view value, RegType type = RegType::String) = 0;
    // Creates the key when missing. Access denied is reported to the user.
    virtual void CreateKey(std::wstring_view path, RegRoot root) = 0;
    // Creates the key when missing, then deletes the value. Silent.
    virtual void DeleteValue(RegRoot root, std::wstring_view path, std::wstring_view name) = 0;
    // Deletes the key with all its subkeys and values. Silent; a missing key is no error.
    virtual void DeleteKey(RegRoot root, std::wstring_view path) = 0;

    // Shorthands for the main key, which nearly every caller uses.
    std::wstring Get(std::wstring_view name) {
        return ReadValue(RegRoot::CurrentUser, kMainKey, name).value;
    }
    void Set(std::wstring_view name, std::wstring_view value) {
        WriteValue(RegRoot::CurrentUser, kMainKey, name, value, RegType::String);
    }
    void Remove(std::wstring_view name) { DeleteValue(RegRoot::CurrentUser, kMainKey, name); }
};

}  // namespace vp
