/*
 * Implements the reminder list window. ShowModal creates the window, fills it from the store, may
 * open the wizard at once, and then runs a modal loop until done_ is set. Fill rebuilds the list
 * box and the button states after each change. SelectedSlot maps the selected line back to a slot
 * through the entry's name, with the expired mark stripped. Both Close and the loop's close step
 * save the table, so it is saved however the window ends.
 */
#include "remind/ui/reminder_list.h"

#include <commdlg.h>

#include "remind/reminder_export.h"
#include "texts/text_ids.h"
#include "ui/controls.h"
#include "ui/drawing.h"
#include "ui/modal.h"

namespace vp {

ReminderListWindow::ReminderListWindow(WizardEnvironment environment)
    : env_(std::move(environment)) {}

ReminderListWindow::~ReminderListWindow() { Destroy(); }

void ReminderListWindow::ShowModal(HWND owner, int editSlot) {
    // Reset, because a leftover true from an earlier showing would make the modal loop end at
    // once.
    done_ = false;
    if (!Create(owner)) return;
    Fill();
    ShowWindow(hwnd(), SW_SHOW);
    SetForegroundWindow(hwnd());
    // Slot 0 opens nothing; kNewTask (-1) opens the wizard on a new task and a positive slot on
    // that task, with the list already visible behind it.
    if (editSlot > 0 || editSlot == kNewTask) OpenWizard(editSlot);
    ui::ModalSteps steps;
    steps.finished = [this] { return done_; };
    // However the loop ends (the owner going with the program, WM_QUIT), the list is saved as
    // by OK.
    steps.onClose = [this](ui::ModalEnd) {
        // Close has already saved when done_ is set, so this saves only when the loop ended some
        // other way.
        if (!done_) env_.store.SaveTasks();
    };
    ui::RunModalLoop(hwnd(), owner, steps);
    // Destroy runs before onClosed, so the caller's topmost repair finds the list gone.
    Destroy();
    if (onClosed) onClosed();
}

bool ReminderListWindow::Create(HWND owner) {
    dpi_ = ui::Dpi::System();
    font_ = ui::CreateMessageFont(dpi_);
    ui::WindowSpec spec;
    // The list appears above the main window, which is always on top.
    spec.exStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT | WS_EX_TOPMOST;
    // Not clipping children: the group box around the list leaves its inside to the window.
    spec.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    const std::wstring title = env_.texts.GetText(kTextReminderNoteFiles);
    spec.title = title;
    spec.parent = owner;
    // The window is 420 by 300 design pixels, scaled to the system DPI and centred.
    ui::CentreOnWorkArea(spec, dpi_.Scale(420), dpi_.Scale(300));
    if (!ui::Window::Create({kClassName, 0, GetSysColorBrush(COLOR_BTNFACE)}, spec)) return false;

    const auto add = [&](const wchar_t* cls, int id, const std::wstring& text, DWORD style, int x,
                         int y, int w, int h, DWORD exStyle = 0) {
        ui::AddControl(hwnd(), {cls, id, text, style, x, y, w, h, exStyle}, dpi_, font_.get());
    };
    auto text = [&](int id) { return env_.texts.GetText(id); };
    // 96-DPI pixels.
    add(L"BUTTON", kIdFrame, text(kTextReminderTasks), WS_VISIBLE | BS_GROUPBOX, 10, 6, 290, 250);
    add(L"LISTBOX", kIdList, L"",
        WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | WS_HSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, 20,
        28, 270, 218, WS_EX_CLIENTEDGE);
    // All buttons share the column at x 312 and the 98 by 28 size; only their tops differ.
    constexpr int x = 312, w = 98, h = 28;
    add(L"BUTTON", kIdNew, text(kTextNewReminderListAlert), WS_VISIBLE | WS_TABSTOP, x, 14, w, h);
    add(L"BUTTON", kIdEdit, text(kTextEdit), WS_VISIBLE | WS_TABSTOP, x, 50, w, h);
    add(L"BUTTON", kIdDelete, text(kTextDeleteReminderListAlert), WS_VISIBLE | WS_TABSTOP, x, 86, w,
        h);
    add(L"BUTTON", kIdExport, text(kTextExport), WS_VISIBLE | WS_TABSTOP, x, 122, w, h);
    add(L"BUTTON", kIdOk, text(kTextOK), WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, x, 228, w, h);
    add(L"STATIC", kIdNote, text(kTextVellumpadMustBeRunningTo), WS_VISIBLE, 10, 266, 400, 24);
    return true;
}

void ReminderListWindow::Fill() {
    HWND list = GetDlgItem(hwnd(), kIdList);
    SendMessageW(list, LB_RESETCONTENT, 0, 0);
    const std::wstring mark = env_.texts.GetText(kTextExpired);
    size_t longest = 0;
    // Expired entries carry the catalogue's expired mark, which SelectedSlot strips again to find
    // the name.
    for (const ListEntry& entry : BuildListEntries(env_.store, env_.clock.Now(), mark)) {
        SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.text.c_str()));
        longest = std::max(longest, entry.text.size());
    }
    // The horizontal scroll width is estimated at 8 design pixels per character of the longest
    // line. For example, 40 characters at 96 DPI give 320 pixels, more than the box's 270, so the
    // scroll bar appears.
    SendMessageW(list, LB_SETHORIZONTALEXTENT, dpi_.Scale(8) * longest, 0);
    // An empty list is disabled.
    EnableWindow(list, SendMessageW(list, LB_GETCOUNT, 0, 0) > 0);
    UpdateButtons();
}

