/*
 * Tests for KeepClipboard and RestoreKeptClipboard. Keep saves the real clipboard's text or
 * picture as a file in a notes folder, and Restore puts it back and deletes the file. Each test
 * fills the clipboard through the fixture's window, calls Keep and inspects the folder, or writes
 * files itself before calling Restore. The tests pin the ordering rules: text wins over a picture
 * when keeping, and a picture file wins over a text file when restoring. A failed write leaves the
 * earlier file and no temporary one.
 */
#include "platform/clipboard_keeper.h"

#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "core/kept_clipboard.h"
#include "platform/handles.h"
#include "platform/win_file_system.h"
#include "support/cp1252_test_codec.h"

namespace vp::win {
namespace {

using test::Cp1252TestCodec;

// A notes folder of its own and a window to own the real clipboard.
class ClipboardKeeperTest : public ::testing::Test {
  protected:
    void SetUp() override {
        wchar_t base[MAX_PATH];
        GetTempPathW(MAX_PATH, base);
        // The process id and tick count keep parallel and repeated runs apart. CreateDirectoryW
        // fails on an existing folder, so a leftover folder stops the test here.
        folder_ = std::wstring(base) + L"vpclip" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                  std::to_wstring(GetTickCount64());
        ASSERT_TRUE(CreateDirectoryW(folder_.c_str(), nullptr));
        // The message-only window (HWND_MESSAGE) is the owner that OpenClipboard needs for
        // EmptyClipboard and SetClipboardData.
        owner_.reset(CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                     nullptr, nullptr));
        ASSERT_TRUE(owner_);
        // Every test starts with an empty clipboard.
        Clear();
    }
    void TearDown() override {
        Clear();
        for (const std::wstring& name : Files()) {
            const std::wstring full = Path(name);
            // The read-only attribute set by the failed-write test is cleared first so DeleteFileW
            // can succeed. Anything DeleteFileW refuses is tried as a directory.
            SetFileAttributesW(full.c_str(), FILE_ATTRIBUTE_NORMAL);
            if (!DeleteFileW(full.c_str())) RemoveDirectoryW(full.c_str());
        }
        RemoveDirectoryW(folder_.c_str());
    }

    std::wstring Path(std::wstring_view name) const { return folder_ + L"\\" + std::wstring(name); }
    std::set<std::wstring> Files() const {
        std::set<std::wstring> names;
        WIN32_FIND_DATAW data;
        // UniqueFind closes the search handle. A failed search returns an empty set, and "." and
        // ".." are never counted.
        const UniqueFind find(FindFirstFileW((folder_ + L"\\*").c_str(), &data));
        if (!find) return names;
        do {
            const std::wstring name = data.cFileName;
            if (name != L"." && name != L"..") names.insert(name);
        } while (FindNextFileW(find.get(), &data));
        return names;
    }
    std::string Read(std::wstring_view name) const {
        // A missing file reads as "<missing>", so comparisons fail with a readable value.
        return WinFileSystem().ReadAll(Path(name)).value_or("<missing>");
    }
    void Write(std::wstring_view name, std::string_view bytes) {
        ASSERT_EQ(FileError::None, WinFileSystem().WriteAtomic(Path(name), bytes));
    }

    void Clear() {
        ASSERT_TRUE(OpenClipboard(owner_.get()));
        EmptyClipboard();
        CloseClipboard();
    }
    // Clipboard data must be a GMEM_MOVEABLE block. After SetClipboardData succeeds, the system
    // owns it.
    void Put(UINT format, const void* data, size_t size) {
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
        std::memcpy(GlobalLock(block), data, size);
        GlobalUnlock(block);
        ASSERT_TRUE(OpenClipboard(owner_.get()));
        EmptyClipboard();
        EXPECT_TRUE(SetClipboardData(format, block));
        CloseClipboard();
    }
    void PutText(const std::wstring& text) {
        // The size counts the terminating null: a 4-character text puts 10 bytes.
        Put(CF_UNICODETEXT, text.c_str(), (text.size() + 1) * sizeof(wchar_t));
    }
    std::optional<std::wstring> ClipboardText() {
        if (!OpenClipboard(owner_.get())) return std::nullopt;
        std::optional<std::wstring> text;
        if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
            // Copies up to the first null, ignoring any padding in the block.
            text = static_cast<const wchar_t*>(GlobalLock(data));
            GlobalUnlock(data);
        }
        CloseClipboard();
        return text;
    }
    std::optional<std::string> ClipboardDib() {
        if (!OpenClipboard(owner_.get())) return std::nullopt;
        std::optional<std::string> dib;
        if (HANDLE data = GetClipboardData(CF_DIB)) {
            // GlobalSize can exceed the bytes put in, so callers compare only a prefix.
            dib.emplace(static_cast<const char*>(GlobalLock(data)), GlobalSize(data));
            GlobalUnlock(data);
        }
        CloseClipboard();
        return dib;
    }

