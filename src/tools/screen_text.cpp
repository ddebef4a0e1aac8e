/*
 * Rules for reading text from another window. KindOfClass maps a window class name to the kind of
 * reading that fits it, and JoinLines and JoinRows build the clipboard-style text from the parts
 * read. The small helpers cover the dialog's details: the blank test, the handle text and the read
 * point beside the cursor.
 */
#include "tools/screen_text.h"

#include <cstdio>

namespace vp::tools {

namespace {

// "Thunder*ListBox": the prefix and the suffix, anything between.
bool Matches(std::wstring_view name, std::wstring_view prefix, std::wstring_view suffix) {
    // The size check keeps prefix and suffix from overlapping. "ThunderListBox" (14 = 7 + 7)
    // matches, "ThunderRT6ListBox" matches, and "ThunderBox" is too short.
    return name.size() >= prefix.size() + suffix.size() &&
           name.substr(0, prefix.size()) == prefix &&
           name.substr(name.size() - suffix.size()) == suffix;
}

}  // namespace

ControlKind KindOfClass(std::wstring_view name) {
    // The tests run in this order and the first hit wins. Only ListView is found anywhere in the
    // name; the other kinds need an exact name or the Thunder prefix.
    if (name == L"ListBox" || Matches(name, L"Thunder", L"ListBox")) return ControlKind::kListBox;
    if (name == L"ComboBox" || Matches(name, L"Thunder", L"ComboBox"))
        return ControlKind::kComboBox;
    if (name == L"TreeView20WndClass" || name == L"SysTreeView32") return ControlKind::kTreeView;
    if (name.find(L"ListView") != std::wstring_view::npos) return ControlKind::kListView;
    if (name == L"Internet Explorer_Server") return ControlKind::kBrowser;
    return ControlKind::kOther;
}

std::wstring JoinLines(const std::vector<std::wstring>& items) {
    std::wstring text;
    // The last item also gets its CR LF, and an empty list gives an empty string.
    for (const std::wstring& item : items) text += item + L"\r\n";
    return text;
}

std::wstring JoinRows(const std::vector<std::vector<std::wstring>>& rows) {
    std::wstring text;
    for (const auto& row : rows) {
        for (size_t i = 0; i < row.size(); ++i) {
            // The TAB goes before every cell but the first, so a row has no trailing TAB.
            if (i) text += L'\t';
            text += row[i];
        }
        text += L"\r\n";
    }
    return text;
}

bool HoldsNothing(std::wstring_view text) {
    // An empty text holds nothing, so it returns true.
    for (wchar_t ch : text)
        if (ch != L' ' && ch != L'\t' && ch != L'\r' && ch != L'\n') return false;
    return true;
}

std::wstring HandleText(uint64_t handle) {
    wchar_t hex[24];
    // 24 characters fit the 16 hex digits of any 64-bit value plus the terminator.
    std::swprintf(hex, 24, L"%llX", static_cast<unsigned long long>(handle));
    return std::to_wstring(handle) + L" = 0x" + hex;
}

DropPoint TargetPoint(DropPoint cursor) {
    // Each axis is clamped on its own: a drop at (3, 10) reads at (0, 3).
    return {cursor.x - 6 < 0 ? 0 : cursor.x - 6, cursor.y - 7 < 0 ? 0 : cursor.y - 7};
}

}  // namespace vp::tools
