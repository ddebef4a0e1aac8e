// What registering the toolbar control library writes under a Classes key (per user
// HKCU\Software\Classes, per machine HKLM\Software\Classes): the COM class with its in-process
// server, the ProgID, the type library and the default interface. Unregistering deletes the
// top keys of exactly these entries.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vp::quicktext {

struct RegistryEntry {
    std::wstring key;    // below the Classes key
    std::wstring name;   // empty: the key's default value
    std::wstring value;  // REG_SZ
    bool operator==(const RegistryEntry&) const = default;
};

// dllPath: the library's full path; win64: whether it is the 64-bit build (the type library's
// platform subkey is "win64" then, "win32" otherwise).
std::vector<RegistryEntry> ControlRegistration(std::wstring_view dllPath, bool win64);

// The keys below the Classes key that registration creates and unregistering deletes with all
// their subkeys, in the order to delete them.
std::vector<std::wstring> ControlRegistrationKeys();

// The container keys the entries sit in ("CLSID", "TypeLib", "Interface"): unregistering removes
// them too when they are left empty (a fresh per-user Classes key has none of them).
std::vector<std::wstring> ControlRegistrationContainers();

}  // namespace vp::quicktext
