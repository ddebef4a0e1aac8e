/*
 * Runs the side-note manager as a modal dialog over a NoteManagerModel working copy that Run
 * builds from the settings store and drops when the dialog ends. Selecting a list entry shows its
 * number locked, its name and its storage. New proposes the first free number in an editable box.
 * Apply checks the number and the file, passes the entry to the model and refills the list. OK
 * applies and then closes, and only an IDOK result makes Run commit the model and have the host
 * rebuild the tree. The number box is checked through a posted message after the focus has left
 * it.
 */
#include "notes/ui/note_manager_dialog.h"

#include <commdlg.h>

#include "notes/ui/open_file_dialog.h"
#include "texts/text_ids.h"

namespace vp {

namespace {

// Posted when the number box loses the focus: checked once the focus has settled, so that a
// message box is never opened in the middle of a focus change.
constexpr UINT kCheckNumber = WM_APP + 1;
constexpr wchar_t kMicroSign = L'\u00B5';

// Layout in dialog units. Captions left empty here are filled from the text catalogue in OnInit,
// and the ids come from NoteManagerDialog's enum.
ui::DialogTemplate BuildTemplate() {
    using T = ui::DialogTemplate;
    using D = NoteManagerDialog;
    T dialog(L"Vellumpad", 300, 196);
    dialog.Add(T::kButton, D::IDC_Frame1, L"", BS_GROUPBOX, 7, 7, 104, 162);
    dialog.Add(T::kListBox, D::IDC_List1, L"",
               LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_BORDER | WS_TABSTOP | WS_GROUP,
               14, 19, 90, 112);
    dialog.Add(T::kButton, D::IDC_Command5, L"", BS_PUSHBUTTON | WS_TABSTOP, 14, 135, 90, 14);
    dialog.Add(T::kButton, D::IDC_Command6, L"", BS_PUSHBUTTON | WS_TABSTOP, 14, 151, 90, 14);
    dialog.Add(T::kStatic, D::IDC_Label2, L"", SS_LEFT, 118, 7, 175, 26);
    dialog.Add(T::kStatic, D::IDC_Label3, L"", SS_LEFT, 118, 38, 52, 9);
    dialog.Add(T::kEdit, D::IDC_TxtZnr, L"",
               ES_NUMBER | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_GROUP, 172, 36, 30, 13);
    dialog.Add(T::kStatic, D::IDC_Label1, L"", SS_LEFT, 118, 56, 52, 9);
    dialog.Add(T::kEdit, D::IDC_Text1, L"", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_GROUP, 172,
               54, 121, 13);
    dialog.Add(T::kButton, D::IDC_Frame2, L"", BS_GROUPBOX, 118, 72, 175, 97);
    dialog.Add(T::kButton, D::IDC_Option1, L"", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 125, 85,
               160, 10);
    dialog.Add(T::kButton, D::IDC_Option2, L"", BS_AUTORADIOBUTTON, 125, 99, 160, 10);
    dialog.Add(T::kEdit, D::IDC_Text2, L"", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_GROUP, 135,
               112, 128, 13);
    dialog.Add(T::kButton, D::IDC_Command4, L"...", BS_PUSHBUTTON | WS_TABSTOP, 267, 112, 20, 13);
    dialog.Add(T::kButton, D::IDC_Command3, L"", BS_PUSHBUTTON | WS_TABSTOP, 237, 149, 50, 14);
    dialog.Add(T::kButton, D::IDC_Command1, L"", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 189, 175,
               50, 14);
    dialog.Add(T::kButton, D::IDC_Command2, L"", BS_PUSHBUTTON | WS_TABSTOP, 243, 175, 50, 14);
    return dialog;
}

// "4;17;" -> {4, 17}
std::set<int> NoteNumbers(std::wstring_view list) {
    std::set<int> numbers;
    int value = 0;
    // Any non-digit ends a number, and a zero value is never stored, so "4;;17" gives {4, 17} and
    // a repeated number appears only once in the set.
    for (wchar_t ch : list) {
        if (ch >= L'0' && ch <= L'9') {
            value = value * 10 + (ch - L'0');
        } else {
            if (value) numbers.insert(value);
            value = 0;
        }
    }
    // Takes a last number that has no separator after it, so "4;17" still gives 17.
    if (value) numbers.insert(value);
    return numbers;
}

bool StartsWith(std::wstring_view text, std::wstring_view prefix) {
    // An empty prefix counts as no match, so Browse does not treat every name as the default name
    // when that text is empty.
    return !prefix.empty() && text.substr(0, prefix.size()) == prefix;
}

}  // namespace

NoteManagerDialog::NoteManagerDialog(const TextCatalogue& texts, SettingsStore& store,
                                     const FileSystem& files, NoteManagerHost& host,
                                     UserMessages& messages)
    : texts_(texts), store_(store), files_(files), host_(host), messages_(messages) {}

INT_PTR NoteManagerDialog::Run(HWND owner) {
    // An open side note is saved and left first, so the working copy holds its latest entry.
    const int shownZx = host_.ShownZxNote();
    if (shownZx) host_.ShowMainNote();
    // Built only after the side note has been left, so the model reads the stored entries. It is
    // created anew on each run and reset at the end, so every opening starts from the store.
    model_.emplace(store_);

    // Built on the first run and reused by every later one.
    static const ui::DialogTemplate dialogTemplate = BuildTemplate();
    const INT_PTR result = RunModal(owner, dialogTemplate);
    // Written once the dialog is gone: rebuilding the tree is the main window's business.
    if (result == IDOK) {
        model_->Commit();
        // NoteNumbers turns the model's deleted list, a string like "4;17;", into the set of notes
        // the tree leaves out.
        host_.RebuildTree(NoteNumbers(model_->deletedList()), model_->Items());
    }
    // The side note is shown again after both OK and Cancel, but not while the program is ending.
    if (shownZx && !host_.ProgramEnding()) host_.ShowZxNote(shownZx);
    model_.reset();
    return result;
}

void NoteManagerDialog::OnInit() {
    SetWindowTextW(hwnd(), texts_.GetText(kTextNoteMaintenance).c_str());
    SetItemText(IDC_Frame1, texts_.GetText(kTextNotesNoteManagerPreferences));
    SetItemText(IDC_Command5, texts_.GetText(kTextNew));
    SetItemText(IDC_Command6, texts_.GetText(kTextDeleteEntry));
    SetItemText(IDC_Label2, texts_.GetText(kTextHereYouCanMaintainThe));
    SetItemText(IDC_Label3, texts_.GetText(kTextVellumpadNoteManagerPreferences));
    SetItemText(IDC_Label1, texts_.GetText(kTextName));
    SetItemText(IDC_Frame2, texts_.GetText(kTextNotesNoteManagerPreferences));
    SetItemText(IDC_Option1, texts_.GetText(kTextSaveAsVellumpad));
    SetItemText(IDC_Option2, texts_.GetText(kTextUseExistingFile));
    SetItemText(IDC_Command3, texts_.GetText(kTextApply));
    SetItemText(IDC_Command1, texts_.GetText(kTextOK));
    SetItemText(IDC_Command2, texts_.GetText(kTextCancel));
    // Three digits still allow numbers such as 100 or 999. The model's check refuses these when
    // the box is left or on Apply.
    SendMessageW(Item(IDC_TxtZnr), EM_LIMITTEXT, 3, 0);
    SetStorage(false, L"", true);
    // With 0 and no entry matching, no row is selected and the number box stays as SetStorage and
    // the template left it.
    FillList(0);
}

void NoteManagerDialog::OnCommand(int id, int code, HWND) {
    switch (id) {
        case IDC_List1:
            if (code == LBN_SELCHANGE) OnSelect();
            break;
        case IDC_Command5:
            OnNew();
            break;
        case IDC_Command6:
            OnDelete();
            break;
        case IDC_TxtZnr:
            if (code == EN_KILLFOCUS) PostMessageW(hwnd(), kCheckNumber, 0, 0);
            break;
        case IDC_Text1:
            if (code == EN_CHANGE) DropMicroSign();
            break;
        case IDC_Command4:
            Browse();
            break;
        case IDC_Command3:
            OnApply();
            break;
        case IDC_Command1:
            OnOk();
            break;
        case IDC_Command2:
            Close(IDCANCEL);
            break;
        default:
            break;
    }
}

// Only the posted number check is handled. Every other message returns nullopt.
std::optional<INT_PTR> NoteManagerDialog::OnMessage(UINT message, WPARAM, LPARAM) {
    if (message != kCheckNumber) return std::nullopt;
    ValidateNumber();
    return TRUE;
}

// Rebuilds the list from the model and keeps each row's note number as item data, so a selection
// maps back to its note. selectNote picks the row to select afterwards.
void NoteManagerDialog::FillList(int selectNote) {
    HWND list = Item(IDC_List1);
    SendMessageW(list, LB_RESETCONTENT, 0, 0);
    int selectIndex = -1;
    for (const NoteManagerModel::Item& item : model_->Items()) {
        const LRESULT index =
            SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.name.c_str()));
        // A failed add returns a negative index (LB_ERR or LB_ERRSPACE), and that entry is left
        // out.
        if (index < 0) continue;
        SendMessageW(list, LB_SETITEMDATA, static_cast<WPARAM>(index), item.note);
        if (item.note == selectNote) selectIndex = static_cast<int>(index);
    }
    // With no match, selectIndex stays -1 and the selection is cleared.
    SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(selectIndex), 0);
    if (selectIndex >= 0)
        OnSelect();
    else if (selectNote)  // the entry was emptied: the number may be typed again
        SendMessageW(Item(IDC_TxtZnr), EM_SETREADONLY, FALSE, 0);
}