void ReminderListWindow::UpdateButtons() {
    // LB_ERR means no line is selected; Edit and Delete need a selection.
    const bool selected = SendDlgItemMessageW(hwnd(), kIdList, LB_GETCURSEL, 0, 0) != LB_ERR;
    EnableWindow(GetDlgItem(hwnd(), kIdEdit), selected);
    EnableWindow(GetDlgItem(hwnd(), kIdDelete), selected);
}

int ReminderListWindow::SelectedSlot() const {
    HWND list = GetDlgItem(hwnd(), kIdList);
    const LRESULT index = SendMessageW(list, LB_GETCURSEL, 0, 0);
    // 0 stands for "no task", and every caller treats it as nothing to do.
    if (index == LB_ERR) return 0;
    const LRESULT length = SendMessageW(list, LB_GETTEXTLEN, index, 0);
    if (length == LB_ERR) return 0;
    // One extra character holds the terminating null that LB_GETTEXT writes; the resize then drops
    // it.
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    SendMessageW(list, LB_GETTEXT, index, reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<size_t>(length));
    // The slot is looked up by the entry's name, not by the line index, so the order of lines need
    // not follow the slots.
    return env_.store.FindSlotByName(EntryName(text, env_.texts.GetText(kTextExpired)));
}

std::optional<LRESULT> ReminderListWindow::OnMessage(UINT message, WPARAM, LPARAM) {
    // Names OK as the default button when the dialog manager asks with DM_GETDEFID.
    if (message == DM_GETDEFID) return MAKELRESULT(kIdOk, DC_HASDEFID);
    return std::nullopt;
}

bool ReminderListWindow::OnClose() {
    Close();  // closing in any way saves like OK
    return true;
}

bool ReminderListWindow::OnCommand(int id, int code, HWND) {
    switch (id) {
        case kIdList:
            if (code == LBN_SELCHANGE) UpdateButtons();
            // A double click with no selection gives slot 0, which OpenWizard ignores.
            if (code == LBN_DBLCLK) OpenWizard(SelectedSlot());
            return true;
        case kIdNew:
            // -1 is kNewTask, the wizard on a new task.
            OpenWizard(-1);
            return true;
        case kIdEdit:
            if (const int slot = SelectedSlot()) OpenWizard(slot);
            return true;
        case kIdDelete:
            DeleteSelected();
            return true;
        case kIdExport:
            Export();
            return true;
        case kIdOk:
        case IDOK:
        case IDCANCEL:
            Close();
            return true;
        default:
            // Unknown commands are claimed as handled as well.
            return true;
    }
}

