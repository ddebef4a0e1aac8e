#include "core/memory_store.h"

#include <cwctype>

namespace vp {

namespace {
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
    if (denied_.count(folded)) {
        ReportAccessDenied(false);
        return;
    }
    auto key = keys_.find(folded);
    if (key == keys_.end()) return;  // never creates the key
    if (type == RegType::Integer) {
        uint32_t number = 0;
        try {
            number = static_cast<uint32_t>(std::stoll(std::wstring(value)));
        } catch (...) {
            number = 0;
        }
        key->second.values[FoldName(name)] = number;
    } else {
        key->second.values[FoldName(name)] = std::wstring(value);
    }
}

void MemoryStore::CreateKey(std::wstring_view path, RegRoot root) {
    auto folded = Fold(root, path);
    if (denied_.count(folded)) {
        ReportAccessDenied(true);
        return;
    }
    keys_[folded];
}

void MemoryStore::DeleteValue(RegRoot root, std::wstring_view path, std::wstring_view name) {
    auto folded = Fold(root, path);
    if (denied_.count(folded)) return;
    keys_[folded].values.erase(FoldName(name));
}

void MemoryStore::PutRaw(RegRoot root, std::wstring_view path, std::wstring_view name, Raw raw) {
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
    denied_.insert(Fold(root, path));
}

void MemoryStore::ReportAccessDenied(bool creating) {
    ++accessDeniedReports_;
    (void)creating;  // the message text itself is composed by the registry layer's owner
}

}  // namespace vp
