// The main note as a document: New, Open, Save, Save As, the recent files, dropped files and
// loading a file by path, over the note switch. Everything the user is asked or shown goes
// through FilePrompts, encrypted ".vcd" files through EncryptedFiles, and what the window
// shows besides the note through FileCommandsHost, so the commands run and are tested
// without windows.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/file_system.h"
#include "core/main_note.h"
#include "core/user_messages.h"
#include "notes/note_files.h"
#include "notes/vcd_file.h"

namespace vp {

class AnsiCodec;
class NoteSwitch;
class NoteTexts;
class NoteView;
class SettingsStore;

enum class Answer { Yes, No, Cancel };

// A common file dialog. filter: "name|pattern|name|pattern..."; startPath: the full path of the
// file chosen last (its folder is where the dialog starts); fileName: the name put in at the
// start.
struct FileDialogRequest {
    std::wstring filter, title, startPath, fileName;
};

struct ChosenSaveFile {
    std::wstring path;
    int filterIndex = 1;  // 1-based, as the filter lists them
};

// The questions, messages and dialogs of the file commands.
class FilePrompts {
  public:
    virtual ~FilePrompts() = default;
    // System-modal question boxes.
    virtual Answer AskYesNoCancel(const std::wstring& text, const std::wstring& title) = 0;
    virtual bool AskYesNo(const std::wstring& text, const std::wstring& title) = 0;
    virtual void Show(const std::wstring& text, const std::wstring& title, MessageKind kind) = 0;
    // Empty when the user chose no file.
    virtual std::optional<std::wstring> ChooseOpenFile(const FileDialogRequest& request) = 0;
    virtual std::optional<ChosenSaveFile> ChooseSaveFile(const FileDialogRequest& request) = 0;
    // The program's box with a tick against showing it again (buttons 1 or 2; the tick
    // disables button disabledByTick, 0 for none). A ticked box writes "1" to valueName.
    // True when the first button was pressed.
    virtual bool AskDontShowAgain(const std::wstring& text, int buttons, int disabledByTick,
                                  std::wstring_view valueName) = 0;
    virtual void Beep() = 0;
    // The hourglass while a file is read or written.
    virtual void SetBusy(bool /*busy*/) {}
};

// Encrypted ".vcd" files: reading with the password dialog, and writing through the encryption
// dialog in save mode.
class EncryptedFiles {
  public:
    virtual ~EncryptedFiles() = default;
    virtual DecryptFileResult Open(std::wstring_view path) = 0;
    struct SaveResult {
        bool saved = false;
        std::wstring status;  // what the dialog put into the status line
    };
    // Writes text encrypted to path; the dialog starts with the format of the last encrypted
    // save when MarkForNextSave was called since.
    virtual SaveResult Save(std::wstring_view path, std::wstring_view text) = 0;
    virtual void MarkForNextSave() = 0;
};

// What the commands show in the window besides the note itself.
struct FileCommandsHost {
    std::function<void(const std::wstring&)> setStatus;  // the status line Stat
    // The recent-files menu entry of slot 2..6: its full path, or empty for "(Empty)".
    std::function<void(int slot, const std::wstring& path)> showRecentFile;
    std::function<std::wstring()> quickText;  // the toolbar strip's QuickText box
    std::function<bool()> locked;             // the note's text is locked (read-only)
};

class NoteFileCommands : public MainNote {
  public:
    NoteFileCommands(NoteSwitch& notes, NoteView& view, SettingsStore& store, FileSystem& files,
                     const AnsiCodec& codec, const NoteTexts& texts, FilePrompts& prompts,
                     FileCommandsHost host, EncryptedFiles* encrypted = nullptr);

    // ---- MainNote ----
    void Select() override;
    int ShownNote() const override;
    std::wstring Text() const override;
    void SetText(std::wstring_view text) override;
    void SetCursor(size_t position) override;
    bool Changed() const override;
    void SetChanged(bool changed) override;
    bool Locked() const override { return host_.locked && host_.locked(); }
    std::wstring Caption() const override;
    void SetCaption(std::wstring_view caption) override;
    bool ReadFile(std::wstring_view path, std::wstring& text) override;
    bool Load(std::wstring_view path) override;
    bool SaveTo(std::wstring_view path) override;
    bool SaveAs() override;

