/*
 * Records sketch strokes as segments and converts pixel arrays to and from 24-bit bitmap files.
 * Press starts a stroke. Each Drag adds a freehand segment from the last point. With Ctrl held,
 * drags add nothing and Release adds one straight segment. The pen width and colour fixed at Press
 * apply to every segment until the next Press.
 */
#include "notes/sketch.h"

#include <algorithm>
#include <cstring>

namespace vp {

// Clamps the width to 1..20 and keeps only the 24 colour bits.
void Sketch::Press(SketchPoint point, int width, uint32_t colour) {
    last_ = point;
    width_ = static_cast<uint16_t>(std::clamp(width, kMinWidth, kMaxWidth));
    colour_ = colour & 0xFFFFFF;
    pressed_ = true;
}

// last_ advances after each segment, so the segments form a chain. With Ctrl held it stays put,
// and the straight line starts there.
bool Sketch::Drag(SketchPoint point, bool ctrlHeld) {
    if (!pressed_ || ctrlHeld) return false;
    segments_.push_back({last_, point, width_, colour_});
    last_ = point;
    return true;
}

// The stroke ends either way; only Ctrl adds a segment.
bool Sketch::Release(SketchPoint point, bool ctrlHeld) {
    if (!pressed_) return false;
    pressed_ = false;
    if (!ctrlHeld) return false;
    segments_.push_back({last_, point, width_, colour_});
    last_ = point;
    return true;
}

void Sketch::Clear() {
    segments_.clear();
    pressed_ = false;
}

std::wstring PenWidthLabel(int width) { return std::to_wstring(width) + L" "; }

namespace {

// Little-endian, as the bitmap format stores its numbers.
void Put16(std::string& out, uint32_t value) {
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>((value >> 8) & 0xFF));
}
void Put32(std::string& out, uint32_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}
// Reads the bytes high to low, so the first byte ends lowest.
uint32_t Get32(const std::string& in, size_t at) {
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<uint8_t>(in[at + i]);
    return value;
}
uint32_t Get16(const std::string& in, size_t at) {
    return static_cast<uint8_t>(in[at]) |
           (static_cast<uint32_t>(static_cast<uint8_t>(in[at + 1])) << 8);
}

constexpr size_t kHeaderBytes = 14 + 40;

}  // namespace

std::string EncodeBitmap(int width, int height, const std::vector<uint32_t>& pixels) {
    if (width <= 0 || height <= 0 ||
        pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height))
        return {};
    // Rows pad to 4 bytes; width 5 needs 15 bytes, giving a stride of 16.
    const size_t stride = (static_cast<size_t>(width) * 3 + 3) & ~size_t{3};
    const size_t imageBytes = stride * static_cast<size_t>(height);
    std::string out;
    out.reserve(kHeaderBytes + imageBytes);
    out += "BM";
    Put32(out, static_cast<uint32_t>(kHeaderBytes + imageBytes));
    Put32(out, 0);
    Put32(out, kHeaderBytes);
    Put32(out, 40);
    Put32(out, static_cast<uint32_t>(width));
    Put32(out, static_cast<uint32_t>(height));  // positive: bottom-up
    Put16(out, 1);
    Put16(out, 24);
    Put32(out, 0);  // BI_RGB
    Put32(out, static_cast<uint32_t>(imageBytes));
    Put32(out, 3780);  // 96 dots per inch in pixels per metre
    Put32(out, 3780);
    Put32(out, 0);
    Put32(out, 0);
    // Positive height means bottom-up, so the top pixel row is written last.
    for (int row = height - 1; row >= 0; --row) {
        const size_t start = out.size();
        for (int x = 0; x < width; ++x) {
            const uint32_t colour = pixels[static_cast<size_t>(row) * width + x];
            // COLORREF keeps blue in bits 16..23; the file stores B, G, R.
            out.push_back(static_cast<char>((colour >> 16) & 0xFF));  // blue
            out.push_back(static_cast<char>((colour >> 8) & 0xFF));   // green
            out.push_back(static_cast<char>(colour & 0xFF));          // red
        }
        out.append(stride - (out.size() - start), '\0');
    }
    return out;
}

// Accepts only 24-bit uncompressed files with width 1..100000 and height 1..100000 in either sign.
// Any failure returns width 0 and no pixels.
DecodedBitmap DecodeBitmap(const std::string& bytes) {
    DecodedBitmap bitmap;
    if (bytes.size() < kHeaderBytes || bytes[0] != 'B' || bytes[1] != 'M') return bitmap;
    const uint32_t offset = Get32(bytes, 10);
    const auto width = static_cast<int32_t>(Get32(bytes, 18));
    const auto height = static_cast<int32_t>(Get32(bytes, 22));
    if (Get16(bytes, 28) != 24 || Get32(bytes, 30) != 0 || width <= 0 || height == 0 ||
        width > 100000 || height > 100000 || height < -100000)
        return bitmap;
    const int rows = height < 0 ? -height : height;
    const size_t stride = (static_cast<size_t>(width) * 3 + 3) & ~size_t{3};
    if (offset > bytes.size() || bytes.size() - offset < stride * static_cast<size_t>(rows))
        return bitmap;
    bitmap.width = width;
    bitmap.height = rows;
    bitmap.pixels.resize(static_cast<size_t>(width) * rows);
    for (int row = 0; row < rows; ++row) {
        // Negative height means top-down rows; otherwise the first stored row is the bottom.
        const int target = height < 0 ? row : rows - 1 - row;
        const size_t start = offset + stride * static_cast<size_t>(row);
        for (int x = 0; x < width; ++x) {
            const size_t at = start + static_cast<size_t>(x) * 3;
            const uint32_t blue = static_cast<uint8_t>(bytes[at]);
            const uint32_t green = static_cast<uint8_t>(bytes[at + 1]);
            const uint32_t red = static_cast<uint8_t>(bytes[at + 2]);
            bitmap.pixels[static_cast<size_t>(target) * width + x] =
                red | (green << 8) | (blue << 16);
        }
    }
    return bitmap;
}

}  // namespace vp
