/*
 * Saves the clipboard's text, or else its device-independent bitmap, to a file in a folder and
 * puts it back later. KeepClipboard copies the data out while the clipboard is open, closes it,
 * and only then writes the file atomically, removing the file of the other kind.
 * RestoreKeptClipboard tries the picture file before the text file. It deletes a file only once
 * its content is back on the clipboard, or when the picture cannot be decoded. The two anonymous
 * helpers own the clipboard and a global block for a scope, so every early return closes or frees
 * them.
 */
#include "platform/clipboard_keeper.h"

#include <cstring>
#include <cwchar>
#include <optional>
#include <string>
#include <utility>

#include "core/kept_clipboard.h"
#include "core/session_rules.h"
#include "platform/win_file_system.h"

namespace vp::win {

namespace {

// The clipboard opened for a scope. Another program may hold it for a moment: a few short
// tries before giving up.
class OpenedClipboard {
  public:
    explicit OpenedClipboard(HWND owner) {
        // Up to 10 tries with 20 ms pauses between them, so a busy clipboard costs at most about
        // 180 ms before the object tests false.
        for (int attempt = 0; attempt < 10 && !open_; ++attempt) {
            if (attempt > 0) Sleep(20);
            open_ = OpenClipboard(owner) != FALSE;
        }
    }
    ~OpenedClipboard() {
        if (open_) CloseClipboard();
    }
    OpenedClipboard(const OpenedClipboard&) = delete;
    OpenedClipboard& operator=(const OpenedClipboard&) = delete;
    explicit operator bool() const { return open_; }

  private:
    bool open_ = false;
};

// A global memory block until the clipboard takes it over.
class GlobalBlock {
  public:
    // A zero size still asks for one byte, so an empty payload still yields a real block.
    explicit GlobalBlock(size_t bytes) : block_(GlobalAlloc(GMEM_MOVEABLE, bytes ? bytes : 1)) {}
    ~GlobalBlock() {
        if (block_) GlobalFree(block_);
    }
    GlobalBlock(const GlobalBlock&) = delete;
    GlobalBlock& operator=(const GlobalBlock&) = delete;
    HGLOBAL get() const { return block_; }
    // After release the destructor frees nothing; this is called once SetClipboardData has
    // accepted the block.
    HGLOBAL release() { return std::exchange(block_, nullptr); }

  private:
    HGLOBAL block_;
};

// Copies a clipboard format's data out while the clipboard is open.
std::optional<std::string> ClipboardBytes(UINT format) {
    HANDLE data = GetClipboardData(format);
    if (!data) return std::nullopt;
    // GlobalSize may exceed the data written into the block, so callers cut the bytes themselves.
    const SIZE_T size = GlobalSize(data);
    const void* locked = GlobalLock(data);
    if (!locked) return std::nullopt;
    std::string bytes(static_cast<const char*>(locked), size);
    GlobalUnlock(data);
    return bytes;
}

bool PutOnClipboard(HWND owner, UINT format, const void* data, size_t size) {
    // The block is filled before the clipboard is opened, so the clipboard is held only for
    // emptying and setting.
    GlobalBlock block(size);
    if (!block.get()) return false;
    void* target = GlobalLock(block.get());
    if (!target) return false;
    std::memcpy(target, data, size);
    GlobalUnlock(block.get());
    OpenedClipboard clipboard(owner);
    if (!clipboard || !EmptyClipboard()) return false;
    // On refusal the block is still owned here, and GlobalBlock's destructor frees it.
    if (!SetClipboardData(format, block.get())) return false;
    block.release();  // the clipboard owns it now
    return true;
}

}  // namespace

ClipboardKept KeepClipboard(HWND owner, std::wstring_view folder, const AnsiCodec& codec) {
    std::optional<std::wstring> text;
    std::optional<std::string> dib;
    {
        OpenedClipboard clipboard(owner);
        if (!clipboard) return ClipboardKept::Failed;
        // Unicode text wins over a picture, so a clipboard holding both keeps only the text.
        if (IsClipboardFormatAvailable(CF_UNICODETEXT)) {
            if (const auto bytes = ClipboardBytes(CF_UNICODETEXT)) {
                // The block may be longer than the text; the text ends at its first null.
                const auto* chars = reinterpret_cast<const wchar_t*>(bytes->data());
                // Example: a 10-byte block holding L"ab" and a null gives a limit of 5 characters
                // and the text "ab"; an odd byte count rounds down.
                text.emplace(chars, wcsnlen(chars, bytes->size() / sizeof(wchar_t)));
            }
        } else if (IsClipboardFormatAvailable(CF_DIB)) {
            dib = ClipboardBytes(CF_DIB);
        }
    }  // closed before the disk is touched: other programs may want it meanwhile
    // When neither format could be read, no file is written or deleted.
    if (!text && !dib) return ClipboardKept::Nothing;

    WinFileSystem files;
    const std::wstring textFile = JoinPath(folder, kKeptClipboardText);
    const std::wstring pictureFile = JoinPath(folder, kKeptClipboardPicture);
    if (text) {
        if (files.WriteAtomic(textFile, EncodeKeptText(*text, codec)) != FileError::None) {
            return ClipboardKept::Failed;
        }
        // Removing the picture file keeps Restore, which looks at pictures first, from bringing
        // back an older picture instead of this text.
        files.Delete(pictureFile);
        return ClipboardKept::Text;
    }
    // A DIB that BmpFileFromDib cannot turn into a file counts as Failed, the same as a failed
    // write.
    const auto bmp = BmpFileFromDib(*dib);
    if (!bmp || files.WriteAtomic(pictureFile, *bmp) != FileError::None) {
        return ClipboardKept::Failed;
    }
    files.Delete(textFile);
    return ClipboardKept::Picture;
}

ClipboardKept RestoreKeptClipboard(HWND owner, std::wstring_view folder, const AnsiCodec& codec) {
    WinFileSystem files;
    const std::wstring pictureFile = JoinPath(folder, kKeptClipboardPicture);
    // When there is no readable picture file, the code falls through to the text file.
    if (const auto bmp = files.ReadAll(pictureFile)) {
        const auto dib = DibFromBmpFile(*bmp);
        if (!dib) {
            files.Delete(pictureFile);  // damaged: it could never be put back
        } else if (PutOnClipboard(owner, CF_DIB, dib->data(), dib->size())) {
            files.Delete(pictureFile);
            return ClipboardKept::Picture;
        } else {
            // The picture file is kept so a later start can try again; the text file is not looked
            // at.
            return ClipboardKept::Failed;
        }
    }
    const std::wstring textFile = JoinPath(folder, kKeptClipboardText);
    const auto bytes = files.ReadAll(textFile);
    if (!bytes) return ClipboardKept::Nothing;
    const std::wstring text = DecodeKeptText(*bytes, codec);
    // The size includes the terminating null: "ab" puts 3 wide characters, 6 bytes, on the
    // clipboard.
    if (!PutOnClipboard(owner, CF_UNICODETEXT, text.c_str(), (text.size() + 1) * sizeof(wchar_t))) {
        return ClipboardKept::Failed;
    }
    files.Delete(textFile);
    return ClipboardKept::Text;
}

}  // namespace vp::win
