/*
 * Holds the rules a settings transfer follows on both sides: which side notes live in files of
 * their own, how the exported settings are rewritten so those files travel under transfer names
 * inside the data folder, how an import moves every stored path from the exported notes folder to
 * the target, and which archive entries and note files an import may write. Comparisons here fold
 * only ASCII A–Z, so names and paths match without case for plain letters only. Both the export
 * preparation and KeepThisComputersValues go through DropThisComputersValues, so window-bound
 * values from the package never reach the settings.
 */
#include "transfer/transfer_rules.h"

#include "notes/side_note_entry.h"

namespace vp {

namespace {

// Folds only ASCII capitals, so one template serves both bytes and UTF-16 units; every other
// character compares as it is.
template <typename Char>
Char Fold(Char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<Char>(c - 'A' + 'a') : c;
}

template <typename Char>
bool StartsWithNoCase(std::basic_string_view<Char> text, std::basic_string_view<Char> prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (Fold(text[i]) != Fold(prefix[i])) return false;
    return true;
}

template <typename Char>
bool EqualsNoCase(std::basic_string_view<Char> a, std::basic_string_view<Char> b) {
    // Equal sizes plus a matching prefix of that size means the whole strings match.
    return a.size() == b.size() && StartsWithNoCase(a, b);
}

template <typename Char>
bool AllDigits(std::basic_string_view<Char> s) {
    // An empty run is not a number, so "transfn.vp" is refused.
    if (s.empty()) return false;
    for (const Char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// The note-file names, shared by the archive check (bytes) and the folder scan (wide).
template <typename Char>
bool NoteFileNameOf(std::basic_string_view<Char> name) {
    using View = std::basic_string_view<Char>;
    // Zero-terminated so View(...) takes the length up to the terminator, for char and wchar_t
    // alike.
    static constexpr Char kQuickText[] = {'q', 'u', 'i', 'c', 'k', 't', 'e',
                                          'x', 't', '.', 'd', 'a', 't', 0};
    static constexpr Char kQuickTmp[] = {'q', 'u', 'i', 'c', 'k', 't', 'm', 'p', '.', 0};
    static constexpr Char kTransfn[] = {'t', 'r', 'a', 'n', 's', 'f', 'n', 0};
    static constexpr Char kVp[] = {'.', 'v', 'p', 0};
    if (EqualsNoCase(name, View(kQuickText))) return true;
    if (StartsWithNoCase(name, View(kQuickTmp))) {
        const View ext = name.substr(View(kQuickTmp).size());
        // "quicktmp." alone, or with more than three characters after it, is refused;
        // "quicktmp.a$1" passes.
        if (ext.empty() || ext.size() > 3) return false;
        for (const Char c : ext)
            if (!((c >= '0' && c <= '9') || (Fold(c) >= 'a' && Fold(c) <= 'z') || c == '$'))
                return false;
        return true;
    }
    // size > 10 leaves at least one character between "transfn" (7) and ".vp" (3): for
    // "transfn12.vp" (size 12), substr(7, 2) gives "12".
    if (StartsWithNoCase(name, View(kTransfn)) && name.size() > 10 &&
        EqualsNoCase(name.substr(name.size() - 3), View(kVp))) {
        const View digits = name.substr(7, name.size() - 10);
        return digits.size() <= 3 && AllDigits(digits);
    }
    return false;
}

// Characters that end a path inside a settings value: backslash, control characters such as tab,
// both micro and mu signs, and characters Windows does not allow in file names.
bool IsPathBoundary(wchar_t c) {
    return c == L'\\' || c < 0x20 || c == L'\u00b5' || c == L'\u03bc' || c == L'|' || c == L'"' ||
           c == L'*' || c == L'?' || c == L'<' || c == L'>';
}

}  // namespace

std::vector<ExternalNoteRow> ListExternalNotes(const std::vector<std::wstring>& entries) {
    std::vector<ExternalNoteRow> rows;
    // Index 0 is never read and the loop stops at kMaxSideNote even when more entries are given,
    // so a row's number is its entry's index.
    for (size_t n = 1; n < entries.size() && n <= static_cast<size_t>(kMaxSideNote); ++n) {
        const SideNoteEntry entry = ParseSideNoteEntry(entries[n]);
        // Internal notes, and external ones without a path, give no row.
        if (entry.location == NoteLocation::Internal || entry.path.empty()) continue;
        ExternalNoteRow row;
        row.number = static_cast<int>(n);
        row.name = entry.name;
        row.path = entry.path;
        row.image = entry.location == NoteLocation::Image;
        rows.push_back(std::move(row));
    }
    return rows;
}

std::string TransferNoteName(int number) { return "transfn" + std::to_string(number) + ".vp"; }

std::wstring TransferNotePath(std::wstring_view dataFolder, int number) {
    std::wstring path(dataFolder);
    // One trailing backslash is dropped, so "C:\data\" and "C:\data" both give
    // "C:\data\transfn4.vp" for note 4.
    if (!path.empty() && path.back() == L'\\') path.pop_back();
    return path + L"\\transfn" + std::to_wstring(number) + L".vp";
}

std::vector<TransferredNote> PrepareExportSettings(
    RegFile& settings, std::wstring_view dataFolder, const std::vector<ExternalNoteRow>& rows,
    const std::function<bool(const std::wstring&)>& fileExists) {
    std::vector<TransferredNote> files;
    RegFileKey* root = settings.Find(kRegFileRoot);
    if (!root) {
        // Without the program's key a new one is put first, so the notes folder value always has a
        // home; root stays valid because later steps only add values to it, never keys to the
        // file.
        settings.keys.insert(settings.keys.begin(),
                             RegFileKey{std::wstring(kRegFileRoot), false, {}});
        root = &settings.keys.front();
    }
    DropThisComputersValues(settings);
    std::wstring folder(dataFolder);
    if (!folder.empty() && folder.back() == L'\\') folder.pop_back();
    if (RegFileValue* value = root->Find(kNotesFolderValue))
        *value = MakeRegString(kNotesFolderValue, folder);
    else
        root->values.push_back(MakeRegString(kNotesFolderValue, folder));

    for (const ExternalNoteRow& row : rows) {
        // Unchecked rows and files missing on disk are neither packed nor repointed.
        if (!row.checked || !fileExists(row.path)) continue;
        const std::wstring target = TransferNotePath(folder, row.number);
        if (EqualsNoCase(std::wstring_view(row.path), std::wstring_view(target))) continue;
        // The file is packed even when its settings entry below has no text to rewrite.
        files.push_back({row.number, row.path});
        RegFileValue* value = root->Find(SideNoteValueName(row.number));
        const auto text = value ? RegValueText(*value) : std::nullopt;
        if (!text) continue;
        // An image entry is "ii" followed by the path, so "iiD:\pics\a.png" plus its rest becomes
        // "ii" + "C:\data\transfn3.vp" plus the same rest.
        const std::wstring prefix = row.image ? L"ii" : L"";
        const std::wstring old = prefix + row.path;
        // Only an entry that still begins with the row's path is rewritten; whatever follows the
        // path is kept.
        if (StartsWithNoCase(std::wstring_view(*text), std::wstring_view(old)))
            *value = MakeRegString(value->name, prefix + target + text->substr(old.size()));
    }
    return files;
}

bool IsThisComputersValue(std::wstring_view name) {
    return EqualsNoCase(name, std::wstring_view(setting::kRunningInstance)) ||
           EqualsNoCase(name, std::wstring_view(setting::kQuickTextToolbar));
}

void DropThisComputersValues(RegFile& settings) {
    if (RegFileKey* root = settings.Find(kRegFileRoot))
        std::erase_if(root->values,
                      [](const RegFileValue& value) { return IsThisComputersValue(value.name); });
}

void KeepThisComputersValues(RegFile& settings, const RegFile* present) {
    // The package's copies go first, so afterwards the root holds only the present computer's
    // values of this kind, or none.
    DropThisComputersValues(settings);
    RegFileKey* root = settings.Find(kRegFileRoot);
    const RegFileKey* now = nullptr;
    // The last key matching the root path wins, since the loop does not stop at the first.
    if (present)
        for (const RegFileKey& key : present->keys)
            if (EqualsNoCase(std::wstring_view(key.path), kRegFileRoot)) now = &key;
    // Without a root key in the settings or a readable present key, the values are only dropped.
    if (!root || !now) return;
    for (const RegFileValue& value : now->values)
        if (IsThisComputersValue(value.name)) root->values.push_back(value);
}

std::wstring ReplacePath(std::wstring_view text, std::wstring_view from, std::wstring_view to) {
    // An empty from would match at every position without advancing i, so the text comes back
    // unchanged.
    if (from.empty()) return std::wstring(text);
    std::wstring out;
    size_t i = 0;
    while (i < text.size()) {
        const size_t end = i + from.size();
        // Example: text "C:\notes\a.txt", from "c:\NOTES", to "E:\n": a match at 0 with end 8, and
        // text[8] is a backslash, giving "E:\n\a.txt"; in "C:\notes2" text[8] is '2', so the
        // characters are copied one by one.
        if (StartsWithNoCase(text.substr(i), from) &&
            (end == text.size() || IsPathBoundary(text[end]))) {
            out += to;
            i = end;
        } else {
            // No match here: one character is copied and the next position is tried, so
            // occurrences are found anywhere in the text, not only at its start.
            out += text[i++];
        }
    }
    return out;
}

bool RewriteNotesFolder(RegFile& settings, std::wstring_view target) {
    RegFileKey* root = settings.Find(kRegFileRoot);
    RegFileValue* folderValue = root ? root->Find(kNotesFolderValue) : nullptr;
    const auto old = folderValue ? RegValueText(*folderValue) : std::nullopt;
    // Without a folder in the package there is nothing to map from, and the settings stay
    // untouched.
    if (!old || old->empty()) return false;
    std::wstring from = *old;
    // A trailing backslash goes only above three characters, so a drive root such as "C:\" keeps
    // it while "C:\notes\" becomes "C:\notes".
    if (from.size() > 3 && from.back() == L'\\') from.pop_back();
    std::wstring to(target);
    if (to.size() > 3 && to.back() == L'\\') to.pop_back();
    for (RegFileKey& key : settings.keys)
        for (RegFileValue& value : key.values) {
            // Removals and values of other types, REG_EXPAND_SZ included, keep their bytes.
            if (value.remove || value.type != kRegSz) continue;
            const auto text = RegValueText(value);
            if (!text) continue;
            const std::wstring moved = ReplacePath(*text, from, to);
            // Data is rewritten only when something changed, so untouched values keep their exact
            // bytes.
            if (moved != *text) value.data = RegStringData(moved);
        }
    *folderValue = MakeRegString(kNotesFolderValue, to);
    return true;
}

bool IsImportableName(std::string_view name) {
    // Works on the archive's byte names; the settings file counts here besides the note files.
    return EqualsNoCase(name, kRegEntryName) || NoteFileNameOf(name);
}

bool IsNoteFileName(std::wstring_view name) { return NoteFileNameOf(name); }

}  // namespace vp
