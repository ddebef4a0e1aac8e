// The program's settings key to and from a registry file model, through the registry API in
// the calling process (no reg.exe or regedit to wait for).
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

#include "transfer/reg_file.h"

namespace vp {

// Reads HKEY_CURRENT_USER\<subkey> with all its values and subkeys into a model whose key
// paths begin with fileRoot (e.g. kRegFileRoot). Keys in enumeration order, each key's
// values before its subkeys. nullopt when the key cannot be opened.
std::optional<RegFile> ExportUserKey(std::wstring_view subkey, std::wstring_view fileRoot);

// Writes the model's keys and values below HKEY_CURRENT_USER. Every key must lie inside
// fileRoot (callers check with FindKeyOutside first; a key outside is refused here again and
// nothing is written). Removals ("[-key]", "=-") are carried out. False with a description on
// the first failure.
bool ApplyToUserKey(const RegFile& file, std::wstring_view fileRoot, std::wstring* error);

// Replaces HKEY_CURRENT_USER\<subkey> with the model as a whole: the key's present contents go,
// then the model is written. When writing fails half-way the previous contents are written
// back, so the key holds either the old settings or the new ones.
bool ReplaceUserKey(const RegFile& file, std::wstring_view subkey, std::wstring_view fileRoot,
                    std::wstring* error);

}  // namespace vp
