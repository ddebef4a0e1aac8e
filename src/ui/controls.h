// Child controls of a window, placed in pixels at 96 DPI and scaled once by the window's Dpi.
// (Dialogs place theirs in dialog units in their template instead.)
#pragma once

#include <windows.h>

#include <string_view>

#include "ui/dpi.h"
#include "ui/window.h"

namespace vp::ui {

// A control at 96 DPI. WS_CHILD is added to the style; add WS_VISIBLE to see it.
struct ControlSpec {
    const wchar_t* className;  // L"BUTTON", WC_TREEVIEWW ...
    int id = 0;
    std::wstring_view text;
    DWORD style = 0;
    int x = 0, y = 0, width = 0, height = 0;
    DWORD exStyle = 0;
};

// Creates the control, scaled by dpi, with the font set; null when it failed.
HWND AddControl(HWND parent, const ControlSpec& spec, const Dpi& dpi, HFONT font);
// Moves a control to a place given at 96 DPI.
void PlaceControl(HWND control, const Dpi& dpi, int x, int y, int width, int height);

// Sizes spec's window for a client area of clientWidth x clientHeight pixels (its frame from
// spec's styles) and puts it in the middle of the work area.
void CentreOnWorkArea(WindowSpec& spec, int clientWidth, int clientHeight);

// The class of a large multi-line text box: the system's edit box (same look, same messages,
// same wrapping) with a device context of its own, registered for instance on first use.
// Word wrapping measures every wrapped piece of a line through a DC of the box; a shared DC
// costs a trip to the window server for each fetch and release, which made the better part of
// putting a megabyte of text into a narrow box. The box's own DC is fetched once. Falls back
// to L"EDIT" when the class cannot be registered.
const wchar_t* PrivateDcEditClass(HINSTANCE instance);

// Items of a dialog or window by control id.
inline HWND Item(HWND parent, int id) { return GetDlgItem(parent, id); }

}  // namespace vp::ui
