/*
 * Wires the note's edit control into the application. The constructor puts the editor's commands
 * into the app's command table, and those entries serve the keys and the context menu alike. Start
 * runs at a start-up phase: it reads the settings, restores the lock and subclasses the note box,
 * the quick-text box and the tree. After that, keys go through CommandForKey and RunKeyCommand,
 * and mouse messages drive dragging, triple clicks and address opening. The lock has no flag of
 * its own: it is the edit control's ES_READONLY style. ownDrag_ and ownDropped_ let the drag
 * started in OnButtonDown learn whether DropOwnText took the text back into the note.
 */
#include "app/editor_wiring.h"

#include <commdlg.h>
#include <windowsx.h>
#include <shellapi.h>
#include <shlobj.h>

#include <cmath>

#include "core/settings_keys.h"
#include "notes/note_tree.h"
#include "platform/system_message.h"
#include "texts/text_ids.h"

namespace vp {

namespace {

// Context menu entries beyond the command table: the open-location entry (its target is the
// menu's own) and the notes menu of "To Note...". The table's entries carry their command id.
enum : UINT {
    // TrackPopupMenu hands this id back. ShowContextMenu checks for it before it treats the choice
    // as an EditorCommand.
    kCmdOpenLocation = 1000,  // selRun
    // A note's entry is this base plus its number: note 5 is 2005, and ChooseNoteForCopy subtracts
    // the base again to get 5.
    kCmdNoteBase = 2000,      // the notes menu of "To Note...": base + note number
};

// Milliseconds on the GetTickCount clock. A button-down less than 500 ms after a double click
// selects the line, and so does a second double click less than 750 ms after the first.
constexpr DWORD kTripleClickAfterDouble = 500, kSecondDoubleClick = 750;

// DEL, the character Ctrl+Backspace types.
constexpr WPARAM kDeleteCharacter = 127;

// The control characters that Ctrl with a shortcut letter types (Ctrl+A is 1, Ctrl+B 2, ...):
// A, B, D, F, L, N, R, S and T. They are not text.
bool IsShortcutCharacter(WPARAM character) {
    switch (character) {
        case 1:
        case 2:
        case 4:
        case 6:
        case 12:
        case 14:
        case 18:
        case 19:
        case 20:
            return true;
        default:
            return false;
    }
}

// Every '&' goes, so a catalogue text that carries a menu mnemonic reads plainly in the status
// line or in a hand-built menu.
std::wstring WithoutAmpersand(std::wstring text) {
    std::erase(text, L'&');
    return text;
}

// Gives an empty string when the clipboard holds no Unicode text or cannot be opened. The
// characters are copied before the memory is unlocked, and the clipboard is closed on every path
// after a successful open.
std::wstring ClipboardText(HWND owner) {
    std::wstring text;
    if (!IsClipboardFormatAvailable(CF_UNICODETEXT) || !OpenClipboard(owner)) return text;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(data))) {
            text = chars;
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

// The size counts the terminating null. Once SetClipboardData succeeds, the system owns the
// memory, so it is freed here only when that call or the lock fails.
void SetClipboardText(HWND owner, const std::wstring& text) {
    if (!OpenClipboard(owner)) return;
    EmptyClipboard();
    if (HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t))) {
        if (void* chars = GlobalLock(memory)) {
            memcpy(chars, text.c_str(), (text.size() + 1) * sizeof(wchar_t));
            GlobalUnlock(memory);
            if (!SetClipboardData(CF_UNICODETEXT, memory)) GlobalFree(memory);
        } else {
            GlobalFree(memory);
        }
    }
    CloseClipboard();
}

// Uses the system's text for the code when it has one. Otherwise the code is given in hex, so an
// HRESULT with no system text comes out as a string such as "0x80004005".
std::wstring ErrorDescription(HRESULT error) {
    std::wstring text = win::SystemMessage(static_cast<DWORD>(error));
    if (text.empty()) {
        wchar_t code[16] = {};
        swprintf(code, 16, L"0x%08X", static_cast<unsigned>(error));
        text = code;
    }
    return text;
}

}  // namespace

// ---- read aloud -------------------------------------------------------------------------------

SpeechVoice::~SpeechVoice() {
    // Any speech still queued is purged before the voice is released, so nothing goes on speaking
    // from a destroyed object.
    if (voice_) {
        voice_->Speak(nullptr, SPF_PURGEBEFORESPEAK, nullptr);
        voice_->Release();
    }
    // CoUninitialize runs only when this object's own CoInitializeEx succeeded, which keeps the
    // COM start and end counts balanced on this thread.
    if (comStarted_) CoUninitialize();
}

// The voice is made on the first call only. If making it fails, voice_ stays null, the next call
// tries again, and the HRESULT goes back to ReadAloud for its message.
HRESULT SpeechVoice::Speak(const std::wstring& text) {
    if (!voice_) {
        if (!comStarted_)
            comStarted_ = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
        const HRESULT made = CoCreateInstance(CLSID_SpVoice, nullptr, CLSCTX_ALL, IID_ISpVoice,
                                              reinterpret_cast<void**>(&voice_));
        if (FAILED(made)) {
            voice_ = nullptr;
            return made;
        }
    }
    // SPF_ASYNC returns at once, and Speaking reports the progress later. Purging first drops any
    // speech still running, and SPF_IS_NOT_XML makes markup-like note text be read literally.
    return voice_->Speak(text.c_str(), SPF_ASYNC | SPF_PURGEBEFORESPEAK | SPF_IS_NOT_XML, nullptr);
}

// Speaking null with the purge flag empties the queue. Before the first Speak there is no voice,
// so there is nothing to stop.
void SpeechVoice::Stop() {
    if (voice_) voice_->Speak(nullptr, SPF_PURGEBEFORESPEAK, nullptr);
}

// False before any voice exists and false when the status cannot be read, so ReadAloud then starts
// speaking instead of stopping.
bool SpeechVoice::Speaking() const {
    if (!voice_) return false;
    SPVOICESTATUS status{};
    return SUCCEEDED(voice_->GetStatus(&status, nullptr)) &&
           (status.dwRunningState & SPRS_IS_SPEAKING) != 0;
}

// ---- the text box -----------------------------------------------------------------------------

EditorWiring::EditorWiring(App& app, NoteWiring& notes, SearchWiring& search)
    : app_(app), notes_(notes), search_(search) {
    // Start is registered for both phases. Every call re-reads the settings, but started_ lets
    // only the first call attach the subclasses and the menu action.
    app_.AddStep(Phase::FirstStart, "editor", [this] { Start(); });
    app_.AddStep(Phase::ReadSettings, "editor", [this] { Start(); });
    // The options dialog's OK: the double-click, drag-out and caret settings hold from the next
    // click and the next time the text box takes the focus.
    app_.onOptionsApplied.push_back([this] { ReadSettings(); });
    // The commands are in the table from construction on, before any key or menu can ask for them.
    RegisterCommands();
}

