/*
 * Replaces "#<id>" placeholders in a freshly loaded window by catalogue texts. ApplyTexts does the
 * caption, then each descendant control, then the menu bar through ApplyTextsToMenu, then tool-tip
 * controls found among the thread's top-level windows and the window's descendants. Each site
 * reads its text, skips anything not starting with "#", asks TextCatalogue::ResolvePlaceholder and
 * writes back only when the result differs.
 */
#include "core/ui/apply_texts.h"

#include <commctrl.h>

#include <string>
#include <vector>

namespace vp {

namespace {

std::wstring WindowText(HWND window) {
    int length = GetWindowTextLengthW(window);
    if (length <= 0) return {};
    // One extra place for the terminator; the resize keeps only the count GetWindowTextW actually
    // copied, which may be shorter.
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(window, text.data(), length + 1)));
    return text;
}

// A lone "#" is rejected; ResolvePlaceholder does the stricter digit check.
bool IsPlaceholder(const std::wstring& text) { return text.size() > 1 && text.front() == L'#'; }

void ResolveWindowText(HWND window, const TextCatalogue& texts) {
    std::wstring text = WindowText(window);
    if (!IsPlaceholder(text)) return;
    std::wstring resolved = texts.ResolvePlaceholder(text);
    if (resolved != text) SetWindowTextW(window, resolved.c_str());
}

BOOL CALLBACK ApplyToChild(HWND child, LPARAM param) {
    // EnumChildWindows visits all descendants, not just direct children; returning TRUE keeps the
    // enumeration going.
    ResolveWindowText(child, *reinterpret_cast<const TextCatalogue*>(param));
    return TRUE;
}

// The tool tips of one tool-tip control; a tip given as a text callback is left alone.
void ApplyToToolTips(HWND toolTip, const TextCatalogue& texts) {
    auto count = static_cast<int>(SendMessageW(toolTip, TTM_GETTOOLCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        wchar_t buffer[1024] = {};
        TTTOOLINFOW info{};
        info.cbSize = sizeof(info);
        info.lpszText = buffer;
        if (!SendMessageW(toolTip, TTM_ENUMTOOLSW, static_cast<WPARAM>(i),
                          reinterpret_cast<LPARAM>(&info))) {
            continue;
        }
        std::wstring tip = buffer;
        if (!IsPlaceholder(tip)) continue;
        std::wstring resolved = texts.ResolvePlaceholder(tip);
        if (resolved == tip) continue;
        // The rest of info is kept from the enumeration so that its hwnd and uId address the same
        // tool; only the text changes.
        info.lpszText = resolved.data();
        SendMessageW(toolTip, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&info));
    }
}

struct ToolTipSearch {
    HWND owner;
    std::vector<HWND> found;
};

BOOL CALLBACK CollectToolTip(HWND window, LPARAM param) {
    auto* search = reinterpret_cast<ToolTipSearch*>(param);
    wchar_t className[64] = {};
    GetClassNameW(window, className, 64);
    // The class name is compared without case; a tool-tip matches when the window is either its
    // owner or its parent.
    if (lstrcmpiW(className, TOOLTIPS_CLASSW) == 0 &&
        (GetWindow(window, GW_OWNER) == search->owner || GetParent(window) == search->owner)) {
        search->found.push_back(window);
    }
    return TRUE;
}

}  // namespace

void ApplyTextsToMenu(HMENU menu, const TextCatalogue& texts) {
    if (!menu) return;
    int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        wchar_t buffer[512] = {};
        MENUITEMINFOW info{};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_STRING | MIIM_SUBMENU | MIIM_FTYPE;
        info.dwTypeData = buffer;
        // One less than the buffer, leaving room for the terminator.
        info.cch = 511;
        if (!GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info)) continue;
        // Submenus are done first, so a pop-up item's entries are resolved as well as its own
        // caption.
        if (info.hSubMenu) ApplyTextsToMenu(info.hSubMenu, texts);
        // These items have no string to replace.
        if (info.fType & (MFT_SEPARATOR | MFT_BITMAP | MFT_OWNERDRAW)) continue;
        std::wstring caption = buffer;
        if (!IsPlaceholder(caption)) continue;
        std::wstring resolved = texts.ResolvePlaceholder(caption);
        if (resolved == caption) continue;
        MENUITEMINFOW update{};
        update.cbSize = sizeof(update);
        // Only the string is set, so the item's submenu and type stay as they are.
        update.fMask = MIIM_STRING;
        update.dwTypeData = resolved.data();
        SetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &update);
    }
}

void ApplyTexts(HWND window, const TextCatalogue& texts) {
    if (!IsWindow(window)) return;

    std::wstring caption = WindowText(window);
    if (IsPlaceholder(caption)) caption = texts.ResolvePlaceholder(caption);
    // The first "&" is removed even when the caption held no placeholder.
    if (auto amp = caption.find(L'&'); amp != std::wstring::npos) caption.erase(amp, 1);
    if (caption != WindowText(window)) SetWindowTextW(window, caption.c_str());

    EnumChildWindows(window, ApplyToChild, reinterpret_cast<LPARAM>(&texts));

    if (HMENU menu = GetMenu(window);
        menu && (GetWindowLongPtrW(window, GWL_STYLE) & WS_CHILD) == 0) {
        ApplyTextsToMenu(menu, texts);
        DrawMenuBar(window);
    }

    // Tool-tip controls are top-level windows owned by the window (or, rarely, its children).
    ToolTipSearch search{window, {}};
    EnumThreadWindows(GetWindowThreadProcessId(window, nullptr), CollectToolTip,
                      reinterpret_cast<LPARAM>(&search));
    EnumChildWindows(window, CollectToolTip, reinterpret_cast<LPARAM>(&search));
    for (HWND toolTip : search.found) ApplyToToolTips(toolTip, texts);
}

}  // namespace vp
