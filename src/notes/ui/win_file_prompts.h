// The file commands' questions and dialogs on Win32: system-modal message boxes, the common
// open and save dialogs, FrmMsgBoxn, and encrypted files through FrmEncr.
#pragma once

#include <windows.h>
#include <shellapi.h>

#include <vector>

#include "notes/note_file_commands.h"
#include "platform/file_helpers.h"

namespace vp {

class NoteTexts;
class SettingsStore;
class TextCatalogue;
class FileSystem;
class EncrSaveMemory;
struct CipherContext;

class WinFilePrompts : public FilePrompts {
  public:
    // owner: the main window, owner of every box and dialog.
    WinFilePrompts(HWND owner, const NoteTexts& texts, SettingsStore& store);

    Answer AskYesNoCancel(const std::wstring& text, const std::wstring& title) override;
    bool AskYesNo(const std::wstring& text, const std::wstring& title) override;
    void Show(const std::wstring& text, const std::wstring& title, MessageKind kind) override;
    std::optional<std::wstring> ChooseOpenFile(const FileDialogRequest& request) override;
    std::optional<ChosenSaveFile> ChooseSaveFile(const FileDialogRequest& request) override;
    bool AskDontShowAgain(const std::wstring& text, int buttons, int disabledByTick,
                          std::wstring_view valueName) override;
    void Beep() override;
    void SetBusy(bool busy) override;

  private:
    // Runs the open or save dialog; the chosen path and filter index.
    std::optional<ChosenSaveFile> RunDialog(bool save, const FileDialogRequest& request);

    HWND owner_;
    const NoteTexts& texts_;
    SettingsStore& store_;
};

// Encrypted ".vcd" files: DecryptFile with the password dialog, and FrmEncr in save mode with
// the main window disabled until it closes.
class WinEncryptedFiles : public EncryptedFiles {
  public:
    WinEncryptedFiles(HWND owner, const TextCatalogue& texts, UserMessages& messages,
                      const CipherContext& cipher, FileSystem& files, EncrSaveMemory& lastFormat);

    DecryptFileResult Open(std::wstring_view path) override;
    SaveResult Save(std::wstring_view path, std::wstring_view text) override;
    void MarkForNextSave() override;

  private:
    HWND owner_;
    const TextCatalogue& texts_;
    UserMessages& messages_;
    const CipherContext& cipher_;
    FileSystem& files_;
    EncrSaveMemory& lastFormat_;
};

}  // namespace vp
