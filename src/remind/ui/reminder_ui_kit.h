// Small pieces the reminder windows share: pixel scaling for the screen's DPI, the message
// font, child-control creation and a modal loop that keeps the rest of the program's windows
// alive but disabled.
#pragma once

#include <windows.h>

#include <string>

#include "platform/handles.h"

namespace vp::ui {

// Design pixels (96 DPI) to screen pixels.
class Scale {
  public:
    Scale();
    int operator()(int designPixels) const { return MulDiv(designPixels, dpi_, 96); }
    int dpi() const { return dpi_; }

  private:
    int dpi_ = 96;
};

// The system's message font at the screen's DPI; bold on request.
win::UniqueFont CreateMessageFont(bool bold = false);

// A child control with the font set. id doubles as its menu handle.
HWND AddControl(HWND parent, const wchar_t* className, const std::wstring& text, DWORD style, int x,
                int y, int width, int height, int id, HFONT font, DWORD exStyle = 0);

// Runs messages until `done` is set; the owner is disabled meanwhile. Tab, Enter and Escape work
// as in a dialog. A WM_QUIT met on the way is posted again for the main loop.
void RunModalLoop(HWND window, HWND owner, const bool& done);

// Converts lone line feeds to CR LF, as edit controls need.
std::wstring WithCrLf(const std::wstring& text);

}  // namespace vp::ui
