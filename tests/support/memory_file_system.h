// An in-memory FileSystem for tests: whole files by path, a hidden flag, folders, and
// failures injected per path.
#pragma once

#include <map>
#include <set>
#include <string>

#include "base/file_system.h"

namespace vp::test {

// Files, folders and hidden flags live in separate containers. A path in `folders` behaves as a
// folder for reads and writes, while Exists and Size look only at `files`.
class MemoryFileSystem : public FileSystem {
  public:
    std::optional<std::string> ReadAll(std::wstring_view path,
                                       FileError* error = nullptr) const override {
        auto fail = [&](FileError e) -> std::optional<std::string> {
            if (error) *error = e;
            return std::nullopt;
        };
        const std::wstring key(path);
        // The folder check comes first, so a folder path reports IsFolder even when `readFailures`
        // holds an entry for it.
        if (folders.count(key)) return fail(FileError::IsFolder);
        if (auto it = readFailures.find(key); it != readFailures.end()) return fail(it->second);
        const auto it = files.find(key);
        if (it == files.end()) return fail(FileError::NotFound);
        if (error) *error = FileError::None;
        return it->second;
    }
    FileError WriteAtomic(std::wstring_view path, std::string_view bytes) override {
        const std::wstring key(path);
        // Counted before any check, so failed attempts are included.
        ++writes;
        if (folders.count(key)) return FileError::IsFolder;
        if (auto it = writeFailures.find(key); it != writeFailures.end()) return it->second;
        files[key] = std::string(bytes);
        return FileError::None;
    }
    bool Exists(std::wstring_view path) const override {
        return files.count(std::wstring(path)) != 0;
    }
    bool IsFolder(std::wstring_view path) const override {
        return folders.count(std::wstring(path)) != 0;
    }
    std::optional<uint64_t> Size(std::wstring_view path) const override {
        const auto it = files.find(std::wstring(path));
        if (it == files.end()) return std::nullopt;
        return it->second.size();
    }
    bool Delete(std::wstring_view path) override {
        // The hidden flag goes with the file, so a new file written at the same path starts
        // visible.
        hidden.erase(std::wstring(path));
        return files.erase(std::wstring(path)) != 0;
    }
    // Always succeeds, also for an existing folder or a path that already holds a file. `files` is
    // not touched.
    bool CreateFolder(std::wstring_view path) override {
        folders.insert(std::wstring(path));
        return true;
    }
    bool IsHidden(std::wstring_view path) const override {
        return hidden.count(std::wstring(path)) != 0;
    }
    bool SetHidden(std::wstring_view path, bool on) override {
        // Only paths in `files` can be hidden or shown, so a folder path returns false.
        if (!Exists(path)) return false;
        if (on) {
            hidden.insert(std::wstring(path));
        } else {
            hidden.erase(std::wstring(path));
        }
        return true;
    }

    std::map<std::wstring, std::string> files;
    std::set<std::wstring> folders, hidden;
    std::map<std::wstring, FileError> readFailures, writeFailures;
    int writes = 0;
};

}  // namespace vp::test