void ReminderListWindow::OpenWizard(int slot) {
    if (slot == 0) return;
    ReminderWizard wizard(env_);
    // The list is refilled only when the wizard's ShowModal returns true; either way the list is
    // brought back to the front afterwards.
    if (wizard.ShowModal(hwnd(), slot)) Fill();
    SetForegroundWindow(hwnd());
}

void ReminderListWindow::DeleteSelected() {
    const int slot = SelectedSlot();
    if (slot == 0) return;
    env_.store.RemoveTask(slot, env_.store.IntervalTasksUpTo(slot));
    Fill();
    HWND list = GetDlgItem(hwnd(), kIdList);
    // After a delete the first line is selected when any remain, so Edit and Delete stay usable.
    if (SendMessageW(list, LB_GETCOUNT, 0, 0) > 0) SendMessageW(list, LB_SETCURSEL, 0, 0);
    UpdateButtons();
}

void ReminderListWindow::Export() {
    MessageBoxW(hwnd(), env_.texts.GetText(kTextHereYouCanExportVellumpad).c_str(),
                env_.texts.GetText(kTextReminderNoteFiles).c_str(),
                MB_OK | MB_ICONINFORMATION | MB_SYSTEMMODAL);
    std::wstring filter = env_.texts.GetText(kTextRegistrationFilesRegReg);
    // The catalogue text separates filter parts with '|'. The common dialog wants each part
    // null-terminated and the list ended by a second null, which the appended character and
    // c_str's own null supply.
    for (wchar_t& ch : filter)
        if (ch == L'|') ch = L'\0';
    filter += L'\0';
    wchar_t path[MAX_PATH] = L"";
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = hwnd();
    dialog.lpstrFilter = filter.c_str();
    dialog.lpstrFile = path;
    dialog.nMaxFile = MAX_PATH;
    dialog.lpstrDefExt = L"reg";
    const std::wstring title = env_.texts.GetText(kTextVellumpadSelectFile);
    dialog.lpstrTitle = title.c_str();
    dialog.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
    // The dialogOpen calls bracket the dialog, so the sleep logic knows about it for its whole
    // duration, including a cancel.
    if (dialogOpen) dialogOpen(true);
    const BOOL chosen = GetSaveFileNameW(&dialog);
    if (dialogOpen) dialogOpen(false);
    if (!chosen) {
        // An extended error of zero means the user cancelled; only a real dialog error is shown,
        // with its code.
        if (const DWORD error = CommDlgExtendedError())
            MessageBoxW(
                hwnd(),
                (env_.texts.GetText(kTextError, L"Commondialog Fehler: ") + std::to_wstring(error))
                    .c_str(),
                env_.texts.GetText(kTextReminderNoteFiles).c_str(), MB_OK | MB_ICONERROR);
        return;
    }
    std::vector<std::wstring> notCarried;
    const FileError error =
        WriteReminderExport(env_.store, env_.codec, env_.files, path, &notCarried);
    // A failed write would otherwise look like success: say so.
    if (error != FileError::None)
        MessageBoxW(hwnd(), (env_.texts.GetText(kTextError) + path).c_str(),
                    env_.texts.GetText(kTextReminderNoteFiles).c_str(), MB_OK | MB_ICONERROR);
}

void ReminderListWindow::Close() {
    // Saving comes before hiding, so every exit through Close has saved; done_ then lets the modal
    // loop end.
    env_.store.SaveTasks();
    done_ = true;
    ShowWindow(hwnd(), SW_HIDE);
}

}  // namespace vp
