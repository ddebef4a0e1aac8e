// The tree of side notes: categories (values "zzK<j>": NAME;n1;n2;...;) holding notes, and
// the notes menu. The window (TreeV) shows this model; every change of its structure is
// written back with SaveCategories.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/file_system.h"
#include "notes/side_note_entry.h"

namespace vp {

class SettingsStore;
class NoteTexts;

struct TreeNote {
    int number = 0;
    std::wstring text;  // the name; an encrypted note's lock mark "@" or "_" appended
};

struct TreeCategory {
    int number = 0;  // j of its tag "K<j>"
    std::wstring name;
    bool expanded = false;
    std::vector<TreeNote> notes;
    std::wstring tag() const { return L"K" + std::to_wstring(number); }
};

// zzKMax: the highest category number; 10 when missing, empty or not a number.
int ReadCategoryMax(SettingsStore& store);

// One notes-menu item: note number and caption "n name".
struct NotesMenuItem {
    int number = 0;
    std::wstring caption;
};
// Notes 1..99 with an entry. The scan stops at 5 when neither zzNot5 nor zzNot6 exists.
std::vector<NotesMenuItem> ScanNotesMenu(SettingsStore& store);

class NoteTreeModel {
  public:
    // Reads the categories. withLockMarks: encrypted notes get "@" (BuildTree at start);
    // excluded notes are left out (RebuildTree after the side-note manager).
    void Build(SettingsStore& store, const NoteTexts& texts, bool withLockMarks = true,
               const std::set<int>& excluded = {});
    // Applies NodeCollapse: bit j-1 set expands category j (j up to 29).
    void ApplyCollapseMask(std::wstring_view mask);
    std::wstring CollapseMask() const;

    // Writes every category "zzK<j>" = NAME;children; and zzKMax. renamed: a category index
    // and its new name.
    void SaveCategories(SettingsStore& store,
                        std::optional<std::pair<size_t, std::wstring>> renamed = {});

    // Creates a side note in category `category`, after the note at `afterNote` (or as the
    // last child when nullopt). Returns its number, or nullopt when there is no category or
    // all 999 numbers are in use (noCategory tells which).
    struct NewNoteResult {
        std::optional<int> number;
        bool noCategory = false;
    };
    NewNoteResult NewSideNote(SettingsStore& store, const NoteTexts& texts, size_t category,
                              std::optional<size_t> afterNote, std::wstring_view path = {});

    // Adds an empty category named name (tag: one above the highest in use); its index.
    size_t NewCategory(std::wstring_view name);
    // Removes an empty category, renumbers the rest K1, K2, ... and deletes the values no
    // longer used. False (and nothing changed) when it still holds notes.
    bool DeleteCategory(SettingsStore& store, size_t category);
    // Removes note n from the tree, its entry and its internal file (an external file stays).
    void DeleteNote(SettingsStore& store, FileSystem& files, std::wstring_view dataFolder,
                    int note);
    void SortCategory(size_t category);
    // Drag and drop inside the tree.
    void MoveNote(size_t fromCategory, size_t fromIndex, size_t toCategory,
                  std::optional<size_t> afterNote);
    bool MoveCategoryAfter(size_t from, size_t target);  // false when nothing moves
    void RenumberCategories();

    // Rename of a note: the entry keeps its location and flag. False when refused.
    static bool RenameNote(SettingsStore& store, int note, std::wstring_view newName);
    bool RenameCategory(SettingsStore& store, size_t category, std::wstring_view newName);

    const std::vector<TreeCategory>& categories() const { return categories_; }
    std::vector<TreeCategory>& categories() { return categories_; }
    // The category and index of note n (first occurrence).
    std::optional<std::pair<size_t, size_t>> Find(int note) const;

  private:
    std::vector<TreeCategory> categories_;
    int lastMax_ = 0;  // zzKMax as last read or written
};

// The lowest note number without an entry, or nullopt when 1..999 are all in use.
std::optional<int> FreeNoteNumber(SettingsStore& store);

// Whether a file dropped on the tree becomes an image note: the picture kinds the note can
// show, by extension in any case.
bool IsPictureFile(std::wstring_view path);

}  // namespace vp
