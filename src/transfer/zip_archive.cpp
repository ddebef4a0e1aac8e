#include "transfer/zip_archive.h"

#include <algorithm>
#include <new>

#include <zlib.h>

#include <limits>
#include <memory>
#include <vector>

namespace vp {

namespace {

constexpr uint32_t kLocalSignature = 0x04034b50;
constexpr uint32_t kCentralSignature = 0x02014b50;
constexpr uint32_t kEndSignature = 0x06054b50;
constexpr size_t kLocalHeaderSize = 30;
constexpr size_t kCentralHeaderSize = 46;
constexpr size_t kEndRecordSize = 22;
constexpr uint16_t kStored = 0;
constexpr uint16_t kDeflated = 8;
constexpr uint16_t kVersionNeeded = 20;  // 2.0: deflate
constexpr uint16_t kVersionMadeBy = 20;  // 2.0, MS-DOS attributes
constexpr uint16_t kFlagEncrypted = 1;
constexpr uint16_t kFlagUtf8 = 1 << 11;
constexpr uint32_t kArchiveAttribute = 0x20;

void Put16(std::string& out, uint16_t v) {
    out += static_cast<char>(v & 0xff);
    out += static_cast<char>(v >> 8);
}
void Put32(std::string& out, uint32_t v) {
    Put16(out, static_cast<uint16_t>(v & 0xffff));
    Put16(out, static_cast<uint16_t>(v >> 16));
}
uint16_t Get16(std::string_view d, size_t at) {
    return static_cast<uint16_t>(static_cast<uint8_t>(d[at]) | static_cast<uint8_t>(d[at + 1])
                                                                   << 8);
}
uint32_t Get32(std::string_view d, size_t at) {
    return Get16(d, at) | static_cast<uint32_t>(Get16(d, at + 2)) << 16;
}

bool IsAscii(std::string_view name) {
    for (const char c : name)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

// Raw deflate of the whole input into out; false when zlib fails. Where the input holds
// keepOut, the stream is flushed half-way through it: incompressible data goes out in stored
// blocks as it is, and the block boundary puts a header between the two halves.
// zs: a raw deflate stream set up by the caller, reset here (setting one up for every entry
// costs more than deflating a small note).
bool Deflate(z_stream& zs, std::string_view in, std::string_view keepOut, std::string& out) {
    if (deflateReset(&zs) != Z_OK) return false;
    std::vector<size_t> cuts;
    if (keepOut.size() >= 2)
        for (size_t at = in.find(keepOut); at != std::string_view::npos;
             at = in.find(keepOut, at + 1))
            cuts.push_back(at + keepOut.size() / 2);
    // Each flush adds at most a few bytes of block headers.
    out.resize(deflateBound(&zs, static_cast<uLong>(in.size())) + 16 * (cuts.size() + 1));
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = static_cast<uInt>(out.size());
    size_t start = 0;
    cuts.push_back(in.size());
    int rc = Z_OK;
    for (const size_t cut : cuts) {
        zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data() + start));
        zs.avail_in = static_cast<uInt>(cut - start);
        const bool last = cut == in.size();
        rc = deflate(&zs, last ? Z_FINISH : Z_SYNC_FLUSH);
        if (!last && (rc != Z_OK || zs.avail_in != 0)) break;
        start = cut;
    }
    out.resize(zs.total_out);
    return rc == Z_STREAM_END;
}

}  // namespace

struct ZipWriter::Deflater {
    z_stream zs{};
};

void ZipWriter::DeflaterDeleter::operator()(Deflater* deflater) const {
    deflateEnd(&deflater->zs);
    delete deflater;
}

ZipWriter::ZipWriter(int level, std::string_view keepOut) : level_(level), keepOut_(keepOut) {}
ZipWriter::~ZipWriter() = default;
ZipWriter::ZipWriter(ZipWriter&&) noexcept = default;
ZipWriter& ZipWriter::operator=(ZipWriter&&) noexcept = default;

