// Dots per inch: the one place that asks the system for them, and the scaling that every window
// does with them. Layouts are written in pixels at 96 DPI and scaled once, here.
#pragma once

#include <windows.h>

namespace vp::ui {

// Asks for per-monitor (v2) awareness where the system has it; false where it does not or the
// process already has an awareness (set by its manifest). Call before the first window.
bool UsePerMonitorDpi();

// The DPI a window is drawn at: the window's monitor under per-monitor awareness, otherwise
// the system's. A null window gives the system's DPI. Never less than 1.
int DpiOf(HWND window);
int SystemDpi();

class Dpi {
  public:
    static constexpr int kDesign = 96;  // the DPI layouts are written for

    explicit constexpr Dpi(int dpi = kDesign) : dpi_(dpi > 0 ? dpi : kDesign) {}
    static Dpi Of(HWND window) { return Dpi(DpiOf(window)); }
    static Dpi System() { return Dpi(SystemDpi()); }

    int value() const { return dpi_; }
    // 96-DPI pixels to pixels at this DPI, and back.
    int Scale(int designPixels) const { return MulDiv(designPixels, dpi_, kDesign); }
    int Unscale(int pixels) const { return MulDiv(pixels, kDesign, dpi_); }
    RECT Scale(const RECT& design) const {
        return {Scale(design.left), Scale(design.top), Scale(design.right), Scale(design.bottom)};
    }
    // Font heights: points to pixels (negative, as LOGFONT wants a character height).
    int FontHeight(int points) const { return -MulDiv(points, dpi_, 72); }
    // Twips (1/1440 inch) are kept only where stored settings hold them.
    int TwipsToPixels(int twips) const { return MulDiv(twips, dpi_, 1440); }
    int PixelsToTwips(int pixels) const { return MulDiv(pixels, 1440, dpi_); }

  private:
    int dpi_;
};

}  // namespace vp::ui
