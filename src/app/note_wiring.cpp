/*
 * Builds and wires the notes once settings are read, or on the first start: the caption view, the
 * note switch, the tree, the file commands and the Zx box, after which the file commands become
 * the App's main note. The constructor's phase steps call into these parts, and the minute and
 * forced-save steps do nothing while the file commands do not exist. The class also serves as host
 * for the tree, the cipher and the note dialogs, forwarding most calls to the switch or the tree.
 * OLE and the tree's drop target start later, from a one-shot timer caught by a message filter.
 */
#include "app/note_wiring.h"

#include <commctrl.h>

#include "core/settings_keys.h"
#include "notes/editor_keys.h"
#include "notes/note_dialogs_model.h"
#include "platform/handles.h"
#include "notes/ui/note_preferences_dialog.h"
#include "core/session_rules.h"

namespace vp {

NoteWiring::NoteWiring(App& app) : app_(app) {
    app_.AddStep(Phase::FirstStart, "notes", [this] { Start(true); });
    app_.AddStep(Phase::ReadSettings, "notes", [this] { Start(false); });
    // The autosave and forced-save steps check fileCommands_ because it is null until Start has
    // run WireFileCommands.
    app_.AddStep(Phase::MinuteTick, "notes", [this] {
        if (fileCommands_) fileCommands_->OnAutosaveTick();
    });
    app_.AddStep(Phase::ForcedSave, "notes", [this] {
        if (fileCommands_) fileCommands_->ForcedSave();
    });
    app_.AddStep(Phase::Exit, "notes", [this] { WriteBackAtExit(); });
    RegisterCommands();
}

// Save, Save As and Open pass `files`, true only once fileCommands_ exists, beside their actions;
// New note and New category pass no such check.
void NoteWiring::RegisterCommands() {
    CommandTable& commands = app_.commands();
    const auto files = [this] { return fileCommands_ != nullptr; };
    commands.Register(EditorCommand::Save, {"save", [this] {
                          static_cast<void>(fileCommands_->Save());
                      }, files, {}});
    commands.Register(EditorCommand::SaveAs, {"save as", [this] {
                          static_cast<void>(fileCommands_->SaveAs());
                      }, files, {}});
    commands.Register(EditorCommand::Open, {"open", [this] { fileCommands_->Open(); }, files, {}});
    commands.Register(EditorCommand::NewNote, {"new note", [this] { New(false); }, {}, {}});
    commands.Register(EditorCommand::NewCategory, {"new category", [this] { New(true); }, {}, {}});
}

void NoteWiring::New(bool category) {
    // With the main note shown and holding text: New; otherwise a new side note (or a new
    // category) in the tree.
    if (switch_ && switch_->current() == kMainNote &&
        GetWindowTextLengthW(app_.mainWindow().note()) > 0) {
        if (fileCommands_) fileCommands_->New();
    } else if (tree_) {
        // An empty main note also lands here, so the command on it makes a side note or category
        // instead of a New; with no switch_ the tree branch is the only one that can run.
        tree_->RunCommand(category ? NoteTreeView::kCmdNewCategory : NoteTreeView::kCmdNewNote);
    }
}

// Teardown: the five commands leave the table, the drop target is revoked, OLE is closed only if
// StartDragAndDrop started it, and the App forgets the file commands before the members are
// destroyed after this body.
NoteWiring::~NoteWiring() {
    for (EditorCommand command : {EditorCommand::Save, EditorCommand::SaveAs, EditorCommand::Open,
                                  EditorCommand::NewNote, EditorCommand::NewCategory})
        app_.commands().Unregister(static_cast<CommandId>(command));
    if (treeDrop_) treeDrop_->Revoke();
    treeDrop_.reset();
    if (oleReady_) OleUninitialize();
    // The window may outlive this object by a message or two.
    if (switch_) app_.mainWindow().SetNoteAreaListener(nullptr);
    app_.SetMainNote(nullptr);
}

// Order matters: the view takes texts_, the switch takes the view, the tree takes the switch, and
// WireFileCommands takes the switch and view, so each part is made after everything it holds a
// reference to.
void NoteWiring::Start(bool firstStart) {
    MainWindow& mainWindow = app_.mainWindow();
    messages_.SetOwner(mainWindow.handle());
    texts_ = std::make_unique<CatalogueNoteTexts>(app_.texts());
    cipher_ = std::make_unique<CipherContext>(
        CipherContext{codec_, CipherSettings::Load(app_.store()), random_});
    passwordDialog_ =
        std::make_unique<EncryptionDialog>(app_.texts(), messages_, *cipher_, files_, lastFormat_);

    NoteControls controls;
    controls.text = mainWindow.note();
    controls.image = mainWindow.imageNote();
    for (int i = 0; i < 5; ++i) controls.options[i] = mainWindow.option(i);
    controls.zxText = mainWindow.zxText();
    controls.zxScroll = mainWindow.zxScroll();
    controls.zxButton = mainWindow.zxButton();
    view_ = std::make_unique<WindowNoteView>(controls, *texts_);
    view_->onCaption = [this](const std::wstring& caption) {
        MainWindow& window = app_.mainWindow();
        const CaptionDisplay shown = ShortenCaption(
            caption, [&window](std::wstring_view text) { return window.TitleFits(text); });
        window.SetTitle(shown.label, shown.tooltip);
    };
    switch_ = std::make_unique<NoteSwitch>(*view_, app_.store(), files_, codec_, *texts_,
                                           app_.state().notesFolder);
    // The switch turns to this object, as NoteCrypto, for passwords and the cipher context.
    switch_->SetCrypto(static_cast<NoteCrypto*>(this));
    tree_ = std::make_unique<NoteTreeView>(app_.store(), files_, *texts_, *switch_,
                                           static_cast<NoteTreeHost&>(*this));
    tree_->Attach(mainWindow.tree());
    view_->SetTree(tree_.get());
    // Files and text dragged from other programs onto the tree. OLE loads four libraries that
    // the first window does not need: it starts once the first paint is done (a timer message
    // comes only when no paint is pending), long before a user can drag anything.
    treeDrop_ = std::make_unique<TreeDropTarget>(*tree_);
    // USER_TIMER_MINIMUM makes the timer due at once; the filter below matches only this timer on
    // the main window, kills it so it fires a single time, and reports the message handled.
    SetTimer(mainWindow.handle(), main_window::kStartDragDropTimer, USER_TIMER_MINIMUM, nullptr);
    app_.AddMessageFilter(App::FilterOrder::AfterMainWindow, "drag and drop start",
                          [this](MSG& message) {
        if (message.message != WM_TIMER || message.wParam != main_window::kStartDragDropTimer ||
            message.hwnd != app_.mainWindow().handle()) {
            return false;
        }
        KillTimer(message.hwnd, main_window::kStartDragDropTimer);
        StartDragAndDrop();
        return true;
    });
    // Clears any items still in the tree control before BuildTree fills it.
    TreeView_DeleteAllItems(mainWindow.tree());
    tree_->BuildTree(firstStart);

    // The stored side-note number is put in the box before it is subclassed, so the key rules
    // judge typing against that text.
    SetWindowTextW(mainWindow.zxText(), std::to_wstring(app_.settings().ReadSideNoteNumber()).c_str());
    SubclassZxBox();
    WireFileCommands();
    // The untitled caption of start-up step 9, now through the note's own caption.
    view_->SetCaption(app_.texts().GetText(text_id::kUntitled));
    // From here the App sees the file commands as the main note; the destructor sets this back to
    // null.
    app_.SetMainNote(fileCommands_.get());
    mainWindow.SetNoteAreaListener(static_cast<NoteAreaListener*>(this));
    RemoveLeftoverTemporaryFiles();
    if (!firstStart) ShowStartNote();
}

// oleReady_ stops a second start; if OleInitialize fails, neither the tree's target nor the
// onOleReady callbacks register, and the destructor does not call OleUninitialize.
void NoteWiring::StartDragAndDrop() {
    if (oleReady_ || !treeDrop_) return;
    oleReady_ = SUCCEEDED(OleInitialize(nullptr));
    if (!oleReady_) return;
    treeDrop_->Register();
    for (const auto& ready : onOleReady) ready();
}

void NoteWiring::RemoveLeftoverTemporaryFiles() {
    // A write cut short by a crash leaves its temporary file beside the note (the note itself
    // is whole). Only this program writes these names, and only one instance runs.
    for (const wchar_t* pattern : {L"*.vp*-*.tmp", L"*.vptmp"}) {
        WIN32_FIND_DATAW found{};
        const std::wstring folder = app_.state().notesFolder;
        const win::UniqueFind search(FindFirstFileW(JoinPath(folder, pattern).c_str(), &found));
        // An empty search handle means no file matches this pattern, so the next pattern is tried;
        // matching directories are skipped and delete failures are ignored.
        if (!search) continue;
        do {
            if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
                DeleteFileW(JoinPath(folder, found.cFileName).c_str());
            }
        } while (FindNextFileW(search.get(), &found));
    }
}

