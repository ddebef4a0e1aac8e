/*
 * Reads and sets window texts and fills "#<id>" placeholders from a lookup. ApplyTexts resolves
 * the window's own caption first, then each descendant through EnumChildWindows, which passes the
 * lookup's address in LPARAM.
 */
#include "ui/texts.h"

namespace vp::ui {
namespace {

void ResolvePlaceholder(HWND window, const TextLookup& lookup) {
    const std::wstring text = WindowText(window);
    const auto id = PlaceholderId(text);
    if (!id) return;
    const std::wstring resolved = lookup(*id);
    if (!resolved.empty()) SetText(window, resolved);
}

BOOL CALLBACK ResolveChild(HWND child, LPARAM lookup) {
    ResolvePlaceholder(child, *reinterpret_cast<const TextLookup*>(lookup));
    return TRUE;
}

}  // namespace

std::wstring WindowText(HWND window) {
    const int length = GetWindowTextLengthW(window);
    if (length <= 0) return {};
    // One extra character for the null that GetWindowTextW writes; the string is then cut to the
    // count actually copied, which may be less than the reported length.
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), length + 1)));
    return text;
}

void SetText(HWND window, std::wstring_view text) {
    SetWindowTextW(window, std::wstring(text).c_str());
}

std::wstring WithCrLf(std::wstring_view text) {
    std::wstring result;
    result.reserve(text.size() + text.size() / 16);
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Example: "a\nb\r\nc" becomes "a\r\nb\r\nc"; a CR LF already present is left alone.
        if (text[i] == L'\n' && (i == 0 || text[i - 1] != L'\r')) result += L'\r';
        result += text[i];
    }
    return result;
}

std::optional<int> PlaceholderId(std::wstring_view text) {
    // A size of 2 to 7 means '#' plus one to six digits, so the largest id, 999999, cannot
    // overflow int.
    if (text.size() < 2 || text.size() > 7 || text.front() != L'#') return std::nullopt;
    int id = 0;
    for (wchar_t ch : text.substr(1)) {
        if (ch < L'0' || ch > L'9') return std::nullopt;
        id = id * 10 + (ch - L'0');
    }
    return id;
}

void ApplyTexts(HWND window, const TextLookup& lookup) {
    if (!lookup || !IsWindow(window)) return;
    ResolvePlaceholder(window, lookup);
    EnumChildWindows(window, ResolveChild, reinterpret_cast<LPARAM>(&lookup));
}

}  // namespace vp::ui
