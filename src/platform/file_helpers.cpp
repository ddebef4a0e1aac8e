/*
 * Small Windows file and text helpers: existence and folder tests, shell and locale lookups, and
 * the paths of a file drop. They also convert between wide text and the system code page, and read
 * a whole file or write one atomically. Each helper returns an empty value, false or a Win32 error
 * code rather than throwing, and none of them share state.
 */
#include "platform/file_helpers.h"

#include <shlobj.h>

#include "platform/handles.h"

namespace vp {

namespace {

std::wstring SystemFolder() {
    wchar_t buffer[MAX_PATH + 1] = {};
    UINT length = GetSystemDirectoryW(buffer, MAX_PATH);
    // GetSystemDirectoryW returns the needed size when the buffer is too small, so a length over
    // MAX_PATH is treated as failure.
    if (length == 0 || length > MAX_PATH) return {};
    return std::wstring(buffer, length);
}

}  // namespace

bool FileExists(std::wstring_view path, DWORD extraMask) {
    if (path.empty()) return false;
    std::wstring fullPath(path);
    // A bare name with no backslash is looked up in the system folder, not the current folder.
    if (fullPath.find(L'\\') == std::wstring::npos) {
        const std::wstring folder = SystemFolder();
        if (folder.empty()) return false;
        fullPath = folder + (folder.back() == L'\\' ? L"" : L"\\") + fullPath;
    }
    const DWORD attributes = GetFileAttributesW(fullPath.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return false;
    // True only for an existing entry with none of the masked attribute bits set; a folder never
    // counts as a file here.
    return (attributes & (FILE_ATTRIBUTE_DIRECTORY | 8u | extraMask)) == 0;
}

bool IsFolder(std::wstring_view path) {
    if (path.empty()) return false;
    const DWORD attributes = GetFileAttributesW(std::wstring(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::wstring SpecialFolderPath(int csidl) {
    PIDLIST_ABSOLUTE list = nullptr;
    // The item list from the shell is freed with CoTaskMemFree whatever the path lookup gives.
    if (FAILED(SHGetSpecialFolderLocation(nullptr, csidl, &list)) || !list) return {};
    wchar_t buffer[MAX_PATH + 1] = {};
    const BOOL ok = SHGetPathFromIDListW(list, buffer);
    CoTaskMemFree(list);
    if (!ok) return {};
    // The last character is forced to zero so the string constructor below cannot run past the
    // buffer.
    buffer[MAX_PATH] = L'\0';
    return std::wstring(buffer);  // cut at the first zero character
}

std::wstring SystemDecimalSeparator() {
    wchar_t buffer[200] = {};
    const int length = GetLocaleInfoW(GetSystemDefaultLCID(), LOCALE_SDECIMAL, buffer, 199);
    // Any lookup failure or empty answer falls back to a point.
    if (length <= 0) return L".";
    buffer[199] = L'\0';
    std::wstring separator(buffer);
    return separator.empty() ? L"." : separator;
}

std::vector<std::wstring> DroppedFilePaths(HDROP drop) {
    std::vector<std::wstring> paths;
    if (!drop) return paths;
    // Index 0xFFFFFFFF asks DragQueryFileW for the number of files rather than a name.
    const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        const UINT length = DragQueryFileW(drop, i, nullptr, 0);
        // The length excludes the terminator, so one more character is reserved and the string is
        // cut to what was copied; an empty result is skipped.
        std::wstring path(length + 1, L'\0');
        path.resize(DragQueryFileW(drop, i, path.data(), length + 1));
        if (!path.empty()) paths.push_back(std::move(path));
    }
    return paths;
}

std::wstring FromSystemCodePage(const std::string& bytes) {
    // Empty input returns at once, because the conversion calls reject a zero length.
    if (bytes.empty()) return {};
    const int length = MultiByteToWideChar(CP_ACP, 0, bytes.data(), int(bytes.size()), nullptr, 0);
    std::wstring text(length, L'\0');
    MultiByteToWideChar(CP_ACP, 0, bytes.data(), int(bytes.size()), text.data(), length);
    return text;
}

std::string ToSystemCodePage(std::wstring_view text) {
    if (text.empty()) return {};
    const int length =
        WideCharToMultiByte(CP_ACP, 0, text.data(), int(text.size()), nullptr, 0, nullptr, nullptr);
    std::string bytes(length, '\0');
    WideCharToMultiByte(CP_ACP, 0, text.data(), int(text.size()), bytes.data(), length, nullptr,
                        nullptr);
    return bytes;
}

DWORD ReadWholeFile(std::wstring_view path, std::string& bytes) {
    const std::wstring name(path);
    win::UniqueKernelHandle file(CreateFileW(name.c_str(), GENERIC_READ,
                                             FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return GetLastError();
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.get(), &size)) return GetLastError();
    // Files above 256 MiB are refused before any allocation.
    if (size.QuadPart > 256LL * 1024 * 1024) return ERROR_FILE_TOO_LARGE;
    bytes.assign(static_cast<size_t>(size.QuadPart), '\0');
    DWORD read = 0;
    if (!bytes.empty() &&
        !::ReadFile(file.get(), bytes.data(), DWORD(bytes.size()), &read, nullptr)) {
        return GetLastError();
    }
    // A short read keeps only the bytes actually read; 0 means success.
    bytes.resize(read);
    return 0;
}

DWORD WriteFileAtomic(std::wstring_view path, std::string_view bytes) {
    const std::wstring target(path);
    // The data goes to the target name plus ".vptmp" first and then replaces the target in one
    // move, so the target never holds a partial write.
    const std::wstring temporary = target + L".vptmp";
    // The attributes are read before writing so that those of the old file can be checked and
    // carried over.
    DWORD attributes = GetFileAttributesW(target.c_str());
    {
        win::UniqueKernelHandle file(CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr,
                                                 CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file) return GetLastError();
        DWORD written = 0;
        if ((!bytes.empty() &&
             (!WriteFile(file.get(), bytes.data(), DWORD(bytes.size()), &written, nullptr) ||
              written != bytes.size())) ||
            !FlushFileBuffers(file.get())) {
            // When GetLastError gives zero, as it can after a short write, ERROR_WRITE_FAULT is
            // returned instead.
            const DWORD error = GetLastError() ? GetLastError() : ERROR_WRITE_FAULT;
            file.reset();
            DeleteFileW(temporary.c_str());
            return error;
        }
    }
    // A read-only target is refused only after the temporary file has been written, and that file
    // is then removed.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) {
        DeleteFileW(temporary.c_str());
        return ERROR_ACCESS_DENIED;
    }
    if (!MoveFileExW(temporary.c_str(), target.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        const DWORD error = GetLastError();
        DeleteFileW(temporary.c_str());
        return error;
    }
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        // Only the hidden, system and archive attributes are carried over; other attributes of the
        // old file are dropped.
        SetFileAttributesW(
            target.c_str(),
            attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE));
    }
    return 0;
}

}  // namespace vp