void EditorWiring::RegisterCommands() {
    using enum EditorCommand;
    CommandTable& commands = app_.commands();
    const auto always = std::function<bool()>();
    const auto unlocked = [this] { return !locked(); };
    // EM_GETSEL gives start <= end, so a non-empty selection is end > start.
    const auto selected = [this] {
        const auto [start, end] = Selection();
        return end > start;
    };
    // Builds a command that hands one message to the edit control. Undo, cut, copy, paste and
    // delete therefore use the control's own handling and its undo buffer.
    const auto send = [this](UINT message) {
        return [this, message] { SendMessageW(edit(), message, 0, 0); };
    };
    // The table's Print is the quick one: it skips the printer dialog once a printer has been
    // chosen. The menu's print entry, set in Start, passes false and always shows the dialog.
    commands.Register(Print, {"print", [this] { this->Print(true); }, always, {}});
    // Run from the table, Select All also gives the note the focus. The key path in RunKeyCommand
    // selects without moving the focus.
    commands.Register(SelectAll, {"select all", [this] {
                          SendMessageW(edit(), EM_SETSEL, 0, -1);
                          SetFocus(edit());
                      }, [this] { return GetWindowTextLengthW(edit()) > 0; }, {}});
    commands.Register(ScrollLineUp,
                      {"line up", [this] { SendMessageW(edit(), EM_LINESCROLL, 0, -1); }, always, {}});
    commands.Register(ScrollLineDown,
                      {"line down", [this] { SendMessageW(edit(), EM_LINESCROLL, 0, 1); }, always, {}});
    commands.Register(InsertDateTime,
                      {"date and time", [this] { InsertDateAndTime(); }, unlocked, {}});
    commands.Register(DeleteWord,
                      {"delete word", [this] { DeleteWordBeforeCaret(edit()); }, unlocked, {}});
    commands.Register(NextNote, {"next note", [this] { this->NextNote(false); }, always, {}});
    commands.Register(PreviousNote, {"previous note", [this] { this->NextNote(true); }, always, {}});
    // The flag lives only here. The WM_CHAR handler consults it, and the checked test reports it
    // to the menu.
    commands.Register(ToggleOverwrite, {"overwrite", [this] {
                          overwrite_ = !overwrite_;
                          app_.mainWindow().SetStatus(app_.texts().GetText(
                              overwrite_ ? kTextOverwrite : kTextInsertEditor));
                      }, always, [this] { return overwrite_; }});
    commands.Register(Font, {"font", [this] { PickNoteFont(); }, always, {}});
    // Registered only if the hook is already set when this object is built. ShowContextMenu asks
    // Has before it adds the entry.
    if (app_.openUnitConverter) {
        commands.Register(UnitConverter,
                          {"unit converter", [this] { app_.openUnitConverter(); }, always, {}});
    }
    // Checked while the voice speaks. Running it again then stops the speech, because ReadAloud
    // toggles.
    commands.Register(ReadAloud,
                      {"read aloud", [this] { this->ReadAloud(); }, always,
                       [this] { return voice_.Speaking(); }});
    commands.Register(Lock, {"lock", [this] { SetLocked(!locked()); }, always,
                             [this] { return locked(); }});
    commands.Register(Undo, {"undo", send(WM_UNDO), [this] {
                          return !locked() && SendMessageW(edit(), EM_CANUNDO, 0, 0) != 0;
                      }, {}});
    commands.Register(Cut, {"cut", send(WM_CUT), [=, this] { return selected() && !locked(); }, {}});
    commands.Register(Copy, {"copy", send(WM_COPY), selected, {}});
    commands.Register(Paste, {"paste", send(WM_PASTE), [this] {
                          return !locked() && IsClipboardFormatAvailable(CF_UNICODETEXT);
                      }, {}});
    commands.Register(TextFromScreen, {"text from screen", [this] {
                          if (app_.openTextFromScreen) app_.openTextFromScreen();
                      }, [this] { return !locked() && static_cast<bool>(app_.openTextFromScreen); },
                      {}});
    commands.Register(SpecialSymbol,
                      {"special symbol", [this] { InsertSpecialSymbol(); }, unlocked, {}});
    commands.Register(Delete,
                      {"delete", send(WM_CLEAR), [=, this] { return selected() && !locked(); }, {}});
    // Enabled only when there is a note switch and a note other than the main one is shown.
    commands.Register(ToMainText, {"to the main text", [this] { CopyTextToNote(kMainNote); },
                                   [this] {
                                       NoteSwitch* notes = notes_.noteSwitch();
                                       return notes && notes->current() != kMainNote;
                                   },
                                   {}});
    commands.Register(ToNote, {"to note", [this] { ChooseNoteForCopy(); },
                               [this] { return notes_.noteSwitch() != nullptr; }, {}});
    commands.Register(NetCopy, {"to other computer", [this] {
                          if (app_.sendToOtherComputer) app_.sendToOtherComputer();
                      }, [this] { return static_cast<bool>(app_.sendToOtherComputer); }, {}});
}

EditorWiring::~EditorWiring() {
    using enum EditorCommand;
    // This list mirrors RegisterCommands. A command added there must be added here too, or its
    // table entry keeps lambdas that point at a destroyed object.
    for (EditorCommand command :
         {Print, SelectAll, ScrollLineUp, ScrollLineDown, InsertDateTime, DeleteWord, NextNote,
          PreviousNote, ToggleOverwrite, Font, UnitConverter, ReadAloud, Lock, Undo, Cut, Copy,
          Paste, TextFromScreen, SpecialSymbol, Delete, ToMainText, ToNote, NetCopy})
        app_.commands().Unregister(static_cast<CommandId>(command));
}

// "1" means on, and any other stored value, empty included, means off. _wtoi turns a missing or
// non-numeric caret size into 0, which SetCaretShape leaves as the standard caret.
void EditorWiring::ReadSettings() {
    SettingsStore& store = app_.store();
    openAddresses_ = store.Get(setting::kOpenUrlOnDoubleClick) == L"1";
    caretSize_ = _wtoi(store.Get(setting::kCaretSize).c_str());
    dragText_ = store.Get(setting::kDragText) == L"1";
}

