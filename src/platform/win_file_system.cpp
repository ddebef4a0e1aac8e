/*
 * Implements the FileSystem operations on Win32 calls. Reads share one opening step that refuses
 * folders and files above kMaxReadBytes, then either fill a single string or pass fixed-size
 * pieces to a sink. Writes go to a temporary file beside the target with a name no other file has;
 * the file is flushed and then moved over the target. FromWin32 folds the Win32 error codes of
 * failed calls into FileError. Hidden and system attributes are lifted for a refused replace or
 * delete, and put back if the retry also fails.
 */
#include "platform/win_file_system.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>

#include "base/file_errors.h"
#include "platform/fresh_pages.h"
#include "platform/handles.h"

namespace vp::win {
namespace {

using Handle = UniqueHandle<KernelHandleTraits>;

std::wstring Str(std::wstring_view text) { return std::wstring(text); }

DWORD Attributes(const std::wstring& path) { return GetFileAttributesW(path.c_str()); }

// A name beside the target that no other writer uses: process id and a running counter.
std::wstring TempPathBeside(const std::wstring& target) {
    // The counter is static and atomic, so two writes in the same process never get the same name,
    // even when they run on different threads.
    static std::atomic<unsigned> counter{0};
    return target + L".vp" + std::to_wstring(GetCurrentProcessId()) + L"-" +
           std::to_wstring(counter.fetch_add(1)) + L".tmp";
}

// Writes in chunks of at most 1 MiB (1u << 20 = 1,048,576 bytes) so each length fits a DWORD; for
// example, 2.5 MiB goes out as 1 MiB, 1 MiB and then 0.5 MiB. A write that reports zero bytes ends
// the loop, so it cannot spin.
FileError WriteAll(HANDLE file, std::string_view bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1u << 20));
        DWORD written = 0;
        if (!WriteFile(file, bytes.data() + done, chunk, &written, nullptr) || written == 0) {
            return WinFileSystem::FromWin32(GetLastError());
        }
        done += written;
    }
    return FileError::None;
}

FileError WriteAndFlush(const std::wstring& temp, const BytePieces& pieces) {
    // CREATE_NEW fails rather than overwriting if the name is already taken, and share mode 0
    // keeps others out while the file is written.
    Handle file(CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return WinFileSystem::FromWin32(GetLastError());
    FileError error = FileError::None;
    // pieces calls the sink once for each piece and stops when the sink returns false; error keeps
    // the write failure that stopped it.
    const bool whole = pieces([&](std::string_view piece) {
        error = WriteAll(file.get(), piece);
        return error == FileError::None;
    });
    // A write error is reported before the producer's own result; a false from pieces without a
    // write error means the producer gave up, which becomes Other.
    if (error != FileError::None) return error;
    if (!whole) return FileError::Other;
    // The flush comes before the move, so the target is never replaced by data still in the cache.
    if (!FlushFileBuffers(file.get())) return WinFileSystem::FromWin32(GetLastError());
    return FileError::None;
}

}  // namespace

// Codes grouped by what a caller can tell the user; any code not listed becomes Other, and
// ERROR_SUCCESS becomes None.
FileError WinFileSystem::FromWin32(DWORD error) {
    switch (error) {
        case ERROR_SUCCESS:
            return FileError::None;
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_NAME:
        case ERROR_BAD_NETPATH:
            return FileError::NotFound;
        case ERROR_ACCESS_DENIED:
        case ERROR_WRITE_PROTECT:
            return FileError::AccessDenied;
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
        case ERROR_USER_MAPPED_FILE:
            return FileError::Locked;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return FileError::DiskFull;
        case ERROR_DIRECTORY:
            return FileError::IsFolder;
        default:
            return FileError::Other;
    }
}

namespace {

// Opens a file for reading and gives its size, refusing folders and files too large to read.
FileError OpenForReading(std::wstring_view path, Handle& file, uint64_t& size) {
    const std::wstring name = Str(path);
    const DWORD attributes = Attributes(name);
    // Missing attributes fall through to CreateFileW, which then reports NotFound or another
    // mapped error.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        return FileError::IsFolder;
    }
    // The share flags let other programs keep writing, renaming or deleting the file while it is
    // read.
    file.reset(CreateFileW(name.c_str(), GENERIC_READ,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!file) return WinFileSystem::FromWin32(GetLastError());
    LARGE_INTEGER length{};
    if (!GetFileSizeEx(file.get(), &length)) return WinFileSystem::FromWin32(GetLastError());
    size = static_cast<uint64_t>(length.QuadPart);
    // The handle stays open in the caller's Handle even when the size is refused, and is closed
    // with it.
    if (size > kMaxReadBytes) return FileError::TooLarge;
    return FileError::None;
}

}  // namespace

std::optional<std::string> WinFileSystem::ReadAll(std::wstring_view path, FileError* error) const {
    // error is written only when the caller passed a pointer.
    auto fail = [&](FileError e) -> std::optional<std::string> {
        if (error) *error = e;
        return std::nullopt;
    };
    Handle file;
    uint64_t size = 0;
    if (const FileError opened = OpenForReading(path, file, size); opened != FileError::None) {
        return fail(opened);
    }
    std::string data;
    // The buffer is sized to the length found when the file was opened; if the file grows
    // meanwhile, only that many bytes are read.
    ResizeFresh(data, static_cast<size_t>(size));
    size_t done = 0;
    while (done < data.size()) {
        DWORD got = 0;
        const DWORD chunk = static_cast<DWORD>(std::min<size_t>(data.size() - done, 1u << 20));
        if (!ReadFile(file.get(), data.data() + done, chunk, &got, nullptr)) {
            return fail(FromWin32(GetLastError()));
        }
        if (got == 0) break;  // the file shrank while we read it
        done += got;
    }
    // After a shrink, the data is cut to the bytes that really arrived.
    data.resize(done);
    if (error) *error = FileError::None;
    return data;
}

