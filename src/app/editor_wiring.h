// The note's text box `Text1` beyond plain typing: its context menu `rechtMaus` and the
// commands there (font, read aloud, open location, lock, the paste submenu with the date and
// a special symbol, copying text to another note), the status line with the caret position and
// counts, overwrite mode, the page keys, the triple click, opening a web address by double
// click, Ctrl+T through the notes, scrolling by a line and the caret sizes.
#pragma once

#include <windows.h>
#include <sapi.h>

#include <memory>
#include <string>

#include "app/app.h"
#include "app/note_wiring.h"
#include "app/search_wiring.h"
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
    std::optional<LRESULT> OnDoubleClick(HWND edit, UINT message, WPARAM wParam, LPARAM lParam);
    // A press inside the selection starts dragging it out (DDtext1).
    std::optional<LRESULT> OnButtonDown(HWND edit, UINT message, WPARAM wParam, LPARAM lParam);
    // The note's own dragged text dropped back on it at a screen point: moved or copied there.
    bool DropOwnText(POINT screen, bool copy);
    void RegisterDropTargets();
    void ShowContextMenu(POINT screen);
    void RunCommand(UINT command);
    void RefreshStatus(bool withCounts);
    void NextNote(bool backwards, bool alt);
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
    ui::Subclass noteMessages_;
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
