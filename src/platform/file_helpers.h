// Small file-system and locale helpers that the start-up and the settings layer use.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace vp {

// A path without "\" names a file in the Windows system folder. True when the attributes can
// be read and neither the directory bit, the volume bit nor any bit of extraMask is set.
bool FileExists(std::wstring_view path, DWORD extraMask = 0);

// True when the attributes can be read and the directory bit is set.
bool IsFolder(std::wstring_view path);

// The path of a shell special folder (CSIDL_PERSONAL: My Documents); empty on failure.
std::wstring SpecialFolderPath(int csidl);

// LOCALE_SDECIMAL of the system default locale; "." when it cannot be read.
std::wstring SystemDecimalSeparator();

}  // namespace vp