FileError WinFileSystem::ReadInPieces(std::wstring_view path,
                                      const std::function<void(uint64_t size)>& opened,
                                      const BytePieceSink& sink) const {
    Handle file;
    uint64_t size = 0;
    if (const FileError error = OpenForReading(path, file, size); error != FileError::None) {
        return error;
    }
    // opened gets the size before the first piece, so the receiver can prepare for it.
    opened(size);
    // One buffer of a fixed size, read into again and again: no fresh pages for the file.
    const auto buffer = std::make_unique_for_overwrite<char[]>(kReadPieceBytes);
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(file.get(), buffer.get(), static_cast<DWORD>(kReadPieceBytes), &got,
                      nullptr)) {
            return FromWin32(GetLastError());
        }
        if (got == 0) return FileError::None;
        // A sink that returns false stops the reading with Other; a read of zero bytes is the end
        // of the file.
        if (!sink(std::string_view(buffer.get(), got))) return FileError::Other;
    }
}

FileError WinFileSystem::WriteAtomic(std::wstring_view path, std::string_view bytes) {
    // A single piece through the same temp-and-move path.
    return WriteAtomicPieces(path, [bytes](const BytePieceSink& sink) { return sink(bytes); });
}

FileError WinFileSystem::WriteAtomicPieces(std::wstring_view path, const BytePieces& pieces) {
    const std::wstring target = Str(path);
    const DWORD old = Attributes(target);
    const bool existed = old != INVALID_FILE_ATTRIBUTES;
    if (existed && (old & FILE_ATTRIBUTE_DIRECTORY)) return FileError::IsFolder;
    // A read-only target is refused before any temporary file is made.
    if (existed && (old & FILE_ATTRIBUTE_READONLY)) return FileError::AccessDenied;

    const std::wstring temp = TempPathBeside(target);
    FileError result = WriteAndFlush(temp, pieces);
    if (result == FileError::None) {
        // The new file carries the old attributes from the start, so the hidden attribute is
        // never lost, whatever happens after the move.
        constexpr DWORD kKept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
        // Only the attributes in kKept are copied; read-only was refused above, and a folder never
        // reaches this point.
        if (existed && (old & kKept)) SetFileAttributesW(temp.c_str(), old & kKept);
        constexpr DWORD kFlags = MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH;
        if (!MoveFileExW(temp.c_str(), target.c_str(), kFlags)) {
            DWORD error = GetLastError();
            // Some systems refuse to replace a hidden or system file: lift those attributes
            // for the move and put them back when it fails again.
            if (error == ERROR_ACCESS_DENIED && existed &&
                (old & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM))) {
                // FILE_ATTRIBUTE_NORMAL clears every attribute of the target for the retry; old
                // restores them all if that retry fails.
                SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_NORMAL);
                if (MoveFileExW(temp.c_str(), target.c_str(), kFlags)) {
                    error = ERROR_SUCCESS;
                } else {
                    error = GetLastError();
                    SetFileAttributesW(target.c_str(), old);
                }
            }
            result = FromWin32(error);
        }
    }
    // On any failure, before or after the move, the temporary file is removed and the target is
    // left as it was.
    if (result != FileError::None) DeleteFileW(temp.c_str());
    return result;
}

bool WinFileSystem::Exists(std::wstring_view path) const {
    const DWORD a = Attributes(Str(path));
    // A folder does not count as existing here; IsFolder asks for it.
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

bool WinFileSystem::IsFolder(std::wstring_view path) const {
    const DWORD a = Attributes(Str(path));
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

std::optional<uint64_t> WinFileSystem::Size(std::wstring_view path) const {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(Str(path).c_str(), GetFileExInfoStandard, &data) ||
        (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        return std::nullopt;
    }
    // For example, high 1 and low 5 give 4,294,967,301 bytes.
    return (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

bool WinFileSystem::Delete(std::wstring_view path) {
    const std::wstring name = Str(path);
    if (DeleteFileW(name.c_str())) return true;
    // A hidden or system file may refuse deletion on older systems: lift and retry.
    const DWORD a = Attributes(name);
    // No retry for a missing path or a folder; DeleteFileW does not remove folders.
    if (a == INVALID_FILE_ATTRIBUTES || (a & FILE_ATTRIBUTE_DIRECTORY)) return false;
    SetFileAttributesW(name.c_str(), FILE_ATTRIBUTE_NORMAL);
    if (DeleteFileW(name.c_str())) return true;
    SetFileAttributesW(name.c_str(), a);
    return false;
}

bool WinFileSystem::CreateFolder(std::wstring_view path) {
    // A folder that is already there counts as success.
    return CreateDirectoryW(Str(path).c_str(), nullptr) || IsFolder(path);
}

bool WinFileSystem::IsHidden(std::wstring_view path) const {
    const DWORD a = Attributes(Str(path));
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_HIDDEN);
}

bool WinFileSystem::SetHidden(std::wstring_view path, bool hidden) {
    const std::wstring name = Str(path);
    const DWORD a = Attributes(name);
    if (a == INVALID_FILE_ATTRIBUTES) return false;
    DWORD wanted = hidden ? (a | FILE_ATTRIBUTE_HIDDEN) : (a & ~FILE_ATTRIBUTE_HIDDEN);
    // Clearing hidden from a file whose only attribute it was leaves 0, so FILE_ATTRIBUTE_NORMAL,
    // the value for no attributes, is set instead.
    if (wanted == 0) wanted = FILE_ATTRIBUTE_NORMAL;
    return SetFileAttributesW(name.c_str(), wanted) != 0;
}

}  // namespace vp::win
