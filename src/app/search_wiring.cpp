#include "app/search_wiring.h"

#include "notes/editor_rules.h"
#include "notes/side_note_entry.h"
#include "texts/text_ids.h"

namespace vp {

namespace {

// DEL, the character Ctrl+Backspace types.
constexpr WPARAM kDeleteCharacter = 127;

// The control characters that Ctrl with a shortcut letter types (Ctrl+A is 1, Ctrl+B 2, ...):
// A, B, D, F, L, N, R, S and T.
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

}  // namespace

SearchWiring::SearchWiring(App& app, NoteWiring& notes) : app_(app), notes_(notes) {
    app_.AddStep(Phase::FirstStart, "search", [this] { Start(); });
    app_.AddStep(Phase::ReadSettings, "search", [this] { Start(); });
    app_.preTranslate.push_back(
        [this](MSG& message) { return dialog_ && dialog_->PreTranslate(message); });
}

SearchWiring::~SearchWiring() = default;

void SearchWiring::Start() {
    if (dialog_) return;
    dialog_ = std::make_unique<SearchDialog>(static_cast<SearchHost&>(*this), app_.store(),
                                             app_.texts(), notes_.files(), notes_.codec());
    notes_.onFind = [this] { dialog_->Find(false); };
    vp::MainWindow& form1 = app_.mainWindow();
    // The toolbar's run button opens the run box.
    form1.SetMenuAction(static_cast<UINT>(GetDlgCtrlID(form1.runButton())), [this] {
        const TextCatalogue& texts = app_.texts();
        dialog_->Open(SearchMode::Run, texts.GetText(kTextRun), texts.GetText(kTextOK),
                      texts.GetText(kTextBrowse));
    });
    noteKeys_.Attach(form1.note(), [this](HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
        return OnNoteKey(edit, message, wParam, lParam);
    });
    if (NoteTreeView* tree = notes_.tree(); tree && tree->hwnd()) {
        treeKeys_.Attach(tree->hwnd(),
                         [this](HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
                             return OnTreeKey(box, message, wParam, lParam);
                         });
    }
    quickTextKeys_.Attach(form1.quickText(),
                          [this](HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
                              return OnQuickTextKey(box, message, wParam, lParam);
                          });
}

std::optional<LRESULT> SearchWiring::OnNoteKey(HWND edit, UINT message, WPARAM wParam,
                                               LPARAM lParam) {
    (void)lParam;
    const bool ctrl = GetKeyState(VK_CONTROL) < 0;
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    const bool alt = GetKeyState(VK_MENU) < 0;
    if (message == WM_KEYDOWN || message == WM_SYSKEYDOWN) {
        if (wParam == VK_BACK && ctrl) {
            DeleteWordBeforeCaret(edit);
            return 0;
        }
        if (wParam == VK_DELETE && findOpen_ && dialog_) dialog_->RestartSearch();
        if (OnShortcut(wParam, ctrl, shift, alt)) return 0;
        return std::nullopt;
    }
    if (message == WM_CHAR) {
        // The control characters of the shortcut letters and DEL (Ctrl+Backspace) are not text.
        if (IsShortcutCharacter(wParam) || wParam == kDeleteCharacter) return 0;
        if (findOpen_ && dialog_) dialog_->RestartSearch();
    }
    return std::nullopt;
}

std::optional<LRESULT> SearchWiring::OnQuickTextKey(HWND box, UINT message, WPARAM wParam, LPARAM) {
    const bool ctrl = GetKeyState(VK_CONTROL) < 0;
    if (message == WM_KEYDOWN || message == WM_SYSKEYDOWN) {
        if (wParam == VK_BACK && ctrl) {
            DeleteWordBeforeCaret(box);
            return 0;
        }
        // Ctrl+A selects all of this box, not of the note.
        if (wParam == 'A' && ctrl) {
            SendMessageW(box, EM_SETSEL, 0, -1);
            return 0;
        }
        if (PassNoteShortcut(message, wParam)) return 0;
        return std::nullopt;
    }
    if (message == WM_CHAR) {
        if (IsShortcutCharacter(wParam) || wParam == kDeleteCharacter) return 0;
    }
    return std::nullopt;
}

bool SearchWiring::PassNoteShortcut(UINT message, WPARAM key) {
    const bool ctrl = GetKeyState(VK_CONTROL) < 0;
    const bool alt = GetKeyState(VK_MENU) < 0;
    // Next note, print and the reminder list are the note's own keys: they go to it.
    if ((key == 'T' && (ctrl || alt)) || (ctrl && !alt && (key == 'P' || key == 'R'))) {
        PostMessageW(app_.mainWindow().note(), message, key, 0);
        return true;
    }
    constexpr std::wstring_view kLetters = L"ABFLNOS";
    const bool letter =
        ctrl && key < 0x80 && kLetters.find(static_cast<wchar_t>(key)) != std::wstring_view::npos;
    return (letter || key == VK_F3) && OnShortcut(key, ctrl, GetKeyState(VK_SHIFT) < 0, alt);
}

std::optional<LRESULT> SearchWiring::OnTreeKey(HWND, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_KEYDOWN || message == WM_SYSKEYDOWN) {
        if (PassNoteShortcut(message, wParam)) return 0;
        return std::nullopt;
    }
    if (message == WM_CHAR) {
        // The control characters of the shortcut letters would only beep in the tree.
        if (IsShortcutCharacter(wParam)) return 0;
    }
    return std::nullopt;
}