void EditorWiring::Start() {
    ReadSettings();
    // The settings above are re-read on every call. The wiring below is done once only.
    if (started_) return;
    started_ = true;
    // The lock is restored as it was left.
    SetLocked(app_.store().Get(setting::kNoteLocked) == L"1");
    // Handlers that run the control's default handling themselves, through ui::Subclass::Next,
    // return its result; the others return nullopt for messages they do not take.
    noteMessages_.Attach(edit(), [this](HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
        return OnNoteMessage(box, message, wParam, lParam);
    });
    quickTextKeys_.Attach(app_.mainWindow().quickText(),
                          [this](HWND box, UINT message, WPARAM wParam, LPARAM) {
                              return OnBoxKey(KeyBox::QuickText, box, message, wParam);
                          });
    // The tree's keys are attached only if the tree and its window exist when Start runs.
    if (NoteTreeView* tree = notes_.tree(); tree && tree->hwnd()) {
        treeKeys_.Attach(tree->hwnd(), [this](HWND box, UINT message, WPARAM wParam, LPARAM) {
            return OnBoxKey(KeyBox::Tree, box, message, wParam);
        });
    }
    app_.mainWindow().SetMenuAction(kMenuPrint, [this] { Print(false); });
    // The drop targets are registered only once the notes wiring reports that OLE is ready.
    notes_.onOleReady.push_back([this] { RegisterDropTargets(); });
}

// Two targets are built from the same handlers. The main window's target is constructed before
// ownText and ownTextTaken are set; the note box's target is built after both.
void EditorWiring::RegisterDropTargets() {
    NoteDropHandlers handlers;
    handlers.files = [this](const std::vector<std::wstring>& paths) {
        if (NoteFileCommands* files = notes_.fileCommands()) files->DropFiles(paths);
    };
    handlers.text = [this](const std::wstring& text) {
        NoteFileCommands* files = notes_.fileCommands();
        // Dropped text is refused with a beep when the note is locked or there are no file
        // commands.
        if (!files || locked()) {
            MessageBeep(MB_OK);
            return;
        }
        files->DropText(text);
    };
    // True only while OnButtonDown's DragTextOut runs, so the targets can tell this program's own
    // drag from others.
    handlers.ownDragRunning = [this] { return ownDrag_; };
    windowDrop_ = std::make_unique<NoteDropTarget>(handlers);
    windowDrop_->Register(app_.mainWindow().handle());
    handlers.ownText = [this](POINT screen, bool copy) { return DropOwnText(screen, copy); };
    handlers.ownTextTaken = [this] { return !locked(); };
    noteDrop_ = std::make_unique<NoteDropTarget>(handlers);
    noteDrop_->Register(edit());
}

namespace {

// The character at a point of an edit control's client area. EM_CHARFROMPOS gives only the
// low 16 bits of the index: the line's start, which comes whole, puts the high bits back.
DWORD CharAtPoint(HWND box, POINT client) {
    // Worked example: for index 70000 (0x11170), the low word is 4464. If the line starts at
    // 69990, then (4464 - 69990) & 0xFFFF is 10, and 69990 + 10 gives 70000. This holds while the
    // character lies within 65535 of its line's start.
    const LRESULT found = SendMessageW(box, EM_CHARFROMPOS, 0, MAKELPARAM(client.x, client.y));
    const DWORD line = HIWORD(found), low = LOWORD(found);
    const DWORD lineCount = static_cast<DWORD>(SendMessageW(box, EM_GETLINECOUNT, 0, 0));
    // The line number is cut to 16 bits as well: the first visible line is near the point.
    DWORD fullLine = line;
    const DWORD firstVisible = static_cast<DWORD>(SendMessageW(box, EM_GETFIRSTVISIBLELINE, 0, 0));
    // Worked example: the first visible line is 70000 and the reported line is 4464. Adding 65536
    // gives 70000, which is within range and below the line count; the loop then stops, because
    // the line is no longer below the first visible one.
    while (fullLine + 0x10000 <= firstVisible + 0xFFFF && fullLine + 0x10000 < lineCount &&
           fullLine < firstVisible)
        fullLine += 0x10000;
    const DWORD lineStart = static_cast<DWORD>(SendMessageW(box, EM_LINEINDEX, fullLine, 0));
    // The unsigned subtraction wraps, so the mask gives the distance from the line start modulo
    // 65536.
    return lineStart + ((low - lineStart) & 0xFFFF);
}

}  // namespace

// Returning nullopt leaves the click to the normal handling, and 0 means this method took it.
// Dragging starts only with the drag setting on, without Shift or Ctrl, and on a character inside
// the selection.
std::optional<LRESULT> EditorWiring::OnButtonDown(HWND box, UINT message, WPARAM wParam,
                                                  LPARAM lParam) {
    if (!dragText_ || (wParam & (MK_SHIFT | MK_CONTROL))) return std::nullopt;
    const auto [start, end] = Selection();
    if (start == end) return std::nullopt;
    const POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    const DWORD index = CharAtPoint(box, at);
    // The end is exclusive, so a click just after the selected text is not a drag.
    if (index < start || index >= end) return std::nullopt;
    POINT screen = at;
    ClientToScreen(box, &screen);
    // When no drag begins, the held-back button-down is passed on together with a made-up
    // button-up. The edit control then places the caret as for an ordinary click.
    if (!DragBegins(box, screen)) {
        // A plain click in the selection: the caret goes there, as without dragging.
        ui::Subclass::Next(box, message, wParam, lParam);
        ui::Subclass::Next(box, WM_LBUTTONUP, 0, lParam);
        return 0;
    }
    // The text is copied before the drag, because the drop can change the note.
    const std::wstring text = Text().substr(start, end - start);
    ownDrag_ = true;
    ownDropped_ = false;
    // A locked note's text can only be copied: the other program is told so, and shows it.
    const bool movable = !locked();
    const DWORD effect =
        DragTextOut(text, movable ? DROPEFFECT_COPY | DROPEFFECT_MOVE : DROPEFFECT_COPY);
    ownDrag_ = false;
    // Moved to another program: it leaves the note.
    if (effect == DROPEFFECT_MOVE && !ownDropped_ && movable &&
        Selection() == std::pair{start, end}) {
        SendMessageW(box, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L""));
    }
    return 0;
}

