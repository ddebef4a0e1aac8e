// DllRegisterServer / DllUnregisterServer: the control is registered for the current user under
// HKCU\Software\Classes, so no administrator is needed, and for every user under
// HKLM\Software\Classes as well when the caller runs elevated. Unregistering deletes what
// registering wrote, from both places.
#include <windows.h>
#include <oleauto.h>
#include <olectl.h>

#include <string>

#include "module.h"
#include "platform/handles.h"
#include "quicktext/quick_text_registration.h"

namespace vp::quicktext {
namespace {

constexpr wchar_t kClassesKey[] = L"Software\\Classes";

bool RunsElevated() {
    win::UniqueKernelHandle token;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, token.put())) return false;
    TOKEN_ELEVATION elevation{};
    DWORD size = 0;
    if (!GetTokenInformation(token.get(), TokenElevation, &elevation, sizeof(elevation), &size)) {
        return false;
    }
    return elevation.TokenIsElevated != 0;
}

std::wstring ModulePath() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(ModuleInstance(), path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) return {};
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

bool WriteEntries(HKEY root, const std::wstring& dllPath) {
    win::UniqueRegKey classes;
    if (RegCreateKeyExW(root, kClassesKey, 0, nullptr, 0, KEY_CREATE_SUB_KEY, nullptr,
                        classes.put(), nullptr) != ERROR_SUCCESS) {
        return false;
    }
    for (const auto& entry : ControlRegistration(dllPath, sizeof(void*) == 8)) {
        win::UniqueRegKey key;
        if (RegCreateKeyExW(classes.get(), entry.key.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                            key.put(), nullptr) != ERROR_SUCCESS) {
            return false;
        }
        const auto bytes = static_cast<DWORD>((entry.value.size() + 1) * sizeof(wchar_t));
        if (RegSetValueExW(key.get(), entry.name.empty() ? nullptr : entry.name.c_str(), 0, REG_SZ,
                           reinterpret_cast<const BYTE*>(entry.value.c_str()),
                           bytes) != ERROR_SUCCESS) {
            return false;
        }
    }
    return true;
}

bool IsEmptyKey(HKEY parent, const std::wstring& name) {
    win::UniqueRegKey key;
    if (RegOpenKeyExW(parent, name.c_str(), 0, KEY_QUERY_VALUE, key.put()) != ERROR_SUCCESS) {
        return false;
    }
    DWORD subkeys = 0, values = 0;
    return RegQueryInfoKeyW(key.get(), nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr,
                            &values, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS &&
           subkeys == 0 && values == 0;
}

// False only when a key of ours is still there afterwards.
bool DeleteEntries(HKEY root) {
    win::UniqueRegKey classes;
    const LONG opened = RegOpenKeyExW(root, kClassesKey, 0, KEY_ALL_ACCESS, classes.put());
    if (opened == ERROR_FILE_NOT_FOUND) return true;
    if (opened != ERROR_SUCCESS) return false;
    bool removed = true;
    for (const auto& key : ControlRegistrationKeys()) {
        const LONG result = RegDeleteTreeW(classes.get(), key.c_str());
        if (result == ERROR_SUCCESS || result == ERROR_FILE_NOT_FOUND) {
            RegDeleteKeyW(classes.get(), key.c_str());  // the tree's own key, where it stays
        }
        win::UniqueRegKey left;
        if (RegOpenKeyExW(classes.get(), key.c_str(), 0, KEY_QUERY_VALUE, left.put()) ==
            ERROR_SUCCESS) {
            removed = false;
        }
    }
    // CLSID, TypeLib and Interface exist in a fresh per-user Classes key only when some
    // registration made them: one left empty by us goes too.
    for (const auto& container : ControlRegistrationContainers()) {
        if (IsEmptyKey(classes.get(), container)) RegDeleteKeyW(classes.get(), container.c_str());
    }
    return removed;
}

}  // namespace
}  // namespace vp::quicktext

using namespace vp::quicktext;

extern "C" HRESULT WINAPI DllRegisterServer() {
    const std::wstring path = ModulePath();
    if (path.empty()) return SELFREG_E_CLASS;
    // The type library must load from the resource before anything points at it.
    ITypeLib* library = nullptr;
    if (FAILED(LoadTypeLibEx(path.c_str(), REGKIND_NONE, &library))) return SELFREG_E_TYPELIB;
    library->Release();
    if (!WriteEntries(HKEY_CURRENT_USER, path)) {
        DeleteEntries(HKEY_CURRENT_USER);
        return SELFREG_E_CLASS;
    }
    if (RunsElevated() && !WriteEntries(HKEY_LOCAL_MACHINE, path)) {
        DeleteEntries(HKEY_LOCAL_MACHINE);
        return SELFREG_E_CLASS;
    }
    return S_OK;
}

extern "C" HRESULT WINAPI DllUnregisterServer() {
    bool removed = DeleteEntries(HKEY_CURRENT_USER);
    // A registration for every user can only be taken back elevated; unelevated it stays and
    // that is no failure of the per-user part.
    if (RunsElevated()) removed = DeleteEntries(HKEY_LOCAL_MACHINE) && removed;
    return removed ? S_OK : SELFREG_E_CLASS;
}