// Needs switch_, view_, texts_ and cipher_ to exist; the host lambdas read the main window and the
// lock check mark each time they are called.
void NoteWiring::WireFileCommands() {
    MainWindow& mainWindow = app_.mainWindow();
    prompts_ = std::make_unique<WinFilePrompts>(mainWindow.handle(), *texts_, app_.store());
    encryptedFiles_ = std::make_unique<WinEncryptedFiles>(mainWindow.handle(), app_.texts(), messages_,
                                                          *cipher_, files_, lastFormat_);
    FileCommandsHost host;
    host.setStatus = [this](const std::wstring& text) { app_.mainWindow().SetStatus(text); };
    host.showRecentFile = [this](int slot, const std::wstring& path) {
        app_.mainWindow().SetRecentFile(slot, path);
    };
    host.quickText = [this] { return app_.mainWindow().QuickText(); };
    host.locked = [this] { return TextLocked(); };
    fileCommands_ =
        std::make_unique<NoteFileCommands>(*switch_, *view_, app_.store(), files_, codec_, *texts_,
                                           *prompts_, std::move(host), encryptedFiles_.get());
    fileCommands_->LoadAtStart();
    mainWindow.SetMenuAction(kMenuNew, [this] { fileCommands_->New(); });
    mainWindow.SetMenuAction(kMenuOpen, [this] { fileCommands_->Open(); });
    mainWindow.SetMenuAction(kMenuSave, [this] { fileCommands_->Save(); });
    mainWindow.SetMenuAction(kMenuSaveAs, [this] { fileCommands_->SaveAs(); });
    // Slots kFirstSlot to kFirstSlot + kSlots - 1 map onto consecutive menu ids from kMenuRecent2:
    // the first slot gets kMenuRecent2, the next kMenuRecent2 + 1; slot is captured by value so
    // each entry opens its own slot.
    for (int slot = RecentFiles::kFirstSlot; slot < RecentFiles::kFirstSlot + RecentFiles::kSlots;
         ++slot) {
        mainWindow.SetMenuAction(kMenuRecent2 + UINT(slot - RecentFiles::kFirstSlot),
                            [this, slot] { fileCommands_->OpenRecent(slot); });
    }
}