// Worked example: with "abcdef", "bc" selected (1..3) and a move to 5, the stretch 1..5 becomes
// "de" + "bc", giving "adebcf". The text is placed at 5 - 2 = 3, where "bc" stays selected.
bool EditorWiring::DropOwnText(POINT screen, bool copy) {
    if (locked()) return false;
    HWND box = edit();
    ownDropped_ = true;
    POINT client = screen;
    ScreenToClient(box, &client);
    const DWORD index = CharAtPoint(box, client);
    const auto [start, end] = Selection();
    const std::wstring text = Text();
    const std::wstring piece = text.substr(start, end - start);
    const DWORD length = static_cast<DWORD>(piece.size());
    // Back onto itself: the drag is given up and the caret goes where the button was let go,
    // as after a click there. Nothing was dropped, so the drag's source is told so.
    if (index > start && index < end) {
        SendMessageW(box, EM_SETSEL, index, index);
        return false;
    }
    // Moved to either edge of itself: it stays where it is, selected, with no step to undo.
    if (!copy && (index == start || index == end)) return true;
    // A move is one replacement of the stretch from the old place to the new one, so that one
    // undo takes all of it back (two would leave the text twice after Ctrl+Z).
    auto replace = [box](DWORD from, DWORD to, const std::wstring& with) {
        SendMessageW(box, EM_SETSEL, from, to);
        SendMessageW(box, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(with.c_str()));
    };
    DWORD placed = index;
    // A copy is inserted at the drop point, and the selection starts there. A move before the
    // selection, at 0 for example, turns "abcdef" into "bcadef".
    if (copy) {
        replace(index, index, piece);
    } else if (index >= end) {
        replace(start, index, text.substr(end, index - end) + piece);
        placed = index - length;
    } else {
        replace(index, end, piece + text.substr(index, start - index));
    }
    // The dropped text stays selected.
    SendMessageW(box, EM_SETSEL, placed, placed + length);
    return true;
}

void EditorWiring::Print(bool quick) {
    // Only one printing window at a time: an open one is brought to the front instead.
    if (printing_ && printing_->open()) {
        SetForegroundWindow(printing_->hwnd());
        return;
    }
    const HWND owner = app_.mainWindow().handle();
    // In German mode the prefix is a fixed German text instead of the catalogue's.
    const std::wstring errorPrefix =
        app_.texts().germanMode() ? L"Druckerfehler: " : app_.texts().GetText(kTextPrintError);
    auto showError = [&](const std::wstring& words) {
        // The error's own words also serve as the message box's caption.
        MessageBoxW(owner, (errorPrefix + words).c_str(), words.c_str(),
                    MB_OK | MB_ICONERROR | MB_SYSTEMMODAL);
    };
    // Only a quick print with a printer already chosen skips the dialog.
    if (!quick || !printer_.chosen()) {
        switch (printer_.Show(owner)) {
            case PrinterChoice::Result::Cancelled:
                return;
            case PrinterChoice::Result::Failed:
                showError(PrintDialogErrorText(printer_.error()));
                return;
            case PrinterChoice::Result::Chosen:
                break;
        }
    }
    LOGFONTW font{};
    HGDIOBJ noteFont = reinterpret_cast<HGDIOBJ>(SendMessageW(edit(), WM_GETFONT, 0, 0));
    // The stock GUI font stands in when the box has no font of its own or the font cannot be read.
    if (!noteFont || !GetObjectW(noteFont, sizeof(font), &font))
        GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof(font), &font);
    std::unique_ptr<PrintTarget> target = printer_.CreateTarget(font, ui::Dpi::Of(edit()).value());
    if (!target) {
        // GetLastError is read at once, before other calls can change it. Without a system text,
        // the message is "error " followed by the number.
        const DWORD error = GetLastError();
        const std::wstring words = win::SystemMessage(error);
        showError(words.empty() ? L"error " + std::to_wstring(error) : words);
        return;
    }
    NoteFileCommands* files = notes_.fileCommands();
    // A new window replaces the previous one, which is no longer open.
    printing_ = std::make_unique<PrintingWindow>(app_.texts());
    printing_->Open(owner, std::move(target),
                    {Text(), files ? files->Caption() : std::wstring(), printer_.copies()});
}

bool EditorWiring::locked() const {
    // The read-only style is the lock's only state, so EM_SETREADONLY in SetLocked is the one
    // switch for it.
    return (GetWindowLongPtrW(edit(), GWL_STYLE) & ES_READONLY) != 0;
}

void EditorWiring::SetLocked(bool on) {
    SendMessageW(edit(), EM_SETREADONLY, on ? TRUE : FALSE, 0);
    RefreshStatus(false);
}

std::wstring EditorWiring::Text() const {
    const int length = GetWindowTextLengthW(edit());
    // Room for the terminator. The resize keeps just the characters actually copied.
    std::wstring text(size_t(length) + 1, L'\0');
    text.resize(size_t(GetWindowTextW(edit(), text.data(), length + 1)));
    return text;
}

