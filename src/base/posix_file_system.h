// The FileSystem on POSIX, for the native tests and tools. Paths may use "\" or "/";
// "\" is read as "/". POSIX has no hidden attribute: the sticky bit of a regular file
// stands in for it, so that code keeping the attribute can be tested natively.
#pragma once

#include "base/file_system.h"

namespace vp {

class PosixFileSystem : public FileSystem {
  public:
    std::optional<std::string> ReadAll(std::wstring_view path,
                                       FileError* error = nullptr) const override;
    FileError WriteAtomic(std::wstring_view path, std::string_view bytes) override;
    bool Exists(std::wstring_view path) const override;
    bool IsFolder(std::wstring_view path) const override;
    std::optional<uint64_t> Size(std::wstring_view path) const override;
    bool Delete(std::wstring_view path) override;
    bool CreateFolder(std::wstring_view path) override;
    bool IsHidden(std::wstring_view path) const override;
    bool SetHidden(std::wstring_view path, bool hidden) override;

    // The native path for a program path ("\" -> "/", UTF-8).
    static std::string NativePath(std::wstring_view path);
};

}  // namespace vp
