// The image note on real controls: every picture kind the note tree accepts is decoded, drawn
// into ImgNote scaled to the note area, and its bitmap deleted when the picture goes.
#include <windows.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "notes/ui/window_note_view.h"
#include "support/english_note_texts.h"

namespace vp {
namespace {

// The fixtures are 40 x 20 pictures (32 x 32 for icons): red on the left, blue on the right.
std::wstring Fixture(const wchar_t* name) {
    // VP_SOURCE_DIR and the literal are adjacent string literals, so they join at compile time
    // into one narrow, forward-slash path to the fixture folder.
    std::string folder = VP_SOURCE_DIR "/tests/notes/ui/pictures/";
    std::wstring path = L"Z:";
    // Each byte is widened on its own and '/' becomes '\\', so the folder is taken as plain ASCII;
    // for example "/src/vp/" comes out as "Z:\\src\\vp\\".
    for (char ch : folder) path.push_back(ch == '/' ? L'\\' : static_cast<wchar_t>(ch));
    return path + name;
}

// GetTempPathW ends the folder with a backslash, so the name is appended directly.
std::wstring TempFile(const wchar_t* name) {
    wchar_t folder[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, folder);
    return std::wstring(folder) + name;
}

// Width / 2 is integer division, so for 40 the halves are columns 0 to 19 and 20 to 39. FillRect
// only uses the brushes, and they are deleted once both halves are filled.
void DrawHalves(HDC dc, int width, int height) {
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0)), blue = CreateSolidBrush(RGB(0, 0, 255));
    const RECT left{0, 0, width / 2, height}, right{width / 2, 0, width, height};
    FillRect(dc, &left, red);
    FillRect(dc, &right, blue);
    DeleteObject(red);
    DeleteObject(blue);
}

// A placeable Windows metafile (the form picture loaders read), 40 x 20 at 96 per inch.
std::wstring WriteWmf() {
    // A null file name records the metafile in memory. The window extent of 40 x 20 gives the
    // drawing its logical size.
    HDC dc = CreateMetaFileW(nullptr);
    SetWindowExtEx(dc, 40, 20, nullptr);
    DrawHalves(dc, 40, 20);
    HMETAFILE metafile = CloseMetaFile(dc);
    // The first call with no buffer returns the byte count, and the second call copies that many
    // bytes.
    const UINT size = GetMetaFileBitsEx(metafile, 0, nullptr);
    std::vector<char> bits(size);
    GetMetaFileBitsEx(metafile, size, bits.data());
    DeleteMetaFile(metafile);
    // The eleven header words go in front of the records. Words 5 and 6 hold the 40 x 20 right and
    // bottom edges, and word 7 holds the 96 units per inch.
    WORD header[11] = {0xCDD7, 0x9AC6, 0, 0, 0, 40, 20, 96, 0, 0, 0};
    // The last word starts at zero and collects the XOR of the first ten words, the checksum that
    // readers of this header compare.
    for (int i = 0; i < 10; ++i) header[10] ^= header[i];
    const std::wstring path = TempFile(L"vp-image-note.wmf");
    // CREATE_ALWAYS replaces a file left in the temporary folder by a previous run.
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    WriteFile(file, header, sizeof(header), &written, nullptr);
    WriteFile(file, bits.data(), size, &written, nullptr);
    CloseHandle(file);
    return path;
}

// The enhanced metafile is written straight to disk with a frame in hundredths of a millimetre
// taken from the screen's DPI. At 96 DPI, MulDiv(40, 2540, 96) = 1058 and MulDiv(20, 2540, 96) =
// 529.
std::wstring WriteEmf() {
    const std::wstring path = TempFile(L"vp-image-note.emf");
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    // Bounds in hundredths of a millimetre: 40 x 20 pixels of this screen.
    const RECT bounds{0, 0, MulDiv(40, 2540, dpi), MulDiv(20, 2540, dpi)};
    // The screen DC is the reference device for the metafile's resolution.
    HDC dc = CreateEnhMetaFileW(screen, path.c_str(), &bounds, nullptr);
    ReleaseDC(nullptr, screen);
    DrawHalves(dc, 40, 20);
    // Closing finishes the file on disk, and the returned handle is deleted at once. The file
    // itself stays for the loader.
    DeleteEnhMetaFile(CloseEnhMetaFile(dc));
    return path;
}

