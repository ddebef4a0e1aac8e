#include "platform/registry_store.h"

#include <cstdint>
#include <string>
#include <vector>

#include "base/guarded.h"
#include "core/setting_text.h"
#include "platform/handles.h"

namespace vp {

namespace {

// No setting of ours comes near this; a bigger value is garbage and reads as empty rather
// than making the program allocate without bound.
constexpr DWORD kMaxValueBytes = 64u * 1024u * 1024u;

RegRead ReadOpenValue(HKEY key, const std::wstring& name) {
    RegRead result;
    DWORD type = 0, size = 0;
    LONG status = RegQueryValueExW(key, name.c_str(), nullptr, &type, nullptr, &size);
    if (status == ERROR_FILE_NOT_FOUND) {
        result.notFound = true;
        return result;
    }
    if (status != ERROR_SUCCESS && status != ERROR_MORE_DATA) return result;

    if (type == REG_DWORD) {
        DWORD number = 0, numberSize = sizeof number;
        status = RegQueryValueExW(key, name.c_str(), nullptr, &type,
                                  reinterpret_cast<BYTE*>(&number), &numberSize);
        // A DWORD of another size than four bytes is damaged: empty.
        if (status == ERROR_SUCCESS && type == REG_DWORD && numberSize == sizeof number)
            result.value = std::to_wstring(static_cast<int32_t>(number));
        return result;
    }
    if (type != REG_SZ) return result;

    // The value may change between the two queries (another process writes it): retry a few
    // times with the size the registry reports.
    for (int attempt = 0; attempt < 4; ++attempt) {
        if (size > kMaxValueBytes) return result;
        // Room for an odd trailing byte and a terminator the stored value may lack.
        std::vector<wchar_t> buffer(size / sizeof(wchar_t) + 2, L'\0');
        DWORD received = size;
        status = RegQueryValueExW(key, name.c_str(), nullptr, &type,
                                  reinterpret_cast<BYTE*>(buffer.data()), &received);
        if (status == ERROR_MORE_DATA) {
            size = received;
            continue;
        }
        if (status != ERROR_SUCCESS || type != REG_SZ) return result;
        if (received > size) received = size;
        // An odd last byte is no character; the text ends at its first zero character, and a
        // value stored without a terminator is kept whole.
        std::wstring_view text(buffer.data(), received / sizeof(wchar_t));
        result.value = std::wstring(text.substr(0, text.find(L'\0')));
        return result;
    }
    return result;
}

}  // namespace

RegistryStore::RegistryStore(UserMessages* messages, TextLookup texts)
    : messages_(messages), texts_(std::move(texts)) {}

HKEY RegistryStore::RootHandle(RegRoot root) {
    switch (root) {
        case RegRoot::CurrentUser:
            return HKEY_CURRENT_USER;
        case RegRoot::LocalMachine:
            return HKEY_LOCAL_MACHINE;
        case RegRoot::ClassesRoot:
            return HKEY_CLASSES_ROOT;
    }
    return HKEY_CURRENT_USER;
}

RegRead RegistryStore::ReadValue(RegRoot root, std::wstring_view path, std::wstring_view name) {
    // Out of memory for a huge value reads as empty, as any read error.
    RegRead read;
    Guarded("settings read", [&] {
        win::UniqueRegKey key;
        if (RegOpenKeyExW(RootHandle(root), std::wstring(path).c_str(), 0, KEY_QUERY_VALUE,
                          key.put()) != ERROR_SUCCESS)
            return;
        read = ReadOpenValue(key.get(), std::wstring(name));
    });
    return read;
}

void RegistryStore::WriteValue(RegRoot root, std::wstring_view path, std::wstring_view name,
                               std::wstring_view value, RegType type) {
    // Out of memory copying the value writes nothing, as any other failure.
    Guarded("settings write", [&] {
        win::UniqueRegKey key;
        LONG status = RegOpenKeyExW(RootHandle(root), std::wstring(path).c_str(), 0, KEY_SET_VALUE,
                                    key.put());
        if (status == ERROR_ACCESS_DENIED) {
            Report(RegistryRefusal::Write);
            return;
        }
        if (status != ERROR_SUCCESS) return;  // a missing key is not created

        const std::wstring valueName(name);
        if (type == RegType::Integer) {
            auto number = ParseIntegerIn(value, INT32_MIN, UINT32_MAX);
            if (!number) return;
            const auto dword = static_cast<DWORD>(static_cast<uint32_t>(*number));
            status = RegSetValueExW(key.get(), valueName.c_str(), 0, REG_DWORD,
                                    reinterpret_cast<const BYTE*>(&dword), sizeof dword);
        } else {
            const std::wstring data(value);
            // The terminating zero is part of the data length.
            const size_t bytes = (data.size() + 1) * sizeof(wchar_t);
            if (bytes > kMaxValueBytes) return;
            status = RegSetValueExW(key.get(), valueName.c_str(), 0, REG_SZ,
                                    reinterpret_cast<const BYTE*>(data.c_str()),
                                    static_cast<DWORD>(bytes));
        }
        if (status == ERROR_ACCESS_DENIED) Report(RegistryRefusal::Write);
    });
}

void RegistryStore::CreateKey(std::wstring_view path, RegRoot root) {
    Guarded("settings key", [&] {
        const std::wstring keyPath(path);
        win::UniqueRegKey key;
        // An existing key is left alone, even one this user may not write to.
        if (RegOpenKeyExW(RootHandle(root), keyPath.c_str(), 0, KEY_QUERY_VALUE, key.put()) ==
            ERROR_SUCCESS)
            return;
        LONG status =
            RegCreateKeyExW(RootHandle(root), keyPath.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                            KEY_QUERY_VALUE, nullptr, key.put(), nullptr);
        if (status == ERROR_ACCESS_DENIED) Report(RegistryRefusal::CreateKey);
    });
}

void RegistryStore::DeleteValue(RegRoot root, std::wstring_view path, std::wstring_view name) {
    Guarded("settings delete", [&] {
        win::UniqueRegKey key;
        if (RegCreateKeyExW(RootHandle(root), std::wstring(path).c_str(), 0, nullptr,
                            REG_OPTION_NON_VOLATILE, KEY_SET_VALUE, nullptr, key.put(),
                            nullptr) != ERROR_SUCCESS)
            return;
        RegDeleteValueW(key.get(), std::wstring(name).c_str());
    });
}

void RegistryStore::DeleteKey(RegRoot root, std::wstring_view path) {
    Guarded("settings key delete", [&] {
        const std::wstring keyPath(TrimBlanks(path));
        // An empty path would name the root itself: never delete a whole hive.
        if (keyPath.empty() || keyPath.find_first_not_of(L'\\') == std::wstring::npos) return;
        RegDeleteTreeW(RootHandle(root), keyPath.c_str());
        RegDeleteKeyW(RootHandle(root), keyPath.c_str());
    });
}

}  // namespace vp
