/*
 * Reads and writes the settings entry of a side note, the string LOCATION, separator, NAME and a
 * one-character flag, and derives the names, default texts and file paths that go with a note
 * number. ParseSideNoteEntry and FormatSideNoteEntry form the read/write pair. IsValidNoteName
 * keeps names from breaking that split.
 */
#include "notes/side_note_entry.h"

#include "core/settings_keys.h"
#include "core/settings_store.h"
#include "notes/note_texts.h"

namespace vp {

// Each separator kind is searched over the whole string before the next kind is tried. A TAB
// anywhere therefore wins over a later micro sign.
size_t FindEntrySeparator(std::wstring_view entry) {
    for (const wchar_t separator : {kEntrySeparator, kMicroSign, kGreekMu}) {
        const size_t at = entry.rfind(separator);
        if (at != std::wstring_view::npos) return at;
    }
    return std::wstring_view::npos;
}

// "D:\n.txt" TAB "List@" gives External, path "D:\n.txt", name "List", flag "@". With no
// separator, "Plan@" gives an internal note "Plan". Any last character other than "@" gives "_".
// An "ii" prefix gives an image with a forced "_".
SideNoteEntry ParseSideNoteEntry(std::wstring_view entry) {
    SideNoteEntry result;
    if (entry.empty()) return result;
    const size_t sep = FindEntrySeparator(entry);
    // Everything after the separator but the last character is the name; the last one the
    // flag. Without a separator the whole string is name and flag.
    const std::wstring_view tail = sep == std::wstring_view::npos ? entry : entry.substr(sep + 1);
    if (!tail.empty()) {
        result.name = std::wstring(tail.substr(0, tail.size() - 1));
        result.flag = tail.back() == L'@' ? L'@' : L'_';
    }
    if (sep == std::wstring_view::npos || sep == 0) return result;  // internal
    const std::wstring_view location = entry.substr(0, sep);
    if (location.size() >= 2 && location.substr(0, 2) == L"ii") {
        result.location = NoteLocation::Image;
        result.path = std::wstring(location.substr(2));
        result.flag = L'_';
    } else {
        result.location = NoteLocation::External;
        result.path = std::wstring(location);
    }
    return result;
}

std::wstring FormatSideNoteEntry(std::wstring_view location, std::wstring_view name, wchar_t flag) {
    std::wstring entry(location);
    entry += kEntrySeparator;
    entry += name;
    entry += flag;
    return entry;
}

std::wstring SideNoteValueName(int note) {
    return setting::kSideNotePrefix + std::to_wstring(note);
}

std::wstring DefaultNoteName(const NoteTexts& texts, int note) {
    return texts.Text(text_id::kNoteBaseName, L"Zwischennotiz") + L" " + std::to_wstring(note);
}

StoredEntry ReadSideNoteEntry(SettingsStore& store, const NoteTexts& texts, int note) {
    const std::wstring raw = store.Get(SideNoteValueName(note));
    StoredEntry stored;
    stored.exists = !raw.empty();
    stored.entry = ParseSideNoteEntry(raw);
    if (!stored.exists) stored.entry.name = DefaultNoteName(texts, note);
    return stored;
}

// Note 7 in "C:\d" gives "C:\d\quicktmp.007"; numbers of three or more digits are not padded.
std::wstring InternalNoteFilePath(std::wstring_view folder, int note) {
    std::wstring path(folder);
    if (path.empty() || path.back() != L'\\') path += L'\\';
    std::wstring digits = std::to_wstring(note);
    if (digits.size() < 3) digits.insert(0, 3 - digits.size(), L'0');
    return path + L"quicktmp." + digits;
}

std::wstring NoteFilePath(std::wstring_view folder, int note, const SideNoteEntry& entry) {
    return entry.location == NoteLocation::External ? entry.path
                                                    : InternalNoteFilePath(folder, note);
}

// A TAB, micro sign or mu in a name would be found as the entry's separator and split it wrongly.
bool IsValidNoteName(std::wstring_view name) {
    if (name.empty() || name.back() == L'_' || name.back() == L'@') return false;
    return name.find_first_of(L"\t\u00b5\u03bc") == std::wstring_view::npos;
}

// Up to three digits, so 0..999; "0" is the main note.
std::optional<int> ParseNoteNumber(std::wstring_view text) {
    if (text.empty() || text.size() > 3) return std::nullopt;
    int value = 0;
    for (const wchar_t c : text) {
        if (c < L'0' || c > L'9') return std::nullopt;
        value = value * 10 + (c - L'0');
    }
    return value;
}

}  // namespace vp
