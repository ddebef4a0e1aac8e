// Small file-system and locale helpers that the start-up and the settings layer use.
#pragma once

#include <windows.h>
#include <shellapi.h>

#include <string>
#include <string_view>
#include <vector>

namespace vp {

// A path without "\" names a file in the Windows system folder. True when the attributes can
// be read and neither the directory bit, the volume bit nor any bit of extraMask is set.
bool FileExists(std::wstring_view path, DWORD extraMask = 0);

// True when the attributes can be read and the directory bit is set.
bool IsFolder(std::wstring_view path);

// The path of a shell special folder (CSIDL_PERSONAL: My Documents); empty on failure.
std::wstring SpecialFolderPath(int csidl);

// The paths of a shell file drop (WM_DROPFILES, CF_HDROP), in the order given; the caller
// keeps and frees the handle.
std::vector<std::wstring> DroppedFilePaths(HDROP drop);

// LOCALE_SDECIMAL of the system default locale; "." when it cannot be read.
std::wstring SystemDecimalSeparator();

}  // namespace vp