std::pair<DWORD, DWORD> EditorWiring::Selection() const {
    DWORD start = 0, end = 0;
    SendMessageW(edit(), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
    return {start, end};
}

std::optional<LRESULT> EditorWiring::OnNoteMessage(HWND box, UINT message, WPARAM wParam,
                                                   LPARAM lParam) {
    switch (message) {
        // Coordinates of -1,-1 mark a menu opened from the keyboard, so the menu is placed at the
        // caret instead.
        case WM_CONTEXTMENU: {
            POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            if (at.x == -1 && at.y == -1) {
                // From the keyboard: at the caret.
                GetCaretPos(&at);
                ClientToScreen(box, &at);
            }
            ShowContextMenu(at);
            return 0;
        }
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            return OnKeyDown(box, message, wParam, lParam);
        case WM_KEYUP:
        case WM_CHAR: {
            if (message == WM_CHAR) {
                // The control characters of the shortcut letters and DEL (Ctrl+Backspace).
                if (IsShortcutCharacter(wParam) || wParam == kDeleteCharacter) return 0;
                search_.OnNoteTyped();
            }
            // Typed without Ctrl or Alt, or with both (AltGr).
            const bool ctrl = GetKeyState(VK_CONTROL) < 0, alt = GetKeyState(VK_MENU) < 0;
            // With overwrite on, a printable character typed at a bare caret first selects the
            // next character, when OverwriteTakesNext allows it, so that typing replaces it.
            if (message == WM_CHAR && overwrite_ && wParam >= 32 && wParam != 127 &&
                ctrl == alt) {
                const auto [start, end] = Selection();
                if (start == end && OverwriteTakesNext(Text(), start))
                    SendMessageW(box, EM_SETSEL, start, start + 1);
            }
            const LRESULT result = ui::Subclass::Next(box, message, wParam, lParam);
            // Counts are refreshed only for typed characters. Key-ups refresh just the cheaper
            // status.
            RefreshStatus(message == WM_CHAR);
            return result;
        }
        case WM_LBUTTONDOWN: {
            // The triple click wins over dragging the line its double click selected.
            const bool tripleClick =
                lastDoubleClick_ && GetTickCount() - lastDoubleClick_ < kTripleClickAfterDouble;
            if (!tripleClick) {
                if (auto dragged = OnButtonDown(box, message, wParam, lParam)) return dragged;
            }
            const LRESULT result = ui::Subclass::Next(box, message, wParam, lParam);
            // The default handling has placed the caret first, and the line around it is selected.
            // The reset makes a fourth click a plain one.
            if (lastDoubleClick_ && GetTickCount() - lastDoubleClick_ < kTripleClickAfterDouble) {
                const auto [start, end] = LineAround(Text(), Selection().first);
                SendMessageW(box, EM_SETSEL, start, end);
                lastDoubleClick_ = 0;
            }
            return result;
        }
        case WM_LBUTTONUP: {
            const LRESULT result = ui::Subclass::Next(box, message, wParam, lParam);
            RefreshStatus(true);
            return result;
        }
        case WM_LBUTTONDBLCLK:
            return OnDoubleClick(box, message, wParam, lParam);
        case WM_SETFOCUS: {
            const LRESULT result = ui::Subclass::Next(box, message, wParam, lParam);
            // The edit control makes its own caret while taking the focus, so the custom shape
            // must come after the default handling.
            SetCaretShape(box);
            return result;
        }
        default:
            return std::nullopt;
    }
}

// GetKeyState gives the modifier state as of the message being handled, not the live keyboard.
KeyPress EditorWiring::PressOf(WPARAM key) const {
    KeyPress press;
    press.key = static_cast<unsigned>(key);
    press.ctrl = GetKeyState(VK_CONTROL) < 0;
    press.shift = GetKeyState(VK_SHIFT) < 0;
    press.alt = GetKeyState(VK_MENU) < 0;
    // A dead key of the active layout makes a character with the next key.
    press.makesCharacter =
        (MapVirtualKeyExW(static_cast<UINT>(key), MAPVK_VK_TO_CHAR, GetKeyboardLayout(0)) &
         0x80000000u) != 0;
    // Focusless input copies keys to the note while another program is in front.
    press.focusless = app_.hooks().focuslessOn() &&
                      GetForegroundWindow() != app_.mainWindow().handle();
    return press;
}

std::optional<LRESULT> EditorWiring::OnKeyDown(HWND box, UINT message, WPARAM wParam,
                                               LPARAM lParam) {
    const KeyPress press = PressOf(wParam);
    const EditorCommand command = CommandForKey(KeyBox::Note, press);
    switch (command) {
        case EditorCommand::None:
            break;
        case EditorCommand::Character:
            // AltGr: the character follows as WM_CHAR; the box's own Ctrl keys stay out of it.
            return 0;
        default:
            RunKeyCommand(command, box);
            return 0;
    }
    if (wParam == VK_DELETE) search_.OnNoteTyped();
    const bool shift = press.shift;
    switch (wParam) {
        // If the control moved nothing, the key goes on to the end. PageUp without Shift or a
        // selection puts the caret at 0, and with either it puts the caret at the selection's end.
        // PageDown without either puts the caret at the text's length, and with either it selects
        // from the selection's start to the end.
        case VK_PRIOR:
        case VK_NEXT: {
            const auto before = Selection();
            const LRESULT result = ui::Subclass::Next(box, message, wParam, lParam);
            const auto after = Selection();
            if (after != before) return result;
            // On the first or last page the key goes on to the start or the end.
            const DWORD length = static_cast<DWORD>(GetWindowTextLengthW(box));
            if (wParam == VK_PRIOR) {
                const DWORD to = shift || before.first != before.second ? before.second : 0;
                SendMessageW(box, EM_SETSEL, to, to);
            } else {
                SendMessageW(box, EM_SETSEL,
                             shift || before.first != before.second ? before.first : length,
                             length);
            }
            SendMessageW(box, EM_SCROLLCARET, 0, 0);
            RefreshStatus(false);
            return result;
        }
        default:
            return std::nullopt;
    }
}

// Serves the quick-text box and the tree. Keys that map to nothing pass on, and a Character key is
// swallowed without running anything.
std::optional<LRESULT> EditorWiring::OnBoxKey(KeyBox where, HWND box, UINT message,
                                              WPARAM wParam) {
    if (message == WM_KEYDOWN || message == WM_SYSKEYDOWN) {
        const EditorCommand command = CommandForKey(where, PressOf(wParam));
        if (command == EditorCommand::None) return std::nullopt;
        if (command != EditorCommand::Character) RunKeyCommand(command, box);
        return 0;
    }
    if (message == WM_CHAR) {
        // The control characters of the shortcut letters would only beep (or type, in
        // QuickText); DEL is Ctrl+Backspace's.
        if (IsShortcutCharacter(wParam)) return 0;
        // DEL is swallowed only in the quick-text box, where it would type. The tree does not get
        // it.
        if (where == KeyBox::QuickText && wParam == kDeleteCharacter) return 0;
    }
    return std::nullopt;
}

void EditorWiring::RunKeyCommand(EditorCommand command, HWND box) {
    // QuickText's own Ctrl+A and Ctrl+Backspace act on it; every other key runs the table's
    // command, which refuses it where the menu would grey it.
    HWND quickText = app_.mainWindow().quickText();
    // Order matters: the quick-text cases come first, so its Ctrl+A and Ctrl+Backspace act on the
    // quick-text box and not on the note.
    if (box == quickText && command == EditorCommand::SelectAll) {
        SendMessageW(box, EM_SETSEL, 0, -1);
    } else if (box == quickText && command == EditorCommand::DeleteWord) {
        DeleteWordBeforeCaret(box);
    } else if (command == EditorCommand::SelectAll) {
        // The key selects without moving the focus (the tree keeps it).
        SendMessageW(edit(), EM_SETSEL, 0, -1);
    } else {
        app_.commands().Run(command);
    }
}

// Acts only at a bare caret that is not at the start, in a box that is not read-only. One
// EM_REPLACESEL with TRUE leaves a single step to undo.
void EditorWiring::DeleteWordBeforeCaret(HWND box) {
    if (GetWindowLongPtrW(box, GWL_STYLE) & ES_READONLY) return;
    DWORD start = 0, end = 0;
    SendMessageW(box, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    if (start != end || start == 0) return;
    const std::wstring text = ui::WindowText(box);
    const size_t from = WordDeleteStart(text, start);
    SendMessageW(box, EM_SETSEL, from, start);
    SendMessageW(box, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L""));
}

void EditorWiring::InsertDateAndTime() {
    HWND box = edit();
    if (locked()) return;
    wchar_t date[128] = {}, time[128] = {};
    // The user's short date and time without seconds, joined by a space, for example "05.03.2024
    // 14:07" in a German locale. The buffers hold 128 characters.
    GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, nullptr, nullptr, date, 128);
    GetTimeFormatW(LOCALE_USER_DEFAULT, TIME_NOSECONDS, nullptr, nullptr, time, 128);
    // The selection stays and the date and time follow it.
    const DWORD end = Selection().second;
    // The caret moves to the selection's end, so the stamp is inserted there and the selected text
    // is not replaced.
    SendMessageW(box, EM_SETSEL, end, end);
    const std::wstring stamp = std::wstring(date) + L" " + time;
    SendMessageW(box, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(stamp.c_str()));
}

