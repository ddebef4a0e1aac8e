/*
 * Turns a picture file into a bitmap for display. LoadPictureBitmap sends .cur and .ico names to
 * the icon loader and every other name to the OLE picture loader. Each loader finds a natural
 * pixel size, Fitted shrinks it into the fit box, and DrawBitmap paints it on the background
 * colour in a memory DC. Any failed step yields a null bitmap.
 */
#include "platform/picture_file.h"

#include <ole2.h>
#include <olectl.h>

#include <algorithm>
#include <string>

namespace vp::win {
namespace {

// Larger files are not pictures a note shows; reading them whole would only cost memory.
constexpr DWORD kMaxPictureBytes = 64u << 20;
// HIMETRIC units are hundredths of a millimetre, 2540 to the inch: 2540 units shown at 96 DPI come
// out as 96 pixels.
constexpr LONG kHimetricPerInch = 2540;

// Releases a COM pointer at scope end; later declarations release first, so the picture goes
// before the stream it was read from.
struct ReleaseOnExit {
    IUnknown* object;
    ~ReleaseOnExit() {
        if (object) object->Release();
    }
};

// Ordinal, case-insensitive match of the tail, so "PHOTO.CUR" ends with ".cur"; a text shorter
// than the suffix never matches.
bool EndsWithNoCase(std::wstring_view text, std::wstring_view suffix) {
    return text.size() >= suffix.size() &&
           CompareStringOrdinal(text.data() + text.size() - suffix.size(),
                                static_cast<int>(suffix.size()), suffix.data(),
                                static_cast<int>(suffix.size()), TRUE) == CSTR_EQUAL;
}

// Shrinks with one scale for both sides and never enlarges. For example, 400x200 into 100x100
// takes min(0.25, 0.5) = 0.25 and gives 100x50, while 50x30 comes back unchanged. A fit side below
// 1 counts as 1, and each result side is at least 1. An empty natural size gives {0, 0}, which
// DrawBitmap turns into a null bitmap.
SIZE Fitted(SIZE natural, SIZE fit) {
    if (natural.cx <= 0 || natural.cy <= 0) return {0, 0};
    fit.cx = std::max<LONG>(fit.cx, 1);
    fit.cy = std::max<LONG>(fit.cy, 1);
    if (natural.cx <= fit.cx && natural.cy <= fit.cy) return natural;
    const double scale = std::min(double(fit.cx) / natural.cx, double(fit.cy) / natural.cy);
    return {std::max<LONG>(1, LONG(natural.cx * scale)),
            std::max<LONG>(1, LONG(natural.cy * scale))};
}

// A screen-compatible bitmap of the size, filled with the background, selected into a memory DC
// while `draw` runs.
template <typename Draw>
UniqueBitmap DrawBitmap(SIZE size, COLORREF background, Draw&& draw) {
    if (size.cx <= 0 || size.cy <= 0) return {};
    UniqueBitmap bitmap;
    {
        // The screen DC only supplies the screen's bitmap format and is released when this block
        // ends.
        const WindowDC screen(nullptr);
        bitmap.reset(CreateCompatibleBitmap(screen.get(), size.cx, size.cy));
    }
    const MemoryDC memory;
    if (!bitmap || !memory.get()) return {};
    HGDIOBJ old = SelectObject(memory.get(), bitmap.get());
    const RECT all{0, 0, size.cx, size.cy};
    UniqueBrush brush(CreateSolidBrush(background));
    FillRect(memory.get(), &all, brush.get());
    const bool drawn = draw(memory.get());
    // The bitmap is selected back out before it is returned or freed, since a bitmap selected into
    // a DC cannot be used elsewhere.
    SelectObject(memory.get(), old);
    return drawn ? std::move(bitmap) : UniqueBitmap();
}

// Icons and cursors through the icon loader (the picture loader does not read cursors).
UniqueBitmap LoadIconPicture(const std::wstring& path, bool cursor, SIZE fit, COLORREF background) {
    HANDLE loaded = LoadImageW(nullptr, path.c_str(), cursor ? IMAGE_CURSOR : IMAGE_ICON, 0, 0,
                               LR_LOADFROMFILE | LR_DEFAULTSIZE);
    if (!loaded) return {};
    HICON icon = static_cast<HICON>(loaded);
    SIZE natural{GetSystemMetrics(cursor ? SM_CXCURSOR : SM_CXICON),
                 GetSystemMetrics(cursor ? SM_CYCURSOR : SM_CYICON)};
    ICONINFO info{};
    // GetIconInfo hands out copies of the colour and mask bitmaps, deleted below; their size
    // replaces the system icon metrics.
    if (GetIconInfo(icon, &info)) {
        BITMAP bits{};
        if (info.hbmColor && GetObjectW(info.hbmColor, sizeof(bits), &bits)) {
            natural = {bits.bmWidth, bits.bmHeight};
        } else if (info.hbmMask && GetObjectW(info.hbmMask, sizeof(bits), &bits)) {
            natural = {bits.bmWidth, bits.bmHeight / 2};  // monochrome: AND and XOR masks
        }
        if (info.hbmColor) DeleteObject(info.hbmColor);
        if (info.hbmMask) DeleteObject(info.hbmMask);
    }
    const SIZE size = Fitted(natural, fit);
    UniqueBitmap bitmap = DrawBitmap(size, background, [&](HDC dc) {
        return DrawIconEx(dc, 0, 0, icon, size.cx, size.cy, 0, nullptr, DI_NORMAL) != 0;
    });
    if (cursor)
        DestroyCursor(icon);
    else
        DestroyIcon(icon);
    return bitmap;
}

// Bitmaps, JPEG, GIF, metafiles and icons through the system's picture loader.
UniqueBitmap LoadOlePicture(const std::wstring& path, SIZE fit, int dpi, COLORREF background) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return {};
    LARGE_INTEGER length{};
    // Empty files and files above kMaxPictureBytes are not read; the cap also keeps the length
    // within the DWORD that ReadFile takes.
    const bool sized =
        GetFileSizeEx(file, &length) && length.QuadPart > 0 && length.QuadPart <= kMaxPictureBytes;
    HGLOBAL memory = sized ? GlobalAlloc(GMEM_MOVEABLE, SIZE_T(length.QuadPart)) : nullptr;
    bool read = false;
    if (memory) {
        DWORD got = 0;
        void* bytes = GlobalLock(memory);
        read = bytes && ReadFile(file, bytes, DWORD(length.QuadPart), &got, nullptr) &&
               got == DWORD(length.QuadPart);
        GlobalUnlock(memory);
    }
    CloseHandle(file);
    if (!read) {
        if (memory) GlobalFree(memory);
        return {};
    }
    IStream* stream = nullptr;
    // With TRUE the stream owns the memory once created and frees it on its final Release; only a
    // failed creation leaves it to be freed here.
    if (FAILED(CreateStreamOnHGlobal(memory, TRUE, &stream))) {
        GlobalFree(memory);
        return {};
    }
    ReleaseOnExit releaseStream{stream};
    IPicture* picture = nullptr;
    if (FAILED(OleLoadPicture(stream, LONG(length.QuadPart), FALSE, IID_IPicture,
                              reinterpret_cast<void**>(&picture))) ||
        !picture)
        return {};
    ReleaseOnExit releasePicture{picture};
    OLE_XSIZE_HIMETRIC width = 0;
    OLE_YSIZE_HIMETRIC height = 0;
    if (FAILED(picture->get_Width(&width)) || FAILED(picture->get_Height(&height))) return {};
    // MulDiv rounds width × dpi / 2540, so 5080 HIMETRIC at 120 DPI gives 240 pixels.
    const SIZE natural{MulDiv(width, dpi, kHimetricPerInch), MulDiv(height, dpi, kHimetricPerInch)};
    const SIZE size = Fitted(natural, fit);
    return DrawBitmap(size, background, [&](HDC dc) {
        // HIMETRIC runs upwards: the source starts at the bottom with a negative height.
        return SUCCEEDED(
            picture->Render(dc, 0, 0, size.cx, size.cy, 0, height, width, -height, nullptr));
    });
}

}  // namespace

// The loader is chosen by the name's extension alone, not by the file's content.
UniqueBitmap LoadPictureBitmap(std::wstring_view path, SIZE fit, int dpi, COLORREF background) {
    const std::wstring file(path);
    if (EndsWithNoCase(path, L".cur")) return LoadIconPicture(file, true, fit, background);
    if (EndsWithNoCase(path, L".ico")) return LoadIconPicture(file, false, fit, background);
    return LoadOlePicture(file, fit, dpi, background);
}

}  // namespace vp::win
