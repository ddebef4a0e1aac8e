/*
 * Copies every format of an already open clipboard into owned byte vectors and puts them back
 * later. TakeClipboardSnapshot walks the formats in listing order and skips those LeftOut names.
 * It reads each remaining format as either a global block or an enhanced metafile, counting all
 * bytes against one budget. RestoreClipboardSnapshot rebuilds a handle of the matching kind for
 * each item. Both expect the caller to hold the clipboard open, which OpenedClipboard does with
 * brief retries.
 */
#include "platform/clipboard_snapshot.h"

#include <cstring>
#include <utility>

namespace vp::win {

namespace {

// Formats the system builds from another one that stays in the snapshot, or whose handles
// only their owner understands.
bool LeftOut(UINT format) {
    switch (format) {
        case CF_BITMAP:        // from CF_DIB
        case CF_PALETTE:       // from CF_DIB
        case CF_METAFILEPICT:  // from CF_ENHMETAFILE
        case CF_OWNERDISPLAY:  // drawn by the owner
        case CF_DSPBITMAP:
        case CF_DSPMETAFILEPICT:
        case CF_DSPENHMETAFILE:
            return true;
        default:
            return (format >= CF_PRIVATEFIRST && format <= CF_PRIVATELAST) ||
                   (format >= CF_GDIOBJFIRST && format <= CF_GDIOBJLAST);
    }
}

std::optional<std::vector<uint8_t>> GlobalBytes(HANDLE data, size_t room) {
    const SIZE_T size = GlobalSize(data);
    // room is what is left of the snapshot's budget; a block larger than that fails the whole
    // snapshot.
    if (size > room) return std::nullopt;
    std::vector<uint8_t> bytes(size);
    // A zero-size block is kept as an empty item without being locked.
    if (size == 0) return bytes;
    const void* locked = GlobalLock(data);
    if (!locked) return std::nullopt;
    std::memcpy(bytes.data(), locked, size);
    GlobalUnlock(data);
    return bytes;
}

std::optional<std::vector<uint8_t>> MetafileBytes(HANDLE data, size_t room) {
    const auto metafile = static_cast<HENHMETAFILE>(data);
    // The first call, with no buffer, only asks for the size; zero means the bits cannot be had.
    const UINT size = GetEnhMetaFileBits(metafile, 0, nullptr);
    if (size == 0 || size > room) return std::nullopt;
    std::vector<uint8_t> bytes(size);
    if (GetEnhMetaFileBits(metafile, size, bytes.data()) != size) return std::nullopt;
    return bytes;
}

HANDLE MakeHandle(const ClipboardSnapshot::Item& item) {
    if (item.kind == ClipboardSnapshot::Kind::kEnhancedMetafile)
        return SetEnhMetaFileBits(static_cast<UINT>(item.bytes.size()), item.bytes.data());
    // An empty item still gets a one-byte block.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, item.bytes.empty() ? 1 : item.bytes.size());
    if (!block) return nullptr;
    if (void* target = GlobalLock(block)) {
        if (!item.bytes.empty()) std::memcpy(target, item.bytes.data(), item.bytes.size());
        GlobalUnlock(block);
        return block;
    }
    GlobalFree(block);
    return nullptr;
}

// Called only for a handle the clipboard refused; a handle it accepted belongs to the system.
void FreeHandle(const ClipboardSnapshot::Item& item, HANDLE handle) {
    if (item.kind == ClipboardSnapshot::Kind::kEnhancedMetafile)
        DeleteEnhMetaFile(static_cast<HENHMETAFILE>(handle));
    else
        GlobalFree(handle);
}

}  // namespace

size_t ClipboardSnapshot::TotalBytes() const {
    size_t total = 0;
    for (const Item& item : items) total += item.bytes.size();
    return total;
}

std::optional<ClipboardSnapshot> TakeClipboardSnapshot(size_t maxBytes) {
    ClipboardSnapshot snapshot;
    size_t total = 0;
    for (UINT format = 0;;) {
        // EnumClipboardFormats returns zero both at the end of the list and on failure, so the
        // last error is cleared first to tell them apart.
        SetLastError(ERROR_SUCCESS);
        format = EnumClipboardFormats(format);
        if (!format) {
            if (GetLastError() != ERROR_SUCCESS) return std::nullopt;  // the listing failed
            break;
        }
        if (LeftOut(format)) continue;
        HANDLE data = GetClipboardData(format);
        if (!data) return std::nullopt;  // promised but not given: we could not put it back
        ClipboardSnapshot::Item item;
        item.format = format;
        item.kind = format == CF_ENHMETAFILE ? ClipboardSnapshot::Kind::kEnhancedMetafile
                                             : ClipboardSnapshot::Kind::kGlobal;
        // total never exceeds maxBytes, so the subtraction cannot wrap. Example: with a budget of
        // 100 and a first item of 60, a second item of 50 finds room 40 and the snapshot fails.
        auto bytes = item.kind == ClipboardSnapshot::Kind::kEnhancedMetafile
                         ? MetafileBytes(data, maxBytes - total)
                         : GlobalBytes(data, maxBytes - total);
        if (!bytes) return std::nullopt;
        total += bytes->size();
        item.bytes = std::move(*bytes);
        snapshot.items.push_back(std::move(item));
    }
    return snapshot;
}

bool RestoreClipboardSnapshot(const ClipboardSnapshot& snapshot) {
    if (!EmptyClipboard()) return false;
    bool all = true;
    for (const ClipboardSnapshot::Item& item : snapshot.items) {
        HANDLE handle = MakeHandle(item);
        // A failed format does not stop the rest; the result only reports that something was left
        // off.
        if (!handle || !SetClipboardData(item.format, handle)) {
            if (handle) FreeHandle(item, handle);
            all = false;
        }
    }
    return all;
}

OpenedClipboard::OpenedClipboard(HWND owner, int attempts) {
    // Same retry pattern as above; attempts of zero or less never open the clipboard.
    for (int attempt = 0; attempt < attempts && !open_; ++attempt) {
        if (attempt > 0) Sleep(20);
        open_ = OpenClipboard(owner) != FALSE;
    }
}

OpenedClipboard::~OpenedClipboard() {
    if (open_) CloseClipboard();
}

}  // namespace vp::win
