/*
 * Copies a per-user registry subtree into a RegFile model and writes such a model back.
 * ExportUserKey opens the key and ReadKey walks it recursively, appending one RegFileKey per key
 * with its raw values. ApplyToUserKey maps each model path back to a path under HKEY_CURRENT_USER,
 * then creates, sets or deletes, stopping at the first failure with text from ErrorText.
 * ReplaceUserKey combines the two: it snapshots the present key by export, clears it, and applies
 * the new model. On failure it clears the key again and applies the snapshot.
 */
#include "platform/registry_transfer.h"

#include <vector>

#include "platform/handles.h"

namespace vp {

namespace {

constexpr std::wstring_view kCurrentUserPrefix = L"HKEY_CURRENT_USER\\";

// Trims the line break FormatMessageW leaves at the end; when the system has no text for the code,
// the result reads "error " followed by the number.
std::wstring ErrorText(LONG code) {
    wchar_t* text = nullptr;
    FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, static_cast<DWORD>(code), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring out = text ? text : L"";
    if (text) LocalFree(text);
    while (!out.empty() && (out.back() == L'\n' || out.back() == L'\r' || out.back() == L' '))
        out.pop_back();
    return out.empty() ? L"error " + std::to_wstring(code) : out;
}

bool ReadKey(HKEY key, const std::wstring& path, RegFile& out) {
    RegFileKey model;
    model.path = path;
    DWORD maxName = 0, maxData = 0, maxSub = 0;
    // The largest value name, value data and subkey name size the buffers; the name lengths
    // exclude the terminating zero, hence the spare room added below.
    if (RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, &maxSub, nullptr, nullptr,
                         &maxName, &maxData, nullptr, nullptr) != ERROR_SUCCESS)
        return false;
    std::vector<wchar_t> name(maxName + 2);
    std::vector<BYTE> data(maxData + 2);
    for (DWORD i = 0;; ++i) {
        DWORD nameLength = static_cast<DWORD>(name.size()),
              dataLength = static_cast<DWORD>(data.size()), type = 0;
        const LONG rc = RegEnumValueW(key, i, name.data(), &nameLength, nullptr, &type, data.data(),
                                      &dataLength);
        if (rc == ERROR_NO_MORE_ITEMS) break;
        if (rc == ERROR_MORE_DATA) {  // a value grew since the query: size it again
            name.resize(name.size() * 2 + 256);
            data.resize(data.size() * 2 + 1024);
            // Undoing the increment makes the loop retry the same index with the larger buffers.
            --i;
            continue;
        }
        if (rc != ERROR_SUCCESS) return false;
        RegFileValue value;
        // On success nameLength and dataLength hold what was actually written, so only those
        // characters and bytes are kept; data is stored raw whatever its type.
        value.name.assign(name.data(), nameLength);
        value.type = type;
        value.data.assign(reinterpret_cast<const char*>(data.data()), dataLength);
        model.values.push_back(std::move(value));
    }
    // The key is appended before its subkeys are walked, so the model lists each parent ahead of
    // all its descendants, depth first.
    out.keys.push_back(std::move(model));
    std::vector<wchar_t> sub(maxSub + 2);
    for (DWORD i = 0;; ++i) {
        DWORD length = static_cast<DWORD>(sub.size());
        const LONG rc =
            RegEnumKeyExW(key, i, sub.data(), &length, nullptr, nullptr, nullptr, nullptr);
        if (rc == ERROR_NO_MORE_ITEMS) break;
        if (rc == ERROR_MORE_DATA) {
            sub.resize(sub.size() * 2 + 256);
            --i;
            continue;
        }
        if (rc != ERROR_SUCCESS) return false;
        const std::wstring subName(sub.data(), length);
        win::UniqueRegKey child;
        if (RegOpenKeyExW(key, subName.c_str(), 0, KEY_READ, child.put()) != ERROR_SUCCESS)
            return false;
        // A failure anywhere deeper fails the whole read; keys already appended stay in out, but
        // ExportUserKey then returns nullopt.
        if (!ReadKey(child.get(), path + L"\\" + subName, out)) return false;
    }
    return true;
}

// The path below HKEY_CURRENT_USER of a model key inside fileRoot.
std::optional<std::wstring> UserRelative(std::wstring_view path, std::wstring_view fileRoot) {
    // Cutting the HKEY_CURRENT_USER prefix leaves the subkey path, e.g.
    // "HKEY_CURRENT_USER\Software\A\B" gives "Software\A\B".
    if (!IsKeyInside(path, fileRoot)) return std::nullopt;
    return std::wstring(path.substr(kCurrentUserPrefix.size()));
}

}  // namespace

