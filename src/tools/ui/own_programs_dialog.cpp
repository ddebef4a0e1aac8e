/*
 * Builds the "own programs" dialog from an in-memory template, lists the entries held by
 * `programs_`, and edits them through an edit area below the list that appears when the dialog
 * grows. `Run` resets the per-run flags and runs the dialog modally. `OnInit` fills the list and
 * collapses the edit area. Each button reaches `OnCommand`, which calls New, Edit, Delete,
 * MoveSelected or Accept; these change `programs_` directly and then refill the list. `editing_`
 * decides which buttons are enabled and what OK and Cancel do. Only OK saves the list to `store_`
 * and sets `stored_`, which `Run` returns. The free functions check a target and start an entry
 * through ShellExecuteEx.
 */
#include "tools/ui/own_programs_dialog.h"

#include <commdlg.h>
#include <shellapi.h>
#include <shlwapi.h>

#include "platform/system_message.h"
#include "platform/handles.h"
#include "texts/text_ids.h"
#include "ui/texts.h"

namespace vp::tools {

namespace {

using namespace progs_ids;

// Dialog units: the list alone, and with the edit area below it.
constexpr short kWidth = 236, kListHeight = 128, kFullHeight = 238;

// The template's height is kListHeight, so every edit-area control placed below y=128 lies outside
// the client area until OpenEditArea grows the dialog to kFullHeight.
ui::DialogTemplate BuildTemplate() {
    using T = ui::DialogTemplate;
    T dialog(ui::Placeholder<kTextAddOwnProgramsOwnPrograms>, kWidth, kListHeight);
    const DWORD push = BS_PUSHBUTTON | WS_TABSTOP;
    dialog.Add(T::kListBox, kList1, L"",
               LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_HSCROLL | WS_BORDER | WS_TABSTOP,
               7, 7, 160, 114);
    dialog.Add(T::kButton, kKnNeu, ui::Placeholder<kTextNew>, push, 173, 7, 56, 14);
    dialog.Add(T::kButton, kKnBearb, ui::Placeholder<kTextEditOwnPrograms>, push, 173, 24, 56, 14);
    dialog.Add(T::kButton, kKnLoesch, ui::Placeholder<kTextDelete>, push, 173, 41, 56, 14);
    dialog.Add(T::kButton, kCmdUp, L"\x25B2", push, 173, 60, 27, 14);
    dialog.Add(T::kButton, kCmdDown, L"\x25BC", push, 202, 60, 27, 14);
    // OK is the default button only while the list alone shows; OpenEditArea moves the default to
    // kCommand4 while editing.
    dialog.Add(T::kButton, kKnOk, ui::Placeholder<kTextOK>, BS_DEFPUSHBUTTON | WS_TABSTOP, 173, 90,
               56, 14);
    dialog.Add(T::kButton, IDCANCEL, ui::Placeholder<kTextCancel>, push, 173, 107, 56, 14);
    // The edit area, shown while the dialog is tall.
    dialog.Add(T::kStatic, kLabel3, ui::Placeholder<kTextName>, SS_LEFT, 7, 132, 222, 9);
    dialog.Add(T::kEdit, kTxtNam, L"", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 7, 142, 222, 13);
    dialog.Add(T::kStatic, kLabel2, ui::Placeholder<kTextFilenameOrInternetURL>, SS_LEFT, 7, 160,
               222, 9);
    dialog.Add(T::kEdit, kText1, L"", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 7, 170, 198, 13);
    dialog.Add(T::kButton, kCommand1, L"...", push, 209, 170, 20, 13);
    dialog.Add(T::kStatic, kLabel4, ui::Placeholder<kTextParameter>, SS_LEFT, 7, 188, 222, 9);
    dialog.Add(T::kEdit, kTxtPar, L"", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 7, 198, 222, 13);
    dialog.Add(T::kButton, kCommand4, ui::Placeholder<kTextAdd>, push, 117, 218, 56, 14);
    dialog.Add(T::kButton, kCommand5, ui::Placeholder<kTextCancel>, push, 177, 218, 52, 14);
    return dialog;
}

// GetSystemDirectoryW returns 0 on failure, or the needed size when MAX_PATH is too small; both
// cases give an empty string.
std::wstring SystemFolder() {
    wchar_t folder[MAX_PATH] = {};
    const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    return length > 0 && length < MAX_PATH ? std::wstring(folder, length) : std::wstring();
}

// When the system has no text for the code, the decimal code is used instead; for example, error 2
// with no system text gives "Error 2".
std::wstring ErrorDescription(DWORD error) {
    const std::wstring text = win::SystemMessage(error);
    return text.empty() ? L"Error " + std::to_wstring(error) : text;
}

}  // namespace

// A web target passes without any check. A bare name such as "tool.exe" (no backslash) is checked
// as "<system folder>\tool.exe". A directory fails, so only a file counts.
bool OwnProgramTargetExists(const std::wstring& target) {
    if (IsWebTarget(target)) return true;
    if (target.empty()) return false;
    std::wstring path = target;
    if (path.find(L'\\') == std::wstring::npos) path = SystemFolder() + L"\\" + target;
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// StartOfTag splits the tag into file and parameters. SEE_MASK_FLAG_NO_UI suppresses the shell's
// own error box. SEE_MASK_NOASYNC makes the call complete before it returns, so GetLastError still
// refers to it.
bool StartOwnProgram(HWND owner, const std::wstring& tag, const TextCatalogue& texts) {
    const ShellStart start = StartOfTag(tag);
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof(info);
    // Our own message below, not the shell's.
    info.fMask = SEE_MASK_FLAG_NO_UI | SEE_MASK_NOASYNC;
    info.hwnd = owner;
    info.lpVerb = L"open";
    info.lpFile = start.file.c_str();
    // With no parameters the shell gets a null pointer rather than an empty string.
    info.lpParameters = start.parameters.empty() ? nullptr : start.parameters.c_str();
    info.nShow = SW_SHOWNORMAL;
    if (!start.file.empty() && ShellExecuteExW(&info)) return true;
    // An empty file never reaches the shell and is reported as ERROR_FILE_NOT_FOUND. An error code
    // of 0 is mapped to the same code, so the box never describes success.
    const DWORD error = start.file.empty() ? ERROR_FILE_NOT_FOUND : GetLastError();
    const std::wstring description = ErrorDescription(error ? error : ERROR_FILE_NOT_FOUND);
    MessageBoxW(owner, (texts.GetText(kTextError) + description).c_str(), description.c_str(),
                MB_OK | MB_ICONEXCLAMATION | MB_SYSTEMMODAL);
    return false;
}

// Cancelling or failing the file dialog returns false with no message. A path containing '<' is
// also refused silently.
bool StartChosenProgram(HWND owner, const std::wstring& title, const TextCatalogue& texts) {
    wchar_t file[MAX_PATH] = {};
    static constexpr wchar_t kFilter[] = L"Programme (*.exe,*.com)\0*.exe;*.com\0*.*\0*.*\0";
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = kFilter;
    dialog.lpstrFile = file;
    dialog.nMaxFile = MAX_PATH;
    dialog.lpstrTitle = title.c_str();
    dialog.Flags =
        OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_EXPLORER | OFN_NOCHANGEDIR;
    if (!GetOpenFileNameW(&dialog)) return false;
    // The chosen path is the file itself, never part of a command line.
    std::wstring tag = file;
    for (wchar_t& ch : tag)
        if (ch == L'<') return false;  // cannot be a file name
    return StartOwnProgram(owner, tag, texts);
}

OwnProgramsDialog::OwnProgramsDialog(const TextCatalogue& texts, OwnPrograms& programs,
                                     SettingsStore& store)
    : ui::Dialog([&texts](int id) { return texts.GetText(id); }),
      texts_(texts),
      programs_(programs),
      store_(store) {}

bool OwnProgramsDialog::Run(HWND owner) {
    // The template is built on the first Run and reused by every later run.
    static const ui::DialogTemplate dialogTemplate = BuildTemplate();
    // The flags are reset for each run; `stored_` can only become true through OK.
    stored_ = false;
    editing_ = false;
    editedSlot_.reset();
    // The hand-off object lives until RunModal returns and is then destroyed.
    std::optional<ui::TopmostHandOff> handOff;
    if (owner) handOff.emplace(owner);
    RunModal(owner, dialogTemplate);
    return stored_;
}

void OwnProgramsDialog::OnInit() {
    HWND window = hwnd();
    if (HWND owner = GetWindow(window, GW_OWNER)) {
        // The dialog takes its small icon from the owner's window class, when the owner has one.
        if (auto icon = reinterpret_cast<HICON>(GetClassLongPtrW(owner, GCLP_HICONSM)))
            SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
    }
    // URL and file-system completion for the target field; Tab accepts a suggestion.
    SHAutoComplete(Item(kText1), SHACF_URLALL | SHACF_FILESYSTEM | SHACF_USETAB);
    // -1 selects nothing, so Edit, Delete and the arrows start disabled.
    FillList(-1);
    OpenEditArea(false);
    // The test hook runs after every control is set up.
    if (onOpen) onOpen(*this);
}

// Names are measured in the list's own font to size the horizontal scroll range. The previous font
// is selected back before the DC is released. A `select` of -1 clears the selection, and
// OnSelection then updates the buttons.
void OwnProgramsDialog::FillList(int select) {
    HWND list = Item(kList1);
    SendMessageW(list, LB_RESETCONTENT, 0, 0);
    const win::WindowDC listDc(list);
    const HDC dc = listDc.get();
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(list, WM_GETFONT, 0, 0)));
    int widest = 0;
    for (const std::wstring& name : programs_.Names()) {
        SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
        SIZE size{};
        GetTextExtentPoint32W(dc, name.c_str(), static_cast<int>(name.size()), &size);
        widest = std::max(widest, static_cast<int>(size.cx));
    }
    SelectObject(dc, old);
    // Long names can be scrolled to.
    SendMessageW(list, LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(widest + 8), 0);
    SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(select), 0);
    OnSelection();
}

