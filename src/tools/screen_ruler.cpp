/*
 * Measures a path drawn on screen. RulerPath collects up to kMaxPoints corners, Pixels turns them
 * into one length, and the free functions convert that length to centimetres and format it.
 */
#include "tools/screen_ruler.h"

#include <cmath>

#include "tools/number_text.h"

namespace vp::tools {

bool RulerPath::Add(ScreenPoint point) {
    // Once the tenth point is stored, every later point is refused and false is returned, so the
    // path never grows past kMaxPoints.
    if (full()) return false;
    points_.push_back(point);
    return true;
}

double RulerPath::Pixels() const {
    // Starting at 1 counts the end pixel: points (0,0) and (3,4) give 1 + 5 = 6, and an empty or
    // one-point path gives 1.
    double length = 1;
    for (size_t i = 1; i < points_.size(); ++i)
        length += std::hypot(double(points_[i].x - points_[i - 1].x),
                             double(points_[i].y - points_[i - 1].y));
    return length;
}

double PixelsToCentimetres(double pixels, int dpi) {
    if (dpi <= 0) dpi = 96;
    // At 96 dpi a pixel is 15 twips, so 100 pixels give 1500 / 567 ≈ 2.65 cm; a dpi of 0 or less
    // is taken as 96.
    const double twipsPerPixel = 1440.0 / dpi;
    return pixels * twipsPerPixel / 567.0;
}

std::wstring RulerNumber(double value, std::wstring_view separator) {
    return FormatNumber(RoundHalfEven(value, 2), separator);
}

}  // namespace vp::tools
