/*
 * Finds, writes and recognises the numbered quickbar snapshot files in the program folder. Every
 * path comes from SnapshotPrefix, so the free-number search, the write and both recognition tests
 * agree on one folder spelling. WriteQuickbarSnapshot first takes the lowest free number from
 * FreeQuickbarSnapshotPath and then writes the encoded note text to it in one atomic write.
 */
#include "remind/quickbar_snapshot.h"

#include <algorithm>
#include <cwctype>

#include "base/file_encoding.h"

namespace vp {
namespace {

std::wstring SnapshotPrefix(std::wstring_view programFolder) {
    std::wstring prefix(programFolder);
    while (!prefix.empty() && (prefix.back() == L'\\' || prefix.back() == L'/')) prefix.pop_back();
    return prefix + L"\\quickbar.";
}

std::wstring Lower(std::wstring_view text) {
    std::wstring lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](wchar_t ch) { return static_cast<wchar_t>(std::towlower(ch)); });
    return lower;
}

}  // namespace

std::optional<std::wstring> FreeQuickbarSnapshotPath(const FileSystem& files,
                                                     std::wstring_view programFolder) {
    const std::wstring prefix = SnapshotPrefix(programFolder);
    for (int number = 0; number < kQuickbarSnapshotSlots; ++number) {
        // The name gets three characters: a fixed leading 0 and then the two digits of number, so
        // 7 gives "007" and 42 gives "042". The fourth element ends the string.
        wchar_t digits[4] = {L'0', static_cast<wchar_t>(L'0' + number / 10),
                             static_cast<wchar_t>(L'0' + number % 10), 0};
        std::wstring path = prefix + digits;
        if (!files.Exists(path)) return path;
    }
    return std::nullopt;
}

std::optional<std::wstring> WriteQuickbarSnapshot(FileSystem& files, const AnsiCodec& codec,
                                                  std::wstring_view programFolder,
                                                  std::wstring_view noteText) {
    auto path = FreeQuickbarSnapshotPath(files, programFolder);
    if (!path) return std::nullopt;
    if (files.WriteAtomic(*path, EncodeNoteCopy(noteText, codec)) != FileError::None)
        return std::nullopt;
    return path;
}

bool NamesQuickbarSnapshot(std::wstring_view action, std::wstring_view programFolder) {
    const std::wstring prefix = SnapshotPrefix(programFolder);
    // The length must be exactly four leading characters, then the prefix, then three characters.
    // The four leading characters are skipped without being checked.
    if (action.size() != 4 + prefix.size() + 3) return false;
    const std::wstring_view path = action.substr(4);
    // Only the program's own numbered files: never a user's file that merely starts alike.
    for (wchar_t ch : path.substr(prefix.size()))
        if (ch < L'0' || ch > L'9') return false;
    // Only the folder-and-name part is compared without regard to case, by applying towlower to
    // each character of both sides.
    return Lower(path.substr(0, prefix.size())) == Lower(prefix);
}

bool MentionsQuickbarSnapshot(std::wstring_view action, std::wstring_view programFolder) {
    // Both sides are case-folded, so a match anywhere in the string counts, including inside a
    // longer path or after extra characters.
    return Lower(action).find(Lower(SnapshotPrefix(programFolder))) != std::wstring::npos;
}

}  // namespace vp
