// A copy of everything the clipboard holds, so that a feature that must pass text through the
// clipboard (reading a browser pane by select-all and copy) can give the user's clipboard back
// whole afterwards: every format, not only text; a picture, a file list or a program's private
// format survive.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace vp::win {

struct ClipboardSnapshot {
    enum class Kind { kGlobal, kEnhancedMetafile };
    struct Item {
        UINT format = 0;
        Kind kind = Kind::kGlobal;
        std::vector<uint8_t> bytes;
    };
    std::vector<Item> items;  // in the order the clipboard listed them
    size_t TotalBytes() const;
};

// Everything the clipboard holds is at most this large; a bigger clipboard is not taken (and so
// must not be changed).
inline constexpr size_t kMaxClipboardSnapshotBytes = 256u * 1024u * 1024u;

// Copies the open clipboard. nullopt when it cannot be copied whole: more than maxBytes, or a
// format whose data could not be read. Formats that the system makes up from others (the
// bitmap handle from the device-independent bitmap, the metafile picture from the enhanced
// metafile, the palette) and formats that only the owner can interpret (owner display, private
// handles) are left out: the system makes the first anew, and the second mean nothing once
// their owner has given up the clipboard.
std::optional<ClipboardSnapshot> TakeClipboardSnapshot(
    size_t maxBytes = kMaxClipboardSnapshotBytes);

// Empties the open clipboard and puts the snapshot on it; false when a format could not be set
// (the ones that could are on it).
bool RestoreClipboardSnapshot(const ClipboardSnapshot& snapshot);

// The clipboard opened for a scope with a few short tries: another program may hold it for a
// moment.
class OpenedClipboard {
  public:
    explicit OpenedClipboard(HWND owner, int attempts = 10);
    ~OpenedClipboard();
    OpenedClipboard(const OpenedClipboard&) = delete;
    OpenedClipboard& operator=(const OpenedClipboard&) = delete;
    explicit operator bool() const { return open_; }

  private:
    bool open_ = false;
};

}  // namespace vp::win
