/*
 * Runs a modeless dialog that either asks for a code (password mode) or encrypts the note text
 * with a typed code and writes it to a file (save mode). Open creates the window and clears done_.
 * OnOk and OnCancel close it, and OnDestroy then empties every code box, wipes the note text and
 * sets done_, which the loop in WaitForEncrDialog watches. The format combo chooses between a
 * digits-only box and a multi-line box. ApplyHideCode swaps the multi-line box for a password box
 * and carries typed text across. AskCode wraps password mode and returns the code moved out of
 * code_.
 */
#include "notes/ui/encryption_dialog.h"

#include "notes/ui/secret_box.h"
#include "texts/text_ids.h"
#include "ui/modal.h"

#include <commctrl.h>

#include <vector>

#include "base/file_errors.h"

namespace vp {

namespace {

// Each text here is passed together with its text id to texts_.GetText, for the ids that are given
// one.
constexpr std::wstring_view kGerman617Password = L"Sie müssen eine Zahl als Code eingeben!";
constexpr std::wstring_view kGerman617Save = L"Geben Sie eine Zahl von 1 bis 1000 ein!";
constexpr std::wstring_view kGerman640 = L"Speichern abgebrochen";
constexpr std::wstring_view kGerman641 = L"Erfolgreich gespeichert";
constexpr std::wstring_view kGerman620 = L"Fehler beim Öffnen";
constexpr std::wstring_view kGerman668 = L"Code:";
constexpr std::wstring_view kGerman768 =
    L"Bitte geben Sie unten den Code zum Entschlüsseln der Datei ein.";
constexpr std::wstring_view kGerman770 =
    L"Bitte geben Sie hier eine Zahl zwischen 1 und 1000 als Verschlüsselungscode ein.";
constexpr std::wstring_view kGerman775 =
    L"Bitte geben Sie unten ein oder mehrere Wörter als Code ein. Achten Sie auf Groß- und "
    L"Kleinschreibung!";
constexpr std::wstring_view kGerman934 =
    L"Der Code enthält ein Zeichen, das dieses System in einem Code nicht verwenden kann. Bitte "
    L"verwenden Sie andere Zeichen.";
constexpr std::wstring_view kGerman359 =
    L"Hier können Sie Ihren Text verschlüsseln. Bitte wählen Sie die Stärke der "
    L"Verschlüsselung und geben Sie den Code zum Verschlüsseln ein.";

ui::DialogTemplate BuildTemplate() {
    using T = ui::DialogTemplate;
    T dialog(L"Vellumpad", 250, 152);
    dialog.Add(T::kStatic, EncryptionDialog::IDC_Label1, L"", SS_LEFT, 7, 7, 236, 26);
    dialog.Add(T::kStatic, EncryptionDialog::IDC_Label2, L"", SS_LEFT, 7, 36, 236, 9);
    dialog.Add(T::kCombo, EncryptionDialog::IDC_CombEncr, L"",
               CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 7, 46, 236, 80);
    dialog.Add(T::kStatic, EncryptionDialog::IDC_LabCodeb, L"", SS_LEFT, 7, 64, 236, 18);
    // Three edit boxes share one position; ApplyHideCode shows only the one that fits the format
    // and the tick.
    dialog.Add(T::kEdit, EncryptionDialog::IDC_TxtCodeNum, L"1",
               ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 7, 84, 60, 13);
    dialog.Add(T::kEdit, EncryptionDialog::IDC_TxtCode, L"",
               ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL | WS_BORDER | WS_TABSTOP, 7, 84, 236, 30);
    // Multi-line boxes cannot hide their characters: "Hide code" swaps in this one.
    dialog.Add(T::kEdit, EncryptionDialog::IDC_TxtCodeHidden, L"",
               ES_PASSWORD | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 7, 84, 236, 13);
    dialog.Add(T::kButton, EncryptionDialog::IDC_ChkHPwd, L"", BS_AUTOCHECKBOX | WS_TABSTOP, 7, 118,
               150, 10);
    dialog.Add(T::kButton, EncryptionDialog::IDC_CmdIns, L"", BS_DEFPUSHBUTTON | WS_TABSTOP, 139,
               131, 50, 14);
    dialog.Add(T::kButton, EncryptionDialog::IDC_CmdAbbr, L"", BS_PUSHBUTTON | WS_TABSTOP, 193, 131,
               50, 14);
    return dialog;
}

}  // namespace

EncryptionDialog::EncryptionDialog(const TextCatalogue& texts, UserMessages& messages,
                                   const CipherContext& cipher, FileSystem& files,
                                   EncrSaveMemory& lastFormat, EncrSaveHost host)
    : texts_(texts),
      messages_(messages),
      cipher_(cipher),
      files_(files),
      lastFormat_(lastFormat),
      host_(std::move(host)) {}

bool EncryptionDialog::Open(HWND owner, EncrDialogParams params) {
    // A code left in this object by an earlier run is wiped first.
    code_.Wipe();
    params_ = std::move(params);
    if (!params_.passwordMode && params_.filePath.empty()) {
        done_ = true;  // save mode without a file: nothing to do
        return false;
    }
    done_ = false;
    // Built on the first call and shared by every later dialog.
    static const ui::DialogTemplate dialogTemplate = BuildTemplate();
    // done_ is set again on failure, so a caller waiting on it does not wait for a window that
    // never came.
    if (!CreateModeless(owner, dialogTemplate)) {
        done_ = true;
        return false;
    }
    ShowWindow(hwnd(), SW_SHOW);
    return true;
}

void EncryptionDialog::OnInit() {
    SetWindowTextW(hwnd(), texts_.GetText(kTextVellumpadEncryption).c_str());
    SetItemText(IDC_Label1, texts_.GetText(kTextHereYouCanEncryptYour, kGerman359));
    SetItemText(IDC_Label2, texts_.GetText(kTextStrengthOfEncryption));
    SetItemText(IDC_ChkHPwd, texts_.GetText(kTextHideCode));
    SetItemText(IDC_CmdIns, texts_.GetText(kTextSave));
    SetItemText(IDC_CmdAbbr, texts_.GetText(kTextCancel));
    // WM_CHAR for anything but a digit, backspace or tab is swallowed with a beep; everything else
    // passes on through nullopt. Text that arrives other than by WM_CHAR is still checked by
    // ParseNumericCode at OK.
    digitsOnly_.Attach(Item(IDC_TxtCodeNum),
                       [](HWND, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
                           if (message != WM_CHAR) return std::nullopt;
                           const wchar_t ch = static_cast<wchar_t>(wParam);
                           if ((ch >= L'0' && ch <= L'9') || ch == L'\b' || ch == L'\t')
                               return std::nullopt;
                           MessageBeep(MB_OK);
                           return 0;
                       });

    HWND combo = Item(IDC_CombEncr);
    SendMessageW(combo, CB_ADDSTRING, 0,
                 reinterpret_cast<LPARAM>(texts_.GetText(kTextEncryptionFormat1).c_str()));
    SendMessageW(combo, CB_ADDSTRING, 0,
                 reinterpret_cast<LPARAM>(texts_.GetText(kTextEncryptionFormat2Safer).c_str()));
    SendMessageW(combo, CB_ADDSTRING, 0,
                 reinterpret_cast<LPARAM>(texts_.GetText(kTextEncryptionFormat3VRC4Very).c_str()));
    // A format outside 1 to 3, such as save mode's 0, selects 3; the combo index is format - 1, so
    // 3 selects index 2.
    const int format = params_.format >= 1 && params_.format <= 3 ? params_.format : 3;
    SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(format - 1), 0);

