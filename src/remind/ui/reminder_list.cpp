#include "remind/ui/reminder_list.h"

#include <commdlg.h>

#include "remind/reminder_export.h"
#include "remind/ui/reminder_ui_kit.h"

namespace vp {

ReminderListWindow::ReminderListWindow(WizardEnvironment environment)
    : env_(std::move(environment)) {}

ReminderListWindow::~ReminderListWindow() {
    if (hwnd_) SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
}

void ReminderListWindow::ShowModal(HWND owner, int editSlot) {
    done_ = false;
    if (!Create(owner)) return;
    Fill();
    ShowWindow(hwnd_, SW_SHOW);
    SetForegroundWindow(hwnd_);
    if (editSlot > 0) OpenWizard(editSlot);
    if (!done_) ui::RunModalLoop(hwnd_, owner, done_);
    // The loop also ends when the owner goes (the program ends under the list) or on WM_QUIT:
    // the list is saved then too, as by OK.
    if (!done_) env_.store.SaveTasks();
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
    window_.reset();
    hwnd_ = nullptr;
    if (onClosed) onClosed();
}

bool ReminderListWindow::Create(HWND owner) {
    if (!ui::RegisterWindowClass<ReminderListWindow>(kClassName, GetSysColorBrush(COLOR_BTNFACE)))
        return false;
    font_ = ui::CreateMessageFont();
    const ui::Scale px;
    RECT frame{0, 0, px(420), px(300)};
    // Not clipping children: the group box around the list leaves its inside to the window.
    const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    AdjustWindowRectEx(&frame, style, FALSE, WS_EX_DLGMODALFRAME);
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    const int width = frame.right - frame.left, height = frame.bottom - frame.top;
    // The list appears above the main window, which is always on top.
    HWND window = CreateWindowExW(WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT | WS_EX_TOPMOST,
                                  kClassName, env_.texts.GetText(133).c_str(), style,
                                  work.left + (work.right - work.left - width) / 2,
                                  work.top + (work.bottom - work.top - height) / 2, width, height,
                                  owner, nullptr, GetModuleHandleW(nullptr), this);
    if (!window) return false;
    window_.reset(window);
    HFONT font = font_.get();
    auto text = [&](int id) { return env_.texts.GetText(id); };
    ui::AddControl(window, L"BUTTON", text(134), WS_VISIBLE | BS_GROUPBOX, px(10), px(6), px(290),
                   px(250), kIdFrame, font);
    ui::AddControl(
        window, L"LISTBOX", L"",
        WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | WS_HSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT,
        px(20), px(28), px(270), px(218), kIdList, font, WS_EX_CLIENTEDGE);
    const int x = px(312), w = px(98), h = px(28);
    ui::AddControl(window, L"BUTTON", text(135), WS_VISIBLE | WS_TABSTOP, x, px(14), w, h, kIdNew,
                   font);
    ui::AddControl(window, L"BUTTON", text(137), WS_VISIBLE | WS_TABSTOP, x, px(50), w, h, kIdEdit,
                   font);
    ui::AddControl(window, L"BUTTON", text(136), WS_VISIBLE | WS_TABSTOP, x, px(86), w, h,
                   kIdDelete, font);
    ui::AddControl(window, L"BUTTON", text(358), WS_VISIBLE | WS_TABSTOP, x, px(122), w, h,
                   kIdExport, font);
    ui::AddControl(window, L"BUTTON", text(150), WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, x,
                   px(228), w, h, kIdOk, font);
    ui::AddControl(window, L"STATIC", text(138), WS_VISIBLE, px(10), px(266), px(400), px(24),
                   kIdNote, font);
    return true;
}

void ReminderListWindow::Fill() {
    HWND list = GetDlgItem(hwnd_, kIdList);
    SendMessageW(list, LB_RESETCONTENT, 0, 0);
    const std::wstring mark = env_.texts.GetText(794, L" (Abgelaufen!)");
    size_t longest = 0;
    for (const ListEntry& entry : BuildListEntries(env_.store, env_.clock.Now(), mark)) {
        SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.text.c_str()));
        longest = std::max(longest, entry.text.size());
    }
    SendMessageW(list, LB_SETHORIZONTALEXTENT, ui::Scale()(8) * longest, 0);
    EnableWindow(list, SendMessageW(list, LB_GETCOUNT, 0, 0) > 0);
    UpdateButtons();
}

void ReminderListWindow::UpdateButtons() {
    const bool selected = SendDlgItemMessageW(hwnd_, kIdList, LB_GETCURSEL, 0, 0) != LB_ERR;
    EnableWindow(GetDlgItem(hwnd_, kIdEdit), selected);
    EnableWindow(GetDlgItem(hwnd_, kIdDelete), selected);
}

