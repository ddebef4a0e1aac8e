// Side notes 1..999: each is described by the settings value "zzNot<n>" (its entry) and kept
// in a file. An entry reads LOCATION + separator + NAME + FLAG; see ParseSideNoteEntry.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vp {

class SettingsStore;
class NoteTexts;

using NoteNumber = int16_t;  // 0 the main note, 1..999 side notes
inline constexpr NoteNumber kMainNote = 0;
inline constexpr NoteNumber kMaxSideNote = 999;

enum class NoteLocation { Internal, External, Image };

struct SideNoteEntry {
    NoteLocation location = NoteLocation::Internal;
    std::wstring path;  // external: the note's file; image: the picture; internal: empty
    std::wstring name;
    wchar_t flag = L'_';  // '_' plain, '@' encrypted
    bool encrypted() const { return flag == L'@' && location != NoteLocation::Image; }
};

inline constexpr wchar_t kEntrySeparator = L'\t';
inline constexpr wchar_t kMicroSign = L'\u00b5';  // separator of older versions, read only
inline constexpr wchar_t kGreekMu = L'\u03bc';    // likewise

// The separator: the last TAB, else the last micro sign, else the last Greek mu. npos if none.
size_t FindEntrySeparator(std::wstring_view entry);

// Reads an entry string. An empty string, one beginning with a separator, or one without any
// separator is an internal note.
SideNoteEntry ParseSideNoteEntry(std::wstring_view entry);

// LOCATION + TAB + NAME + FLAG, as this program always writes it.
std::wstring FormatSideNoteEntry(std::wstring_view location, std::wstring_view name, wchar_t flag);

// "zzNot57" for note 57.
std::wstring SideNoteValueName(int note);

// Text 100 + " " + n: the name of a note without an entry.
std::wstring DefaultNoteName(const NoteTexts& texts, int note);

// The entry of note n from the store; a missing or empty value gives an internal, plain note
// named DefaultNoteName, with exists = false.
struct StoredEntry {
    SideNoteEntry entry;
    bool exists = false;
};
StoredEntry ReadSideNoteEntry(SettingsStore& store, const NoteTexts& texts, int note);

// The data folder + "\" (unless it ends in one) + "quicktmp." + three digits.
std::wstring InternalNoteFilePath(std::wstring_view folder, int note);
// The file a side note is kept in: its location for an external note, else the internal file.
std::wstring NoteFilePath(std::wstring_view folder, int note, const SideNoteEntry& entry);

// A name a user may give a note or category: not empty, not ending in "_" or "@", no
// separator character.
bool IsValidNoteName(std::wstring_view name);

// The note number in a text of digits only ("0".."999"), else nullopt.
std::optional<int> ParseNoteNumber(std::wstring_view text);

}  // namespace vp
