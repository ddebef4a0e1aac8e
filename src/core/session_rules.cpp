/*
 * Pure helpers on numbers and strings; none of them touches the settings store or a window.
 */
#include "core/session_rules.h"

namespace vp {

bool ShouldAskForDonation(int64_t countAsRead, bool declined) {
    if (declined) return false;
    // Only an exact match asks: a count of 49 asks, 50 does not.
    for (int64_t round : {49, 99, 299, 499, 999, 2999, 4999, 9999}) {
        if (countAsRead == round) return true;
    }
    return false;
}

std::wstring NoteNameForPrompt(std::wstring_view text) {
    // substr clamps, so a shorter text is taken whole. Breaks are replaced one for one, so "\r\n"
    // becomes two blanks.
    std::wstring name(text.substr(0, 20));
    for (auto& c : name) {
        if (c == L'\r' || c == L'\n') c = L' ';
    }
    return name;
}

bool CaptionNamesFile(std::wstring_view caption, std::wstring_view untitled,
                      std::wstring_view restored) {
    return !(caption.empty() || caption == L" " || caption == L"0" || caption == untitled ||
             caption == restored);
}

std::wstring JoinRescuedText(std::wstring_view current, std::wstring_view rescued) {
    // An empty main note takes the rescued text alone, without a leading line break.
    if (current.empty()) return std::wstring(rescued);
    return std::wstring(current) + L"\r\n" + std::wstring(rescued);
}

std::wstring JoinPath(std::wstring_view folder, std::wstring_view name) {
    std::wstring path(folder);
    // An empty folder gives the bare name, with no backslash in front.
    if (!path.empty() && path.back() != L'\\') path += L'\\';
    return path + std::wstring(name);
}

}  // namespace vp
