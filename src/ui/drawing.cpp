/*
 * Builds fonts at a chosen DPI and keeps a solid brush for control colours. The message font comes
 * from the nonclient metrics, which the system reports at its own DPI, so its height is rescaled
 * by the ratio of the two DPIs; fonts given in points go through Dpi::FontHeight.
 */
#include "ui/drawing.h"

#include <string>

namespace vp::ui {

LOGFONTW MessageLogFont(const Dpi& dpi) {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof(metrics);
    // When the metrics cannot be read, a 9-point MS Shell Dlg 2 font at the requested DPI is built
    // instead.
    if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0)) {
        LOGFONTW font{};
        font.lfHeight = dpi.FontHeight(9);
        font.lfCharSet = DEFAULT_CHARSET;
        lstrcpynW(font.lfFaceName, L"MS Shell Dlg 2", LF_FACESIZE);
        return font;
    }
    // The system gives the font for its own DPI.
    LOGFONTW font = metrics.lfMessageFont;
    const int system = SystemDpi();
    // Example: lfHeight -12 at a system DPI of 96, asked for at 144, becomes MulDiv(-12, 144, 96)
    // = -18.
    if (dpi.value() != system) font.lfHeight = MulDiv(font.lfHeight, dpi.value(), system);
    return font;
}

win::UniqueFont CreateMessageFont(const Dpi& dpi, bool bold) {
    LOGFONTW font = MessageLogFont(dpi);
    if (bold) font.lfWeight = FW_BOLD;
    return CreateFontFrom(font);
}

win::UniqueFont CreatePointFont(std::wstring_view face, int points, const Dpi& dpi, int weight) {
    LOGFONTW font{};
    font.lfHeight = dpi.FontHeight(points);
    font.lfWeight = weight;
    font.lfCharSet = DEFAULT_CHARSET;
    // A longer face is cut to LF_FACESIZE - 1 characters, leaving room for the terminating null.
    const std::wstring name(face.substr(0, LF_FACESIZE - 1));
    lstrcpynW(font.lfFaceName, name.c_str(), LF_FACESIZE);
    return CreateFontFrom(font);
}

void SetFont(HWND window, HFONT font, bool redraw) {
    if (window && font) SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(font), redraw);
}

void SolidColour::Set(COLORREF colour) {
    // The first call always makes a brush, because brush_ starts null even when the colour equals
    // colour_'s initial 0.
    if (brush_ && colour == colour_) return;
    colour_ = colour;
    brush_.reset(CreateSolidBrush(colour));
}

LRESULT ControlColours(HDC dc, const SolidColour& back, std::optional<COLORREF> text) {
    if (text) SetTextColor(dc, *text);
    SetBkColor(dc, back.colour());
    return reinterpret_cast<LRESULT>(back.brush());
}

}  // namespace vp::ui
