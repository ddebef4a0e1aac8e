// Small file-system, code-page and locale helpers that the start-up, the settings layer and
// the windows use.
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

// Text in the system code page to and from UTF-16.
std::wstring FromSystemCodePage(const std::string& bytes);
std::string ToSystemCodePage(std::wstring_view text);
// Writes bytes to a temporary file beside path and moves it over path; the old file stays
// whole on any failure. Returns the Win32 error, 0 on success.
DWORD WriteFileAtomic(std::wstring_view path, std::string_view bytes);
// Reads a whole file; the Win32 error, 0 on success.
DWORD ReadWholeFile(std::wstring_view path, std::string& bytes);

}  // namespace vp