// Shows the selected entry. The number box is locked because an existing entry keeps its number,
// and an image entry gets its storage controls disabled.
void NoteManagerDialog::OnSelect() {
    HWND list = Item(IDC_List1);
    const LRESULT index = SendMessageW(list, LB_GETCURSEL, 0, 0);
    if (index == LB_ERR) return;
    const int note =
        static_cast<int>(SendMessageW(list, LB_GETITEMDATA, static_cast<WPARAM>(index), 0));
    SetItemText(IDC_TxtZnr, std::to_wstring(note));
    SendMessageW(Item(IDC_TxtZnr), EM_SETREADONLY, TRUE, 0);
    const NoteManagerModel::Details details = model_->Describe(note);
    SetStorage(details.useFile, details.path, !details.image);
    SetItemText(IDC_Text1, details.name);
}

void NoteManagerDialog::SetStorage(bool useFile, const std::wstring& path, bool enabled) {
    CheckRadioButton(hwnd(), IDC_Option1, IDC_Option2, useFile ? IDC_Option2 : IDC_Option1);
    SetItemText(IDC_Text2, path);
    // With enabled false, the whole storage group and Apply are greyed out.
    for (int id : {IDC_Frame2, IDC_Option1, IDC_Option2, IDC_Text2, IDC_Command4, IDC_Command3})
        Enable(id, enabled);
}

