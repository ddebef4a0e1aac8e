// Search and replace in the running program: the search dialog over the main window's note
// and the notes of the tree, and the run box of the toolbar. Its keys (Ctrl+F, F3) are rows of
// the editor's key map (notes/editor_keys.h), run by the editor wiring.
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
    // Typing in the note (a character, or Delete) while find mode is open starts the search
    // again from the caret.
    void OnNoteTyped();

  private:
    void Start();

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
    bool findOpen_ = false;  // SuchenOffen
};

}  // namespace vp
