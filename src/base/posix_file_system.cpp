// Compiled only where POSIX is: the Windows builds use platform/win_file_system.cpp.
#ifndef _WIN32

#include "base/posix_file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>

#include "base/file_errors.h"

namespace vp {
namespace {

// Turns an errno value into a FileError. ENOTDIR counts as not found because a part of the path is
// a file. EFBIG and EDQUOT count as a full disk.
FileError FromErrno(int err) {
    switch (err) {
        case ENOENT:
        case ENOTDIR:
            return FileError::NotFound;
        case EISDIR:
            return FileError::IsFolder;
        case EACCES:
        case EPERM:
        case EROFS:
            return FileError::AccessDenied;
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return FileError::DiskFull;
        case ETXTBSY:
        case EBUSY:
            return FileError::Locked;
        default:
            return FileError::Other;
    }
}

// Encodes one code point as UTF-8, choosing the byte count by range. For example, U+00E9 gives C3
// A9: 0xE9 >> 6 is 3, which gives 0xC3, and 0xE9 & 0x3F is 0x29, which gives 0xA9.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Owns one file descriptor and closes it when destroyed; copying is deleted, so the descriptor is
// closed only once.
class Fd {
  public:
    explicit Fd(int fd) : fd_(fd) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() { Close(); }
    int get() const { return fd_; }
    // Setting fd_ to -1 keeps the destructor from closing the descriptor a second time. The result
    // lets callers notice a failed close, which can report a deferred write error.
    bool Close() {
        if (fd_ < 0) return true;
        const bool ok = ::close(fd_) == 0;
        fd_ = -1;
        return ok;
    }

