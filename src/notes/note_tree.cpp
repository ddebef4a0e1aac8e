/*
 * Holds the side-note tree in memory as categories, each an ordered list of note numbers with
 * display texts, and maps it to and from the settings store. Build reads zzK1..zzK<max>.
 * SaveCategories writes every category back and sets zzKMax. NewCategory, SortCategory, MoveNote
 * and MoveCategoryAfter change only the list, so a later SaveCategories must persist them;
 * DeleteCategory, DeleteNote and RenameCategory save by themselves. Categories are stored by
 * number but addressed by list index, and RenumberCategories makes the numbers follow the list
 * order.
 */
#include "notes/note_tree.h"

#include <algorithm>
#include <cwctype>

#include "core/settings_keys.h"
#include "core/settings_store.h"
#include "notes/note_texts.h"

namespace vp {
namespace {

// Categories numbered beyond this are not read: a corrupt zzKMax must not stall the start.
constexpr int kCategoryLimit = 9999;

// Accepts only 1 to 9 digits, so int cannot overflow, then clamps to limit. A sign, space or other
// character gives nullopt. "0123" gives 123; "123456" with limit 9999 gives 9999.
std::optional<int> ParseInt(std::wstring_view text, int limit) {
    if (text.empty() || text.size() > 9) return std::nullopt;
    int value = 0;
    for (const wchar_t c : text) {
        if (c < L'0' || c > L'9') return std::nullopt;
        value = value * 10 + (c - L'0');
    }
    return std::min(value, limit);
}

std::wstring CategoryValueName(int j) { return L"zzK" + std::to_wstring(j); }

}  // namespace

// Missing, empty or non-digit text gives 10. Larger numbers are capped at kCategoryLimit.
int ReadCategoryMax(SettingsStore& store) {
    return ParseInt(store.Get(setting::kCategoryCount), kCategoryLimit).value_or(10);
}

// Lists notes 1..99 whose value is non-empty, captioned like "7 Shopping". At note 5 the scan
// stops only when ReadValue reports both zzNot5 and zzNot6 as not found; later notes are then left
// off the menu.
std::vector<NotesMenuItem> ScanNotesMenu(SettingsStore& store) {
    std::vector<NotesMenuItem> items;
    for (int n = 1; n <= 99; ++n) {
        if (n == 5 &&
            store.ReadValue(RegRoot::CurrentUser, kMainKey, SideNoteValueName(5)).notFound &&
            store.ReadValue(RegRoot::CurrentUser, kMainKey, SideNoteValueName(6)).notFound) {
            break;
        }
        const std::wstring raw = store.Get(SideNoteValueName(n));
        if (raw.empty()) continue;
        items.push_back({n, std::to_wstring(n) + L" " + ParseSideNoteEntry(raw).name});
    }
    return items;
}

// Scans upward from 1, so the lowest freed number is reused first.
std::optional<int> FreeNoteNumber(SettingsStore& store) {
    for (int n = 1; n <= kMaxSideNote; ++n) {
        if (store.Get(SideNoteValueName(n)).empty()) return n;
    }
    return std::nullopt;
}

// Rebuilds categories_ from scratch. Numbers with no value, or a value without ";", are skipped,
// so the numbers may have gaps. "Work;3;17;x;;" gives category "Work" with notes 3 and 17; "x" and
// the empty element are dropped.
void NoteTreeModel::Build(SettingsStore& store, const NoteTexts& texts, bool withLockMarks,
                          const std::set<int>& excluded) {
    categories_.clear();
    lastMax_ = ReadCategoryMax(store);
    for (int j = 1; j <= lastMax_; ++j) {
        const std::wstring value = store.Get(CategoryValueName(j));
        const size_t semicolon = value.find(L';');
        if (semicolon == std::wstring::npos) continue;
        TreeCategory category;
        category.number = j;
        category.name = value.substr(0, semicolon);
        // A trailing ";" moves at to value.size() and ends the loop; a last element without ";"
        // ends at value.size().
        size_t at = semicolon + 1;
        while (at < value.size()) {
            size_t end = value.find(L';', at);
            if (end == std::wstring::npos) end = value.size();
            const std::wstring_view element = std::wstring_view(value).substr(at, end - at);
            at = end + 1;
            // The limit clamps longer numbers to 1000, which the range check rejects, as it
            // rejects 0.
            const auto number = ParseInt(element, kMaxSideNote + 1);
            // Elements that are no note number are corrupt: skipped, never shown as a note.
            if (!number || *number < 1 || *number > kMaxSideNote || excluded.count(*number)) {
                continue;
            }
            const StoredEntry stored = ReadSideNoteEntry(store, texts, *number);
            std::wstring text = stored.entry.name;
            if (withLockMarks && stored.entry.flag == L'@') text += L'@';
            category.notes.push_back({*number, text});
        }
        categories_.push_back(std::move(category));
    }
}

// Unparsable text leaves the flags as Build set them. Mask "5" (binary 101) expands categories 1
// and 3 and collapses 2 and 4..29. Categories above 29 keep their flag.
void NoteTreeModel::ApplyCollapseMask(std::wstring_view mask) {
    const auto bits = ParseInt(mask, 0x7fffffff);
    if (!bits) return;
    for (auto& category : categories_) {
        if (category.number >= 1 && category.number <= 29) {
            category.expanded = ((*bits >> (category.number - 1)) & 1) != 0;
        }
    }
}

// Expanded categories 1 and 3 give "5", and none gives "0". Only bits 0..28 are used.
std::wstring NoteTreeModel::CollapseMask() const {
    long mask = 0;
    for (const auto& category : categories_) {
        if (category.expanded && category.number >= 1 && category.number <= 29) {
            mask |= 1L << (category.number - 1);
        }
    }
    return std::to_wstring(mask);
}

// Writes, for example, "Work;3;17;" as zzK2, then sets zzKMax and lastMax_ to the highest number
// written (0 for an empty list). Values numbered above it stay untouched. renamed sets that
// index's name before it is written.
void NoteTreeModel::SaveCategories(SettingsStore& store,
                                   std::optional<std::pair<size_t, std::wstring>> renamed) {
    int highest = 0;
    for (size_t i = 0; i < categories_.size(); ++i) {
        TreeCategory& category = categories_[i];
        if (renamed && renamed->first == i) category.name = renamed->second;
        std::wstring value = category.name + L";";
        for (const TreeNote& note : category.notes) value += std::to_wstring(note.number) + L";";
        store.Set(CategoryValueName(category.number), value);
        highest = std::max(highest, category.number);
    }
    store.Set(setting::kCategoryCount, std::to_wstring(highest));
    lastMax_ = highest;
}

// noCategory is set only for a bad index. When 1..999 are all taken, neither field is set. With a
// path, the name is the text after the last backslash and the location is the whole path; the
// entry is stored at once with flag "_".
NoteTreeModel::NewNoteResult NoteTreeModel::NewSideNote(SettingsStore& store,
                                                        const NoteTexts& texts, size_t category,
                                                        std::optional<size_t> afterNote,
                                                        std::wstring_view path) {
    NewNoteResult result;
    if (category >= categories_.size()) {
        result.noCategory = true;
        return result;
    }
    const auto number = FreeNoteNumber(store);
    if (!number) return result;
    std::wstring name;
    std::wstring location;
    if (path.empty()) {
        name = DefaultNoteName(texts, *number);
    } else {
        const size_t slash = path.rfind(L'\\');
        name = std::wstring(slash == std::wstring_view::npos ? path : path.substr(slash + 1));
        location = std::wstring(path);
    }
    auto& notes = categories_[category].notes;
    // With 3 notes, afterNote 1 inserts at index 2; afterNote 7 or nullopt appends at index 3.
    const size_t at = afterNote && *afterNote < notes.size() ? *afterNote + 1 : notes.size();
    notes.insert(notes.begin() + static_cast<std::ptrdiff_t>(at), TreeNote{*number, name});
    store.Set(SideNoteValueName(*number), FormatSideNoteEntry(location, name, L'_'));
    result.number = number;
    return result;
}

// With numbers 1, 2 and 5 the new tag is 6.
size_t NoteTreeModel::NewCategory(std::wstring_view name) {
    // One above the highest tag in use: counting categories would reuse a tag when the
    // numbers have a gap, and two categories would then overwrite one value.
    int highest = 0;
    for (const auto& category : categories_) highest = std::max(highest, category.number);
    TreeCategory category;
    category.number = highest + 1;
    category.name = std::wstring(name);
    category.expanded = true;
    categories_.push_back(std::move(category));
    return categories_.size() - 1;
}

// highest includes lastMax_, so values from the last read are removed too. For categories 1..4,
// deleting index 1 renumbers the rest 1..3, removes zzK4 and saves zzKMax 3. A non-empty category
// or bad index changes nothing.
bool NoteTreeModel::DeleteCategory(SettingsStore& store, size_t category) {
    if (category >= categories_.size() || !categories_[category].notes.empty()) return false;
    int highest = lastMax_;
    for (const auto& c : categories_) highest = std::max(highest, c.number);
    categories_.erase(categories_.begin() + static_cast<std::ptrdiff_t>(category));
    // This must run first, because the removal loop starts at the new count plus one.
    RenumberCategories();
    // Every value above the new count is stale now, not only the next one.
    for (int j = static_cast<int>(categories_.size()) + 1; j <= highest; ++j) {
        store.Remove(CategoryValueName(j));
    }
    SaveCategories(store);
    return true;
}

// Drops every occurrence of the number in all categories, then saves so no zzK value keeps it.
void NoteTreeModel::DeleteNote(SettingsStore& store, FileSystem& files,
                               std::wstring_view dataFolder, int note) {
    store.Remove(SideNoteValueName(note));
    files.Delete(InternalNoteFilePath(dataFolder, note));
    for (auto& category : categories_) {
        std::erase_if(category.notes, [&](const TreeNote& n) { return n.number == note; });
    }
    SaveCategories(store);
}

// Compares the texts character by character after towlower, so "apple" precedes "Banana". The sort
// is stable, so equal texts keep their order.
void NoteTreeModel::SortCategory(size_t category) {
    if (category >= categories_.size()) return;
    auto& notes = categories_[category].notes;
    std::stable_sort(notes.begin(), notes.end(), [](const TreeNote& a, const TreeNote& b) {
        return std::lexicographical_compare(
            a.text.begin(), a.text.end(), b.text.begin(), b.text.end(),
            [](wchar_t x, wchar_t y) { return std::towlower(x) < std::towlower(y); });
    });
}

// afterNote counts in the target as it was before removal. In [A,B,C,D], moving index 0 after 2
// gives [B,C,A,D]. The position is capped at the list end.
void NoteTreeModel::MoveNote(size_t fromCategory, size_t fromIndex, size_t toCategory,
                             std::optional<size_t> afterNote) {
    if (fromCategory >= categories_.size() || toCategory >= categories_.size()) return;
    auto& from = categories_[fromCategory].notes;
    if (fromIndex >= from.size()) return;
    const TreeNote moved = from[fromIndex];
    from.erase(from.begin() + static_cast<std::ptrdiff_t>(fromIndex));
    auto& to = categories_[toCategory].notes;
    size_t at = to.size();
    if (afterNote) {
        size_t after = *afterNote;
        // The target index was counted before the note left its place.
        if (fromCategory == toCategory && fromIndex < after) --after;
        at = std::min(after + 1, to.size());
    }
    to.insert(to.begin() + static_cast<std::ptrdiff_t>(at), moved);
}

// Moving to the same place returns false. In [A,B,C,D], from 0 after target 2: after the erase,
// target becomes 1 and the insert at 2 gives [B,C,A,D].
bool NoteTreeModel::MoveCategoryAfter(size_t from, size_t target) {
    if (from >= categories_.size() || target >= categories_.size() || from == target ||
        from == target + 1) {
        return false;
    }
    TreeCategory moved = std::move(categories_[from]);
    categories_.erase(categories_.begin() + static_cast<std::ptrdiff_t>(from));
    if (from < target) --target;
    categories_.insert(categories_.begin() + static_cast<std::ptrdiff_t>(target + 1),
                       std::move(moved));
    RenumberCategories();
    return true;
}

void NoteTreeModel::RenumberCategories() {
    for (size_t i = 0; i < categories_.size(); ++i) {
        categories_[i].number = static_cast<int>(i + 1);
    }
}

// Keeps the text up to the separator and the last character as the flag. "D:\n.txt" TAB "List@"
// renamed "Plan" gives "D:\n.txt" TAB "Plan@". The tree text is not updated here.
bool NoteTreeModel::RenameNote(SettingsStore& store, int note, std::wstring_view newName) {
    if (!IsValidNoteName(newName)) return false;
    const std::wstring raw = store.Get(SideNoteValueName(note));
    if (raw.empty()) return false;
    const size_t sep = FindEntrySeparator(raw);
    const std::wstring head = sep == std::wstring::npos ? std::wstring() : raw.substr(0, sep + 1);
    store.Set(SideNoteValueName(note), head + std::wstring(newName) + raw.back());
    return true;
}

bool NoteTreeModel::RenameCategory(SettingsStore& store, size_t category,
                                   std::wstring_view newName) {
    // A ";" would end the name early and turn the rest into note numbers.
    if (category >= categories_.size() || !IsValidNoteName(newName) ||
        newName.find(L';') != std::wstring_view::npos) {
        return false;
    }
    SaveCategories(store, std::make_pair(category, std::wstring(newName)));
    return true;
}

// Searches in list order, so a note listed twice is found at its first place.
std::optional<std::pair<size_t, size_t>> NoteTreeModel::Find(int note) const {
    for (size_t c = 0; c < categories_.size(); ++c) {
        const auto& notes = categories_[c].notes;
        for (size_t i = 0; i < notes.size(); ++i) {
            if (notes[i].number == note) return std::make_pair(c, i);
        }
    }
    return std::nullopt;
}

// A dot followed by a backslash belongs to a folder, so it is refused. Only ASCII letters are
// lowercased, so ".JPG" matches ".jpg".
bool IsPictureFile(std::wstring_view path) {
    const size_t dot = path.rfind(L'.');
    if (dot == std::wstring_view::npos || path.find(L'\\', dot) != std::wstring_view::npos) {
        return false;
    }
    std::wstring extension(path.substr(dot));
    for (wchar_t& c : extension) {
        if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
    }
    for (const wchar_t* picture :
         {L".jpeg", L".jpg", L".gif", L".bmp", L".wmf", L".emf", L".ico", L".cur"}) {
        if (extension == picture) return true;
    }
    return false;
}

}  // namespace vp