    if (params_.passwordMode) {
        // In password mode the caller fixes the format.
        EnableWindow(combo, FALSE);
        // A side note keeps the encryption prompt and the Save label, since its code is being set
        // as well as asked.
        if (!params_.sideNote) {
            SetItemText(IDC_Label1, texts_.GetText(kTextPleaseEnterTheCodeTo, kGerman768));
            SetItemText(IDC_CmdIns, texts_.GetText(kTextOpen));
        }
    }
    SetChecked(IDC_ChkHPwd, params_.hideCode);
    ShowFormatBox();
    ApplyHideCode();
}

int EncryptionDialog::SelectedFormat() const {
    const LRESULT index = SendMessageW(Item(IDC_CombEncr), CB_GETCURSEL, 0, 0);
    // With no selection CB_GETCURSEL returns CB_ERR (-1), which maps to format 3 like any index
    // outside 0 to 2.
    return index >= 0 && index <= 2 ? static_cast<int>(index) + 1 : 3;
}

void EncryptionDialog::ShowFormatBox() {
    const bool numeric = SelectedFormat() == 1;
    if (params_.passwordMode)
        SetItemText(IDC_LabCodeb, texts_.GetText(kTextCode, kGerman668) + L"\r\n");
    else if (numeric)
        SetItemText(IDC_LabCodeb, texts_.GetText(kTextPleaseEnterHereANumber, kGerman770));
    else
        SetItemText(IDC_LabCodeb, texts_.GetText(kTextPleaseEnterOneOrMore, kGerman775));
    // The box that fits the new format has to be shown and focused, which ApplyHideCode does.
    ApplyHideCode();
}