std::optional<LRESULT> EditorWiring::OnDoubleClick(HWND box, UINT message, WPARAM wParam,
                                                   LPARAM lParam) {
    // The default handling runs first, so the word the control selects is what the checks below
    // start from.
    const LRESULT result = ui::Subclass::Next(box, message, wParam, lParam);
    const DWORD now = GetTickCount();
    // 0 stands for "no recent double click". It is reset after a line selection, so a third double
    // click counts as a first.
    const bool secondDouble = lastDoubleClick_ && now - lastDoubleClick_ < kSecondDoubleClick;
    lastDoubleClick_ = now;
    const std::wstring text = Text();
    if (secondDouble) {
        const auto [start, end] = LineAround(text, Selection().first);
        SendMessageW(box, EM_SETSEL, start, end);
        lastDoubleClick_ = 0;
        return result;
    }
    if (!openAddresses_) return result;
    const auto [selStart, selEnd] = Selection();
    // WordAround widens the control's selection before the address check. Only a word containing
    // "://" or "www" is tried.
    const auto [start, end] = WordAround(text, selStart, selEnd);
    SendMessageW(box, EM_SETSEL, start, end);
    const std::wstring word = text.substr(start, end - start);
    if (word.find(L"://") == std::wstring::npos && word.find(L"www") == std::wstring::npos)
        return result;
    if (const auto address = OpenableWebAddress(AddressIn(word))) {
        const auto opened = reinterpret_cast<INT_PTR>(
            ShellExecuteW(app_.mainWindow().handle(), L"open", address->c_str(), nullptr, nullptr,
                          SW_SHOWNORMAL));
        // ShellExecute returns a value of 32 or less when it fails.
        if (opened <= 32) MessageBeep(MB_OK);
    }
    return result;
}

void EditorWiring::SetCaretShape(HWND box) {
    // Only sizes 1 and 2 change the caret. Any other value keeps the control's own caret.
    if (caretSize_ != 1 && caretSize_ != 2) return;
    win::WindowDC dc(box);
    HFONT font = reinterpret_cast<HFONT>(SendMessageW(box, WM_GETFONT, 0, 0));
    win::SelectedObject selected(dc.get(), font);
    SIZE letter{};
    GetTextExtentPoint32W(dc.get(), L"M", 1, &letter);
    // Worked example: for an "M" 16 pixels high, the height is 17, and size 2 makes it
    // lround(22.1) = 22. The width is 3 or 7, scaled to the box's DPI.
    int height = letter.cy + 1;
    if (caretSize_ == 2) height = static_cast<int>(std::lround(height * 1.3));
    const int width = ui::Dpi::Of(box).Scale(caretSize_ == 1 ? 3 : 7);
    CreateCaret(box, nullptr, width, height);
    // A newly made caret starts hidden, so it has to be shown.
    ShowCaret(box);
}

void EditorWiring::RefreshStatus(bool withCounts) {
    MainWindow& mainWindow = app_.mainWindow();
    // Nothing is done while the status line is hidden. An invisible note box, when an image note
    // is shown, empties the status line.
    if (!mainWindow.statusLineShown()) return;
    if (!IsWindowVisible(edit())) {
        mainWindow.SetStatus(L"");
        return;
    }
    const TextCatalogue& texts = app_.texts();
    StatusLineTexts pieces{texts.GetText(kTextCharactersSelected), texts.GetText(kTextWords),
                           texts.GetText(kTextLines), WithoutAmpersand(texts.GetText(kTextLocked)),
                           texts.GetText(kTextVellumpad) == L"Zwischennotiz"};
    const auto [start, end] = Selection();
    mainWindow.SetStatus(StatusLineText(Text(), start, end, withCounts, locked(), pieces));
}

// ---- Ctrl+T -----------------------------------------------------------------------------------

void EditorWiring::NextNote(bool backwards) {
    NoteSwitch* notes = notes_.noteSwitch();
    if (!notes) return;
    MainWindow& mainWindow = app_.mainWindow();
    // With the tree shown, Ctrl+T walks the tree's nodes instead of the note selector.
    if (mainWindow.treeShown() && notes_.tree()) {
        notes_.tree()->ShowNextNode(backwards);
        return;
    }
    const int current = notes->current();
    // Every note above 3 counts as option 4 of the selector, with its number in the Zx box.
    SelectorState now{current > 3 ? 4 : current, std::nullopt};
    const std::wstring zxText = ui::WindowText(mainWindow.zxText());
    // Worked example: the Zx text counts only when it is one to three digits, so "12" gives 12.
    // Empty text, "1a" or "1234" leave zx unset.
    if (!zxText.empty() && zxText.find_first_not_of(L"0123456789") == std::wstring::npos &&
        zxText.size() < 4)
        now.zx = _wtoi(zxText.c_str());
    // Ctrl+Alt+T (the Zx jumps) is gone: it is AltGr+T, a letter on many layouts.
    const SelectorState next = NextSelectorState(now, backwards, false);
    if (next.zx && next.zx != now.zx)
        SetWindowTextW(mainWindow.zxText(), std::to_wstring(*next.zx).c_str());
    // Option 4 shows the Zx number, or note 4 when there is none.
    notes->ShowNoteNumber(next.option == 4 ? next.zx.value_or(4) : next.option);
}

// ---- the context menu ---------------------------------------------------------------------------