int OwnProgramsDialog::SelectedSlot() const {
    const LRESULT line = SendMessageW(Item(kList1), LB_GETCURSEL, 0, 0);
    // List lines are translated to slot indices by `programs_`; the result is -1 when no line is
    // selected.
    return line == LB_ERR ? -1 : programs_.SlotOfLine(static_cast<int>(line));
}

void OwnProgramsDialog::OnSelection() {
    const LRESULT line = SendMessageW(Item(kList1), LB_GETCURSEL, 0, 0);
    const LRESULT lines = SendMessageW(Item(kList1), LB_GETCOUNT, 0, 0);
    // While the edit area is open, every selection button stays disabled.
    const bool selected = line != LB_ERR && !editing_;
    Enable(kKnBearb, selected);
    Enable(kKnLoesch, selected);
    Enable(kCmdUp, selected && line > 0);
    Enable(kCmdDown, selected && line + 1 < lines);
}

void OwnProgramsDialog::OpenEditArea(bool open) {
    // `editing_` is set before OnSelection runs below, because OnSelection reads it.
    editing_ = open;
    for (int id :
         {kLabel3, kTxtNam, kLabel2, kText1, kCommand1, kLabel4, kTxtPar, kCommand4, kCommand5})
        Show(id, open);
    Enable(kKnOk, !open);
    Enable(kKnNeu, !open);
    Enable(kList1, !open);
    // Closing the area restores the Add caption and forgets the edited slot, so the next Accept
    // adds a new entry.
    if (!open) {
        SetItemText(kCommand4, texts_.GetText(kTextAdd713));
        editedSlot_.reset();
    }
    OnSelection();
    // The dialog grows to show the edit area below the list.
    const RECT client = DialogUnits(0, 0, kWidth, open ? kFullHeight : kListHeight);
    RECT frame = client;
    AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongPtrW(hwnd(), GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongPtrW(hwnd(), GWL_EXSTYLE)));
    SetWindowPos(hwnd(), nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Enter triggers Add/Apply while editing and OK otherwise.
    SendMessageW(hwnd(), DM_SETDEFID, open ? kCommand4 : kKnOk, 0);
}

