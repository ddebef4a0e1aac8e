// The path of a screen measurement: up to ten corners in screen pixels, its length in pixels
// (the end pixel counts) and in centimetres at the monitor's DPI.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vp::tools {

struct ScreenPoint {
    int x = 0, y = 0;
};

class RulerPath {
  public:
    static constexpr int kMaxPoints = 10;

    void Clear() { points_.clear(); }
    // False when the path already has its ten points (the measurement then ends).
    bool Add(ScreenPoint point);
    bool full() const { return points_.size() >= kMaxPoints; }
    const std::vector<ScreenPoint>& points() const { return points_; }

    // 1 + the sum of the straight distances between consecutive points.
    double Pixels() const;

  private:
    std::vector<ScreenPoint> points_;
};

// Pixels as centimetres on a screen of `dpi` pixels per inch (1440 twips an inch, 567 a cm).
double PixelsToCentimetres(double pixels, int dpi);
// A length with 2 decimals at most, in the system's decimal separator.
std::wstring RulerNumber(double value, std::wstring_view separator);

}  // namespace vp::tools