bool SearchWiring::OnShortcut(WPARAM key, bool ctrl, bool shift, bool alt) {
    (void)alt;
    NoteFileCommands* files = notes_.fileCommands();
    NoteSwitch* notes = notes_.noteSwitch();
    HWND edit = app_.mainWindow().note();
    if (key == VK_F3) {
        dialog_->Find(true);
        return true;
    }
    if (key == VK_F5) {
        InsertDateAndTime(edit);
        return true;
    }
    if (!ctrl) return false;
    switch (key) {
        case 'F':
            dialog_->Find(false);
            return true;
        case 'A':
            SendMessageW(edit, EM_SETSEL, 0, -1);
            return true;
        case 'S':
            if (files)
                shift ? static_cast<void>(files->SaveAs()) : static_cast<void>(files->Save());
            return true;
        case 'O':
            if (files) files->Open();
            return true;
        case 'N':
            // With the main note shown and holding text: New; otherwise a new side note (or,
            // with Shift, a new category) in the tree.
            if (notes && notes->current() == kMainNote && GetWindowTextLengthW(edit) > 0) {
                if (files) files->New();
            } else if (NoteTreeView* tree = notes_.tree()) {
                tree->RunCommand(shift ? NoteTreeView::kCmdNewCategory : NoteTreeView::kCmdNewNote);
            }
            return true;
        case 'B':
            app_.mainWindow().ToggleBar(true);
            return true;
        case 'L':
            app_.mainWindow().ToggleTree();
            return true;
    }
    return false;
}

void SearchWiring::DeleteWordBeforeCaret(HWND edit) {
    if (GetWindowLongPtrW(edit, GWL_STYLE) & ES_READONLY) return;
    DWORD start = 0, end = 0;
    SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    if (start != end || start == 0) return;
    const int length = GetWindowTextLengthW(edit);
    std::wstring text(size_t(length) + 1, L'\0');
    GetWindowTextW(edit, text.data(), length + 1);
    text.resize(size_t(length));
    const size_t from = WordDeleteStart(text, start);
    SendMessageW(edit, EM_SETSEL, from, start);
    SendMessageW(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L""));
}

void SearchWiring::InsertDateAndTime(HWND edit) {
    if (GetWindowLongPtrW(edit, GWL_STYLE) & ES_READONLY) return;
    wchar_t date[128] = {}, time[128] = {};
    GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, nullptr, nullptr, date, 128);
    GetTimeFormatW(LOCALE_USER_DEFAULT, TIME_NOSECONDS, nullptr, nullptr, time, 128);
    // The selection stays and the date and time follow it.
    DWORD start = 0, end = 0;
    SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    SendMessageW(edit, EM_SETSEL, end, end);
    const std::wstring stamp = std::wstring(date) + L" " + time;
    SendMessageW(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(stamp.c_str()));
}

// ---- SearchHost ------------------------------------------------------------------------------

HWND SearchWiring::MainWindow() { return app_.mainWindow().handle(); }
HWND SearchWiring::NoteEdit() { return app_.mainWindow().note(); }

bool SearchWiring::NoteLocked() {
    return (GetWindowLongPtrW(NoteEdit(), GWL_STYLE) & ES_READONLY) != 0;
}

void SearchWiring::WakeForSearch() {
    if (app_.sleep().Asleep()) app_.Wake(false);
}

int SearchWiring::ShownNote() {
    NoteSwitch* notes = notes_.noteSwitch();
    return notes ? notes->current() : kMainNote;
}

std::vector<int> SearchWiring::NotesInOrder() {
    NoteTreeView* tree = notes_.tree();
    return tree ? NotesInTreeOrder(tree->model()) : std::vector<int>{kMainNote};
}

void SearchWiring::PlanSearch(PlannedNoteSource& source) {
    NoteSwitch* notes = notes_.noteSwitch();
    if (!notes) return;
    const int shown = notes->current();
    for (int note : NotesInOrder()) {
        if (note == shown) continue;
        if (note == kMainNote) {
            source.AddText(note, notes->MainText());
            continue;
        }
        const SideNoteEntry entry = ReadSideNoteEntry(app_.store(), notes_.noteTexts(), note).entry;
        if (entry.location == NoteLocation::Image) continue;
        if (entry.encrypted()) {
            // Only notes unlocked in this session: their password is in memory.
            if (auto text = notes->UnlockedNoteText(note)) source.AddText(note, std::move(*text));
            continue;
        }
        source.AddFile(note, NoteFilePath(notes->dataFolder(), note, entry),
                       entry.location == NoteLocation::External);
    }
}

bool SearchWiring::ShowNoteForSearch(int note) {
    NoteSwitch* notes = notes_.noteSwitch();
    if (!notes) return false;
    notes->ShowNoteNumber(note);
    return notes->current() == note;
}

void SearchWiring::SetStatus(const std::wstring& text) { app_.mainWindow().SetStatus(text); }

}  // namespace vp