void EncryptionDialog::ApplyHideCode() {
    const bool hide = Checked(IDC_ChkHPwd);
    const bool numeric = SelectedFormat() == 1;
    // Only the single-line numeric box takes a password character; 0 shows its digits plainly
    // again.
    SendMessageW(Item(IDC_TxtCodeNum), EM_SETPASSWORDCHAR, hide ? L'*' : 0, 0);
    InvalidateRect(Item(IDC_TxtCodeNum), nullptr, TRUE);
    // Carry the typed words over to the box that is shown now.
    const int from = hide ? IDC_TxtCode : IDC_TxtCodeHidden;
    const int to = hide ? IDC_TxtCodeHidden : IDC_TxtCode;
    // Text is moved only when there is some; TakeSecret also blanks the source box.
    if (GetWindowTextLengthW(Item(from)) > 0) {
        SecureWString typed = TakeSecret(from);
        // The ZeroingAllocator vector adds the terminator SetWindowTextW needs without a plain
        // std::wstring copy.
        std::vector<wchar_t, ZeroingAllocator<wchar_t>> terminated(typed.view().begin(),
                                                                   typed.view().end());
        terminated.push_back(L'\0');
        SetWindowTextW(Item(to), terminated.data());
    }
    Show(IDC_TxtCodeNum, numeric);
    Show(IDC_TxtCode, !numeric && !hide);
    Show(IDC_TxtCodeHidden, !numeric && hide);
    HWND box = Item(numeric ? IDC_TxtCodeNum : to);
    // Posted rather than sent, so focus moves after this command and the show/hide calls are done;
    // TRUE makes wParam the control to focus.
    PostMessageW(hwnd(), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(box), TRUE);
}

bool EncryptionDialog::TypedCodeEmpty() const {
    const int box = SelectedFormat() == 1
                        ? IDC_TxtCodeNum
                        : (Checked(IDC_ChkHPwd) ? IDC_TxtCodeHidden : IDC_TxtCode);
    return GetWindowTextLengthW(Item(box)) == 0;
}

SecureWString EncryptionDialog::TakeTypedCode() {
    if (SelectedFormat() == 1) return TakeSecret(IDC_TxtCodeNum);
    return TakeSecret(Checked(IDC_ChkHPwd) ? IDC_TxtCodeHidden : IDC_TxtCode);
}

bool EncryptionDialog::RefusedOutsideCodePage(SecureWString& typed) {
    // A format-1 code is digits only, which every code page holds.
    if (SelectedFormat() == 1) return false;  // digits only
    // The key is the code's ANSI bytes: a character the code page cannot hold would become
    // "?", and different codes would then open the same text.
    std::optional<std::string> key = cipher_.codec.EncodeExact(typed.view());
    if (key) {
        // The encoded key is only a test and is wiped at once.
        WipeString(*key);
        return false;
    }
    typed.Wipe();
    Refuse(kTextTheCodeHoldsACharacter, kGerman934);
    return true;
}

void EncryptionDialog::Refuse(int id, std::wstring_view german) {
    messages_.Show(texts_.GetText(id, german), L"Vellumpad", MessageKind::Warning);
}

void EncryptionDialog::OnCommand(int id, int code, HWND) {
    switch (id) {
        case IDC_CombEncr:
            if (code == CBN_SELCHANGE) ShowFormatBox();
            break;
        case IDC_ChkHPwd:
            if (code == BN_CLICKED) ApplyHideCode();
            break;
        case IDC_CmdIns:
            OnOk();
            break;
        case IDC_CmdAbbr:
            OnCancel();
            break;
        default:
            break;
    }
}

