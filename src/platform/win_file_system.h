// The FileSystem on Win32. WriteAtomic writes a temporary file beside the target, flushes it
// to the disk and moves it over the target, so a crash or a full disk leaves the old file or
// the new one, never a truncated one. The target's attributes (hidden, system, archive)
// carry over to the new file.
#pragma once

#include <windows.h>

#include "base/file_system.h"

namespace vp::win {

class WinFileSystem : public FileSystem {
  public:
    std::optional<std::string> ReadAll(std::wstring_view path,
                                       FileError* error = nullptr) const override;
    FileError ReadInPieces(std::wstring_view path, const std::function<void(uint64_t size)>& opened,
                           const BytePieceSink& sink) const override;
    FileError WriteAtomic(std::wstring_view path, std::string_view bytes) override;
    FileError WriteAtomicPieces(std::wstring_view path, const BytePieces& pieces) override;
    bool Exists(std::wstring_view path) const override;
    bool IsFolder(std::wstring_view path) const override;
    std::optional<uint64_t> Size(std::wstring_view path) const override;
    bool Delete(std::wstring_view path) override;
    bool CreateFolder(std::wstring_view path) override;
    bool IsHidden(std::wstring_view path) const override;
    bool SetHidden(std::wstring_view path, bool hidden) override;

    static FileError FromWin32(DWORD error);
};

}  // namespace vp::win
