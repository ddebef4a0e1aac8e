// A standard ZIP archive written and read in memory, over zlib's raw deflate. The transfer
// package holds a flat archive: no folders, no ZIP64, no encryption. The reader is strict,
// because a package is a file from elsewhere: every size, offset and name is checked against
// the archive's own headers before any byte is handed out, and each entry's CRC is verified.
#pragma once

#include <cstdint>
#include <optional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vp {

// MS-DOS date and time as ZIP headers keep them.
struct ZipTimestamp {
    uint16_t time = 0;             // hour << 11 | minute << 5 | second / 2
    uint16_t date = (1 << 5) | 1;  // (year - 1980) << 9 | month << 5 | day; 1 January 1980
};
ZipTimestamp MakeZipTimestamp(int year, int month, int day, int hour, int minute, int second);

class ZipWriter {
  public:
    // level: zlib's compression level (1 fastest .. 9 smallest). keepOut: a byte sequence that
    // should not stand in the archive as it is; data holding it is deflated even when that does
    // not make it smaller (the deflated form codes it differently).
    explicit ZipWriter(int level = 6, std::string_view keepOut = {});
    ~ZipWriter();
    ZipWriter(ZipWriter&&) noexcept;
    ZipWriter& operator=(ZipWriter&&) noexcept;

    // Adds one file. The data is deflated, or stored when deflating would not make it
    // smaller. False when the archive would outgrow what a ZIP without ZIP64 holds (4 GB,
    // 65535 entries) or zlib fails; the archive is then unchanged.
    bool Add(std::string_view name, std::string_view data, ZipTimestamp stamp = {});

    size_t entryCount() const { return entries_.size(); }
    // The whole archive: the local entries, the central directory and its end record.
    std::string Finish() const;

  private:
    struct Entry {
        std::string name;
        uint32_t crc = 0, compressedSize = 0, size = 0, offset = 0;
        uint16_t method = 0;
        ZipTimestamp stamp;
    };
    // zlib's deflate stream, set up at the first entry and reset for each next one.
    struct Deflater;
    struct DeflaterDeleter {
        void operator()(Deflater* deflater) const;
    };
    int level_;
    std::string keepOut_;
    std::unique_ptr<Deflater, DeflaterDeleter> deflater_;
    std::string body_;
    std::vector<Entry> entries_;
};

enum class ZipError {
    None,
    Truncated,     // the end record or a header lies outside the data
    Damaged,       // inconsistent headers, bad signatures, a data stream that does not decode
    Unsupported,   // encryption, ZIP64, split archives, an unknown method
    TooLarge,      // an entry or the total above the reader's limits
    BadChecksum,   // the data decodes but its CRC differs from the header's
    SizeMismatch,  // the data decodes to another size than the header's
};

struct ZipEntryInfo {
    std::string name;
    uint16_t method = 0;
    uint32_t crc = 0;
    uint64_t compressedSize = 0, size = 0;
    uint64_t dataOffset = 0;  // of the compressed bytes within the archive
};

class ZipReader {
  public:
    struct Limits {
        uint64_t maxEntrySize = 1ull << 31;  // 2 GB
        uint64_t maxTotalSize = 1ull << 32;  // 4 GB
        size_t maxEntries = 4096;
    };
    // Reads and checks the directory; entries() is empty and error() set when it is not sound.
    explicit ZipReader(std::string_view archive) : ZipReader(archive, Limits{}) {}
    ZipReader(std::string_view archive, Limits limits);

    ZipError error() const { return error_; }
    const std::vector<ZipEntryInfo>& entries() const { return entries_; }
    uint64_t totalSize() const { return total_; }

    // The entry's bytes: exactly the header's size, with the header's CRC; nullopt and the
    // reason otherwise.
    std::optional<std::string> Extract(const ZipEntryInfo& entry, ZipError* error = nullptr) const;

  private:
    ZipError Parse(Limits limits);
    std::string_view data_;
    std::vector<ZipEntryInfo> entries_;
    uint64_t total_ = 0;
    ZipError error_ = ZipError::None;
};

// CRC-32 as ZIP uses it (zlib's crc32), for any length.
uint32_t ZipCrc32(std::string_view data);

}  // namespace vp