struct Pixels {
    SIZE size{};
    COLORREF left = 0, right = 0;  // at a quarter and three quarters of the width
};

// If GetObjectW fails, for example on a null handle, the result has zero size and both samples are
// 0. For a 40 x 20 bitmap the samples come from (10, 10) and (30, 10). The old object is selected
// back before DeleteDC so the bitmap is not left selected in the memory DC.
Pixels Read(HBITMAP bitmap) {
    Pixels pixels;
    BITMAP info{};
    if (!GetObjectW(bitmap, sizeof(info), &info)) return pixels;
    pixels.size = {info.bmWidth, info.bmHeight};
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    pixels.left = GetPixel(dc, info.bmWidth / 4, info.bmHeight / 2);
    pixels.right = GetPixel(dc, info.bmWidth * 3 / 4, info.bmHeight / 2);
    SelectObject(dc, old);
    DeleteDC(dc);
    return pixels;
}

// The thresholds leave room for colours shifted by JPEG compression or by smoothing while scaling.
// Pure red (255, 0, 0) passes, and a grey or purple blend fails both tests.
bool Reddish(COLORREF c) { return GetRValue(c) > 180 && GetGValue(c) < 80 && GetBValue(c) < 80; }
bool Bluish(COLORREF c) { return GetBValue(c) > 180 && GetRValue(c) < 80 && GetGValue(c) < 80; }

class ImageNoteTest : public ::testing::Test {
  protected:
    ImageNoteTest() {
        // The parent is a visible popup. The picture control is created without WS_VISIBLE, so it
        // starts hidden and the tests can see ShowImage reveal it.
        parent = CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr,
                                 nullptr, nullptr, nullptr);
        controls.text = CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE | ES_MULTILINE, 0, 0,
                                        300, 200, parent, nullptr, nullptr, nullptr);
        controls.image = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | SS_BITMAP | SS_CENTERIMAGE,
                                         0, 0, 300, 200, parent, nullptr, nullptr, nullptr);
    }
    // Destroying the parent also destroys both child controls.
    ~ImageNoteTest() override { DestroyWindow(parent); }
    // STM_GETIMAGE returns the bitmap handle currently set on the picture control, or null when
    // none is set.
    HBITMAP Shown() const {
        return reinterpret_cast<HBITMAP>(
            SendMessageW(controls.image, STM_GETIMAGE, IMAGE_BITMAP, 0));
    }

    HWND parent = nullptr;
    NoteControls controls;
    test::EnglishNoteTexts texts;
};

TEST_F(ImageNoteTest, EveryPictureKindIsShownAndItsBitmapDeletedWhenItGoes) {
    struct Case {
        std::wstring path;
        SIZE size;
    };
    // The 300 x 200 note area is larger than every fixture, so each picture is expected at its own
    // size: 40 x 20, or 32 x 32 for the icon and cursor.
    const std::vector<Case> cases = {
        {Fixture(L"picture.bmp"), {40, 20}},
        {Fixture(L"picture.jpg"), {40, 20}},
        {Fixture(L"picture.gif"), {40, 20}},
        {Fixture(L"picture.ico"), {32, 32}},
        {Fixture(L"picture.cur"), {32, 32}},
        {WriteWmf(), {40, 20}},
        {WriteEmf(), {40, 20}},
    };
    WindowNoteView view(controls, texts);
    for (const Case& c : cases) {
        // The wide path is narrowed unit by unit only to label failures.
        SCOPED_TRACE(testing::Message() << std::string(c.path.begin(), c.path.end()));
        view.ShowImage(c.path);
        EXPECT_TRUE(IsWindowVisible(controls.image));
        EXPECT_FALSE(IsWindowVisible(controls.text));
        HBITMAP shown = Shown();
        ASSERT_NE(shown, nullptr) << "no picture";
        const Pixels pixels = Read(shown);
        // The tolerance of 1 pixel allows for rounding when metafile frames in hundredths of a
        // millimetre are turned back into pixels.
        EXPECT_NEAR(pixels.size.cx, c.size.cx, 1);
        EXPECT_NEAR(pixels.size.cy, c.size.cy, 1);
        EXPECT_TRUE(Reddish(pixels.left)) << std::hex << pixels.left;
        EXPECT_TRUE(Bluish(pixels.right)) << std::hex << pixels.right;
        view.HideImage();
        EXPECT_EQ(Shown(), nullptr);
        // GetObjectType returns 0 once a handle no longer names a GDI object. This shows that
        // HideImage deleted the bitmap, not merely took it off the control.
        EXPECT_EQ(GetObjectType(shown), 0u) << "the bitmap was leaked";
        EXPECT_TRUE(IsWindowVisible(controls.text));
    }
}

