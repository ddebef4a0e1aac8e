// The tooltip control of a window in this thread's tests.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <string>

namespace vp::test {

namespace detail {
struct ToolTipSearch {
    HWND owner;
    HWND found = nullptr;
};
inline BOOL CALLBACK TakeOwnedToolTip(HWND candidate, LPARAM param) {
    auto* search = reinterpret_cast<ToolTipSearch*>(param);
    wchar_t cls[64] = {};
    GetClassNameW(candidate, cls, 64);
    if (std::wstring(cls) != TOOLTIPS_CLASSW || GetWindow(candidate, GW_OWNER) != search->owner)
        return TRUE;
    search->found = candidate;
    return FALSE;
}
}  // namespace detail

// The tooltip control that owner owns, or null. A popup made with a child window for its parent
// is owned by that child's top-level window: ask with the top-level window.
inline HWND ToolTipOwnedBy(HWND owner) {
    detail::ToolTipSearch search{owner};
    EnumThreadWindows(GetCurrentThreadId(), detail::TakeOwnedToolTip,
                      reinterpret_cast<LPARAM>(&search));
    return search.found;
}

}  // namespace vp::test