void EditorWiring::ShowContextMenu(POINT screen) {
    const TextCatalogue& texts = app_.texts();
    const auto [start, end] = Selection();
    const bool selected = end > start;
    const bool isLocked = locked();
    const std::wstring text = Text();
    // A location is looked for only in the selected text. Without a selection the open-location
    // entry is left out.
    const LocationTarget location =
        selected ? LocationIn(std::wstring_view(text).substr(start, end - start))
                 : LocationTarget{};

    win::UniqueMenu menu(CreatePopupMenu());
    // Once appended with MF_POPUP, both submenus are destroyed with the parent menu.
    HMENU paste = CreatePopupMenu();
    HMENU copyText = CreatePopupMenu();
    const CommandTable& commands = app_.commands();
    // An entry shows the table's state of its command: the key that runs it agrees.
    const auto add = [&](HMENU into, EditorCommand command, int textId) {
        AppendMenuW(into,
                    MF_STRING | (commands.Enabled(command) ? 0 : MF_GRAYED) |
                        (commands.Checked(command) ? MF_CHECKED : 0),
                    static_cast<UINT>(command), texts.GetText(textId).c_str());
    };
    using enum EditorCommand;
    add(menu.get(), Font, kTextFont);
    if (commands.Has(UnitConverter)) add(menu.get(), UnitConverter, kTextUnitConverter);
    add(menu.get(), ReadAloud, kTextReadAloud);
    if (!location.target.empty())
        AppendMenuW(menu.get(), MF_STRING, kCmdOpenLocation,
                    texts.GetText(kTextOpenLocation).c_str());
    add(menu.get(), Lock, kTextLocked);
    AppendMenuW(menu.get(), MF_SEPARATOR, 0, nullptr);
    add(menu.get(), Undo, kTextUndo);
    add(menu.get(), Cut, kTextCut);
    add(menu.get(), Copy, kTextCopy);
    add(paste, Paste, kTextFromClipboard);
    add(paste, InsertDateTime, kTextDateAndTime);
    add(paste, TextFromScreen, kTextTextFromScreen);
    add(paste, SpecialSymbol, kTextSpecialSymbol);
    // The whole paste submenu is greyed while the note is locked, whatever its entries' own
    // states.
    AppendMenuW(menu.get(), MF_POPUP | (isLocked ? MF_GRAYED : 0),
                reinterpret_cast<UINT_PTR>(paste), texts.GetText(kTextPaste).c_str());
    add(menu.get(), Delete, kTextDelete);
    add(menu.get(), SelectAll, kTextSelectAll);
    AppendMenuW(menu.get(), MF_SEPARATOR, 0, nullptr);
    add(menu.get(), Find, kTextFind);
    add(menu.get(), Replace, kTextReplace);
    add(copyText, ToMainText, kTextToTheMainText);
    add(copyText, ToNote, kTextToNote);
    add(copyText, NetCopy, kTextToOtherComputer);
    AppendMenuW(menu.get(), MF_POPUP, reinterpret_cast<UINT_PTR>(copyText),
                texts.GetText(kTextCopyText).c_str());

    // TPM_RETURNCMD returns the choice instead of posting WM_COMMAND, and it returns 0 when the
    // menu is dismissed.
    const UINT chosen = TrackPopupMenu(menu.get(), TPM_RETURNCMD | TPM_RIGHTBUTTON, screen.x,
                                       screen.y, 0, app_.mainWindow().handle(), nullptr);
    // The location id is checked before the cast, because it is not an EditorCommand.
    if (chosen == kCmdOpenLocation) {
        OpenLocation(location);
        return;
    }
    if (!chosen) return;
    const auto command = static_cast<EditorCommand>(chosen);
    commands.Run(command);
    // The search and the network window show their own state; the rest changed the text.
    if (command != Find && command != Replace && command != NetCopy) RefreshStatus(true);
}

void EditorWiring::PickNoteFont() {
    MainWindow& mainWindow = app_.mainWindow();
    // CF_INITTOLOGFONTSTRUCT makes the dialog open on the note's current font.
    LOGFONTW font = mainWindow.noteFont();
    CHOOSEFONTW choose{};
    choose.lStructSize = sizeof(choose);
    choose.hwndOwner = mainWindow.handle();
    choose.lpLogFont = &font;
    choose.Flags = CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT;
    ui::TopmostHandOff handOff(mainWindow.handle());
    if (!ChooseFontW(&choose)) {
        // An error code of 0 means the user cancelled, so no message is shown.
        if (const DWORD error = CommDlgExtendedError()) {
            MessageBoxW(mainWindow.handle(),
                        (app_.texts().GetText(kTextErrorWithTheFontDialog) + std::to_wstring(error))
                            .c_str(),
                        app_.texts().GetText(kTextVellumpad).c_str(), MB_OK | MB_ICONEXCLAMATION);
        }
        return;  // cancelled: nothing changes
    }
    // The weight decides bold (above normal); the size is kept in points as chosen.
    font.lfWeight = font.lfWeight > FW_NORMAL ? FW_BOLD : FW_NORMAL;
    // iPointSize is in tenths of a point, so 105 becomes 10.5.
    mainWindow.SetNoteFont(font, choose.iPointSize / 10.0);
}

void EditorWiring::ReadAloud() {
    // The command toggles: while the voice speaks, running it stops the speech.
    if (voice_.Speaking()) {
        voice_.Stop();
        return;
    }
    const auto [start, end] = Selection();
    std::wstring text = Text();
    // The selection when there is one, otherwise the whole note. An empty text speaks nothing.
    if (end > start) text = text.substr(start, end - start);
    if (text.empty()) return;
    // The notes are saved before speaking starts.
    app_.ForcedSave();
    const HRESULT result = voice_.Speak(text);
    if (SUCCEEDED(result)) return;
    const TextCatalogue& texts = app_.texts();
    const std::wstring message = texts.GetText(kTextErrorWithTheSpeakingEngine) + L"\r\n" +
                                 ErrorDescription(result) + L" SAPI 5\r\n" +
                                 texts.GetText(kTextNeitherSAPI4NorSAPI);
    ui::TopmostHandOff handOff(app_.mainWindow().handle());
    MessageBoxW(app_.mainWindow().handle(), message.c_str(), texts.GetText(kTextVellumpad).c_str(),
                MB_OK | MB_ICONEXCLAMATION);
}