  private:
    int fd_;
};

// Gives the folder that holds path, used to sync it after a rename: "a.txt" gives ".", "/a.txt"
// gives "/", and "d/a.txt" gives "d".
std::string ParentFolder(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

// Converts each wide unit to UTF-8, with "\" turned into "/", so L"dir\\a.txt" gives "dir/a.txt".
std::string PosixFileSystem::NativePath(std::wstring_view path) {
    std::string out;
    out.reserve(path.size());
    for (const wchar_t ch : path) {
        AppendUtf8(out, ch == L'\\' ? U'/' : static_cast<char32_t>(ch));
    }
    return out;
}

std::optional<std::string> PosixFileSystem::ReadAll(std::wstring_view path,
                                                    FileError* error) const {
    // Every failing step below returns through this: it stores the reason when the caller asked
    // for one and gives nullopt.
    auto fail = [&](FileError e) -> std::optional<std::string> {
        if (error) *error = e;
        return std::nullopt;
    };
    const std::string native = NativePath(path);
    struct stat st {};
    // stat comes before open, so a folder or an oversized file is refused without opening it.
    if (::stat(native.c_str(), &st) != 0) return fail(FromErrno(errno));
    if (S_ISDIR(st.st_mode)) return fail(FileError::IsFolder);
    if (static_cast<uint64_t>(st.st_size) > kMaxReadBytes) return fail(FileError::TooLarge);
    Fd fd(::open(native.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) return fail(FromErrno(errno));
    std::string data;
    // Reserving the size from stat means an unchanged file needs only one allocation.
    data.reserve(static_cast<size_t>(st.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0) {
            // A read interrupted by a signal is simply repeated.
            if (errno == EINTR) continue;
            return fail(FromErrno(errno));
        }
        if (n == 0) break;
        data.append(buffer, static_cast<size_t>(n));
        // The file can grow after stat, so the size limit is checked again as bytes arrive.
        if (data.size() > kMaxReadBytes) return fail(FileError::TooLarge);
    }
    if (error) *error = FileError::None;
    return data;
}

FileError PosixFileSystem::WriteAtomic(std::wstring_view path, std::string_view bytes) {
    const std::string native = NativePath(path);
    struct stat old {};
    // Permissions are carried over only when an old file exists.
    const bool existed = ::stat(native.c_str(), &old) == 0;
    if (existed && S_ISDIR(old.st_mode)) return FileError::IsFolder;
    // A file without the owner's write bit counts as read-only and is refused, even though rename
    // could replace it.
    if (existed && (old.st_mode & S_IWUSR) == 0) return FileError::AccessDenied;

    // The pid and a per-process counter keep the temp names of concurrent writes apart, for
    // example "a.txt.vp4211-0.tmp". With O_EXCL the open fails rather than reusing a file that is
    // already there.
    static std::atomic<unsigned> counter{0};
    const std::string temp = native + ".vp" + std::to_string(::getpid()) + "-" +
                             std::to_string(counter.fetch_add(1)) + ".tmp";
    Fd fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
    if (fd.get() < 0) return FromErrno(errno);
    // Closes and removes the temp file and gives the mapped error; the target has not been touched
    // before the rename.
    auto failAndRemove = [&](int err) {
        fd.Close();
        ::unlink(temp.c_str());
        return FromErrno(err);
    };
    size_t written = 0;
    // write may accept fewer bytes than asked, so the loop goes on from where it stopped.
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd.get(), bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            return failAndRemove(errno);
        }
        written += static_cast<size_t>(n);
    }
    // The data reaches the disk before the rename makes it the file, so the path holds either the
    // old contents or the new.
    if (::fsync(fd.get()) != 0) return failAndRemove(errno);
    // The new file takes over the old one's permissions, including the stand-in hidden bit.
    if (existed && ::fchmod(fd.get(), old.st_mode & 07777) != 0) return failAndRemove(errno);
    if (!fd.Close()) {
        const int err = errno;
        ::unlink(temp.c_str());
        return FromErrno(err);
    }
    // rename swaps the new file in for the old one in a single step.
    if (::rename(temp.c_str(), native.c_str()) != 0) {
        const int err = errno;
        ::unlink(temp.c_str());
        return FromErrno(err);
    }
    // Make the rename itself durable.
    Fd dir(::open(ParentFolder(native).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // A failure to sync the folder is ignored, because the file is already in place.
    if (dir.get() >= 0) ::fsync(dir.get());
    return FileError::None;
}

bool PosixFileSystem::Exists(std::wstring_view path) const {
    struct stat st {};
    return ::stat(NativePath(path).c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool PosixFileSystem::IsFolder(std::wstring_view path) const {
    struct stat st {};
    return ::stat(NativePath(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::optional<uint64_t> PosixFileSystem::Size(std::wstring_view path) const {
    struct stat st {};
    // A folder gives nullopt, just as a missing file does.
    if (::stat(NativePath(path).c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return std::nullopt;
    return static_cast<uint64_t>(st.st_size);
}

bool PosixFileSystem::Delete(std::wstring_view path) {
    return ::unlink(NativePath(path).c_str()) == 0;
}

bool PosixFileSystem::CreateFolder(std::wstring_view path) {
    // Also true when mkdir fails only because the folder already exists.
    return ::mkdir(NativePath(path).c_str(), 0755) == 0 || IsFolder(path);
}

bool PosixFileSystem::IsHidden(std::wstring_view path) const {
    struct stat st {};
    // The sticky bit stands in for the hidden attribute.
    return ::stat(NativePath(path).c_str(), &st) == 0 && (st.st_mode & S_ISVTX) != 0;
}

bool PosixFileSystem::SetHidden(std::wstring_view path, bool hidden) {
    const std::string native = NativePath(path);
    struct stat st {};
    if (::stat(native.c_str(), &st) != 0) return false;
    // Only the permission bits go to chmod; the file-type bits of st_mode are masked off.
    const mode_t mode = hidden ? (st.st_mode | S_ISVTX) : (st.st_mode & ~S_ISVTX);
    return ::chmod(native.c_str(), mode & 07777) == 0;
}

}  // namespace vp

#endif  // _WIN32