    ClipboardKept Keep() { return KeepClipboard(owner_.get(), folder_, codec_); }
    ClipboardKept Restore() { return RestoreKeptClipboard(owner_.get(), folder_, codec_); }

    std::wstring folder_;
    UniqueWindow owner_;
    Cp1252TestCodec codec_;
};

// A 3 x 2 bitmap, 24 bits a pixel, each row padded to 12 bytes.
std::string SmallDib() {
    // The 40-byte header is followed by 24 pixel bytes. Each row holds 3 pixels × 3 bytes = 9,
    // padded to 12, and there are 2 rows. biSizeImage is left 0, which BI_RGB allows.
    BITMAPINFOHEADER header{};
    header.biSize = sizeof(header);
    header.biWidth = 3;
    header.biHeight = 2;
    header.biPlanes = 1;
    header.biBitCount = 24;
    header.biCompression = BI_RGB;
    std::string dib(reinterpret_cast<const char*>(&header), sizeof(header));
    const unsigned char pixels[24] = {0x00, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00,
                                      0x00, 0,    0,    0,    0x10, 0x20, 0x30, 0x40,
                                      0x50, 0x60, 0x70, 0x80, 0x90, 0,    0,    0};
    dib.append(reinterpret_cast<const char*>(pixels), sizeof(pixels));
    return dib;
}

TEST_F(ClipboardKeeperTest, TextRoundTripsAndItsFileIsGone) {
    struct Case {
        std::wstring text;
        std::string file;
    };
    // The first text fits the codec's code page and is stored byte for byte. The second needs the
    // fallback the existing comment names.
    const Case cases[] = {
        {L"Einkauf: Brot, Käse\r\n€ 12,50", "Einkauf: Brot, K\xE4se\r\n\x80 12,50"},
        // Characters the code page cannot hold are kept too (UTF-8 behind a mark).
        {L"Łódź \u03A9 \U0001F600",
         "\xEF\xBB\xBF\xC5\x81\xC3\xB3"
         "d\xC5\xBA \xCE\xA9 \xF0\x9F\x98\x80"},
    };
    for (const Case& c : cases) {
        PutText(c.text);
        ASSERT_EQ(ClipboardKept::Text, Keep());
        EXPECT_EQ(std::set<std::wstring>{kKeptClipboardText}, Files());
        EXPECT_EQ(c.file, Read(kKeptClipboardText));

        // Restore must work from the file alone, so the clipboard is emptied first. After it
        // succeeds, no file is left.
        Clear();  // the next session starts with an empty clipboard
        ASSERT_EQ(ClipboardKept::Text, Restore());
        EXPECT_EQ(c.text, ClipboardText().value_or(L"<none>"));
        EXPECT_TRUE(Files().empty());
    }
}

// The picture file is a BMP: a 14-byte file header starting "BM", followed by the DIB bytes
// unchanged.
TEST_F(ClipboardKeeperTest, PictureRoundTripsAsABmpFile) {
    const std::string dib = SmallDib();
    Put(CF_DIB, dib.data(), dib.size());
    ASSERT_EQ(ClipboardKept::Picture, Keep());
    EXPECT_EQ(std::set<std::wstring>{kKeptClipboardPicture}, Files());
    const std::string file = Read(kKeptClipboardPicture);
    ASSERT_GE(file.size(), 14 + dib.size());
    EXPECT_EQ("BM", file.substr(0, 2));
    EXPECT_EQ(dib, file.substr(14, dib.size()));

    Clear();
    ASSERT_EQ(ClipboardKept::Picture, Restore());
    EXPECT_TRUE(Files().empty());
    const std::string back = ClipboardDib().value_or("");
    ASSERT_GE(back.size(), dib.size());
    EXPECT_EQ(dib, back.substr(0, dib.size()));
    // Programs that paste a bitmap handle get one as well.
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_BITMAP));
}

