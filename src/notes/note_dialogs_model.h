// The rules of the note preferences dialog (FrmZnotArt) and the side-note manager (FrmZnot),
// apart from their windows. Both edit side-note entries: LOCATION TAB NAME FLAG.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "base/file_system.h"

namespace vp {

class SettingsStore;

enum class NoteStorage { Internal, External, Image };

// ---- note preferences -------------------------------------------------------------------

struct NotePreferences {
    int note = 0;
    std::wstring name;
    NoteStorage storage = NoteStorage::Internal;
    std::wstring externalPath;  // Text1
    std::wstring imagePath;     // TxtImagePath
    bool encrypt = false;       // ChkEncr (always false for an image)
    bool wasEncrypted = false;  // the entry's flag was "@" when the dialog was filled
};

// What OK needs of the main window and its tree.
class NotePreferencesHost {
  public:
    virtual ~NotePreferencesHost() = default;
    virtual std::wstring NodeText(int note) = 0;
    virtual void SetNodeText(int note, const std::wstring& text) = 0;
    // Selects node 1 (the main note) and shows it: the note being edited is saved and left.
    virtual void ShowMainNote() = 0;
    // Selects the note's node and shows it through the tree click.
    virtual void ShowNote(int note) = 0;
    virtual void ForgetPassword(int note) = 0;  // the note password cache
    virtual void LetEventsRun() {}
};

// Fills the dialog from the entry of note (ZNotNr).
NotePreferences LoadNotePreferences(SettingsStore& store, int note);

// OK: rewrites the entry, the node text and the lock state, leaving and showing the note again.
void ApplyNotePreferences(SettingsStore& store, const NotePreferences& preferences,
                          NotePreferencesHost& host);

// ---- side-note manager --------------------------------------------------------------------

class NoteManagerModel {
  public:
    static constexpr int kFirst = 4, kLast = 99;

    // Reads the working copy of the entries 4 to 99.
    explicit NoteManagerModel(SettingsStore& store);

    struct Item {
        int note;
        std::wstring name;  // without the flag character
    };
    // The notes that have an entry, in number order (List1).
    std::vector<Item> Items() const;

    struct Details {
        bool image = false;    // the storage frame is disabled
        bool useFile = false;  // "Use existing file:" with path
        std::wstring path;
        std::wstring name;
    };
    Details Describe(int note) const;

    // New: the first number from 4 whose working entry is empty; 0 when all are taken.
    int FirstFreeNumber() const;
    // TxtZnr: a number from 4 to 99.
    static bool IsValidNumber(std::wstring_view text);

    enum class ApplyResult { Applied, Ignored, FileMissing };
    // Apply: an empty name empties the entry; otherwise (path) TAB name flag, keeping the flag.
    ApplyResult Apply(int note, bool useFile, std::wstring_view path, std::wstring_view name,
                      const FileSystem& files);
    // Delete entry: remembers the number for RebuildTree and empties the entry.
    void Delete(int note);

    // OK: writes the working copy (empty entries are deleted from the store).
    void Commit();
    // The deleted numbers, each followed by ";" (RebuildTree's excluded list).
    const std::wstring& deletedList() const { return deleted_; }
    const std::wstring& entry(int note) const { return entries_[static_cast<std::size_t>(note)]; }

  private:
    SettingsStore& store_;
    std::array<std::wstring, kLast + 1> entries_;
    std::wstring deleted_;
};

}  // namespace vp
