// FrmEncr, the encryption dialog. Password mode returns the code the user typed; save mode
// writes the main note into an encrypted ".vcd" file. The dialog is modeless: the caller
// disables the main window and waits for its completion signal (RunEncrDialog does both).
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "base/file_system.h"
#include "core/text_catalogue.h"
#include "core/user_messages.h"
#include "notes/note_cipher.h"
#include "notes/secure_string.h"
#include "ui/dialog.h"
#include "ui/subclass.h"
#include "notes/vcd_file.h"

namespace vp {

struct EncrDialogParams {
    bool passwordMode = true;  // Oeff
    // Password mode: the format (1 to 3), preselected and locked. Save mode: the format to
    // preselect (EncrSaveMemory::TakePreselection), 0 for format 3.
    int format = 3;
    bool sideNote = false;  // DoNotSaveYourself: an empty password is refused
    bool hideCode = false;  // "Hide code" ticked at the start
    // Save mode: the file to write (FileN and FilePath in one; empty closes the dialog at once)
    // and the main note's text.
    std::wstring filePath;
    std::wstring text;
};

// What save mode reports back to the main window.
struct EncrSaveHost {
    std::function<void(const std::wstring&)> setStatus;  // status line
    // Saved: OpenedFileCaption = path, the main note's modified flag cleared.
    std::function<void(const std::wstring& path)> saved;
};

class EncryptionDialog : public ui::Dialog {
  public:
    enum : WORD {
        IDC_Label1 = 101,
        IDC_Label2,
        IDC_CombEncr,
        IDC_LabCodeb,
        IDC_TxtCodeNum,
        IDC_TxtCode,
        IDC_TxtCodeHidden,
        IDC_ChkHPwd,
        IDC_CmdIns = IDOK,
        IDC_CmdAbbr = IDCANCEL,
    };

    EncryptionDialog(const TextCatalogue& texts, UserMessages& messages,
                     const CipherContext& cipher, FileSystem& files, EncrSaveMemory& lastFormat,
                     EncrSaveHost host = {});

    // Shows the dialog; false when it could not be created (the signal is set then).
    bool Open(HWND owner, EncrDialogParams params);
    // The completion signal: set when the dialog has closed in any way.
    bool done() const { return done_; }
    // The code typed in password mode; empty when none was given or the dialog was cancelled.
    SecureWString TakeCode() { return std::move(code_); }

  private:
    void OnInit() override;
    void OnCommand(int id, int code, HWND control) override;
    void OnDestroy() override;

    int SelectedFormat() const;
    void ShowFormatBox();
    void ApplyHideCode();
    SecureWString TakeTypedCode();  // from the box of the selected format
    bool TypedCodeEmpty() const;
    void OnOk();
    void OnCancel();
    void Refuse(int id, std::wstring_view german);
    SecureWString TakeSecret(int id);
    // Wipes typed and tells the user when the code page cannot hold the code.
    bool RefusedOutsideCodePage(SecureWString& typed);

    const TextCatalogue& texts_;
    UserMessages& messages_;
    const CipherContext& cipher_;
    FileSystem& files_;
    EncrSaveMemory& lastFormat_;
    EncrSaveHost host_;
    EncrDialogParams params_;
    SecureWString code_;
    ui::Subclass digitsOnly_;  // the numeric code box takes digits only
    bool done_ = true;
};

// Disables owner, shows the dialog and lets events run until its completion signal; then
// enables owner again. A WM_QUIT met on the way is posted again for the main loop.
void WaitForEncrDialog(HWND owner, EncryptionDialog& dialog, EncrDialogParams params);

// Password mode in one call: the code typed, empty when cancelled.
SecureWString AskCode(HWND owner, EncryptionDialog& dialog, int format, bool sideNote,
                      bool hideCode);

}  // namespace vp