void NoteWiring::ShowStartNote() {
    const StartNote start = app_.settings().ReadStartNote();
    // A ReopenFile start opens the stored file; otherwise only a note number from 1 to 999 is
    // shown, and any other number leaves the note as Start left it.
    if (start.kind == StartNote::Kind::ReopenFile) {
        // A file that cannot be loaded again is not reported at start.
        if (!start.file.empty() && start.file[0] != L'(') {
            fileCommands_->OpenFileIntoText(start.file, false, true);
        }
        return;
    }
    if (start.note > 0 && start.note <= 999) switch_->ShowNoteNumber(start.note);
}

void NoteWiring::WriteBackAtExit() {
    // Does nothing if Start never ran; ending_ is set first so ProgramEnding already reports true
    // during the saves below.
    if (!switch_) return;
    ending_ = true;
    if (treeDrop_) treeDrop_->Revoke();  // while the tree still exists
    SettingsStore& store = app_.store();
    // The Zx box's text is normalized before it is stored as the side-note number.
    const int zx = NormalizeZxNumber(view_->ZxText());
    store.Set(setting::kSideNoteNumber, std::to_wstring(zx));
    store.Set(setting::kCollapsedCategories, tree_->CollapseMask());
    fileCommands_->SaveAtExit();
    // Passwords are forgotten only after SaveAtExit has run.
    switch_->ForgetAllPasswords();
}

// ---- the Zx box -----------------------------------------------------------------------------

void NoteWiring::SubclassZxBox() {
    zxBox_.Attach(app_.mainWindow().zxText(),
                  [this](HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
                      return OnZxBoxMessage(box, message, wParam, lParam);
                  });
}

// Returning a value swallows the message; nullopt passes it on to the box's own procedure.
std::optional<LRESULT> NoteWiring::OnZxBoxMessage(HWND box, UINT message, WPARAM wParam,
                                                  LPARAM lParam) {
    switch (message) {
        case WM_CHAR:
            // Each typed character is judged together with the box's current length: accepted ones
            // pass on, the others are eaten, some with a beep.
            switch (ClassifyZxKey(wchar_t(wParam), size_t(GetWindowTextLengthW(box)))) {
                case ZxKey::Accept:
                    break;
                case ZxKey::Beep:
                    MessageBeep(MB_OK);
                    return 0;
                case ZxKey::Refuse:
                    return 0;
            }
            break;
        case WM_KEYDOWN:
            if (wParam == VK_RETURN) {
                // Enter shows note 4 at once and eats the key, whichever note is current.
                switch_->ShowNote(4);
                return 0;
            }
            break;
        case WM_KILLFOCUS: {
            // The box handles losing focus first; only then is the Zx note shown again, and only
            // while a note above 3 is current.
            const LRESULT result = ui::Subclass::Next(box, message, wParam, lParam);
            // Leaving the box takes the number typed; it is only shown with the Zx note.
            if (switch_->current() > 3) switch_->ShowNote(4);
            return result;
        }
        default:
            break;
    }
    return std::nullopt;
}