std::optional<RegFile> ExportUserKey(std::wstring_view subkey, std::wstring_view fileRoot) {
    win::UniqueRegKey key;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, std::wstring(subkey).c_str(), 0, KEY_READ, key.put()) !=
        ERROR_SUCCESS)
        return std::nullopt;
    RegFile file;
    if (!ReadKey(key.get(), std::wstring(fileRoot), file)) return std::nullopt;
    return file;
}

bool ApplyToUserKey(const RegFile& file, std::wstring_view fileRoot, std::wstring* error) {
    auto fail = [&](const std::wstring& what) {
        if (error) *error = what;
        return false;
    };
    // Every key is written below HKEY_CURRENT_USER, so only a root with that prefix is accepted;
    // when this or the next check fails, nothing is written.
    if (fileRoot.substr(0, kCurrentUserPrefix.size()) != kCurrentUserPrefix)
        return fail(L"not a per-user key");
    if (const auto outside = FindKeyOutside(file, fileRoot)) return fail(*outside);
    for (const RegFileKey& model : file.keys) {
        const std::wstring relative = *UserRelative(model.path, fileRoot);
        if (model.remove) {
            // A key that is already absent counts as removed; the RegDeleteKeyW after it, whose
            // result is ignored, removes the key itself if it still stands.
            const LONG rc = RegDeleteTreeW(HKEY_CURRENT_USER, relative.c_str());
            if (rc == ERROR_SUCCESS || rc == ERROR_FILE_NOT_FOUND) {
                RegDeleteKeyW(HKEY_CURRENT_USER, relative.c_str());
                continue;
            }
            return fail(model.path + L": " + ErrorText(rc));
        }
        win::UniqueRegKey key;
        // Creating opens the key when it already exists, so applying adds to its present contents
        // rather than replacing them.
        LONG rc = RegCreateKeyExW(HKEY_CURRENT_USER, relative.c_str(), 0, nullptr, 0,
                                  KEY_READ | KEY_WRITE, nullptr, key.put(), nullptr);
        if (rc != ERROR_SUCCESS) return fail(model.path + L": " + ErrorText(rc));
        for (const RegFileValue& value : model.values) {
            if (value.remove) {
                rc = RegDeleteValueW(key.get(), value.name.c_str());
                if (rc == ERROR_FILE_NOT_FOUND) rc = ERROR_SUCCESS;
            } else {
                rc = RegSetValueExW(key.get(), value.name.c_str(), 0, value.type,
                                    reinterpret_cast<const BYTE*>(value.data.data()),
                                    static_cast<DWORD>(value.data.size()));
            }
            if (rc != ERROR_SUCCESS)
                return fail(model.path + L"\\" + value.name + L": " + ErrorText(rc));
        }
    }
    return true;
}

bool ReplaceUserKey(const RegFile& file, std::wstring_view subkey, std::wstring_view fileRoot,
                    std::wstring* error) {
    if (const auto outside = FindKeyOutside(file, fileRoot)) {
        if (error) *error = *outside;
        return false;
    }
    const std::wstring key(subkey);
    // The snapshot is taken before the delete; if it cannot be read, a failed apply leaves the key
    // cleared.
    const std::optional<RegFile> previous = ExportUserKey(subkey, fileRoot);
    const LONG rc = RegDeleteTreeW(HKEY_CURRENT_USER, key.c_str());
    if (rc != ERROR_SUCCESS && rc != ERROR_FILE_NOT_FOUND) {
        if (error) *error = ErrorText(rc);
        return false;
    }
    if (ApplyToUserKey(file, fileRoot, error)) return true;
    // Half written: back to what was there.
    RegDeleteTreeW(HKEY_CURRENT_USER, key.c_str());
    if (previous) ApplyToUserKey(*previous, fileRoot, nullptr);
    return false;
}

}  // namespace vp