uint32_t ZipCrc32(std::string_view data) {
    uLong crc = crc32(0L, Z_NULL, 0);
    const auto* p = reinterpret_cast<const Bytef*>(data.data());
    size_t left = data.size();
    while (left > 0) {
        const uInt chunk = static_cast<uInt>(std::min<size_t>(left, 1u << 30));
        crc = crc32(crc, p, chunk);
        p += chunk;
        left -= chunk;
    }
    return static_cast<uint32_t>(crc);
}

ZipTimestamp MakeZipTimestamp(int year, int month, int day, int hour, int minute, int second) {
    ZipTimestamp stamp;
    if (year < 1980 || year > 2107) return stamp;  // outside what the format can hold
    stamp.date = static_cast<uint16_t>((year - 1980) << 9 | month << 5 | day);
    stamp.time = static_cast<uint16_t>(hour << 11 | minute << 5 | second / 2);
    return stamp;
}

bool ZipWriter::Add(std::string_view name, std::string_view data, ZipTimestamp stamp) {
    constexpr uint64_t kMax32 = std::numeric_limits<uint32_t>::max();
    if (name.empty() || name.size() > 0xffff || entries_.size() >= 0xffff || data.size() > kMax32)
        return false;
    Entry entry;
    entry.name = std::string(name);
    entry.size = static_cast<uint32_t>(data.size());
    entry.crc = ZipCrc32(data);
    entry.stamp = stamp;
    std::string packed;
    if (!data.empty() && !deflater_) {
        std::unique_ptr<Deflater, DeflaterDeleter> made(new Deflater);
        if (deflateInit2(&made->zs, level_, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) !=
            Z_OK) {
            delete made.release();  // nothing to end
            return false;
        }
        deflater_ = std::move(made);
    }
    if (!data.empty() && !Deflate(deflater_->zs, data, keepOut_, packed)) return false;
    std::string_view payload = data;
    entry.method = kStored;
    const bool mustDeflate = !keepOut_.empty() && data.find(keepOut_) != std::string_view::npos;
    if (!data.empty() && (packed.size() < data.size() || mustDeflate)) {
        payload = packed;
        entry.method = kDeflated;
    }
    entry.compressedSize = static_cast<uint32_t>(payload.size());
    // Everything up to the central directory must stay addressable with 32 bits.
    const uint64_t end = body_.size() + kLocalHeaderSize + name.size() + payload.size();
    if (end + kCentralHeaderSize * (entries_.size() + 1) + kEndRecordSize > kMax32) return false;
    entry.offset = static_cast<uint32_t>(body_.size());

    const uint16_t flags = IsAscii(name) ? 0 : kFlagUtf8;
    body_.reserve(end);
    Put32(body_, kLocalSignature);
    Put16(body_, kVersionNeeded);
    Put16(body_, flags);
    Put16(body_, entry.method);
    Put16(body_, stamp.time);
    Put16(body_, stamp.date);
    Put32(body_, entry.crc);
    Put32(body_, entry.compressedSize);
    Put32(body_, entry.size);
    Put16(body_, static_cast<uint16_t>(name.size()));
    Put16(body_, 0);  // no extra field
    body_ += name;
    body_ += payload;
    entries_.push_back(std::move(entry));
    return true;
}

std::string ZipWriter::Finish() const {
    std::string out = body_;
    const uint32_t directoryOffset = static_cast<uint32_t>(out.size());
    for (const Entry& e : entries_) {
        Put32(out, kCentralSignature);
        Put16(out, kVersionMadeBy);
        Put16(out, kVersionNeeded);
        Put16(out, IsAscii(e.name) ? 0 : kFlagUtf8);
        Put16(out, e.method);
        Put16(out, e.stamp.time);
        Put16(out, e.stamp.date);
        Put32(out, e.crc);
        Put32(out, e.compressedSize);
        Put32(out, e.size);
        Put16(out, static_cast<uint16_t>(e.name.size()));
        Put16(out, 0);  // extra
        Put16(out, 0);  // comment
        Put16(out, 0);  // disk
        Put16(out, 0);  // internal attributes
        Put32(out, kArchiveAttribute);
        Put32(out, e.offset);
        out += e.name;
    }
    const uint32_t directorySize = static_cast<uint32_t>(out.size() - directoryOffset);
    Put32(out, kEndSignature);
    Put16(out, 0);  // this disk
    Put16(out, 0);  // disk of the directory
    Put16(out, static_cast<uint16_t>(entries_.size()));
    Put16(out, static_cast<uint16_t>(entries_.size()));
    Put32(out, directorySize);
    Put32(out, directoryOffset);
    Put16(out, 0);  // comment length
    return out;
}

