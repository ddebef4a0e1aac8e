// An in-memory settings store with the registry's semantics, for tests and for tools that
// work on a copy of the settings.
#pragma once

#include <cstdint>
#include <map>
#include <utility>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "core/registry_error.h"
#include "core/settings_store.h"
#include "core/user_messages.h"

namespace vp {

class MemoryStore : public SettingsStore {
  public:
    // A raw stored value: text (REG_SZ), a number (REG_DWORD) or bytes of another type.
    using Raw = std::variant<std::wstring, uint32_t, std::vector<uint8_t>>;

    // messages: where access denied is reported, with the texts from `texts` (the English
    // texts when none is given), exactly as the registry store does.
    explicit MemoryStore(UserMessages* messages = nullptr, TextLookup texts = {})
        : messages_(messages), texts_(std::move(texts)) {}

    RegRead ReadValue(RegRoot root, std::wstring_view path, std::wstring_view name) override;
    void WriteValue(RegRoot root, std::wstring_view path, std::wstring_view name,
                    std::wstring_view value, RegType type = RegType::String) override;
    void CreateKey(std::wstring_view path, RegRoot root) override;
    void DeleteValue(RegRoot root, std::wstring_view path, std::wstring_view name) override;
    void DeleteKey(RegRoot root, std::wstring_view path) override;

    // Test access to the raw contents.
    void PutRaw(RegRoot root, std::wstring_view path, std::wstring_view name, Raw raw);
    bool HasKey(RegRoot root, std::wstring_view path) const;
    bool HasValue(RegRoot root, std::wstring_view path, std::wstring_view name) const;
    const Raw* GetRaw(RegRoot root, std::wstring_view path, std::wstring_view name) const;
    // Keys listed here refuse writes, creation and deletion as the registry does for a user
    // without rights; reads still work.
    void DenyAccess(RegRoot root, std::wstring_view path);
    int accessDeniedReports() const { return accessDeniedReports_; }

  private:
    struct Key {
        std::map<std::wstring, Raw> values;  // names folded to lower case
    };
    static std::wstring Fold(RegRoot root, std::wstring_view text);
    static std::wstring FoldName(std::wstring_view text);
    void ReportAccessDenied(RegistryRefusal refusal);

    std::map<std::wstring, Key> keys_;  // "root|path" folded to lower case
    std::set<std::wstring> denied_;
    UserMessages* messages_;
    TextLookup texts_;
    int accessDeniedReports_ = 0;
};

}  // namespace vp