TEST_F(ClipboardKeeperTest, BitmapHandleIsKeptThroughItsDeviceIndependentForm) {
    // What most programs copy: a bitmap handle, with the system offering the other forms.
    const std::string dib = SmallDib();
    // For 24 bits a pixel there is no colour table, so the pixel bits start right after the
    // header.
    const auto* info = reinterpret_cast<const BITMAPINFO*>(dib.data());
    HDC screen = GetDC(nullptr);
    HBITMAP bitmap = CreateDIBitmap(screen, &info->bmiHeader, CBM_INIT,
                                    dib.data() + sizeof(BITMAPINFOHEADER), info, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    ASSERT_TRUE(bitmap);
    ASSERT_TRUE(OpenClipboard(owner_.get()));
    EmptyClipboard();
    EXPECT_TRUE(SetClipboardData(CF_BITMAP, bitmap));
    CloseClipboard();

    ASSERT_EQ(ClipboardKept::Picture, Keep());
    // DibFromBmpFile strips the 14-byte file header. The height is compared by magnitude because
    // the system's conversion may store the rows top-down (negative height).
    const auto kept = DibFromBmpFile(Read(kKeptClipboardPicture));
    ASSERT_TRUE(kept.has_value());
    const auto* header = reinterpret_cast<const BITMAPINFOHEADER*>(kept->data());
    EXPECT_EQ(3, header->biWidth);
    EXPECT_EQ(2, std::abs(header->biHeight));
}

TEST_F(ClipboardKeeperTest, TextWinsOverAPictureAndReplacesAnOlderPictureFile) {
    Write(kKeptClipboardPicture, "an older picture");
    const std::string dib = SmallDib();
    const std::wstring text = L"both";
    // "both" is 4 characters plus a null: 5 × 2 = 10 bytes.
    HGLOBAL textBlock = GlobalAlloc(GMEM_MOVEABLE, 10);
    std::memcpy(GlobalLock(textBlock), text.c_str(), 10);
    GlobalUnlock(textBlock);
    HGLOBAL dibBlock = GlobalAlloc(GMEM_MOVEABLE, dib.size());
    std::memcpy(GlobalLock(dibBlock), dib.data(), dib.size());
    GlobalUnlock(dibBlock);
    ASSERT_TRUE(OpenClipboard(owner_.get()));
    EmptyClipboard();
    // Both formats are set in one open session, so the clipboard holds text and a picture at once.
    SetClipboardData(CF_DIB, dibBlock);
    SetClipboardData(CF_UNICODETEXT, textBlock);
    CloseClipboard();

    ASSERT_EQ(ClipboardKept::Text, Keep());
    // Only the text file: an older picture would otherwise come back in its place.
    EXPECT_EQ(std::set<std::wstring>{kKeptClipboardText}, Files());
    EXPECT_EQ("both", Read(kKeptClipboardText));
}

TEST_F(ClipboardKeeperTest, EmptyClipboardWritesNothingAndNothingComesBack) {
    // Nothing to keep creates no file, and with no files Restore also reports Nothing.
    EXPECT_EQ(ClipboardKept::Nothing, Keep());
    EXPECT_TRUE(Files().empty());
    EXPECT_EQ(ClipboardKept::Nothing, Restore());
}

TEST_F(ClipboardKeeperTest, FailedWriteLeavesTheOldFileWholeAndNoTemporaryFile) {
    Write(kKeptClipboardText, "old text");
    // A read-only target makes the replacing write fail, so Keep reports Failed.
    SetFileAttributesW(Path(kKeptClipboardText).c_str(), FILE_ATTRIBUTE_READONLY);
    PutText(L"new text");
    EXPECT_EQ(ClipboardKept::Failed, Keep());
    EXPECT_EQ(std::set<std::wstring>{kKeptClipboardText}, Files());
    EXPECT_EQ("old text", Read(kKeptClipboardText));

    // A notes folder that is gone: nothing written anywhere, nothing thrown.
    EXPECT_EQ(ClipboardKept::Failed, KeepClipboard(owner_.get(), folder_ + L"\\missing", codec_));
    EXPECT_EQ(std::set<std::wstring>{kKeptClipboardText}, Files());
}

TEST_F(ClipboardKeeperTest, DamagedPictureFileIsDroppedAndTheTextStillComesBack) {
    // The file starts with "BM" but holds no valid bitmap. Restore drops it, falls back to the
    // text file and removes both.
    Write(kKeptClipboardPicture, "BM not really a bitmap");
    Write(kKeptClipboardText, "kept text");
    EXPECT_EQ(ClipboardKept::Text, Restore());
    EXPECT_EQ(L"kept text", ClipboardText().value_or(L"<none>"));
    EXPECT_TRUE(Files().empty());
}

TEST_F(ClipboardKeeperTest, PictureFileComesBackBeforeTheTextFile) {
    const std::string dib = SmallDib();
    // BmpFileFromDib returns an optional, which is dereferenced here as a valid picture.
    Write(kKeptClipboardPicture, *BmpFileFromDib(dib));
    Write(kKeptClipboardText, "text");
    // Only the picture is restored. The text stays on disk and never reaches the clipboard.
    EXPECT_EQ(ClipboardKept::Picture, Restore());
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_UNICODETEXT));
    EXPECT_EQ(std::set<std::wstring>{kKeptClipboardText}, Files());
}

}  // namespace
}  // namespace vp::win