ZipReader::ZipReader(std::string_view archive, Limits limits) : data_(archive) {
    error_ = Parse(limits);
    if (error_ != ZipError::None) {
        entries_.clear();
        total_ = 0;
    }
}

ZipError ZipReader::Parse(Limits limits) {
    const std::string_view d = data_;
    if (d.size() < kEndRecordSize) return ZipError::Truncated;
    // The end record is the last 22 bytes plus its comment (at most 65535 bytes); search from
    // the end for a signature whose comment length reaches exactly the end of the data.
    size_t end = std::string_view::npos;
    const size_t lowest =
        d.size() > kEndRecordSize + 0xffff ? d.size() - kEndRecordSize - 0xffff : 0;
    for (size_t at = d.size() - kEndRecordSize + 1; at-- > lowest;) {
        if (Get32(d, at) == kEndSignature && at + kEndRecordSize + Get16(d, at + 20) == d.size()) {
            end = at;
            break;
        }
    }
    if (end == std::string_view::npos) return ZipError::Truncated;
    const uint16_t disk = Get16(d, end + 4), directoryDisk = Get16(d, end + 6);
    const uint16_t onDisk = Get16(d, end + 8), count = Get16(d, end + 10);
    const uint32_t directorySize = Get32(d, end + 12), directoryOffset = Get32(d, end + 16);
    if (disk != 0 || directoryDisk != 0 || onDisk != count) return ZipError::Unsupported;
    if (directoryOffset == 0xffffffff || count == 0xffff) return ZipError::Unsupported;  // ZIP64
    if (count > limits.maxEntries) return ZipError::TooLarge;
    if (static_cast<uint64_t>(directoryOffset) + directorySize > end) return ZipError::Truncated;
    if (static_cast<uint64_t>(directoryOffset) + directorySize != end) return ZipError::Damaged;

    size_t at = directoryOffset;
    for (uint16_t i = 0; i < count; ++i) {
        if (at + kCentralHeaderSize > end) return ZipError::Truncated;
        if (Get32(d, at) != kCentralSignature) return ZipError::Damaged;
        const uint16_t flags = Get16(d, at + 8);
        ZipEntryInfo info;
        info.method = Get16(d, at + 10);
        info.crc = Get32(d, at + 16);
        info.compressedSize = Get32(d, at + 20);
        info.size = Get32(d, at + 24);
        const size_t nameLength = Get16(d, at + 28), extraLength = Get16(d, at + 30),
                     commentLength = Get16(d, at + 32);
        const uint32_t localOffset = Get32(d, at + 42);
        const size_t next = at + kCentralHeaderSize + nameLength + extraLength + commentLength;
        if (next > end) return ZipError::Truncated;
        info.name = std::string(d.substr(at + kCentralHeaderSize, nameLength));
        if (flags & kFlagEncrypted) return ZipError::Unsupported;
        if (info.method != kStored && info.method != kDeflated) return ZipError::Unsupported;
        if (info.compressedSize == 0xffffffff || info.size == 0xffffffff ||
            localOffset == 0xffffffff)
            return ZipError::Unsupported;  // ZIP64
        if (info.method == kStored && info.compressedSize != info.size) return ZipError::Damaged;
        if (info.size > limits.maxEntrySize) return ZipError::TooLarge;
        total_ += info.size;
        if (total_ > limits.maxTotalSize) return ZipError::TooLarge;

        // The local header must agree with the directory and its data end before the directory.
        if (static_cast<uint64_t>(localOffset) + kLocalHeaderSize > directoryOffset)
            return ZipError::Truncated;
        if (Get32(d, localOffset) != kLocalSignature) return ZipError::Damaged;
        const size_t localName = Get16(d, localOffset + 26),
                     localExtra = Get16(d, localOffset + 28);
        const uint64_t dataOffset =
            static_cast<uint64_t>(localOffset) + kLocalHeaderSize + localName + localExtra;
        if (dataOffset + info.compressedSize > directoryOffset) return ZipError::Truncated;
        if (d.substr(localOffset + kLocalHeaderSize, localName) != info.name ||
            Get16(d, localOffset + 8) != info.method)
            return ZipError::Damaged;
        // Sizes in the local header are zero when a data descriptor follows; else they must match.
        if (!(Get16(d, localOffset + 6) & 8) &&
            (Get32(d, localOffset + 14) != info.crc ||
             Get32(d, localOffset + 18) != info.compressedSize ||
             Get32(d, localOffset + 22) != info.size))
            return ZipError::Damaged;
        info.dataOffset = dataOffset;
        entries_.push_back(std::move(info));
        at = next;
    }
    if (at != end) return ZipError::Damaged;
    return ZipError::None;
}

