/*
 * Builds and reads the task manager's list lines and decides which questions a kill must ask.
 * ProcessLine pads ids so that ids of up to four digits sort in numeric order as text.
 * ProcessIdOfLine and ImageOfLine recover the two parts of a selected line at its TAB.
 * KillQuestionFor combines the id checks with IsCriticalSystemImage, which compares the upper-case
 * file name from ImageFileName against a fixed list.
 */
#include "tools/process_list.h"

#include <array>
#include <cwctype>

namespace vp::tools {

std::wstring ProcessLine(uint32_t processId, std::wstring_view image) {
    std::wstring id = std::to_wstring(processId);
    // 7 becomes '0007'; ids of five or more digits keep their length.
    if (id.size() < 4) id.insert(0, 4 - id.size(), L'0');
    return id + L" \t" + std::wstring(image);
}

std::optional<uint32_t> ProcessIdOfLine(std::wstring_view line) {
    const size_t tab = line.find(L'\t');
    if (tab == std::wstring_view::npos) return std::nullopt;
    std::wstring_view digits = line.substr(0, tab);
    while (!digits.empty() && digits.back() == L' ') digits.remove_suffix(1);
    // More than ten digits cannot fit in 32 bits; up to ten digits are summed in 64 bits and then
    // checked against UINT32_MAX.
    if (digits.empty() || digits.size() > 10) return std::nullopt;
    uint64_t value = 0;
    for (wchar_t ch : digits) {
        if (ch < L'0' || ch > L'9') return std::nullopt;
        value = value * 10 + static_cast<uint64_t>(ch - L'0');
    }
    if (value > UINT32_MAX) return std::nullopt;
    return static_cast<uint32_t>(value);
}

std::wstring ImageOfLine(std::wstring_view line) {
    const size_t tab = line.find(L'\t');
    return tab == std::wstring_view::npos ? std::wstring() : std::wstring(line.substr(tab + 1));
}

std::wstring ImageFileName(std::wstring_view image) {
    // Both '\' and '/' count as separators; an image without either is its own file name.
    const size_t slash = image.find_last_of(L"\\/");
    std::wstring name(slash == std::wstring_view::npos ? image : image.substr(slash + 1));
    for (wchar_t& ch : name) ch = static_cast<wchar_t>(std::towupper(ch));
    return name;
}

bool IsCriticalSystemImage(std::wstring_view image) {
    static constexpr std::array<std::wstring_view, 9> kCritical = {
        L"SYSTEM",       L"SMSS.EXE",  L"CSRSS.EXE",   L"WININIT.EXE", L"WINLOGON.EXE",
        L"SERVICES.EXE", L"LSASS.EXE", L"SVCHOST.EXE", L"DWM.EXE",
    };
    const std::wstring name = ImageFileName(image);
    for (std::wstring_view critical : kCritical)
        if (name == critical) return true;
    return false;
}

KillQuestion KillQuestionFor(uint32_t processId, std::wstring_view image, uint32_t ownProcessId,
                             bool reportedCritical) {
    // The own-process check comes first, so this program always gets the own-program question. Ids
    // 0 to 4 always get the system question.
    if (processId == ownProcessId) return KillQuestion::kOwnProgram;
    if (processId <= 4 || reportedCritical || IsCriticalSystemImage(image))
        return KillQuestion::kCriticalSystem;
    return KillQuestion::kPlain;
}

}  // namespace vp::tools