TEST_F(ImageNoteTest, LargePicturesAreScaledIntoTheNoteAreaAndBadFilesLeaveItEmpty) {
    // Only the text control shrinks to 20 x 30, while the picture control keeps 300 x 200. A 40 x
    // 20 picture scaled by min(20/40, 30/20) = 0.5 gives the expected 20 x 10.
    SetWindowPos(controls.text, nullptr, 0, 0, 20, 30, SWP_NOZORDER);
    WindowNoteView view(controls, texts);
    view.ShowImage(Fixture(L"picture.bmp"));
    const Pixels pixels = Read(Shown());
    EXPECT_EQ(pixels.size.cx, 20);
    EXPECT_EQ(pixels.size.cy, 10) << "proportions kept";
    EXPECT_TRUE(Reddish(pixels.left));
    EXPECT_TRUE(Bluish(pixels.right));

    // A second picture replaces the first, whose bitmap goes.
    HBITMAP first = Shown();
    view.ShowImage(Fixture(L"picture.gif"));
    EXPECT_NE(Shown(), nullptr);
    EXPECT_EQ(GetObjectType(first), 0u);

    // Neither a missing file nor a text file that is not a picture yields a bitmap, yet the
    // picture control stays the visible one.
    for (const wchar_t* bad : {L"Z:\\nowhere\\missing.jpg", L"C:\\windows\\win.ini"}) {
        view.ShowImage(bad);
        EXPECT_EQ(Shown(), nullptr) << bad;
        EXPECT_TRUE(IsWindowVisible(controls.image));
    }
}

// The note area changes with the window: the picture is drawn again for the new size (after the
// resize has come to rest), never larger than it is.
TEST_F(ImageNoteTest, PictureIsDrawnAgainWhenTheNoteAreaChangesItsSize) {
    auto resize = [&](int width, int height) {
        for (HWND control : {controls.text, controls.image})
            SetWindowPos(control, nullptr, 0, 0, width, height, SWP_NOZORDER | SWP_NOMOVE);
        // The redraw waits for the resize to end.
        for (DWORD until = GetTickCount() + 600; static_cast<int>(until - GetTickCount()) > 0;) {
            MSG message;
            while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
            Sleep(10);
        }
    };
    resize(20, 30);
    WindowNoteView view(controls, texts);
    view.ShowImage(Fixture(L"picture.bmp"));
    HBITMAP small = Shown();
    EXPECT_EQ(Read(small).size.cx, 20);

    resize(300, 200);
    const Pixels grown = Read(Shown());
    // In 300 x 200 a 40 x 20 picture could grow, but it is expected to stay 40 x 20.
    EXPECT_EQ(grown.size.cx, 40) << "not drawn again, or enlarged beyond its size";
    EXPECT_EQ(grown.size.cy, 20);
    EXPECT_TRUE(Reddish(grown.left));
    EXPECT_TRUE(Bluish(grown.right));
    EXPECT_EQ(GetObjectType(small), 0u) << "the bitmap of the old size was leaked";

    // Scaling 40 x 20 into 10 x 30 uses 10/40 = 0.25, which gives 10 x 5.
    resize(10, 30);
    EXPECT_EQ(Read(Shown()).size.cx, 10);
    EXPECT_EQ(Read(Shown()).size.cy, 5);

    // A text note shown again: a resize draws no picture.
    view.HideImage();
    resize(200, 100);
    EXPECT_EQ(Shown(), nullptr);
}

}  // namespace
}  // namespace vp