    // ---- menu commands ----
    // New: false when the user kept the note (cancelled, or the save he asked for failed).
    // byReminder: a reminder that loads a file started it (the question's title says so).
    bool New(bool byReminder = false);
    void Open();
    // Save: a side note is written at once; an untitled main note runs Save As. False when
    // nothing was saved.
    bool Save();
    // A recent-files entry, slot 2..6.
    void OpenRecent(int slot);
    // Files dropped on the window: the first one becomes the main note.
    void DropFiles(const std::vector<std::wstring>& paths);
    // Text dropped on the window: appended to Text1 after a space.
    void DropText(std::wstring_view text);

    // Loads a file as the main note (start-up, command box). quiet: keep the caption and the
    // status line; silentErrors: show no error. True when the note was loaded.
    bool OpenFileIntoText(std::wstring_view path, bool quiet, bool silentErrors);

    // Decrypts a ".vcd" file into the main note, shown first (a reminder's load task, after
    // its New). False when it was not opened; the status line says why.
    bool OpenEncryptedFile(std::wstring_view path);

    // The save-changes question before the main note is replaced: asked only when it is
    // modified and not empty or " ". False when the user cancelled or the save failed.
    bool AskSaveChanges();

    // The autosave pass now (sleep, Save of a side note).
    void ForcedSave();
    // The minute timer: the pass on every freqAutosave-th tick.
    void OnAutosaveTick();

    // Start: the recent files (letz2..letz6) and the dialogs' last paths; exit: writes them.
    void LoadAtStart();
    void SaveAtExit();
    void AddRecentFile(std::wstring_view path);
    const RecentFiles& recentFiles() const { return recent_; }
    // The encoding the main note's file came in, and is saved back in.
    FileEncoding mainEncoding() const { return mainEncoding_; }

  private:
    class Questions;
    // Reads a file for Open, a recent entry or a drop, asking first about a large one. Empty
    // with error None when the user declined (status 616 is set), else with the read error.
    std::optional<std::string> ReadAsked(std::wstring_view path, FileError& error);
    void ShowOpenError(std::wstring_view path, FileError error) const;
    // The main note replaced by a loaded file: text, flag cleared, caption.
    void Replace(std::wstring_view text, std::wstring_view caption,
                 FileEncoding encoding = FileEncoding::Ansi);
    // Decrypts a ".vcd" file into the main note; false (with the status set) on failure.
    bool OpenEncrypted(std::wstring_view path);
    bool SaveAsTo(const std::wstring& initialName);
    // Writes text in encoding; a text the ANSI code page cannot hold is written as UTF-8 when the
    // user agrees (encoding then says so), and not at all when he does not.
    bool WriteTextTo(std::wstring_view path, std::wstring_view text, FileEncoding& encoding);
    void ShowRecent();
    // The main note's modified flag, with the text box's own flag while it is shown.
    void SetModified(bool modified);
    void SetStatus(const std::wstring& text) const;
    std::wstring PromptName() const;  // X of the save questions
    std::wstring T(int id, std::wstring_view german = {}) const;

    NoteSwitch& notes_;
    NoteView& view_;
    SettingsStore& store_;
    FileSystem& files_;
    const AnsiCodec& codec_;
    const NoteTexts& texts_;
    FilePrompts& prompts_;
    FileCommandsHost host_;
    EncryptedFiles* encrypted_;
    RecentFiles recent_;
    AutosaveCounter autosave_;
    std::wstring lastOpenPath_, lastSavePath_;  // anfpfadO, anfpfadS
    FileEncoding mainEncoding_ = FileEncoding::Ansi;
};

// Whether path ends in ".vcd", in any case.
bool IsVcdPath(std::wstring_view path);

}  // namespace vp