void EditorWiring::OpenLocation(const LocationTarget& location) {
    HWND owner = app_.mainWindow().handle();
    // A web address beeps when it is not openable or ShellExecute fails.
    if (!location.isPath) {
        const auto address = OpenableWebAddress(location.target);
        const bool opened =
            address && reinterpret_cast<INT_PTR>(ShellExecuteW(
                           owner, L"open", address->c_str(), nullptr, nullptr, SW_SHOWNORMAL)) > 32;
        if (!opened) MessageBeep(MB_OK);
        return;
    }
    // A path from the note is shown, never run: a folder opens, a file is selected in its
    // folder.
    std::wstring path = location.target;
    while (!path.empty() && (path.back() == L' ' || path.back() == L'\t')) path.pop_back();
    const DWORD attributes = GetFileAttributesW(path.c_str());
    bool opened = false;
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        PIDLIST_ABSOLUTE item = nullptr;
        if (SUCCEEDED(SHParseDisplayName(path.c_str(), nullptr, &item, 0, nullptr)) && item) {
            if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
                SHELLEXECUTEINFOW info{};
                info.cbSize = sizeof(info);
                info.fMask = SEE_MASK_IDLIST;
                info.hwnd = owner;
                info.lpVerb = L"open";
                info.lpIDList = item;
                info.nShow = SW_SHOWNORMAL;
                opened = ShellExecuteExW(&info) != FALSE;
            } else {
                opened = SUCCEEDED(SHOpenFolderAndSelectItems(item, 0, nullptr, 0));
            }
            // The item list from SHParseDisplayName is freed with CoTaskMemFree on both branches.
            CoTaskMemFree(item);
        }
    }
    if (!opened) MessageBeep(MB_OK);
}

void EditorWiring::InsertSpecialSymbol() {
    MainWindow& mainWindow = app_.mainWindow();
    const TextCatalogue& texts = app_.texts();
    {
        ui::TopmostHandOff handOff(mainWindow.handle());
        if (MessageBoxW(mainWindow.handle(), texts.GetText(kTextTheCharmapWillBeStarted).c_str(),
                        texts.GetText(kTextVellumpad).c_str(),
                        MB_OKCANCEL | MB_ICONINFORMATION | MB_SYSTEMMODAL) != IDOK)
            return;
    }
    // The clipboard's text and sequence number are kept, so a symbol copied in the character map
    // can be told apart from what was there before.
    const std::wstring kept = ClipboardText(mainWindow.handle());
    const DWORD keptSequence = GetClipboardSequenceNumber();
    mainWindow.SetStatus(texts.GetText(kTextWaitingForTheCharmap));
    ui::TopmostHandOff handOff(mainWindow.handle());
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI;
    info.hwnd = mainWindow.handle();
    info.lpFile = L"charmap.exe";
    info.nShow = SW_SHOWNORMAL;
    if (!ShellExecuteExW(&info) || !info.hProcess) {
        mainWindow.SetStatus(L"");
        MessageBoxW(mainWindow.handle(), texts.GetText(kTextCharmapNotInstalled).c_str(),
                    texts.GetText(kTextVellumpad).c_str(), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // The process handle is owned here and closed when the method returns.
    win::UniqueKernelHandle process(info.hProcess);
    // The window keeps painting and answering while the character map is open.
    EnableWindow(mainWindow.handle(), FALSE);
    for (;;) {
        const DWORD woke =
            MsgWaitForMultipleObjects(1, &info.hProcess, FALSE, INFINITE, QS_ALLINPUT);
        // Only new input keeps the wait going. The process ending (WAIT_OBJECT_0) or a failed wait
        // ends it.
        if (woke != WAIT_OBJECT_0 + 1) break;
        MSG message{};
        bool quit = false;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                // WM_QUIT is posted again, so the outer message loop also sees it and ends.
                PostQuitMessage(static_cast<int>(message.wParam));
                quit = true;
                break;
            }
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        if (quit) break;
    }
    EnableWindow(mainWindow.handle(), TRUE);
    const std::wstring symbol = ClipboardText(mainWindow.handle());
    // A symbol is pasted only when the clipboard changed and now holds non-empty text that differs
    // from what was kept. The earlier clipboard text is then put back, when there was any.
    if (GetClipboardSequenceNumber() != keptSequence && !symbol.empty() && symbol != kept) {
        SendMessageW(edit(), EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(symbol.c_str()));
        mainWindow.SetStatus(texts.GetText(kTextYourSymbolHasBeenPasted));
        if (!kept.empty()) SetClipboardText(mainWindow.handle(), kept);
    } else {
        mainWindow.SetStatus(texts.GetText(kTextYouDidnTChooseA));
    }
}

void EditorWiring::CopyTextToNote(int note) {
    NoteSwitch* notes = notes_.noteSwitch();
    if (!notes) return;
    HWND box = edit();
    auto [start, end] = Selection();
    std::wstring text = Text();
    // The selection when there is one, otherwise the whole note, with start and end widened to
    // cover it all for a Shift move.
    if (end > start) {
        text = text.substr(start, end - start);
    } else {
        start = 0;
        end = static_cast<DWORD>(text.size());
    }
    if (text.empty()) return;
    // With Shift the text moves: it leaves this note (an unlocked one) before the switch saves it.
    if (GetKeyState(VK_SHIFT) < 0 && !locked()) {
        SendMessageW(box, EM_SETSEL, start, end);
        SendMessageW(box, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L""));
    }
    // The switch can leave another note shown. The text is added only when the wanted note is
    // current.
    notes->ShowNoteNumber(note);
    if (notes->current() != note) return;
    const LRESULT length = GetWindowTextLengthW(box);
    // The text is appended at the target note's end.
    SendMessageW(box, EM_SETSEL, length, length);
    SendMessageW(box, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text.c_str()));
}

void EditorWiring::ChooseNoteForCopy() {
    // The notes menu, opened right after the context menu: the chosen note gets the text.
    win::UniqueMenu menu(CreatePopupMenu());
    // The main note comes first. Its entry uses the same base-plus-number id as the notes listed
    // below it.
    AppendMenuW(menu.get(), MF_STRING, kCmdNoteBase + kMainNote,
                WithoutAmpersand(app_.texts().GetText(kTextToTheMainText)).c_str());
    const auto items = ScanNotesMenu(app_.store());
    for (const NotesMenuItem& item : items)
        AppendMenuW(menu.get(), MF_STRING, kCmdNoteBase + UINT(item.number), item.caption.c_str());
    // A greyed placeholder with id 0 stands in when there are no notes to list.
    if (items.empty())
        AppendMenuW(menu.get(), MF_STRING | MF_GRAYED, 0,
                    app_.texts().GetText(kTextEmptyExit).c_str());
    POINT cursor{};
    GetCursorPos(&cursor);
    const UINT chosen = TrackPopupMenu(menu.get(), TPM_RETURNCMD | TPM_RIGHTBUTTON, cursor.x,
                                       cursor.y, 0, app_.mainWindow().handle(), nullptr);
    // Cancelling returns 0, which is below the base, so nothing is copied.
    if (chosen >= kCmdNoteBase) CopyTextToNote(static_cast<int>(chosen - kCmdNoteBase));
}

}  // namespace vp
