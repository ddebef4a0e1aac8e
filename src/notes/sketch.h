// Sketch mode's drawing: a list of line segments in the note box's pixels, each with its pen
// width and colour, grown by the mouse (freehand, or straight with Ctrl), and the bitmap file a
// sketch is saved as.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vp {

struct SketchPoint {
    int32_t x = 0, y = 0;
};

struct SketchSegment {
    SketchPoint from, to;
    uint16_t width = 1;
    uint32_t colour = 0;  // COLORREF: 0x00BBGGRR
};

class Sketch {
  public:
    static constexpr int kMinWidth = 1, kMaxWidth = 20;

    // Button down: the pen starts at the point with the current width and colour.
    void Press(SketchPoint point, int width, uint32_t colour);
    // Move with the button down; with Ctrl held nothing is drawn (a straight line follows at
    // the release). Returns whether a segment was added.
    bool Drag(SketchPoint point, bool ctrlHeld);
    // Button up; with Ctrl held a straight line from the last point. Returns whether a
    // segment was added.
    bool Release(SketchPoint point, bool ctrlHeld);

    void Clear();
    bool empty() const { return segments_.empty(); }
    const std::vector<SketchSegment>& segments() const { return segments_; }
    bool pressed() const { return pressed_; }

  private:
    std::vector<SketchSegment> segments_;
    SketchPoint last_;
    uint16_t width_ = 1;
    uint32_t colour_ = 0;
    bool pressed_ = false;
};

// The pen width as the width label shows it: the number and a space.
std::wstring PenWidthLabel(int width);

// A Windows bitmap file (24 bits per pixel, bottom-up rows padded to 4 bytes) of pixels given
// top-down as COLORREF values (0x00BBGGRR).
std::string EncodeBitmap(int width, int height, const std::vector<uint32_t>& pixels);
// The pixels of a bitmap file written by EncodeBitmap (24 bits, uncompressed); empty when the
// bytes are no such file.
struct DecodedBitmap {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;  // top-down COLORREF
};
DecodedBitmap DecodeBitmap(const std::string& bytes);

}  // namespace vp
