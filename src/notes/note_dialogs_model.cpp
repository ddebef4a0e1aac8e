/*
 * Reads and writes side-note entries of the form LOCATION TAB NAME FLAG in the settings store, for
 * the note preferences dialog and the side-note manager. Split turns an entry into location, name
 * and flag. LoadNotePreferences builds dialog state from those parts, and ApplyNotePreferences
 * writes it back while driving the host to leave the note, fix its node text and show it again.
 * NoteManagerModel reads a working copy of entries 4 to 99 when it is built. Apply and Delete
 * change only that copy until Commit writes it to the store.
 */
#include "notes/note_dialogs_model.h"

#include "core/settings_keys.h"
#include "core/settings_store.h"

namespace vp {

namespace {

constexpr wchar_t kTab = L'\t', kMicro = L'\u00b5', kMu = L'\u03bc';

// The separator's index: the last TAB, else the last micro sign, else the last Greek mu.
std::size_t SeparatorIndex(std::wstring_view entry) {
    // The order is a priority, not a position: a TAB anywhere wins over a micro sign that comes
    // later in the entry.
    for (wchar_t separator : {kTab, kMicro, kMu})
        if (std::size_t at = entry.rfind(separator); at != std::wstring_view::npos) return at;
    return std::wstring_view::npos;
}

struct EntryParts {
    bool hasSeparator = false;
    std::wstring location, name;
    wchar_t flag = L'_';
};

// The flag is the last character even when there is no separator. Example: "C:\x.txt" TAB "Shop@"
// gives location "C:\x.txt", name "Shop" and flag '@'. An empty entry gives flag '_' and no
// separator.
EntryParts Split(std::wstring_view entry) {
    EntryParts parts;
    if (entry.empty()) return parts;
    parts.flag = entry.back();
    const std::size_t at = SeparatorIndex(entry);
    if (at == std::wstring_view::npos) return parts;
    parts.hasSeparator = true;
    parts.location = entry.substr(0, at);
    std::wstring_view rest = entry.substr(at + 1);
    if (!rest.empty()) rest.remove_suffix(1);  // the flag
    parts.name = rest;
    return parts;
}

bool IsImageLocation(std::wstring_view location) { return location.starts_with(L"ii"); }

// A name must not hold a separator, or the entry would be read back differently.
std::wstring CleanName(std::wstring_view name) {
    std::wstring clean;
    for (wchar_t ch : name)
        if (ch != kTab && ch != kMicro && ch != kMu) clean.push_back(ch);
    return clean;
}

std::wstring ValueName(int note) { return setting::kSideNotePrefix + std::to_wstring(note); }

}  // namespace

NotePreferences LoadNotePreferences(SettingsStore& store, int note) {
    NotePreferences preferences;
    preferences.note = note;
    const std::wstring entry = store.Get(ValueName(note));
    const EntryParts parts = Split(entry);
    // The lock state comes from the flag alone, even for an entry without a separator.
    preferences.wasEncrypted = preferences.encrypt = parts.flag == L'@';
    if (!parts.hasSeparator) return preferences;
    preferences.name = parts.name;
    if (parts.location.empty()) return preferences;
    // An "ii" prefix marks an image note. The image path is what follows the prefix, and
    // encryption is switched off for it.
    if (IsImageLocation(parts.location)) {
        preferences.storage = NoteStorage::Image;
        preferences.imagePath = parts.location.substr(2);
        preferences.encrypt = false;
    } else {
        preferences.storage = NoteStorage::External;
        preferences.externalPath = parts.location;
    }
    return preferences;
}

void ApplyNotePreferences(SettingsStore& store, const NotePreferences& preferences,
                          NotePreferencesHost& host) {
    const int note = preferences.note;
    const bool image = preferences.storage == NoteStorage::Image;
    const bool encrypt = preferences.encrypt && !image;
    if (preferences.wasEncrypted && !encrypt) {
        // Unlocked or not, the note is plain from now on: drop the lock mark and the password.
        std::wstring nodeText = host.NodeText(note);
        if (!nodeText.empty()) nodeText.pop_back();
        host.SetNodeText(note, nodeText);
        std::wstring entry = store.Get(ValueName(note));
        // The entry is stored as plain before the main note is shown and events run, so nothing in
        // between sees the old '@' flag.
        if (!entry.empty()) entry.back() = L'_';
        store.Set(ValueName(note), entry);
        host.ForgetPassword(note);
    }
    host.ShowMainNote();
    host.LetEventsRun();

    std::wstring location;
    if (preferences.storage == NoteStorage::External) location = preferences.externalPath;
    if (image) location = L"ii" + preferences.imagePath;
    const std::wstring name = CleanName(preferences.name);
    // Example: an external path "D:\n.txt", name "Shop" and encryption on give "D:\n.txt" TAB
    // "Shop@". An internal note gives TAB "Shop_".
    store.Set(ValueName(note), location + kTab + name + (encrypt ? L'@' : L'_'));
    host.LetEventsRun();

    host.SetNodeText(note, encrypt ? name + L'_' : name);
    host.ShowNote(note);
}

NoteManagerModel::NoteManagerModel(SettingsStore& store) : store_(store) {
    // The array is indexed by note number itself, so slots 0 to 3 stay empty.
    for (int note = kFirst; note <= kLast; ++note)
        entries_[static_cast<std::size_t>(note)] = store_.Get(ValueName(note));
}

std::vector<NoteManagerModel::Item> NoteManagerModel::Items() const {
    std::vector<Item> items;
    for (int note = kFirst; note <= kLast; ++note) {
        const std::wstring& entry = entries_[static_cast<std::size_t>(note)];
        if (!entry.empty()) items.push_back({note, Split(entry).name});
    }
    return items;
}

NoteManagerModel::Details NoteManagerModel::Describe(int note) const {
    Details details;
    if (note < kFirst || note > kLast) return details;
    const EntryParts parts = Split(entries_[static_cast<std::size_t>(note)]);
    details.name = parts.name;
    // A location shorter than two characters counts as internal: neither image nor file.
    if (parts.location.size() >= 2 && IsImageLocation(parts.location)) {
        details.image = true;
    } else if (parts.location.size() >= 2) {
        details.useFile = true;
        details.path = parts.location;
    }
    return details;
}

int NoteManagerModel::FirstFreeNumber() const {
    for (int note = kFirst; note <= kLast; ++note)
        if (entries_[static_cast<std::size_t>(note)].empty()) return note;
    // 0 can serve as "none free" because it is never a valid note number.
    return 0;
}

// Up to two digits are accepted, so "04" is accepted as 4.
bool NoteManagerModel::IsValidNumber(std::wstring_view text) {
    if (text.empty() || text.size() > 2) return false;
    int value = 0;
    for (wchar_t ch : text) {
        if (ch < L'0' || ch > L'9') return false;
        value = value * 10 + (ch - L'0');
    }
    return value >= kFirst && value <= kLast;
}

NoteManagerModel::ApplyResult NoteManagerModel::Apply(int note, bool useFile,
                                                      std::wstring_view path,
                                                      std::wstring_view name,
                                                      const FileSystem& files) {
    if (note < kFirst || note > kLast) return ApplyResult::Ignored;
    std::wstring& entry = entries_[static_cast<std::size_t>(note)];
    // Image entries are left untouched, and this is checked before the file exists check.
    if (Describe(note).image) return ApplyResult::Ignored;
    if (useFile && !files.Exists(path)) return ApplyResult::FileMissing;
    const std::wstring clean = CleanName(name);
    if (clean.empty()) {
        entry.clear();
        return ApplyResult::Applied;
    }
    // An existing flag is kept, so encryption survives a rename, while a new entry starts plain
    // with '_'.
    const wchar_t flag = entry.empty() ? L'_' : entry.back();
    entry = (useFile ? std::wstring(path) : std::wstring()) + kTab + clean + flag;
    return ApplyResult::Applied;
}

void NoteManagerModel::Delete(int note) {
    if (note < kFirst || note > kLast) return;
    // Deleting the same number twice lists it twice.
    deleted_ += std::to_wstring(note) + L";";
    entries_[static_cast<std::size_t>(note)].clear();
}

void NoteManagerModel::Commit() {
    for (int note = kFirst; note <= kLast; ++note) {
        const std::wstring& entry = entries_[static_cast<std::size_t>(note)];
        // An empty working entry is removed from the store rather than written as an empty value.
        if (entry.empty())
            store_.Remove(ValueName(note));
        else
            store_.Set(ValueName(note), entry);
    }
}

}  // namespace vp
