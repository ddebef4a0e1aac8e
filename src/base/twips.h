// Twips, the unit the stored window and strip geometry uses: 1440 to the inch, whatever the
// screen's DPI.
#pragma once

namespace vp {

inline constexpr int kTwipsPerInch = 1440;

// A rectangle in twips.
struct TwipRect {
    int left = 0, top = 0, width = 0, height = 0;
    int right() const { return left + width; }
    int bottom() const { return top + height; }
    bool operator==(const TwipRect&) const = default;
};

}  // namespace vp