void NoteManagerDialog::OnNew() {
    // 0 means no number is free.
    const int note = model_->FirstFreeNumber();
    if (!note) {  // every number from 4 to 99 is taken
        MessageBeep(MB_ICONWARNING);
        return;
    }
    // Clears the selection so the fields describe a new entry. The catalogue's default name is put
    // in, and Browse later replaces a name that still starts with it.
    SendMessageW(Item(IDC_List1), LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    SetItemText(IDC_TxtZnr, std::to_wstring(note));
    SendMessageW(Item(IDC_TxtZnr), EM_SETREADONLY, FALSE, 0);
    SetStorage(false, L"", true);
    SetItemText(IDC_Text1, texts_.GetText(kTextVellumpadNoteManagerPreferences));
    // WM_NEXTDLGCTL with TRUE as lParam moves the focus to the number box, so the proposed number
    // can be changed at once.
    SendMessageW(hwnd(), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(Item(IDC_TxtZnr)), TRUE);
}

void NoteManagerDialog::OnDelete() {
    const std::wstring number = ItemText(IDC_TxtZnr);
    if (number.empty()) return;
    // A number out of range was already refused when the box was left; nothing to delete.
    if (NoteManagerModel::IsValidNumber(number)) model_->Delete(std::stoi(number));
    // The fields are cleared, the number box is unlocked and the list is refilled with no entry
    // selected.
    SetItemText(IDC_TxtZnr, L"");
    SendMessageW(Item(IDC_TxtZnr), EM_SETREADONLY, FALSE, 0);
    SetItemText(IDC_Text1, L"");
    SetStorage(false, L"", true);
    FillList(0);
}

bool NoteManagerDialog::NumberEditable() const {
    // A read-only box means an existing entry is shown, and its number has already been accepted.
    return !(GetWindowLongPtrW(Item(IDC_TxtZnr), GWL_STYLE) & ES_READONLY);
}

// Returns true when the number is refused. It then shows the warning and puts the focus back into
// the number box.
bool NoteManagerDialog::RejectNumber() {
    const std::wstring number = ItemText(IDC_TxtZnr);
    if (NoteManagerModel::IsValidNumber(number)) return false;
    messages_.Show(texts_.GetText(kTextInvalidNumberPleaseEnterA,
                                  L"Ungültige Zahl! Bitte geben Sie eine Zahl zwischen 4 "
                                  L"und 99 ein."),
                   L"Vellumpad", MessageKind::Warning);
    SendMessageW(hwnd(), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(Item(IDC_TxtZnr)), TRUE);
    return true;
}

void NoteManagerDialog::ValidateNumber() {
    // Skipped when there is no window, when the number is locked or when the box is empty.
    if (!hwnd() || !NumberEditable() || ItemText(IDC_TxtZnr).empty()) return;
    // Back in the box already, or leaving through Cancel: nothing to complain about.
    const HWND focus = GetFocus();
    if (focus == Item(IDC_TxtZnr) || focus == Item(IDC_Command2)) return;
    RejectNumber();
}

bool NoteManagerDialog::OnApply() {
    const std::wstring number = ItemText(IDC_TxtZnr);
    // With an empty number there is nothing to apply. Returning true still lets OK close the
    // dialog.
    if (number.empty()) return true;
    // Only an editable number needs checking, because a locked one came from an existing entry.
    // After this check, stoi reads a number the model has accepted.
    if (NumberEditable() && RejectNumber()) return false;
    const int note = std::stoi(number);
    const auto result =
        model_->Apply(note, Checked(IDC_Option2), ItemText(IDC_Text2), ItemText(IDC_Text1), files_);
    if (result == NoteManagerModel::ApplyResult::FileMissing) {
        messages_.Show(texts_.GetText(kTextFileDoesNotExist,
                                      L"Datei Existiert nicht! Überprüfen Sie den "
                                      L"Dateinamen oder Dateipfad."),
                       L"Vellumpad", MessageKind::Error);
        // The focus goes to the path box, and returning false keeps the dialog open.
        SendMessageW(hwnd(), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(Item(IDC_Text2)), TRUE);
        return false;
    }
    // Only an applied entry refills the list and selects that entry. Any other result leaves the
    // list as it is.
    if (result == NoteManagerModel::ApplyResult::Applied) FillList(note);
    return true;
}

void NoteManagerDialog::OnOk() {
    if (OnApply()) Close(IDOK);
}

// Removes every micro sign from the name and keeps the caret in place. With EM_GETSEL, the lParam
// pointer receives the end of the selection. For example, name "a µb" with the caret at 3 has one
// sign before the caret, so the caret moves to 2. SetItemText raises EN_CHANGE again, and that
// call returns early because no sign is left.
void NoteManagerDialog::DropMicroSign() {
    std::wstring name = ItemText(IDC_Text1);
    if (name.find(kMicroSign) == std::wstring::npos) return;
    DWORD caret = 0;
    SendMessageW(Item(IDC_Text1), EM_GETSEL, 0, reinterpret_cast<LPARAM>(&caret));
    std::size_t removedBeforeCaret = 0;
    for (std::size_t at = 0; at < name.size() && at < caret; ++at)
        if (name[at] == kMicroSign) ++removedBeforeCaret;
    std::erase(name, kMicroSign);
    SetItemText(IDC_Text1, name);
    const auto position = static_cast<WPARAM>(caret - removedBeforeCaret);
    SendMessageW(Item(IDC_Text1), EM_SETSEL, position, static_cast<LPARAM>(position));
    MessageBeep(MB_OK);
}

void NoteManagerDialog::Browse() {
    // The filter lists description|pattern pairs separated by '|'. OFN_FILEMUSTEXIST lets only an
    // existing file be chosen.
    const auto chosen = ChooseFileToOpen(hwnd(), L"*.txt;*.rem|*.txt;*.rem|*.*|*.*",
                                         OFN_FILEMUSTEXIST, texts_, messages_);
    if (!chosen) return;
    SetItemText(IDC_Text2, chosen->path);
    // Choosing a file switches the entry to "use existing file".
    CheckRadioButton(hwnd(), IDC_Option1, IDC_Option2, IDC_Option2);
    const std::wstring name = ItemText(IDC_Text1);
    // The file's name replaces the entry's name only when the name is empty or still starts with
    // the default text that OnNew put in.
    if (name.empty() || StartsWith(name, texts_.GetText(kTextVellumpadNoteManagerPreferences)))
        SetItemText(IDC_Text1, chosen->name);
}

}  // namespace vp
