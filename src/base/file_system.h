// Files as portable code sees them. The program uses Win32 (platform/win_file_system.h), the
// native tests a POSIX implementation (base/posix_file_system.h). Paths are Windows-style
// wide strings in the program; the POSIX implementation maps "\" to "/".
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vp {

enum class FileError { None, NotFound, IsFolder, AccessDenied, Locked, DiskFull, TooLarge, Other };

// The most bytes ReadInPieces hands on at once. Small enough that a piece is still in the
// processor's cache when the sink decodes it, and no buffer of the file's size is needed; large
// enough that a 1 MB note takes only 16 reads.
inline constexpr size_t kReadPieceBytes = 64 * 1024;

// Takes the bytes of a file piece by piece, in order; false when it could not (the write failed).
using BytePieceSink = std::function<bool(std::string_view piece)>;
// Hands a file's bytes to the sink piece by piece; false when it stopped early.
using BytePieces = std::function<bool(const BytePieceSink& sink)>;

class FileSystem {
  public:
    virtual ~FileSystem() = default;

    // Reads a whole file; nullopt with the reason on failure.
    virtual std::optional<std::string> ReadAll(std::wstring_view path,
                                               FileError* error = nullptr) const = 0;
    // Writes the whole file to a temporary file beside it, flushes it, then moves it over the
    // old one, keeping the old file's attributes (hidden, read-only off). On any failure the
    // old file is untouched and the temporary file is removed.
    virtual FileError WriteAtomic(std::wstring_view path, std::string_view bytes) = 0;
    // ReadAll handed to the sink in pieces instead of whole, so that a large file needs no buffer
    // of its whole size; `opened` first gets the size the file has (room can be made once). The
    // same errors as ReadAll; a sink that refuses a piece stops the read with FileError::Other.
    virtual FileError ReadInPieces(std::wstring_view path,
                                   const std::function<void(uint64_t size)>& opened,
                                   const BytePieceSink& sink) const {
        FileError error = FileError::None;
        const std::optional<std::string> bytes = ReadAll(path, &error);
        if (!bytes) return error;
        opened(bytes->size());
        return sink(*bytes) ? FileError::None : FileError::Other;
    }
    // WriteAtomic of bytes given in pieces, so that a large file needs no buffer of its whole
    // size. The same guarantees and errors; pieces that stop early leave the old file as it was
    // and give FileError::Other, unless writing a piece failed first (that error is given).
    virtual FileError WriteAtomicPieces(std::wstring_view path, const BytePieces& pieces) {
        std::string bytes;
        if (!pieces([&](std::string_view piece) {
                bytes += piece;
                return true;
            })) {
            return FileError::Other;
        }
        return WriteAtomic(path, bytes);
    }
    virtual bool Exists(std::wstring_view path) const = 0;  // a file, not a folder
    virtual bool IsFolder(std::wstring_view path) const = 0;
    virtual std::optional<uint64_t> Size(std::wstring_view path) const = 0;
    virtual bool Delete(std::wstring_view path) = 0;
    virtual bool CreateFolder(std::wstring_view path) = 0;
    virtual bool IsHidden(std::wstring_view path) const = 0;
    virtual bool SetHidden(std::wstring_view path, bool hidden) = 0;
};

}  // namespace vp