void EncryptionDialog::OnOk() {
    const int format = SelectedFormat();
    // Formats 2 and 3 need a non-empty code in save mode and for a side note; a file's code in
    // password mode may be empty.
    if (format != 1 && TypedCodeEmpty() && (params_.sideNote || !params_.passwordMode)) {
        Refuse(kTextPleaseEnterOneOrMore, kGerman775);
        return;
    }
    if (params_.passwordMode) {
        // In password mode a numeric code only has to parse; the upper limit of 1000 is checked in
        // save mode.
        if (format == 1 && !ParseNumericCode(ItemText(IDC_TxtCodeNum))) {
            Refuse(kTextYouHaveToEnterA, kGerman617Password);
            return;
        }
        code_ = TakeTypedCode();
        // A side note's code is set here as well as asked: it is held to the same rule as a
        // new file's. A file's code is only asked, so files locked before still open.
        if (params_.sideNote && RefusedOutsideCodePage(code_)) return;
        Close(IDOK);
        return;
    }

    // Save mode.
    if (format == 1) {
        const auto numeric = ParseNumericCode(ItemText(IDC_TxtCodeNum));
        // "1000" passes and "1001" is refused, as is anything ParseNumericCode rejects.
        if (!numeric || *numeric > 1000) {
            Refuse(kTextYouHaveToEnterA, kGerman617Save);
            return;
        }
    }
    SecureWString typed = TakeTypedCode();
    if (RefusedOutsideCodePage(typed)) return;
    // When BuildVcdFile gives no file, the error becomes FileError::Other and nothing is written.
    std::optional<std::string> file = BuildVcdFile(format, params_.text, typed, cipher_);
    typed.Wipe();
    FileError error = file ? files_.WriteAtomic(params_.filePath, *file) : FileError::Other;
    if (file) WipeString(*file);
    // The format is remembered whether or not the write succeeded.
    lastFormat_.Remember(format);
    if (error == FileError::None) {
        if (host_.setStatus) host_.setStatus(texts_.GetText(kTextSavingSuccessful, kGerman641));
        if (host_.saved) host_.saved(params_.filePath);
    } else if (host_.setStatus) {
        host_.setStatus(texts_.GetText(kTextErrorOpeningTheFile, kGerman620) + L": " +
                        FileErrorDescription(error));
    }
    // The dialog closes either way; the status line carries the outcome.
    Close(IDOK);
}

void EncryptionDialog::OnCancel() {
    // The file is written only on OK (to a temporary file moved over the old one), so a
    // cancelled save leaves whatever was there before.
    if (!params_.passwordMode && host_.setStatus)
        host_.setStatus(texts_.GetText(kTextSavingAborted, kGerman640));
    // After a cancel, TakeCode returns empty because code_ is wiped here.
    code_.Wipe();
    Close(IDCANCEL);
}

void EncryptionDialog::OnDestroy() {
    digitsOnly_.Detach();
    // The results are dropped: these calls only empty the boxes before the window goes.
    TakeSecret(IDC_TxtCode);
    TakeSecret(IDC_TxtCodeHidden);
    TakeSecret(IDC_TxtCodeNum);
    WipeString(params_.text);
    // Set last, so the waiting loop sees the dialog finished only after the boxes and the text are
    // wiped.
    done_ = true;
}

SecureWString EncryptionDialog::TakeSecret(int id) { return vp::TakeSecret(Item(id)); }

void WaitForEncrDialog(HWND owner, EncryptionDialog& dialog, EncrDialogParams params) {
    if (!dialog.Open(owner, std::move(params))) return;
    ui::ModalSteps steps;
    // The loop ends once OnDestroy has set done_, whether by OK, Cancel or any other close.
    steps.finished = [&dialog] { return dialog.done(); };
    // Ended by WM_QUIT: the dialog is cancelled, which wipes what was typed.
    steps.onClose = [&dialog](ui::ModalEnd) {
        if (dialog.hwnd()) SendMessageW(dialog.hwnd(), WM_COMMAND, IDCANCEL, 0);
    };
    ui::RunModalLoop(dialog.hwnd(), owner, steps);
    // Focus goes back to the owner only when it is enabled again.
    if (owner && IsWindowEnabled(owner)) SetActiveWindow(owner);
}

SecureWString AskCode(HWND owner, EncryptionDialog& dialog, int format, bool sideNote,
                      bool hideCode) {
    EncrDialogParams params;
    params.passwordMode = true;
    params.format = format;
    params.sideNote = sideNote;
    params.hideCode = hideCode;
    WaitForEncrDialog(owner, dialog, std::move(params));
    // Empty when the dialog was cancelled, since OnCancel wiped code_.
    return dialog.TakeCode();
}

}  // namespace vp
