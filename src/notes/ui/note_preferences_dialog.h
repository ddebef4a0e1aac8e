// FrmZnotArt, the note preferences dialog: one side note's name, storage (internal, external
// file, picture) and encryption. Modal; OK applies the rules of ApplyNotePreferences.
#pragma once

#include <windows.h>

#include "core/settings_store.h"
#include "core/text_catalogue.h"
#include "core/user_messages.h"
#include "notes/note_dialogs_model.h"
#include "ui/dialog.h"
#include "platform/handles.h"

namespace vp {

class NotePreferencesDialog : public ui::Dialog {
  public:
    enum : WORD {
        IDC_Label1 = 101,
        IDC_Label3,
        IDC_TxtNotnam,
        IDC_Option1,
        IDC_Option2,
        IDC_Text1,
        IDC_CmdBrowse0,
        IDC_Option3,
        IDC_TxtImagePath,
        IDC_CmdBrowse1,
        IDC_ChkEncr,
        IDC_Label2,
        IDC_CmdOk = IDOK,
        IDC_CmdCancel = IDCANCEL,
    };

    NotePreferencesDialog(const TextCatalogue& texts, SettingsStore& store,
                          NotePreferencesHost& host, UserMessages& messages);

    // Sets ZNotNr and shows the dialog; IDOK when the changes were applied.
    INT_PTR Run(HWND owner, int note);

  private:
    void OnInit() override;
    void OnCommand(int id, int code, HWND control) override;
    void UpdateEnabled();
    void Browse(bool image);
    void OnOk();

    const TextCatalogue& texts_;
    SettingsStore& store_;
    NotePreferencesHost& host_;
    UserMessages& messages_;
    NotePreferences preferences_;
    win::UniqueFont boldFont_;
};

}  // namespace vp
