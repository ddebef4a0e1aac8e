/*
 * Edits the storage, name and encryption of one note in a modal dialog. Run loads the note's
 * preferences into preferences_, and OnInit copies them into the controls. Each radio click calls
 * UpdateEnabled, which enables the controls for the chosen storage. OnOk copies the controls back
 * and closes the dialog. Only an IDOK result makes Run write them through ApplyNotePreferences, so
 * Cancel leaves the store as it was.
 */
#include "notes/ui/note_preferences_dialog.h"

#include <commdlg.h>

#include "notes/ui/open_file_dialog.h"
#include "texts/text_ids.h"

namespace vp {

namespace {

// Layout in dialog units. Captions are filled from the text catalogue in OnInit.
ui::DialogTemplate BuildTemplate() {
    using T = ui::DialogTemplate;
    using D = NotePreferencesDialog;
    T dialog(L"Vellumpad", 260, 194);
    dialog.Add(T::kStatic, D::IDC_Label1, L"", SS_LEFT, 7, 7, 246, 18);
    dialog.Add(T::kStatic, D::IDC_Label3, L"", SS_LEFT, 7, 30, 40, 9);
    dialog.Add(T::kEdit, D::IDC_TxtNotnam, L"", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 50, 28,
               203, 13);
    dialog.Add(T::kButton, D::IDC_Option1, L"", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 7, 48,
               246, 10);
    dialog.Add(T::kButton, D::IDC_Option2, L"", BS_AUTORADIOBUTTON, 7, 62, 246, 10);
    dialog.Add(T::kEdit, D::IDC_Text1, L"", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_GROUP, 17,
               74, 212, 13);
    dialog.Add(T::kButton, D::IDC_CmdBrowse0, L"...", BS_PUSHBUTTON | WS_TABSTOP, 233, 74, 20, 13);
    dialog.Add(T::kButton, D::IDC_Option3, L"", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 7, 92,
               246, 10);
    dialog.Add(T::kEdit, D::IDC_TxtImagePath, L"",
               ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_GROUP, 17, 104, 212, 13);
    dialog.Add(T::kButton, D::IDC_CmdBrowse1, L"...", BS_PUSHBUTTON | WS_TABSTOP, 233, 104, 20, 13);
    dialog.Add(T::kButton, D::IDC_ChkEncr, L"", BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP, 7, 124,
               246, 10);
    dialog.Add(T::kStatic, D::IDC_Label2, L"", SS_LEFT, 7, 138, 246, 28);
    dialog.Add(T::kButton, D::IDC_CmdOk, L"", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 149, 173,
               50, 14);
    dialog.Add(T::kButton, D::IDC_CmdCancel, L"", BS_PUSHBUTTON | WS_TABSTOP, 203, 173, 50, 14);
    return dialog;
}

}  // namespace

NotePreferencesDialog::NotePreferencesDialog(const TextCatalogue& texts, SettingsStore& store,
                                             NotePreferencesHost& host, UserMessages& messages)
    : texts_(texts), store_(store), host_(host), messages_(messages) {}

INT_PTR NotePreferencesDialog::Run(HWND owner, int note) {
    // Reloaded on every run, so the dialog always starts from the stored values of the note passed
    // in.
    preferences_ = LoadNotePreferences(store_, note);
    static const ui::DialogTemplate dialogTemplate = BuildTemplate();
    const INT_PTR result = RunModal(owner, dialogTemplate);
    // Applied once the dialog is gone: it leaves and shows notes, which may ask for a password.
    if (result == IDOK) ApplyNotePreferences(store_, preferences_, host_);
    return result;
}

void NotePreferencesDialog::OnInit() {
    SetWindowTextW(hwnd(), texts_.GetText(kTextNotePreferences).c_str());
    // The note's number is put into the formatted label text.
    SetItemText(IDC_Label1, texts_.GetTextFormatted(kTextHereYouCanDetermineHow, {},
                                                    std::to_wstring(preferences_.note)));
    SetItemText(IDC_Label3, texts_.GetText(kTextNameNoteManagerPreferences));
    SetItemText(IDC_Option1, texts_.GetText(kTextAutomaticInternalSaving));
    SetItemText(IDC_Option2, texts_.GetText(kTextExternalSavingInAFile));
    SetItemText(IDC_Option3, texts_.GetText(kTextDisplayAnImage));
    SetItemText(IDC_ChkEncr, texts_.GetText(kTextSaveNoteEncrypted));
    SetItemText(IDC_Label2, texts_.GetText(kTextAnEncryptedNoteAsksFor));
    SetItemText(IDC_CmdOk, texts_.GetText(kTextOK));
    SetItemText(IDC_CmdCancel, texts_.GetText(kTextCancel));

    // Label1 gets a bold copy of the dialog's font. boldFont_ owns it and so keeps it alive while
    // the label uses it. If GetObjectW fails, the label keeps the normal font.
    LOGFONTW font{};
    if (GetObjectW(reinterpret_cast<HFONT>(SendMessageW(hwnd(), WM_GETFONT, 0, 0)), sizeof font,
                   &font)) {
        font.lfWeight = FW_BOLD;
        boldFont_.reset(CreateFontIndirectW(&font));
        SendMessageW(Item(IDC_Label1), WM_SETFONT, reinterpret_cast<WPARAM>(boldFont_.get()), TRUE);
    }

    SetItemText(IDC_TxtNotnam, preferences_.name);
    SetItemText(IDC_Text1, preferences_.externalPath);
    SetItemText(IDC_TxtImagePath, preferences_.imagePath);
    // Any storage other than External or Image selects the first option.
    const int option = preferences_.storage == NoteStorage::External ? IDC_Option2
                       : preferences_.storage == NoteStorage::Image  ? IDC_Option3
                                                                     : IDC_Option1;
    CheckRadioButton(hwnd(), IDC_Option1, IDC_Option3, option);
    SetChecked(IDC_ChkEncr, preferences_.encrypt);
    UpdateEnabled();
}

// The path box and browse button of each option are enabled only while that option is chosen. An
// image cannot be encrypted, so choosing Image also unchecks and disables the encryption box. It
// is called from OnInit and on each radio click.
void NotePreferencesDialog::UpdateEnabled() {
    const bool external = Checked(IDC_Option2), image = Checked(IDC_Option3);
    Enable(IDC_Text1, external);
    Enable(IDC_CmdBrowse0, external);
    Enable(IDC_TxtImagePath, image);
    Enable(IDC_CmdBrowse1, image);
    if (image) SetChecked(IDC_ChkEncr, false);
    Enable(IDC_ChkEncr, !image);
}

void NotePreferencesDialog::OnCommand(int id, int code, HWND) {
    switch (id) {
        case IDC_Option1:
        case IDC_Option2:
        case IDC_Option3:
            if (code == BN_CLICKED) UpdateEnabled();
            break;
        case IDC_CmdBrowse0:
            Browse(false);
            break;
        case IDC_CmdBrowse1:
            Browse(true);
            break;
        case IDC_CmdOk:
            OnOk();
            break;
        case IDC_CmdCancel:
            Close(IDCANCEL);
            break;
        default:
            break;
    }
}

void NotePreferencesDialog::Browse(bool image) {
    std::wstring filter;
    if (image) {
        filter = texts_.GetText(kTextImageFilesBmpJpgBmp) +
                 L"|*.bmp;*.jpg;*.jpeg;*.bmp;*.wmf;*.emf;*.ico;*.cur|*.*|*.*";
    } else {
        // Text 633 without its last filter (the encrypted files).
        filter = texts_.GetText(kTextVellumpadTextFilesTxtRem);
        // Cutting twice at the last '|' removes the last description|pattern pair. For example,
        // "A|*.a|B|*.b" becomes "A|*.a|B" and then "A|*.a".
        for (int cut = 0; cut < 2; ++cut)
            if (std::size_t bar = filter.rfind(L'|'); bar != std::wstring::npos) filter.resize(bar);
    }
    // Only for a text file, OFN_CREATEPROMPT lets the dialog accept a file name that does not
    // exist yet, after asking.
    if (const auto chosen =
            ChooseFileToOpen(hwnd(), filter, image ? 0 : OFN_CREATEPROMPT, texts_, messages_))
        SetItemText(image ? IDC_TxtImagePath : IDC_Text1, chosen->path);
}

void NotePreferencesDialog::OnOk() {
    preferences_.name = ItemText(IDC_TxtNotnam);
    preferences_.externalPath = ItemText(IDC_Text1);
    preferences_.imagePath = ItemText(IDC_TxtImagePath);
    preferences_.storage = Checked(IDC_Option2)   ? NoteStorage::External
                           : Checked(IDC_Option3) ? NoteStorage::Image
                                                  : NoteStorage::Internal;
    // Encryption is cleared for an image note even when the box was left checked. No value is
    // checked here: ApplyNotePreferences gets the fields as typed.
    preferences_.encrypt = Checked(IDC_ChkEncr) && preferences_.storage != NoteStorage::Image;
    Close(IDOK);
}

}  // namespace vp
