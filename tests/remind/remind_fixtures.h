// Fixtures of the reminder tests: a settable clock, an in-memory file system and a Latin-1 codec.
#pragma once

#include <map>
#include <string>

#include "base/ansi_codec.h"
#include "base/clock.h"
#include "base/file_system.h"
#include "remind/calendar.h"

namespace vp::test {

// Clock whose time changes only through Set, giving tests a repeatable now.
class FixedClock : public Clock {
  public:
    explicit FixedClock(int year = 2005, int month = 4, int day = 23, int hour = 12,
                        int minute = 0) {
        Set(year, month, day, hour, minute);
    }
    void Set(int year, int month, int day, int hour = 12, int minute = 0) {
        // Seconds are always 0, and the weekday is IsoWeekday modulo 7, so an IsoWeekday of 7 is
        // stored as 0.
        now_ =
            LocalDateTime{year, month, day, hour, minute, 0, cal::IsoWeekday(year, month, day) % 7};
    }
    LocalDateTime Now() const override { return now_; }
    // Always 0, so any elapsed-time measurement through this clock sees no time pass.
    uint64_t TickCount() const override { return 0; }

  private:
    LocalDateTime now_;
};

// Same fields as FixedClock::Set at noon, for tests that need a date without a clock.
inline LocalDateTime Date(int year, int month, int day) {
    return LocalDateTime{year, month, day, 12, 0, 0, cal::IsoWeekday(year, month, day) % 7};
}

// File system held in a map from path to contents; folder and hidden-attribute calls are stubs
// that report false or success without changing anything.
class MemoryFiles : public FileSystem {
  public:
    std::optional<std::string> ReadAll(std::wstring_view path, FileError* error) const override {
        auto it = files.find(std::wstring(path));
        if (it == files.end()) {
            // error may be null; it is written only when the path is missing.
            if (error) *error = FileError::NotFound;
            return std::nullopt;
        }
        return it->second;
    }
    FileError WriteAtomic(std::wstring_view path, std::string_view bytes) override {
        // With failWrites set, the map is left untouched, so a failed write keeps any earlier
        // contents.
        if (failWrites) return FileError::DiskFull;
        files[std::wstring(path)] = std::string(bytes);
        return FileError::None;
    }
    bool Exists(std::wstring_view path) const override {
        return files.count(std::wstring(path)) > 0;
    }
    bool IsFolder(std::wstring_view) const override { return false; }
    std::optional<uint64_t> Size(std::wstring_view path) const override {
        auto it = files.find(std::wstring(path));
        if (it == files.end()) return std::nullopt;
        return it->second.size();
    }
    bool Delete(std::wstring_view path) override { return files.erase(std::wstring(path)) > 0; }
    bool CreateFolder(std::wstring_view) override { return true; }
    bool IsHidden(std::wstring_view) const override { return false; }
    bool SetHidden(std::wstring_view, bool) override { return true; }

    std::map<std::wstring, std::string> files;
    bool failWrites = false;
};

// Code points below 256 map to one byte; anything else becomes '?', as the system does.
class Latin1Codec : public AnsiCodec {
  public:
    std::string Encode(std::wstring_view text) const override {
        std::string bytes;
        for (wchar_t ch : text) bytes += ch < 256 ? static_cast<char>(ch) : '?';
        return bytes;
    }
    std::wstring Decode(std::string_view bytes) const override {
        std::wstring text;
        // Casting through unsigned char first keeps bytes 0x80 to 0xFF as code points 128 to 255
        // rather than sign-extending them.
        for (char ch : bytes) text += static_cast<wchar_t>(static_cast<unsigned char>(ch));
        return text;
    }
};

}  // namespace vp::test