namespace {

// Decoded output grows by this much at a time: what a header claims is never set aside in
// advance, only what the data really decodes to.
constexpr size_t kInflatePiece = 1 << 20;

// Inflates packed into out, at most `expected` bytes and one more to notice a stream that is
// longer than its header says. None, SizeMismatch or Damaged.
ZipError InflateBounded(std::string_view packed, uint64_t expected, std::string& out) {
    z_stream zs{};
    if (inflateInit2(&zs, -MAX_WBITS) != Z_OK) return ZipError::Damaged;
    const uint64_t most = expected + 1;
    int rc = Z_OK;
    while (rc == Z_OK) {
        if (zs.avail_in == 0 && !packed.empty()) {
            const size_t in = std::min<size_t>(packed.size(), kInflatePiece);
            zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
            zs.avail_in = static_cast<uInt>(in);
            packed.remove_prefix(in);
        }
        const uint64_t have = out.size();
        if (have >= most) break;
        const size_t room = static_cast<size_t>(std::min<uint64_t>(kInflatePiece, most - have));
        out.resize(static_cast<size_t>(have) + room);
        zs.next_out = reinterpret_cast<Bytef*>(out.data() + have);
        zs.avail_out = static_cast<uInt>(room);
        rc = inflate(&zs, Z_NO_FLUSH);
        out.resize(static_cast<size_t>(have) + (room - zs.avail_out));
        // No progress with all input taken: the stream ends short of its end mark.
        if (rc == Z_BUF_ERROR && zs.avail_in == 0 && packed.empty()) break;
        if (rc == Z_BUF_ERROR) rc = Z_OK;
    }
    inflateEnd(&zs);
    if (out.size() != expected) return ZipError::SizeMismatch;
    return rc == Z_STREAM_END ? ZipError::None : ZipError::Damaged;
}

}  // namespace

std::optional<std::string> ZipReader::Extract(const ZipEntryInfo& entry, ZipError* error) const {
    auto fail = [&](ZipError e) -> std::optional<std::string> {
        if (error) *error = e;
        return std::nullopt;
    };
    if (error) *error = ZipError::None;
    if (entry.dataOffset + entry.compressedSize > data_.size()) return fail(ZipError::Truncated);
    const std::string_view packed = data_.substr(entry.dataOffset, entry.compressedSize);
    std::string out;
    try {
        if (entry.method == kStored) {
            out = std::string(packed);
        } else if (const ZipError inflated = InflateBounded(packed, entry.size, out);
                   inflated != ZipError::None) {
            return fail(inflated);
        }
    } catch (const std::bad_alloc&) {
        // More than this process can hold (a 32-bit program, a large entry): refused, not
        // ended.
        return fail(ZipError::TooLarge);
    }
    if (ZipCrc32(out) != entry.crc) return fail(ZipError::BadChecksum);
    return out;
}

}  // namespace vp
