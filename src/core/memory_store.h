// An in-memory settings store with the registry's semantics, for tests and for tools that
// work on a copy of the settings.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "core/settings_store.h"
#include "core/user_messages.h"

namespace vp {

class MemoryStore : public SettingsStore {
public:
    // A raw stored value: text (REG_SZ), a number (REG_DWORD) or bytes of another type.
    using Raw = std::variant<std::wstring, uint32_t, std::vector<uint8_t>>;

    explicit MemoryStore(UserMessages* messages = nullptr) : messages_(messages) {}

    RegRead ReadValue(RegRoot root, std::wstring_view path, std::wstring_view name) override;
    void WriteValue(RegRoot root, std::wstring_view path, std::wstring_view name,
                    std::wstring_view value, RegType type = RegType::String) override;
    void CreateKey(std::wstring_view path, RegRoot root) override;
    void DeleteValue(RegRoot root, std::wstring_view path, std::wstring_view name) override;

    // Test access to the raw contents.
    void PutRaw(RegRoot root, std::wstring_view path, std::wstring_view name, Raw raw);
    bool HasKey(RegRoot root, std::wstring_view path) const;
    bool HasValue(RegRoot root, std::wstring_view path, std::wstring_view name) const;
    const Raw* GetRaw(RegRoot root, std::wstring_view path, std::wstring_view name) const;
    // Keys listed here refuse writes and creation as the registry does for a user without rights.
    void DenyAccess(RegRoot root, std::wstring_view path);
    int accessDeniedReports() const { return accessDeniedReports_; }

private:
    struct Key {
        std::map<std::wstring, Raw> values;  // names folded to lower case
    };
    static std::wstring Fold(RegRoot root, std::wstring_view text);
    static std::wstring FoldName(std::wstring_view text);
    void ReportAccessDenied(bool creating);

    std::map<std::wstring, Key> keys_;  // "root|path" folded to lower case
    std::set<std::wstring> denied_;
    UserMessages* messages_;
    int accessDeniedReports_ = 0;
};

}  // namespace vp
