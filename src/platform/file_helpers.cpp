#include "platform/file_helpers.h"

#include <shlobj.h>

namespace vp {

namespace {

std::wstring SystemFolder() {
    wchar_t buffer[MAX_PATH + 1] = {};
    UINT length = GetSystemDirectoryW(buffer, MAX_PATH);
    if (length == 0 || length > MAX_PATH) return {};
    return std::wstring(buffer, length);
}

}  // namespace

bool FileExists(std::wstring_view path, DWORD extraMask) {
    if (path.empty()) return false;
    std::wstring fullPath(path);
    if (fullPath.find(L'\\') == std::wstring::npos) {
        const std::wstring folder = SystemFolder();
        if (folder.empty()) return false;
        fullPath = folder + (folder.back() == L'\\' ? L"" : L"\\") + fullPath;
    }
    const DWORD attributes = GetFileAttributesW(fullPath.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return false;
    return (attributes & (FILE_ATTRIBUTE_DIRECTORY | 8u | extraMask)) == 0;
}

bool IsFolder(std::wstring_view path) {
    if (path.empty()) return false;
    const DWORD attributes = GetFileAttributesW(std::wstring(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::wstring SpecialFolderPath(int csidl) {
    PIDLIST_ABSOLUTE list = nullptr;
    if (FAILED(SHGetSpecialFolderLocation(nullptr, csidl, &list)) || !list) return {};
    wchar_t buffer[MAX_PATH + 1] = {};
    const BOOL ok = SHGetPathFromIDListW(list, buffer);
    CoTaskMemFree(list);
    if (!ok) return {};
    buffer[MAX_PATH] = L'\0';
    return std::wstring(buffer);  // cut at the first zero character
}

std::wstring SystemDecimalSeparator() {
    wchar_t buffer[200] = {};
    const int length = GetLocaleInfoW(GetSystemDefaultLCID(), LOCALE_SDECIMAL, buffer, 199);
    if (length <= 0) return L".";
    buffer[199] = L'\0';
    std::wstring separator(buffer);
    return separator.empty() ? L"." : separator;
}

std::vector<std::wstring> DroppedFilePaths(HDROP drop) {
    std::vector<std::wstring> paths;
    if (!drop) return paths;
    const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        const UINT length = DragQueryFileW(drop, i, nullptr, 0);
        std::wstring path(length + 1, L'\0');
        path.resize(DragQueryFileW(drop, i, path.data(), length + 1));
        if (!path.empty()) paths.push_back(std::move(path));
    }
    return paths;
}

}  // namespace vp
