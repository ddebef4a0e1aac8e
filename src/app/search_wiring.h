// Search and replace in the running program: the search dialog over the main window's note
// and the notes of the tree, the run box of the toolbar, and the keys of the note's text box
// that lead there or stand beside them (Ctrl+F, F3, Ctrl+N, Ctrl+S, Ctrl+O, Ctrl+A, F5,
// Ctrl+Backspace).
#pragma once

#include <memory>

#include "app/app.h"
#include "app/note_wiring.h"
#include "search/ui/search_dialog.h"
#include "ui/kit.h"

namespace vp {

class SearchWiring : private SearchHost {
  public:
    SearchWiring(App& app, NoteWiring& notes);
    SearchWiring(const SearchWiring&) = delete;
    SearchWiring& operator=(const SearchWiring&) = delete;
    ~SearchWiring() override;

    SearchDialog& dialog() { return *dialog_; }
    // F5 and the paste menu's date and time: after the selection, which stays.
    void InsertDateAndTime(HWND edit);

  private:
    void Start();
    std::optional<LRESULT> OnNoteKey(HWND edit, UINT message, WPARAM wParam, LPARAM lParam);
    std::optional<LRESULT> OnQuickTextKey(HWND box, UINT message, WPARAM wParam, LPARAM lParam);
    std::optional<LRESULT> OnTreeKey(HWND tree, UINT message, WPARAM wParam, LPARAM lParam);
    // The note's shortcut keys pressed in QuickText or the tree: true when they were passed on.
    bool PassNoteShortcut(UINT message, WPARAM key);
    bool OnShortcut(WPARAM key, bool ctrl, bool shift, bool alt);
    void DeleteWordBeforeCaret(HWND edit);

    // SearchHost
    HWND MainWindow() override;
    HWND NoteEdit() override;
    bool NoteLocked() override;
    void WakeForSearch() override;
    int ShownNote() override;
    std::vector<int> NotesInOrder() override;
    void PlanSearch(PlannedNoteSource& source) override;
    bool ShowNoteForSearch(int note) override;
    void SetStatus(const std::wstring& text) override;
    void SetFindOpen(bool open) override { findOpen_ = open; }

    App& app_;
    NoteWiring& notes_;
    std::unique_ptr<SearchDialog> dialog_;
    ui::Subclass noteKeys_;
    ui::Subclass treeKeys_;       // the tree passes them on too
    ui::Subclass quickTextKeys_;  // QuickText passes the note's shortcuts on
    bool findOpen_ = false;       // SuchenOffen
};

}  // namespace vp
