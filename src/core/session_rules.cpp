#include "core/session_rules.h"

#include <cmath>
#include <cstdlib>
#include <cwchar>

namespace vp {

namespace {

// Reads a decimal number that may use "." or "," as separator; nullopt-like false on garbage.
bool ParseNumber(std::wstring_view text, double& out) {
    std::wstring copy(text);
    for (auto& c : copy) {
        if (c == L',') c = L'.';
    }
    if (copy.empty() || copy.size() > 40) return false;
    wchar_t* end = nullptr;
    const double value = std::wcstod(copy.c_str(), &end);
    if (end == copy.c_str()) return false;
    while (*end == L' ') ++end;
    if (*end != 0 || !std::isfinite(value)) return false;
    out = value;
    return true;
}

}  // namespace

std::wstring NextTotalMinutes(std::wstring_view stored, int64_t minutesThisRun) {
    double total = 0;
    if (!ParseNumber(stored, total)) total = 0;
    total = std::fabs(total) + double(minutesThisRun < 0 ? 0 : minutesThisRun);
    if (total > 1e15) total = 1e15;
    // Whole minutes are added to a total that older versions may have stored with a fraction.
    wchar_t buffer[64];
    if (total == std::floor(total)) {
        std::swprintf(buffer, 64, L"%.0f", total);
    } else {
        std::swprintf(buffer, 64, L"%.6g", total);
    }
    std::wstring text(buffer);
    for (auto& c : text) {
        if (c == L',') c = L'.';
    }
    return text;
}

int64_t ParseStartCount(std::wstring_view stored) {
    double count = 0;
    if (!ParseNumber(stored, count) || count < 0 || count > 1e12) return 0;
    return static_cast<int64_t>(count);
}

bool ShouldAskForDonation(int64_t countAsRead, std::wstring_view noDonation) {
    if (noDonation == L"1" || noDonation == L"2") return false;
    for (int64_t round : {49, 99, 299, 499, 999, 2999, 4999, 9999}) {
        if (countAsRead == round) return true;
    }
    return false;
}

std::wstring NoteNameForPrompt(std::wstring_view text) {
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
    if (current.empty()) return std::wstring(rescued);
    return std::wstring(current) + L"\r\n" + std::wstring(rescued);
}

std::wstring JoinPath(std::wstring_view folder, std::wstring_view name) {
    std::wstring path(folder);
    if (!path.empty() && path.back() != L'\\') path += L'\\';
    return path + std::wstring(name);
}

}  // namespace vp
