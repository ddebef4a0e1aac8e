// TreeV: the tree of notes at the left of the note area. It shows a NoteTreeModel (the main
// note, bold categories, their notes with lock marks), runs the popup commands, renames,
// keys and drags inside the tree, and writes every change of structure back to the store.
// The main window creates it and forwards WM_NOTIFY from the control.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <string>

#include "base/file_system.h"
#include "notes/note_tree.h"
#include "ui/subclass.h"

namespace vp {

class SettingsStore;
class NoteTexts;
class NoteSwitch;

// What the tree asks of the main window.
class NoteTreeHost {
  public:
    virtual ~NoteTreeHost() = default;
    virtual bool TextLocked() const { return false; }
    virtual void FocusText() {}
    virtual void OpenNotePreferences(int /*note*/) {}
    virtual void OpenNoteManager() {}
    virtual void OpenFind() {}
    // Find is offered only where a search window answers it.
    virtual bool CanFind() const { return false; }
    // Text 405 for a file dropped on the tree that is not a picture: add it as a note?
    virtual bool ConfirmExternalNote(const std::wstring& question);
    // Appends dropped text to the end of the note shown.
    virtual void AppendToShownNote(const std::wstring& /*text*/) {}
};

class NoteTreeView {
  public:
    NoteTreeView(SettingsStore& store, FileSystem& files, const NoteTexts& texts, NoteSwitch& notes,
                 NoteTreeHost& host);
    NoteTreeView(const NoteTreeView&) = delete;
    NoteTreeView& operator=(const NoteTreeView&) = delete;

    // Creates the control as a child of parent with the given control id.
    bool Create(HWND parent, int id, const RECT& bounds);
    // Takes over a tree control the main window already made (label editing is switched on).
    void Attach(HWND tree);
    HWND hwnd() const { return tree_; }

    // BuildTree at start: reads the categories, NodeCollapse and fills the control.
    // firstStart: the first category is shown open whatever the stored mask says.
    void BuildTree(bool firstStart = false);
    // After the side-note manager: excluded notes are left out; no lock marks.
    void RebuildTree(const std::set<int>& excluded);
    // Selects the node of note n; a mark replaces a trailing "@" or "_" of its text.
    void SelectNoteNode(int note, wchar_t mark);
    // The text of note n's node; empty when the tree has none.
    std::wstring NoteNodeText(int note) const;
    void SetNoteNodeText(int note, const std::wstring& text);
    bool keyboardBrowsing() const { return keyboardBrowsing_; }
    NoteTreeModel& model() { return model_; }
    // NodeCollapse as it should be written at exit.
    std::wstring CollapseMask();

    // The main note dragged onto target: a new side note there with the main note's text.
    void DropMainNote(HTREEITEM target);

    // Drops from other programs (the tree's drop target calls these).
    // The node under a screen point, or null.
    HTREEITEM NodeAt(POINT screen) const;
    bool IsNoteNode(HTREEITEM item) const;  // the main note or a side note, not a category
    // Selects a node without showing its note (while something is dragged over the tree).
    void SelectForDrop(HTREEITEM item);
    HTREEITEM SelectedNode() const { return Selected(); }
    // A dropped file becomes a new note: a picture an image note, any other file an external
    // note when the user agrees.
    void AddDroppedFile(const std::wstring& path);
    // Dropped text goes to the end of the selected node's note.
    void AppendDroppedText(const std::wstring& text);

    // WM_NOTIFY from the control; true when handled (result in *result).
    bool OnNotify(const NMHDR& header, LRESULT* result);
    // Popup commands (ids below), for the main window's CmdZnot button as well.
    void ShowPopup(POINT screen, bool fromButton);

    enum Command : UINT {
        kCmdLock = 0x5101,
        kCmdSort,
        kCmdFind,
        kCmdPreferences,
        kCmdManager,
        kCmdRename,
        kCmdNewNote,
        kCmdDeleteNote,
        kCmdNewCategory,
        kCmdDeleteCategory,
        kCmdNoteBase = 0x5200
    };
    void RunCommand(UINT command);
    // Ctrl+T and Ctrl+Shift+T: the next or previous note in tree order (wrapping, categories
    // passed over) is selected and shown; with nothing selected the shown note's node counts.
    void ShowNextNode(bool backwards);

  private:
    static constexpr LPARAM kMainTag = 0;  // notes: their number; categories: -(index + 1)
    void Fill();
    HTREEITEM Insert(HTREEITEM parent, const std::wstring& text, LPARAM tag, bool bold);
    LPARAM TagOf(HTREEITEM item) const;
    std::wstring TextOf(HTREEITEM item) const;
    void SetText(HTREEITEM item, const std::wstring& text);
    HTREEITEM Selected() const;
    // The node under the pointer at the current message, or null.
    HTREEITEM ClickedNode() const;
    // The category a new note goes into: the selected one, the selected note's, else the first.
    size_t SelectedCategory() const;
    // Copies which categories the user opened or closed into the model before its structure
    // changes, so that filling the control again keeps them.
    void RememberExpansion();
    HTREEITEM FindNote(int note) const;
    void ShowSelected();
    void NewNote();
    void DeleteNote();
    void NewCategory();
    void DeleteCategory();
    void LockNote();
    void Save();
    void OnEndDrag(POINT client);
    void Message(int id, std::wstring_view german);

    void SubclassTree();
    std::optional<LRESULT> OnTreeMessage(HWND tree, UINT message, WPARAM wParam, LPARAM lParam);

    SettingsStore& store_;
    FileSystem& files_;
    const NoteTexts& texts_;
    NoteSwitch& notes_;
    NoteTreeHost& host_;
    NoteTreeModel model_;
    HWND tree_ = nullptr;
    ui::Subclass treeSubclass_;  // drag and drop, and the keys the tree keeps from the dialog
    HTREEITEM mainNode_ = nullptr;
    bool filling_ = false;
    bool keyboardBrowsing_ = false;
    HTREEITEM dragged_ = nullptr;
    wchar_t removedMark_ = 0;
};

}  // namespace vp