int ReminderListWindow::SelectedSlot() const {
    HWND list = GetDlgItem(hwnd_, kIdList);
    const LRESULT index = SendMessageW(list, LB_GETCURSEL, 0, 0);
    if (index == LB_ERR) return 0;
    const LRESULT length = SendMessageW(list, LB_GETTEXTLEN, index, 0);
    if (length == LB_ERR) return 0;
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    SendMessageW(list, LB_GETTEXT, index, reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<size_t>(length));
    return env_.store.FindSlotByName(EntryName(text, env_.texts.GetText(794, L" (Abgelaufen!)")));
}

LRESULT ReminderListWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND:
            OnCommand(LOWORD(wParam), HIWORD(wParam));
            return 0;
        case DM_GETDEFID:
            return MAKELRESULT(kIdOk, DC_HASDEFID);
        case WM_CLOSE:  // closing in any way saves like OK
            Close();
            return 0;
        default:
            return DefWindowProcW(hwnd_, message, wParam, lParam);
    }
}

void ReminderListWindow::OnCommand(int id, int code) {
    switch (id) {
        case kIdList:
            if (code == LBN_SELCHANGE) UpdateButtons();
            if (code == LBN_DBLCLK) OpenWizard(SelectedSlot());
            return;
        case kIdNew:
            OpenWizard(-1);
            return;
        case kIdEdit:
            if (const int slot = SelectedSlot()) OpenWizard(slot);
            return;
        case kIdDelete:
            DeleteSelected();
            return;
        case kIdExport:
            Export();
            return;
        case kIdOk:
        case IDOK:
        case IDCANCEL:
            Close();
            return;
        default:
            return;
    }
}

void ReminderListWindow::OpenWizard(int slot) {
    if (slot == 0) return;
    ReminderWizard wizard(env_);
    if (wizard.ShowModal(hwnd_, slot)) Fill();
    SetForegroundWindow(hwnd_);
}

void ReminderListWindow::DeleteSelected() {
    const int slot = SelectedSlot();
    if (slot == 0) return;
    env_.store.RemoveTask(slot, env_.store.IntervalTasksUpTo(slot));
    Fill();
    HWND list = GetDlgItem(hwnd_, kIdList);
    if (SendMessageW(list, LB_GETCOUNT, 0, 0) > 0) SendMessageW(list, LB_SETCURSEL, 0, 0);
    UpdateButtons();
}

void ReminderListWindow::Export() {
    MessageBoxW(hwnd_, env_.texts.GetText(816).c_str(), env_.texts.GetText(133).c_str(),
                MB_OK | MB_ICONINFORMATION | MB_SYSTEMMODAL);
    std::wstring filter = env_.texts.GetText(817, L"Registrierungsdateien (*.reg)|*.reg");
    for (wchar_t& ch : filter)
        if (ch == L'|') ch = L'\0';
    filter += L'\0';
    wchar_t path[MAX_PATH] = L"";
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = hwnd_;
    dialog.lpstrFilter = filter.c_str();
    dialog.lpstrFile = path;
    dialog.nMaxFile = MAX_PATH;
    dialog.lpstrDefExt = L"reg";
    const std::wstring title = env_.texts.GetText(670, L"Vellumpad: Datei Ausw\u00e4hlen");
    dialog.lpstrTitle = title.c_str();
    dialog.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
    if (dialogOpen) dialogOpen(true);
    const BOOL chosen = GetSaveFileNameW(&dialog);
    if (dialogOpen) dialogOpen(false);
    if (!chosen) {
        if (const DWORD error = CommDlgExtendedError())
            MessageBoxW(hwnd_,
                        (env_.texts.GetText(610, L"Commondialog Fehler: ") + std::to_wstring(error))
                            .c_str(),
                        env_.texts.GetText(133).c_str(), MB_OK | MB_ICONERROR);
        return;
    }
    std::vector<std::wstring> notCarried;
    const FileError error =
        WriteReminderExport(env_.store, env_.codec, env_.files, path, &notCarried);
    // A failed write would otherwise look like success: say so.
    if (error != FileError::None)
        MessageBoxW(hwnd_, (env_.texts.GetText(610, L"Fehler: ") + path).c_str(),
                    env_.texts.GetText(133).c_str(), MB_OK | MB_ICONERROR);
}

void ReminderListWindow::Close() {
    env_.store.SaveTasks();
    done_ = true;
    ShowWindow(hwnd_, SW_HIDE);
}

}  // namespace vp
