// The settings store over the Win32 registry. Every call opens the key it needs and closes it
// again, so each call sees what the calls before it (and other processes) wrote.
#pragma once

#include <windows.h>

#include <utility>

#include "core/registry_error.h"
#include "core/settings_store.h"
#include "core/user_messages.h"

namespace vp {

class RegistryStore : public SettingsStore {
  public:
    // messages: where access denied is shown (MessageBoxMessages in the program);
    // texts: the catalogue's GetText. Both may be set later, once they exist.
    explicit RegistryStore(UserMessages* messages = nullptr, TextLookup texts = {});

    void SetMessages(UserMessages* messages) { messages_ = messages; }
    void SetTexts(TextLookup texts) { texts_ = std::move(texts); }

    // REG_SZ: the text up to its terminating zero (a value stored without one is kept whole);
    // REG_DWORD: the signed decimal number; any other type or size, or any error: empty.
    // notFound is set exactly when the registry answers ERROR_FILE_NOT_FOUND for the value.
    RegRead ReadValue(RegRoot root, std::wstring_view path, std::wstring_view name) override;
    // String: REG_SZ with the terminating zero counted in the length. Integer: REG_DWORD from
    // the decimal text (signed or unsigned 32-bit); text that is no such number writes nothing.
    void WriteValue(RegRoot root, std::wstring_view path, std::wstring_view name,
                    std::wstring_view value, RegType type = RegType::String) override;
    void CreateKey(std::wstring_view path, RegRoot root) override;
    void DeleteValue(RegRoot root, std::wstring_view path, std::wstring_view name) override;
    void DeleteKey(RegRoot root, std::wstring_view path) override;

    static HKEY RootHandle(RegRoot root);

  private:
    void Report(RegistryRefusal refusal) { ReportRegistryAccessDenied(messages_, texts_, refusal); }

    UserMessages* messages_;
    TextLookup texts_;
};

}  // namespace vp
