/*
 * Connects the search dialog to the main window, the note switch and the note tree by implementing
 * SearchHost. The dialog is made once, in Start. Until then the three editor commands report not
 * ready, and the message filter passes every message on. PlanSearch gives the dialog the other
 * notes in tree order, either as texts or as files to read. The destructor removes the commands,
 * because their actions capture this object.
 */
#include "app/search_wiring.h"

#include "notes/editor_keys.h"
#include "notes/side_note_entry.h"
#include "texts/text_ids.h"

namespace vp {

SearchWiring::SearchWiring(App& app, NoteWiring& notes) : app_(app), notes_(notes) {
    // Start is registered for two phases; if both run, the later call finds the dialog already
    // made and returns.
    app_.AddStep(Phase::FirstStart, "search", [this] { Start(); });
    app_.AddStep(Phase::ReadSettings, "search", [this] { Start(); });
    // The dialog sees keys before the main window does. A message counts as handled only when the
    // dialog exists and consumes it.
    app_.AddMessageFilter(App::FilterOrder::BeforeMainWindow, "search dialog keys",
                          [this](MSG& message) { return dialog_ && dialog_->PreTranslate(message); });
    // Find and Find next share this check, because their actions dereference dialog_ without
    // testing it.
    const auto ready = [this] { return dialog_ != nullptr; };
    CommandTable& commands = app_.commands();
    commands.Register(EditorCommand::Find, {"find", [this] { dialog_->Find(false); }, ready, {}});
    commands.Register(EditorCommand::FindNext,
                      {"find next", [this] { dialog_->Find(true); }, ready, {}});
    // Replace changes the note: not while it is locked.
    commands.Register(EditorCommand::Replace, {"replace", [this] {
                          dialog_->Open(SearchMode::Replace);
                      }, [this] { return dialog_ && !NoteLocked(); }, {}});
}

SearchWiring::~SearchWiring() {
    for (EditorCommand command :
         {EditorCommand::Find, EditorCommand::FindNext, EditorCommand::Replace})
        app_.commands().Unregister(static_cast<CommandId>(command));
}

void SearchWiring::Start() {
    if (dialog_) return;
    dialog_ = std::make_unique<SearchDialog>(static_cast<SearchHost&>(*this), app_.store(),
                                             app_.texts(), notes_.files(), notes_.codec());
    vp::MainWindow& mainWindow = app_.mainWindow();
    // The toolbar's run button opens the run box.
    mainWindow.SetMenuAction(static_cast<UINT>(GetDlgCtrlID(mainWindow.runButton())), [this] {
        const TextCatalogue& texts = app_.texts();
        dialog_->Open(SearchMode::Run, texts.GetText(kTextRun), texts.GetText(kTextOK),
                      texts.GetText(kTextBrowse));
    });
}

void SearchWiring::OnNoteTyped() {
    // This runs only while find mode is open, as the dialog reports through SetFindOpen.
    if (findOpen_ && dialog_) dialog_->RestartSearch();
}

// ---- SearchHost ------------------------------------------------------------------------------

HWND SearchWiring::MainWindow() { return app_.mainWindow().handle(); }
HWND SearchWiring::NoteEdit() { return app_.mainWindow().note(); }

bool SearchWiring::NoteLocked() {
    // The note counts as locked when its edit control has the read-only style.
    return (GetWindowLongPtrW(NoteEdit(), GWL_STYLE) & ES_READONLY) != 0;
}

void SearchWiring::WakeForSearch() {
    if (app_.sleep().Asleep()) app_.Wake(false);
}

int SearchWiring::ShownNote() {
    NoteSwitch* notes = notes_.noteSwitch();
    // Without the note switch, the main note is the one shown.
    return notes ? notes->current() : kMainNote;
}

std::vector<int> SearchWiring::NotesInOrder() {
    NoteTreeView* tree = notes_.tree();
    // Without the tree, the main note is the only note in the order.
    return tree ? NotesInTreeOrder(tree->model()) : std::vector<int>{kMainNote};
}

void SearchWiring::PlanSearch(PlannedNoteSource& source) {
    NoteSwitch* notes = notes_.noteSwitch();
    // Without the note switch, nothing is added, so only the shown note remains for the dialog.
    if (!notes) return;
    const int shown = notes->current();
    for (int note : NotesInOrder()) {
        // The note on screen is skipped here.
        if (note == shown) continue;
        if (note == kMainNote) {
            // The main note comes from the switch's memory, not from a file.
            source.AddText(note, notes->MainText());
            continue;
        }
        const SideNoteEntry entry = ReadSideNoteEntry(app_.store(), notes_.noteTexts(), note).entry;
        // Notes stored as images are left out.
        if (entry.location == NoteLocation::Image) continue;
        if (entry.encrypted()) {
            // Only notes unlocked in this session: their password is in memory.
            if (auto text = notes->UnlockedNoteText(note)) source.AddText(note, std::move(*text));
            continue;
        }
        // Plain notes are read from their file path, with a flag for external locations.
        source.AddFile(note, NoteFilePath(notes->dataFolder(), note, entry),
                       entry.location == NoteLocation::External);
    }
}

bool SearchWiring::ShowNoteForSearch(int note) {
    NoteSwitch* notes = notes_.noteSwitch();
    if (!notes) return false;
    notes->ShowNoteNumber(note);
    // Success is judged by the note shown after the call, not by the call itself.
    return notes->current() == note;
}

void SearchWiring::SetStatus(const std::wstring& text) { app_.mainWindow().SetStatus(text); }

}  // namespace vp