void NoteWiring::ShowZx(int note) { switch_->ShowNoteNumber(note); }

// ---- the main window's note area ------------------------------------------------------------

void NoteWiring::OnOptionClicked(int index) { switch_->ShowNote(index); }

void NoteWiring::OnZxScroll(int value) {
    // The scroll value is written into the box before note 4 is shown.
    SetWindowTextW(app_.mainWindow().zxText(), std::to_wstring(value).c_str());
    switch_->ShowNote(4);
}

void NoteWiring::OnZxMenuButton() {
    RECT button{};
    GetWindowRect(app_.mainWindow().zxButton(), &button);
    // The tree's popup opens at the Zx button's lower-left corner, in screen coordinates.
    tree_->ShowPopup({button.left, button.bottom}, true);
}

void NoteWiring::OnNoteTextChanged() { switch_->OnTextChanged(); }

bool NoteWiring::OnTreeNotify(const NMHDR& header, LRESULT* result) {
    return tree_->OnNotify(header, result);
}

void NoteWiring::OnFilesDropped(const std::vector<std::wstring>& paths) {
    fileCommands_->DropFiles(paths);
}

// ---- NoteTreeHost -----------------------------------------------------------------------------

void NoteWiring::FocusText() { SetFocus(app_.mainWindow().note()); }

void NoteWiring::OpenNotePreferences(int note) {
    NotePreferencesDialog dialog(app_.texts(), app_.store(),
                                 static_cast<NotePreferencesHost&>(*this), messages_);
    dialog.Run(app_.mainWindow().handle(), note);
}

void NoteWiring::OpenNoteManager() {
    NoteManagerDialog dialog(app_.texts(), app_.store(), files_,
                             static_cast<NoteManagerHost&>(*this), messages_);
    dialog.Run(app_.mainWindow().handle());
}

void NoteWiring::AppendToShownNote(const std::wstring& text) {
    HWND note = app_.mainWindow().note();
    const LRESULT end = GetWindowTextLengthW(note);
    // The caret goes to the end first, so the text is appended: with 120 characters the selection
    // is 120..120 and the text follows them.
    SendMessageW(note, EM_SETSEL, end, end);
    // Replacing the selection is an edit like typing: the change notice follows.
    SendMessageW(note, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text.c_str()));
}

// ---- NoteCrypto -------------------------------------------------------------------------------

std::optional<std::wstring> NoteWiring::AskPassword(int, bool hideCode) {
    // An empty code is taken as no password and becomes nullopt; otherwise the secure string's
    // contents are copied into a plain std::wstring for the caller.
    const SecureWString code =
        AskCode(app_.mainWindow().handle(), *passwordDialog_, 3, true, hideCode);
    if (code.empty()) return std::nullopt;
    return std::wstring(code.view());
}

const CipherContext& NoteWiring::Cipher() const { return *cipher_; }

// ---- the note dialogs' host ---------------------------------------------------------------------

int NoteWiring::ShownZxNote() {
    const int current = switch_->current();
    // Only numbers above 3 count as a shown Zx note; any lower number reports 0.
    return current > 3 ? current : 0;
}

void NoteWiring::ShowMainNote() { switch_->ShowNoteNumber(kMainNote); }

void NoteWiring::ShowZxNote(int note) { ShowZx(note); }

// True once the exit write-back has begun or the App state says it is exiting.
bool NoteWiring::ProgramEnding() { return ending_ || app_.state().exiting; }

// The manager's entries are not used; only the excluded set reaches the tree.
void NoteWiring::RebuildTree(const std::set<int>& excluded,
                             const std::vector<NoteManagerModel::Item>&) {
    tree_->RebuildTree(excluded);
}

std::wstring NoteWiring::NodeText(int note) { return tree_->NoteNodeText(note); }

void NoteWiring::SetNodeText(int note, const std::wstring& text) {
    tree_->SetNoteNodeText(note, text);
}

void NoteWiring::ShowNote(int note) { switch_->ShowNoteNumber(note); }

void NoteWiring::ForgetPassword(int note) { switch_->ForgetPassword(note); }

}  // namespace vp
