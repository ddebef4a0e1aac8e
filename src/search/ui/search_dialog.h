// The search dialog `Suchen` in its three modes: find (optionally through all notes in tree
// order), replace all (in the selection or the whole note), and the run box of the toolbar
// and the task manager. Controls: the term `Text1` (a combo box with the history),
// `txtReplace`, `Check1` (Match case), `ChkSearchall`, `chkRegEx`, `LabelHelp`, `cmdsuch`,
// `cmdAbr`. Searches and replacements run on a worker thread; the dialog shows progress after
// a moment and Escape or Cancel stops them.
#pragma once

#include <windows.h>

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "search/note_search.h"
#include "search/search_history.h"
#include "search/text_search.h"
#include "ui/kit.h"

namespace vp {

class SettingsStore;
class TextCatalogue;

enum class SearchMode { Find = 0, Replace = 1, Run = 2 };

// Control ids (tests use them too).
enum SearchControl : int {
    kIdSearchTerm = 3101,  // Text1
    kIdReplacement,        // txtReplace
    kIdMatchCase,          // Check1
    kIdAllNotes,           // ChkSearchall
    kIdRegex,              // chkRegEx
    kIdRegexHelp,          // LabelHelp
    kIdSearchProgress,
    kIdSearchButton = IDOK,     // cmdsuch
    kIdSecondButton = IDCANCEL  // cmdAbr
};

// What the dialog needs of the main window and the notes.
class SearchHost {
  public:
    virtual ~SearchHost() = default;
    virtual HWND MainWindow() = 0;  // Form1, the dialog's owner
    virtual HWND NoteEdit() = 0;    // Text1
    virtual bool NoteLocked() = 0;
    virtual void WakeForSearch() = 0;  // wakes the window when it sleeps
    virtual int ShownNote() = 0;
    virtual std::vector<int> NotesInOrder() = 0;
    // Fills the source with every searchable note except the shown one (in memory or by file).
    virtual void PlanSearch(PlannedNoteSource& source) = 0;
    // Shows note n as a tree click does (the previous note is saved); false when it did not.
    virtual bool ShowNoteForSearch(int note) = 0;
    virtual void SetStatus(const std::wstring& text) = 0;
    virtual void SetFindOpen(bool open) = 0;  // SuchenOffen
};

class SearchDialog : public ui::Dialog {
  public:
    SearchDialog(SearchHost& host, SettingsStore& store, const TextCatalogue& texts,
                 const FileSystem& files, const AnsiCodec& codec);
    ~SearchDialog() override;

    // Shows: opens the dialog in a mode (an open dialog is closed first). Run mode takes the
    // title and the two button captions; empty ones take their defaults.
    void Open(SearchMode mode, std::wstring title = {}, std::wstring okCaption = {},
              std::wstring secondCaption = {});
    // Find (Ctrl+F, the tree's and the menu's Find); fromF3: Find next when already open.
    void Find(bool fromF3);
    bool open() const { return hwnd() != nullptr; }
    SearchMode mode() const { return mode_; }
    // A key or a change in the note while find mode is open: the next Find starts anew.
    void RestartSearch();
    // Keys for the dialog from the program's message loop (F3, Escape while searching, and the
    // dialog keys); true when used.
    bool PreTranslate(MSG& message);
    bool searching() const { return worker_ != nullptr; }

  protected:
    void OnInit() override;
    void OnCommand(int id, int code, HWND control) override;
    void OnDestroy() override;
    std::optional<INT_PTR> OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

  private:
    struct Work;
    ui::DialogTemplate BuildTemplate() const;
    std::wstring Text(int id, std::wstring_view german = {}) const;
    void SetUpMode();
    void RefreshHistoryList();
    SearchHistory& History() { return mode_ == SearchMode::Run ? runHistory_ : searchHistory_; }
    void UpdateHistory();
    SearchOptions Options() const;
    bool PrepareMatcher();  // false: the pattern was refused (the user was told)
    void OnSearchButton();
    void StartFind();
    void StartReplace();
    void RunTerm();
    void Browse();
    void ShowRegexHelp();
    void StartWork(std::shared_ptr<Work> work);
    void OnWorkDone();
    void FinishFind(const FindResult& result);
    bool SelectHitInShownNote(size_t from);
    void EndOfSearch(bool systemModal);
    void ReportFailure(SearchError error, const std::wstring& detail);
    void StopWork();
    void SetSearchButtonText(int id);
    void Message(const std::wstring& text, UINT style);
    void SaveAndForget();

    SearchHost& host_;
    SettingsStore& store_;
    const TextCatalogue& texts_;
    const FileSystem& files_;
    const AnsiCodec& codec_;

    SearchMode mode_ = SearchMode::Find;
    std::wstring title_, okCaption_, secondCaption_;
    SearchHistory searchHistory_, runHistory_;
    std::optional<ui::TopmostHandOff> handOff_;
    win::UniqueFont underlined_;

    // Search state: the next start (nullopt: a new search), the pass's start note.
    std::optional<size_t> nextStart_;
    int startNote_ = 0;
    std::shared_ptr<const TextMatcher> matcher_;
    std::shared_ptr<Work> worker_;
    bool closing_ = false;
};

}  // namespace vp
