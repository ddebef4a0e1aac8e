// A FileSystem over a map of paths to bytes, with per-path read failures, for tests of code
// that reads and writes whole files.
#pragma once

#include <map>

#include "base/file_system.h"

namespace vp::test {

// Keeps files as a path-to-bytes map and never records folders or hidden flags. IsFolder is always
// false, and CreateFolder and SetHidden succeed without effect. Setting writeFailure makes every
// write fail.
class MemoryFileMap : public FileSystem {
  public:
    std::optional<std::string> ReadAll(std::wstring_view path, FileError* error) const override {
        auto set = [&](FileError e) {
            if (error) *error = e;
        };
        // Injected failures are checked before the lookup, so a path listed in `failures` fails
        // even when it is in `files`.
        if (auto failure = failures.find(std::wstring(path)); failure != failures.end()) {
            set(failure->second);
            return std::nullopt;
        }
        auto file = files.find(std::wstring(path));
        if (file == files.end()) {
            set(FileError::NotFound);
            return std::nullopt;
        }
        set(FileError::None);
        return file->second;
    }
    FileError WriteAtomic(std::wstring_view path, std::string_view bytes) override {
        // A failed write leaves `files` and `writes` untouched, so `writes` counts only successful
        // writes.
        if (writeFailure != FileError::None) return writeFailure;
        files[std::wstring(path)] = std::string(bytes);
        ++writes;
        return FileError::None;
    }
    bool Exists(std::wstring_view path) const override {
        return files.count(std::wstring(path)) > 0;
    }
    bool IsFolder(std::wstring_view) const override { return false; }
    std::optional<uint64_t> Size(std::wstring_view path) const override {
        auto file = files.find(std::wstring(path));
        if (file == files.end()) return std::nullopt;
        return file->second.size();
    }
    // erase returns 0 or 1, so only a path that was present reports success.
    bool Delete(std::wstring_view path) override { return files.erase(std::wstring(path)) > 0; }
    bool CreateFolder(std::wstring_view) override { return true; }
    bool IsHidden(std::wstring_view) const override { return false; }
    bool SetHidden(std::wstring_view, bool) override { return true; }

    std::map<std::wstring, std::string> files;
    std::map<std::wstring, FileError> failures;
    FileError writeFailure = FileError::None;
    int writes = 0;
};

}  // namespace vp::test
