/*
 * Stores registry keys in memory under one folded name, root prefix plus lower-cased path, so
 * lookups behave like the registry's. Each key holds a map of folded value names to either text or
 * a 32-bit number. DenyAccess marks keys whose writes and creation are then refused with a counted
 * report, and whose deletions are skipped. PutRaw and GetRaw set and read stored values directly,
 * without folding rules on content or the denial check.
 */
#include "core/memory_store.h"

#include <cwctype>

#include "core/setting_text.h"

namespace vp {

namespace {
// The bar after each prefix keeps a root from running into the path; "?|" covers a value outside
// the three roots.
const wchar_t* RootName(RegRoot root) {
    switch (root) {
        case RegRoot::CurrentUser:
            return L"hkcu|";
        case RegRoot::LocalMachine:
            return L"hklm|";
        case RegRoot::ClassesRoot:
            return L"hkcr|";
    }
    return L"?|";
}
}  // namespace

std::wstring MemoryStore::FoldName(std::wstring_view text) {
    std::wstring folded(text);
    for (auto& ch : folded) ch = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(ch)));
    return folded;
}

std::wstring MemoryStore::Fold(RegRoot root, std::wstring_view path) {
    // Registry paths ignore case and surrounding backslashes.
    while (!path.empty() && path.front() == L'\\') path.remove_prefix(1);
    while (!path.empty() && path.back() == L'\\') path.remove_suffix(1);
    // Example: CurrentUser with "\Software\App\" becomes "hkcu|software\app".
    return RootName(root) + FoldName(path);
}

RegRead MemoryStore::ReadValue(RegRoot root, std::wstring_view path, std::wstring_view name) {
    RegRead result;
    auto key = keys_.find(Fold(root, path));
    if (key == keys_.end()) return result;  // a missing key is an error, not "not found"
    auto value = key->second.values.find(FoldName(name));
    if (value == key->second.values.end()) {
        result.notFound = true;
        return result;
    }
    if (auto* text = std::get_if<std::wstring>(&value->second)) {
        // A missing key leaves both the value and notFound empty, so callers can tell it apart
        // from a missing value.
        result.value = *text;
    } else if (auto* number = std::get_if<uint32_t>(&value->second)) {
        // REG_DWORD is read as the signed 32-bit number the registry hands out.
        result.value = std::to_wstring(static_cast<int32_t>(*number));
    }
    return result;
}

void MemoryStore::WriteValue(RegRoot root, std::wstring_view path, std::wstring_view name,
                             std::wstring_view value, RegType type) {
    auto folded = Fold(root, path);
    auto key = keys_.find(folded);
    if (key == keys_.end()) return;  // never creates the key
    if (denied_.count(folded)) {
        ReportAccessDenied(RegistryRefusal::Write);
        return;
    }
    if (type == RegType::Integer) {
        // A 32-bit number in signed or unsigned form; anything else writes nothing.
        auto number = ParseIntegerIn(value, INT32_MIN, UINT32_MAX);
        if (!number) return;
        // The cast keeps the bits, so "-1" and "4294967295" store the same 0xFFFFFFFF, which
        // ReadValue reads back as "-1".
        key->second.values[FoldName(name)] = static_cast<uint32_t>(*number);
    } else {
        key->second.values[FoldName(name)] = std::wstring(value);
    }
}

void MemoryStore::CreateKey(std::wstring_view path, RegRoot root) {
    auto folded = Fold(root, path);
    // The existence check comes first, so opening an existing key that is denied is still accepted
    // without a report.
    if (keys_.count(folded)) return;  // an existing key is opened, not created
    if (denied_.count(folded)) {
        ReportAccessDenied(RegistryRefusal::CreateKey);
        return;
    }
    // operator[] creates the key empty, with no values.
    keys_[folded];
}

void MemoryStore::DeleteValue(RegRoot root, std::wstring_view path, std::wstring_view name) {
    auto folded = Fold(root, path);
    // Unlike writes, a denied delete returns without a report and is not counted.
    if (denied_.count(folded)) return;
    keys_[folded].values.erase(FoldName(name));
}

void MemoryStore::DeleteKey(RegRoot root, std::wstring_view path) {
    auto folded = Fold(root, path);
    if (denied_.count(folded)) return;
    // The trailing backslash keeps "a\b" from also deleting the sibling "a\bc" while still
    // removing every subkey below it.
    auto subkeys = folded + L"\\";
    for (auto key = keys_.begin(); key != keys_.end();) {
        if (key->first == folded || key->first.starts_with(subkeys))
            key = keys_.erase(key);
        else
            ++key;
    }
}

void MemoryStore::PutRaw(RegRoot root, std::wstring_view path, std::wstring_view name, Raw raw) {
    // Creates the key if needed and ignores denial, so a stored value can be set up directly.
    keys_[Fold(root, path)].values[FoldName(name)] = std::move(raw);
}

bool MemoryStore::HasKey(RegRoot root, std::wstring_view path) const {
    return keys_.count(Fold(root, path)) != 0;
}

bool MemoryStore::HasValue(RegRoot root, std::wstring_view path, std::wstring_view name) const {
    return GetRaw(root, path, name) != nullptr;
}

const MemoryStore::Raw* MemoryStore::GetRaw(RegRoot root, std::wstring_view path,
                                            std::wstring_view name) const {
    auto key = keys_.find(Fold(root, path));
    if (key == keys_.end()) return nullptr;
    auto value = key->second.values.find(FoldName(name));
    return value == key->second.values.end() ? nullptr : &value->second;
}

void MemoryStore::DenyAccess(RegRoot root, std::wstring_view path) {
    // Folded like every lookup, so a denial also covers the same path written in different case or
    // with edge backslashes.
    denied_.insert(Fold(root, path));
}

void MemoryStore::ReportAccessDenied(RegistryRefusal refusal) {
    // The count rises on each refusal before the message is passed on.
    ++accessDeniedReports_;
    ReportRegistryAccessDenied(messages_, texts_, refusal);
}

}  // namespace vp
