// A layout check for window tests: every visible control lies inside its window's client area,
// and the caption of every push button, check box and option button fits on it, in the font
// the control draws with. Catches controls cut off at another DPI or by a longer translation.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

namespace vp::test {

inline void ExpectControlsFit(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&client), 2);
    for (HWND control = GetWindow(window, GW_CHILD); control;
         control = GetWindow(control, GW_HWNDNEXT)) {
        if (!IsWindowVisible(control)) continue;
        RECT box{};
        GetWindowRect(control, &box);
        const int id = GetDlgCtrlID(control);
        EXPECT_TRUE(box.left >= client.left && box.top >= client.top && box.right <= client.right &&
                    box.bottom <= client.bottom)
            << "control " << id << " reaches out of the window";

        wchar_t className[16] = {};
        GetClassNameW(control, className, 16);
        const LONG_PTR type = GetWindowLongPtrW(control, GWL_STYLE) & BS_TYPEMASK;
        const bool push = type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON;
        const bool check = type == BS_AUTOCHECKBOX || type == BS_CHECKBOX ||
                           type == BS_AUTORADIOBUTTON || type == BS_RADIOBUTTON;
        if (lstrcmpiW(className, L"Button") != 0 || !(push || check)) continue;
        std::wstring text(static_cast<size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
        text.resize(static_cast<size_t>(
            GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
        std::erase(text, L'&');
        HDC dc = GetDC(control);
        HGDIOBJ old =
            SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
        SIZE extent{};
        GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
        SelectObject(dc, old);
        ReleaseDC(control, dc);
        // A push button needs a little border, a check box its box and the gap beside it.
        const int room = push ? 6 : GetSystemMetrics(SM_CXMENUCHECK) + 4;
        EXPECT_LE(extent.cx + room, box.right - box.left)
            << "the caption of control " << id << " does not fit: " << testing::PrintToString(text);
    }
}

// Every visible text label (a static with left, centred or right text) shows all of its text:
// wrapped at its width as the control wraps it, the lines fit in its height and no word is
// wider than the label.
inline void ExpectLabelsFit(HWND window) {
    for (HWND control = GetWindow(window, GW_CHILD); control;
         control = GetWindow(control, GW_HWNDNEXT)) {
        if (!IsWindowVisible(control)) continue;
        wchar_t className[16] = {};
        GetClassNameW(control, className, 16);
        const LONG_PTR style = GetWindowLongPtrW(control, GWL_STYLE);
        const LONG_PTR type = style & SS_TYPEMASK;
        if (lstrcmpiW(className, L"Static") != 0 ||
            !(type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT ||
              type == SS_LEFTNOWORDWRAP))
            continue;
        std::wstring text(static_cast<size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
        text.resize(static_cast<size_t>(
            GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
        if (text.empty()) continue;
        RECT client{};
        GetClientRect(control, &client);
        RECT needed{0, 0, client.right, 0};
        UINT format = DT_CALCRECT | DT_EXPANDTABS;
        format |= type == SS_LEFTNOWORDWRAP ? DT_SINGLELINE : DT_WORDBREAK;
        if (style & SS_NOPREFIX) format |= DT_NOPREFIX;
        HDC dc = GetDC(control);
        HGDIOBJ old =
            SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &needed, format);
        SelectObject(dc, old);
        ReleaseDC(control, dc);
        EXPECT_TRUE(needed.right <= client.right && needed.bottom <= client.bottom)
            << "label " << GetDlgCtrlID(control) << " needs " << needed.right << "x"
            << needed.bottom << " and has " << client.right << "x" << client.bottom << ": "
            << testing::PrintToString(text);
    }
}

}  // namespace vp::test
