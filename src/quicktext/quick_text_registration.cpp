/*
 * Builds the registry entries, each a key, value name and text, that register the toolbar control
 * library under a Classes key, and the keys and containers that unregistering removes.
 * ControlRegistration joins the ids into four key roots (class, ProgID, type library, interface)
 * and writes entries below them. ControlRegistrationKeys returns the same four roots, so deleting
 * them with their subkeys removes every entry.
 */
#include "quicktext/quick_text_registration.h"

#include "quicktext/quick_text_ids.h"

namespace vp::quicktext {
namespace {

// OLEMISC_RECOMPOSEONRESIZE | OLEMISC_CANTLINKINSIDE | OLEMISC_INSIDEOUT |
// OLEMISC_ACTIVATEWHENVISIBLE | OLEMISC_SETCLIENTSITEFIRST: a windowed control that is active
// whenever it is visible.
constexpr std::wstring_view kMiscStatus = L"131473";

// Puts one backslash between parts, so {"CLSID", id} gives "CLSID\id". While the key built so far
// is empty no backslash is added, so an empty first part adds nothing.
std::wstring Join(std::initializer_list<std::wstring_view> parts) {
    std::wstring key;
    for (auto part : parts) {
        if (!key.empty()) key += L'\\';
        key += part;
    }
    return key;
}

// Keeps the path up to its last backslash or slash, so "C:\x\y.dll" gives "C:\x". A path with
// neither gives an empty string, and HELPDIR is then written empty.
std::wstring FolderOf(std::wstring_view path) {
    const auto slash = path.find_last_of(L"\\/");
    return slash == std::wstring_view::npos ? std::wstring() : std::wstring(path.substr(0, slash));
}

}  // namespace

std::vector<RegistryEntry> ControlRegistration(std::wstring_view dllPath, bool win64) {
    const std::wstring clsid = Join({L"CLSID", kClassId});
    const std::wstring typeLib = Join({L"TypeLib", kTypeLibId, kTypeLibVersion});
    const std::wstring iface = Join({L"Interface", kDispInterfaceId});
    const std::wstring path(dllPath);
    // The in-process server and the type library's platform subkey both get the full library path.
    // Only the platform subkey's name depends on win64.
    return {
        {clsid, L"", std::wstring(kClassName)},
        {Join({clsid, L"InprocServer32"}), L"", path},
        {Join({clsid, L"InprocServer32"}), L"ThreadingModel", L"Apartment"},
        {Join({clsid, L"ProgID"}), L"", std::wstring(kProgId)},
        {Join({clsid, L"Control"}), L"", L""},
        {Join({clsid, L"MiscStatus"}), L"", L"0"},
        {Join({clsid, L"MiscStatus", L"1"}), L"", std::wstring(kMiscStatus)},
        {Join({clsid, L"TypeLib"}), L"", std::wstring(kTypeLibId)},
        {Join({clsid, L"Version"}), L"", std::wstring(kTypeLibVersion)},
        {Join({clsid, L"Implemented Categories", kControlCategoryId}), L"", L""},
        {std::wstring(kProgId), L"", std::wstring(kClassName)},
        {Join({kProgId, L"CLSID"}), L"", std::wstring(kClassId)},
        {typeLib, L"", std::wstring(kTypeLibName)},
        {Join({typeLib, L"0", win64 ? L"win64" : L"win32"}), L"", path},
        {Join({typeLib, L"FLAGS"}), L"", L"2"},  // LIBFLAG_FCONTROL
        {Join({typeLib, L"HELPDIR"}), L"", FolderOf(dllPath)},
        {iface, L"", L"_VPQtuicktxt"},
        {Join({iface, L"ProxyStubClsid32"}), L"", std::wstring(kDispatchProxyId)},
        {Join({iface, L"TypeLib"}), L"", std::wstring(kTypeLibId)},
        {Join({iface, L"TypeLib"}), L"Version", std::wstring(kTypeLibVersion)},
    };
}

// Each entry's key in ControlRegistration begins with one of these four roots. The versioned type
// library key sits below "TypeLib\{id}", so deleting these keys with their subkeys undoes all of
// the registration.
std::vector<std::wstring> ControlRegistrationKeys() {
    return {Join({L"CLSID", kClassId}), std::wstring(kProgId), Join({L"TypeLib", kTypeLibId}),
            Join({L"Interface", kDispInterfaceId})};
}

std::vector<std::wstring> ControlRegistrationContainers() {
    return {L"CLSID", L"TypeLib", L"Interface"};
}

}  // namespace vp::quicktext
