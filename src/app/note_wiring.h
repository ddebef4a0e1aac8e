// The notes in the running program: the note switch over the main window's note area, the
// tree of categories and side notes, the selector and Zx box, encrypted side notes with their
// password dialog, the note dialogs, the autosave pass on the minute timer, the start note and
// what the exit writes back (the start note, the Zx number, the tree's expanded categories).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/app.h"
#include "notes/catalogue_note_texts.h"
#include "notes/editor_keys.h"
#include "notes/note_cipher.h"
#include "notes/note_file_commands.h"
#include "notes/note_files.h"
#include "notes/note_switch.h"
#include "notes/note_texts.h"
#include "notes/ui/encryption_dialog.h"
#include "notes/ui/note_manager_dialog.h"
#include "notes/ui/note_tree_view.h"
#include "notes/ui/tree_drop_target.h"
#include "notes/ui/win_file_prompts.h"
#include "notes/ui/window_note_view.h"
#include "platform/message_box_messages.h"
#include "platform/system_random.h"
#include "platform/win_ansi_codec.h"
#include "platform/win_file_system.h"
#include "ui/subclass.h"

namespace vp {

class NoteWiring : private NoteAreaListener,
                   private NoteTreeHost,
                   private NoteCrypto,
                   private NoteManagerHost,
                   private NotePreferencesHost {
  public:
    // Registers with the application's start-up and shut-down steps; call before App::Run.
    explicit NoteWiring(App& app);
    NoteWiring(const NoteWiring&) = delete;
    NoteWiring& operator=(const NoteWiring&) = delete;
    ~NoteWiring() override;

    NoteSwitch* noteSwitch() { return switch_.get(); }
    NoteFileCommands* fileCommands() { return fileCommands_.get(); }
    NoteTreeView* tree() { return tree_.get(); }
    const NoteTexts& noteTexts() const { return *texts_; }
    FileSystem& files() { return files_; }
    const AnsiCodec& codec() const { return codec_; }
    // Runs once OLE is started (after the first paint): drop targets register then.
    std::vector<std::function<void()>> onOleReady;

  private:
    // Save, Save As, Open, New note and New category in the command table.
    void RegisterCommands();
    // Ctrl+N: New with a main note holding text, else a new side note (or category).
    void New(bool category);
    void Start(bool firstStart);
    void WireFileCommands();
    void ShowStartNote();
    void RemoveLeftoverTemporaryFiles();
    void StartDragAndDrop();  // OLE and the tree's drop target, after the first paint
    void WriteBackAtExit();
    void SubclassZxBox();
    std::optional<LRESULT> OnZxBoxMessage(HWND box, UINT message, WPARAM wParam, LPARAM lParam);
    void ShowZx(int note);

    // NoteAreaListener
    void OnOptionClicked(int index) override;
    void OnZxScroll(int value) override;
    void OnZxMenuButton() override;
    void OnNoteTextChanged() override;
    bool OnTreeNotify(const NMHDR& header, LRESULT* result) override;
    void OnFilesDropped(const std::vector<std::wstring>& paths) override;

    // NoteTreeHost
    void FocusText() override;
    // The tree's Find entry and the lock run through the command table: Find is the search's
    // entry, the lock's check mark is the editor's.
    void OpenFind() override { app_.commands().Run(EditorCommand::Find); }
    bool CanFind() const override { return app_.commands().Enabled(EditorCommand::Find); }
    bool TextLocked() const override { return app_.commands().Checked(EditorCommand::Lock); }
    void OpenNotePreferences(int note) override;
    void OpenNoteManager() override;
    void AppendToShownNote(const std::wstring& text) override;

    // NoteCrypto
    std::optional<std::wstring> AskPassword(int note, bool hideCode) override;
    const CipherContext& Cipher() const override;

    // NoteManagerHost and NotePreferencesHost
    int ShownZxNote() override;
    void ShowMainNote() override;
    void ShowZxNote(int note) override;
    bool ProgramEnding() override;
    void RebuildTree(const std::set<int>& excluded,
                     const std::vector<NoteManagerModel::Item>& entries) override;
    std::wstring NodeText(int note) override;
    void SetNodeText(int note, const std::wstring& text) override;
    void ShowNote(int note) override;
    void ForgetPassword(int note) override;

    App& app_;
    win::WinFileSystem files_;
    win::WinAnsiCodec codec_;
    win::SystemRandom random_;
    MessageBoxMessages messages_;
    std::unique_ptr<CatalogueNoteTexts> texts_;
    std::unique_ptr<CipherContext> cipher_;
    EncrSaveMemory lastFormat_;
    std::unique_ptr<EncryptionDialog> passwordDialog_;
    std::unique_ptr<WindowNoteView> view_;
    std::unique_ptr<NoteSwitch> switch_;
    std::unique_ptr<NoteTreeView> tree_;
    std::unique_ptr<TreeDropTarget> treeDrop_;
    bool oleReady_ = false;
    std::unique_ptr<WinFilePrompts> prompts_;
    std::unique_ptr<WinEncryptedFiles> encryptedFiles_;
    std::unique_ptr<NoteFileCommands> fileCommands_;
    bool ending_ = false;
    ui::Subclass zxBox_;  // last: removed before the note switch it calls goes away
};

}  // namespace vp
