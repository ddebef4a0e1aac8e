// The note's text box `Text1` beyond plain typing: its context menu `rechtMaus` and the
// commands there (font, read aloud, open location, lock, the paste submenu with the date and
// a special symbol, copying text to another note), the status line with the caret position and
// counts, overwrite mode, the page keys, the triple click, opening a web address by double
// click, scrolling by a line, the caret sizes, and the one key map (notes/editor_keys.h) of
// the note, QuickText and the tree: the only subclass of the note, and the keys of the other
// two boxes, each key carried out by the subsystem that owns its command.
#pragma once

#include <windows.h>
#include <sapi.h>

#include <memory>
#include <string>

#include "app/app.h"
#include "app/note_wiring.h"
#include "app/search_wiring.h"
#include "notes/editor_keys.h"
#include "notes/editor_rules.h"
#include "notes/ui/note_drop_target.h"
#include "print/ui/printing_window.h"
#include "ui/kit.h"

namespace vp {

// Read aloud: one SAPI 5 voice, made on first use and kept; speaking runs asynchronously.
class SpeechVoice {
  public:
    SpeechVoice() = default;
    SpeechVoice(const SpeechVoice&) = delete;
    SpeechVoice& operator=(const SpeechVoice&) = delete;
    ~SpeechVoice();
    // S_OK when speaking started; otherwise the failure.
    HRESULT Speak(const std::wstring& text);
    void Stop();  // purges what is still to be spoken
    bool Speaking() const;

  private:
    ISpVoice* voice_ = nullptr;
    bool comStarted_ = false;
};

class EditorWiring {
  public:
    EditorWiring(App& app, NoteWiring& notes, SearchWiring& search);
    EditorWiring(const EditorWiring&) = delete;
    EditorWiring& operator=(const EditorWiring&) = delete;
    ~EditorWiring();

    bool locked() const;
    void SetLocked(bool locked);

  private:
    void Start();
    void ReadSettings();
    std::optional<LRESULT> OnNoteMessage(HWND edit, UINT message, WPARAM wParam, LPARAM lParam);
    std::optional<LRESULT> OnKeyDown(HWND edit, UINT message, WPARAM wParam, LPARAM lParam);
    // QuickText and the tree: their keys through the same map.
    std::optional<LRESULT> OnBoxKey(KeyBox where, HWND box, UINT message, WPARAM wParam);
    // The key as the map sees it: modifiers held, focusless input, the layout's word.
    KeyPress PressOf(WPARAM key) const;
    // Carries out a command of the map pressed in `box`.
    void RunKeyCommand(EditorCommand command, HWND box);
    void DeleteWordBeforeCaret(HWND box);
    // F5 and the paste menu's date and time: after the selection, which stays.
    void InsertDateAndTime();
    std::optional<LRESULT> OnDoubleClick(HWND edit, UINT message, WPARAM wParam, LPARAM lParam);
    // A press inside the selection starts dragging it out (DDtext1).
    std::optional<LRESULT> OnButtonDown(HWND edit, UINT message, WPARAM wParam, LPARAM lParam);
    // The note's own dragged text dropped back on it at a screen point: moved or copied there.
    bool DropOwnText(POINT screen, bool copy);
    void RegisterDropTargets();
    // The note's commands in the command table: its keys and its context menu run them.
    void RegisterCommands();
    void ShowContextMenu(POINT screen);
    void RefreshStatus(bool withCounts);
    void NextNote(bool backwards);
    void PickNoteFont();
    void ReadAloud();
    void OpenLocation(const LocationTarget& target);
    void InsertSpecialSymbol();
    void CopyTextToNote(int note);
    void ChooseNoteForCopy();
    void SetCaretShape(HWND edit);
    // Print: the print dialog first, or with quick (Ctrl+P) after a printer was chosen once,
    // the printing window at once with the same settings.
    void Print(bool quick);
    std::wstring Text() const;
    std::pair<DWORD, DWORD> Selection() const;
    HWND edit() const { return app_.mainWindow().note(); }

    App& app_;
    NoteWiring& notes_;
    SearchWiring& search_;
    ui::Subclass noteMessages_;    // Text1: the only subclass of the note besides drawing
    ui::Subclass quickTextKeys_;   // QuickText
    ui::Subclass treeKeys_;        // TreeV
    SpeechVoice voice_;
    PrinterChoice printer_;
    std::unique_ptr<NoteDropTarget> windowDrop_, noteDrop_;
    bool dragText_ = false;    // DDtext1
    bool ownDrag_ = false;     // the note's selection is being dragged
    bool ownDropped_ = false;  // ...and was dropped back on the note
    std::unique_ptr<PrintingWindow> printing_;
    bool started_ = false;
    bool overwrite_ = false;
    bool openAddresses_ = false;  // URLopenDblclick
    int caretSize_ = 0;           // CaretSize
    DWORD lastDoubleClick_ = 0;   // tick of the last double click, for the triple click
};

}  // namespace vp