void OwnProgramsDialog::Message(int id, UINT icon) {
    MessageBoxW(hwnd(), texts_.GetText(id).c_str(), L"Vellumpad", MB_OK | icon);
}

void OwnProgramsDialog::New() {
    // When the list is full, a message is shown and the edit area stays closed.
    if (programs_.full()) {
        Message(kTextNoMoreProgramsPossiblePlease);
        return;
    }
    SetItemText(kTxtNam, L"");
    SetItemText(kText1, L"");
    SetItemText(kTxtPar, L"");
    SetItemText(kCommand4, texts_.GetText(kTextAdd));
    // With no edited slot, Accept appends a new entry instead of replacing one.
    editedSlot_.reset();
    OpenEditArea(true);
    SetFocus(Item(kTxtNam));
}

void OwnProgramsDialog::Edit() {
    const int slot = SelectedSlot();
    if (slot < 0) return;
    const OwnProgramParts parts = SplitOwnProgram(programs_.slots()[static_cast<size_t>(slot)]);
    // An entry whose stored target is empty is reported and not opened for editing.
    if (parts.target.empty()) {
        Message(kTextDoesnTExist);
        return;
    }
    SetItemText(kTxtNam, parts.name);
    SetItemText(kText1, parts.target);
    SetItemText(kTxtPar, parts.parameters);
    OpenEditArea(true);
    SetItemText(kCommand4, texts_.GetText(kTextApplyOwnPrograms));
    // From here on, Accept replaces this slot instead of adding an entry.
    editedSlot_ = slot;
    SetFocus(Item(kTxtNam));
}

void OwnProgramsDialog::Delete() {
    const int slot = SelectedSlot();
    if (slot < 0) {
        Message(kTextPleaseSelectAProgramTo);
        return;
    }
    const auto line = static_cast<int>(SendMessageW(Item(kList1), LB_GETCURSEL, 0, 0));
    programs_.Delete(slot);
    const int lines = programs_.count();
    FillList(lines == 0 ? -1 : std::min(line, lines - 1));
}

