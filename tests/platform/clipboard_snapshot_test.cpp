#include "platform/clipboard_snapshot.h"

#include <windows.h>

#include <gtest/gtest.h>

#include "platform/handles.h"
#include "support/clipboard_contents.h"

namespace vp::win {
namespace {

using namespace vp::test;

class ClipboardSnapshotTest : public ::testing::Test {
  protected:
    void SetUp() override {
        owner_.reset(CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                     nullptr, nullptr));
        ASSERT_TRUE(owner_);
    }
    void TearDown() override { FillClipboard(owner_.get(), {}); }

    std::optional<ClipboardSnapshot> Take(size_t maxBytes = kMaxClipboardSnapshotBytes) {
        OpenedClipboard clipboard(owner_.get());
        if (!clipboard) return std::nullopt;
        return TakeClipboardSnapshot(maxBytes);
    }
    bool Restore(const ClipboardSnapshot& snapshot) {
        OpenedClipboard clipboard(owner_.get());
        return clipboard && RestoreClipboardSnapshot(snapshot);
    }

    UniqueWindow owner_;
};

TEST_F(ClipboardSnapshotTest, TextPictureAndPrivateFormatComeBackWhole) {
    const Bytes secret = {0, 1, 2, 0xFE, 0xFF, 0, 42};
    ASSERT_TRUE(FillClipboard(owner_.get(), {{CF_UNICODETEXT, TextBytes(L"The user's text")},
                                             {CF_DIB, SmallPicture()},
                                             {PrivateFormat(), secret}}));
    const auto snapshot = Take();
    ASSERT_TRUE(snapshot);

    // Something else on the clipboard in between, as a copy in another program leaves it.
    ASSERT_TRUE(FillClipboard(owner_.get(), {{CF_UNICODETEXT, TextBytes(L"Copied page")}}));
    ASSERT_TRUE(Restore(*snapshot));

    EXPECT_EQ(ClipboardText(owner_.get()), L"The user's text");
    const auto picture = ClipboardFormat(owner_.get(), CF_DIB);
    ASSERT_TRUE(picture);
    EXPECT_EQ(DibPixels(*picture), DibPixels(SmallPicture()));
    const auto back = ClipboardFormat(owner_.get(), PrivateFormat());
    ASSERT_TRUE(back);
    // Global blocks may be rounded up: the bytes put there come first.
    ASSERT_GE(back->size(), secret.size());
    EXPECT_EQ(Bytes(back->begin(), back->begin() + static_cast<ptrdiff_t>(secret.size())), secret);
    // Programs that ask for the picture as a bitmap handle still get one.
    OpenedClipboard clipboard(owner_.get());
    ASSERT_TRUE(clipboard);
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_BITMAP));
}

TEST_F(ClipboardSnapshotTest, APictureGivenOnlyAsABitmapHandleSurvives) {
    // Many programs copy a picture as a bitmap handle alone; the handle itself is not kept, but
    // the picture is, through the device-independent form the system makes of it.
    HDC screen = GetDC(nullptr);
    UniqueBitmap bitmap(CreateCompatibleBitmap(screen, 2, 2));
    {
        MemoryDC dc(screen);
        SelectedObject selected(dc.get(), bitmap.get());
        SetPixel(dc.get(), 0, 0, RGB(200, 10, 20));
        SetPixel(dc.get(), 1, 1, RGB(5, 100, 250));
    }
    ReleaseDC(nullptr, screen);
    {
        OpenedClipboard clipboard(owner_.get());
        ASSERT_TRUE(clipboard);
        EmptyClipboard();
        ASSERT_TRUE(SetClipboardData(CF_BITMAP, bitmap.release()));
    }
    const auto before = ClipboardFormat(owner_.get(), CF_DIB);
    ASSERT_TRUE(before) << "the system made no device-independent form of the bitmap";
    const auto snapshot = Take();
    ASSERT_TRUE(snapshot);
    ASSERT_TRUE(FillClipboard(owner_.get(), {}));
    ASSERT_TRUE(Restore(*snapshot));
    const auto after = ClipboardFormat(owner_.get(), CF_DIB);
    ASSERT_TRUE(after);
    EXPECT_EQ(*after, *before);
}

TEST_F(ClipboardSnapshotTest, AClipboardTooBigOrEmpty) {
    ASSERT_TRUE(FillClipboard(owner_.get(), {{PrivateFormat(), Bytes(4096, 7)}}));
    EXPECT_FALSE(Take(1000)) << "a clipboard over the bound must not be taken in part";
    const auto whole = Take(5000);
    ASSERT_TRUE(whole);
    EXPECT_GE(whole->TotalBytes(), 4096u);

    // An empty clipboard is taken as empty and put back empty.
    ASSERT_TRUE(FillClipboard(owner_.get(), {}));
    const auto empty = Take();
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->items.empty());
    ASSERT_TRUE(FillClipboard(owner_.get(), {{CF_UNICODETEXT, TextBytes(L"x")}}));
    ASSERT_TRUE(Restore(*empty));
    EXPECT_EQ(CountClipboardFormats(), 0);
}

}  // namespace
}  // namespace vp::win
