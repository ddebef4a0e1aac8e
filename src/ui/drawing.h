// Fonts and colours of the windows: the system's message font at a window's DPI, fonts given in
// points, and a solid colour with its brush for WM_CTLCOLOR* answers.
#pragma once

#include <windows.h>

#include <optional>
#include <string_view>

#include "platform/handles.h"
#include "ui/dpi.h"

namespace vp::ui {

// The system's message font as it looks at dpi.
LOGFONTW MessageLogFont(const Dpi& dpi);
win::UniqueFont CreateMessageFont(const Dpi& dpi, bool bold = false);
// A font by face and size in points at dpi (the face's default character set).
win::UniqueFont CreatePointFont(std::wstring_view face, int points, const Dpi& dpi,
                                int weight = FW_NORMAL);
// Any font, at the height its LOGFONT names; null when the system refuses it.
inline win::UniqueFont CreateFontFrom(const LOGFONTW& font) {
    return win::UniqueFont(CreateFontIndirectW(&font));
}
// Sets a window's font (the window does not own it); redraws when asked.
void SetFont(HWND window, HFONT font, bool redraw = false);

// A colour and the brush that paints it, made again only when the colour changes.
class SolidColour {
  public:
    explicit SolidColour(COLORREF colour = RGB(255, 255, 255)) { Set(colour); }
    void Set(COLORREF colour);
    COLORREF colour() const { return colour_; }
    HBRUSH brush() const { return brush_.get(); }

  private:
    COLORREF colour_ = 0;
    win::UniqueBrush brush_;
};

// The answer to WM_CTLCOLOR*: text colour (when given) and background set on the DC, the
// background's brush returned for the window procedure to give back.
LRESULT ControlColours(HDC dc, const SolidColour& back, std::optional<COLORREF> text = {});

}  // namespace vp::ui