void OwnProgramsDialog::MoveSelected(int direction) {
    const int slot = SelectedSlot();
    if (slot < 0) return;
    const auto line = static_cast<int>(SendMessageW(Item(kList1), LB_GETCURSEL, 0, 0));
    // Move returns false at either end of the list; otherwise the selection follows the entry to
    // its new line.
    if (programs_.Move(slot, direction)) FillList(line + direction);
}

void OwnProgramsDialog::Browse() {
    wchar_t file[MAX_PATH] = {};
    const std::wstring title = texts_.GetText(kTextVellumpadChooseProgram);
    static constexpr wchar_t kFilter[] = L"Programme (*.exe,*.com)\0*.exe;*.com\0";
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = hwnd();
    dialog.lpstrFilter = kFilter;
    dialog.lpstrFile = file;
    dialog.nMaxFile = MAX_PATH;
    dialog.lpstrTitle = title.c_str();
    dialog.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_LONGNAMES |
                   OFN_EXPLORER | OFN_NOCHANGEDIR;
    if (GetOpenFileNameW(&dialog)) {
        SetItemText(kText1, file);
        return;
    }
    const DWORD error = CommDlgExtendedError();
    // A CommDlgExtendedError of 0 means the user cancelled, and then the target field is cleared.
    if (error == 0) {
        SetItemText(kText1, L"");  // cancelled
        return;
    }
    // Other dialog errors are shown in hex; for example, 12290 is shown as "0x3002".
    MessageBoxW(hwnd(),
                (texts_.GetText(kTextError) + L"0x" +
                 [&] {
                     wchar_t hex[16];
                     swprintf(hex, 16, L"%lX", static_cast<unsigned long>(error));
                     return std::wstring(hex);
                 }())
                    .c_str(),
                L"Vellumpad", MB_OK | MB_ICONEXCLAMATION);
}

void OwnProgramsDialog::Accept() {
    // An empty name falls back to the target. The target must exist before anything is stored;
    // otherwise the edit area stays open with the message.
    std::wstring target = WithWebScheme(ItemText(kText1));
    std::wstring name = ItemText(kTxtNam);
    if (name.empty()) name = target;
    if (!OwnProgramTargetExists(target)) {
        Message(kTextFileDoesNotExist);
        return;
    }
    // The field gets the target as passed through WithWebScheme, so the user sees what will be
    // stored.
    SetItemText(kText1, target);
    // A "<" in a field would move the fields of the stored entry: the name and the target
    // cannot hold one.
    for (std::wstring* field : {&name, &target})
        for (wchar_t& ch : *field)
            if (ch == L'<') ch = L' ';
    const std::wstring entry = JoinOwnProgram({name, target, ItemText(kTxtPar)});
    // When an entry is being edited, its slot is overwritten and the list reselects the slot's
    // line.
    if (editedSlot_) {
        const int slot = *editedSlot_;
        programs_.slot(slot) = entry;
        OpenEditArea(false);
        FillList(programs_.LineOfSlot(slot));
        return;
    }
    // Add fails when the list is full; the edit area then stays open so the input is kept.
    if (!programs_.Add(entry)) {
        Message(kTextNoMoreProgramsPossiblePlease);
        return;
    }
    OpenEditArea(false);
    // A new entry goes last, so the last line is selected.
    FillList(programs_.count() - 1);
}

void OwnProgramsDialog::OnCommand(int id, int code, HWND) {
    switch (id) {
        case kList1:
            // A double click on a name opens it for editing.
            if (code == LBN_SELCHANGE) OnSelection();
            if (code == LBN_DBLCLK) Edit();
            return;
        case kKnNeu:
            New();
            return;
        case kKnBearb:
            Edit();
            return;
        case kKnLoesch:
            Delete();
            return;
        case kCmdUp:
            MoveSelected(-1);
            return;
        case kCmdDown:
            MoveSelected(+1);
            return;
        case kCommand1:
            Browse();
            return;
        case kCommand4:
            Accept();
            return;
        case kCommand5:
            OpenEditArea(false);
            return;
        case kKnOk:
        // IDOK also arrives from Enter. While editing it accepts the fields; otherwise the list is
        // saved to `store_`, which happens only here.
        case IDOK:
            if (editing_) {
                Accept();  // Enter in the edit area accepts it
                return;
            }
            programs_.Save(store_);
            stored_ = true;
            Close(IDOK);
            return;
        case IDCANCEL:
            // Escape or the close box only folds the edit area while editing, and closes the
            // dialog otherwise.
            if (editing_) {
                OpenEditArea(false);
                return;
            }
            Close(IDCANCEL);
            return;
        default:
            return;
    }
}

}  // namespace vp::tools
