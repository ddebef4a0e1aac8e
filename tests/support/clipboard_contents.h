// Filling and reading the real clipboard in tests: raw bytes per format, a small picture, and
// a registered format of the test's own.
#pragma once

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vp::test {

using Bytes = std::vector<uint8_t>;

inline Bytes TextBytes(const std::wstring& text) {
    Bytes bytes((text.size() + 1) * sizeof(wchar_t));
    std::memcpy(bytes.data(), text.c_str(), bytes.size());
    return bytes;
}

// A 2 by 2 picture of four different colours as a packed 32-bit DIB.
inline Bytes SmallPicture() {
    BITMAPINFOHEADER header{};
    header.biSize = sizeof(header);
    header.biWidth = 2;
    header.biHeight = 2;
    header.biPlanes = 1;
    header.biBitCount = 32;
    header.biCompression = BI_RGB;
    const uint32_t pixels[4] = {0x00FF0000, 0x0000FF00, 0x000000FF, 0x00123456};
    Bytes bytes(sizeof(header) + sizeof(pixels));
    std::memcpy(bytes.data(), &header, sizeof(header));
    std::memcpy(bytes.data() + sizeof(header), pixels, sizeof(pixels));
    return bytes;
}

// The pixels of a packed DIB with a plain header (after the header; no colour table).
inline Bytes DibPixels(const Bytes& dib) {
    if (dib.size() < sizeof(BITMAPINFOHEADER)) return {};
    BITMAPINFOHEADER header;
    std::memcpy(&header, dib.data(), sizeof(header));
    const size_t offset = header.biSize + (header.biCompression == BI_BITFIELDS ? 12 : 0);
    const size_t size = static_cast<size_t>(header.biWidth) * std::abs(header.biHeight) * 4;
    if (header.biBitCount != 32 || dib.size() < offset + size) return {};
    return Bytes(dib.begin() + static_cast<ptrdiff_t>(offset),
                 dib.begin() + static_cast<ptrdiff_t>(offset + size));
}

inline UINT PrivateFormat() { return RegisterClipboardFormatW(L"Vellumpad test private format"); }

// Empties the clipboard and puts the given formats on it.
inline bool FillClipboard(HWND owner, const std::vector<std::pair<UINT, Bytes>>& formats) {
    if (!OpenClipboard(owner)) return false;
    bool all = EmptyClipboard() != FALSE;
    for (const auto& [format, bytes] : formats) {
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
        if (!block) {
            all = false;
            continue;
        }
        std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
        GlobalUnlock(block);
        if (!SetClipboardData(format, block)) {
            GlobalFree(block);
            all = false;
        }
    }
    CloseClipboard();
    return all;
}

// The bytes of a format on the clipboard; nullopt when it is not there.
inline std::optional<Bytes> ClipboardFormat(HWND owner, UINT format) {
    if (!OpenClipboard(owner)) return std::nullopt;
    std::optional<Bytes> bytes;
    if (HANDLE data = GetClipboardData(format)) {
        const auto* locked = static_cast<const uint8_t*>(GlobalLock(data));
        if (locked) bytes = Bytes(locked, locked + GlobalSize(data));
        GlobalUnlock(data);
    }
    CloseClipboard();
    return bytes;
}

inline std::wstring ClipboardText(HWND owner) {
    const auto bytes = ClipboardFormat(owner, CF_UNICODETEXT);
    if (!bytes) return L"<none>";
    std::wstring text(bytes->size() / sizeof(wchar_t), L'\0');
    std::memcpy(text.data(), bytes->data(), text.size() * sizeof(wchar_t));
    return text.c_str();
}

}  // namespace vp::test
