#include "remind/ui/alert_window.h"

#include "remind/alert_text.h"
#include "remind/ui/reminder_ui_kit.h"

namespace vp {
namespace {

// Visual styles ignore a check box's colours; switching them off for it lets them apply.
void PlainTheme(HWND control) {
    HMODULE theme = LoadLibraryW(L"uxtheme.dll");
    if (!theme) return;
    using SetWindowThemeFn = HRESULT(WINAPI*)(HWND, LPCWSTR, LPCWSTR);
    auto setTheme = reinterpret_cast<SetWindowThemeFn>(
        reinterpret_cast<void*>(GetProcAddress(theme, "SetWindowTheme")));
    if (setTheme) setTheme(control, L" ", L" ");
    FreeLibrary(theme);
}

}  // namespace

AlertWindow::AlertWindow(const TextCatalogue& texts, AlertColours colours)
    : texts_(texts), colours_(colours) {}

AlertWindow::~AlertWindow() {
    if (hwnd_) SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
}

int AlertWindow::ShowModal(HWND owner, const AlertOptions& options) {
    options_ = options;
    result_ = alert_result::kNone;
    done_ = false;
    // Nothing shown is no answer: not OK, and not a countdown that ran out.
    if (!Create(owner)) return alert_result::kBusy;
    ShowWindow(hwnd_, SW_SHOW);
    SetForegroundWindow(hwnd_);
    SetFocus(GetDlgItem(hwnd_, kIdOk));
    ui::RunModalLoop(hwnd_, owner, done_);
    KillTimer(hwnd_, kTopTimer);
    KillTimer(hwnd_, kCountdownTimer);
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
    window_.reset();
    hwnd_ = nullptr;
    if (owner && IsWindowVisible(owner)) SetForegroundWindow(owner);
    return result_;
}

bool AlertWindow::Create(HWND owner) {
    if (!ui::RegisterWindowClass<AlertWindow>(kClassName, nullptr)) return false;

    windowBrush_.reset(CreateSolidBrush(colours_.window));
    backBrush_.reset(CreateSolidBrush(colours_.back));
    font_ = ui::CreateMessageFont();
    titleFont_ = ui::CreateMessageFont(true);

    const ui::Scale px;
    const int width = px(372), height = px(224);
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    const int x = work.left + (work.right - work.left - width) / 2;
    const int y = work.top + (work.bottom - work.top - height) / 2;
    // A taskbar button, so the alert can be found behind other windows; no caption buttons.
    HWND window = CreateWindowExW(WS_EX_APPWINDOW | WS_EX_CONTROLPARENT | WS_EX_DLGMODALFRAME,
                                  kClassName, texts_.GetText(131, L"Vellumpad Erinnerung").c_str(),
                                  WS_POPUP | WS_BORDER | WS_CLIPCHILDREN, x, y, width, height,
                                  owner, nullptr, GetModuleHandleW(nullptr), this);
    if (!window) return false;
    window_.reset(window);

    const int margin = px(10), inner = width - 2 * margin - px(6);
    ui::AddControl(window, L"STATIC", texts_.GetText(131, L"Vellumpad Erinnerung"),
                   WS_VISIBLE | SS_CENTER | SS_CENTERIMAGE, margin, px(6), inner, px(22), kIdTitle,
                   titleFont_.get());
    HWND text =
        ui::AddControl(window, L"EDIT", L"",
                       WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_READONLY |
                           ES_CENTER | ES_AUTOVSCROLL,
                       margin, px(32), inner, px(104), kIdText, font_.get(), WS_EX_CLIENTEDGE);
    SendMessageW(text, EM_SETLIMITTEXT, 0, 0);
    HWND check =
        ui::AddControl(window, L"BUTTON", texts_.GetText(403), WS_TABSTOP | BS_AUTOCHECKBOX, margin,
                       px(142), inner, px(22), kIdDontShow, font_.get());
    PlainTheme(check);
    ui::AddControl(window, L"BUTTON", texts_.GetText(353), WS_TABSTOP | BS_PUSHBUTTON, margin,
                   px(142), px(180), px(24), kIdExecuteNow, font_.get());

    const int buttonY = px(172), buttonH = px(28), gap = px(8);
    const int okW = px(90), otherW = (inner - okW - 2 * gap) / 2;
    ui::AddControl(window, L"BUTTON", texts_.GetText(150),
                   WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, margin, buttonY, okW, buttonH, kIdOk,
                   font_.get());
    ui::AddControl(window, L"BUTTON", texts_.GetText(352), WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON,
                   margin + okW + gap, buttonY, otherW, buttonH, kIdEdit, font_.get());
    ui::AddControl(window, L"BUTTON", texts_.GetText(310), WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON,
                   margin + okW + otherW + 2 * gap, buttonY, otherW, buttonH, kIdDelete,
                   font_.get());

    if (options_.countdownMode) {
        secondsLeft_ = kCountdownSeconds;
        SetText(CountdownText(texts_, *options_.countdownMode));
        SetDlgItemTextW(window, kIdOk, texts_.GetText(151, L"Abbrechen").c_str());
        SetTimer(window, kCountdownTimer, 1000, nullptr);
    } else {
        SetText(options_.text);
        if (options_.offerDontShow) ShowWindow(check, SW_SHOW);
        if (options_.showExecuteNow && !options_.offerDontShow)
            ShowWindow(GetDlgItem(window, kIdExecuteNow), SW_SHOW);
    }
    // Above everything once the window has settled.
    SetTimer(window, kTopTimer, 900, nullptr);
    return true;
}

void AlertWindow::SetText(const std::wstring& text) {
    text_ = text;
    HWND box = GetDlgItem(hwnd_, kIdText);
    SetWindowTextW(box, ui::WithCrLf(text).c_str());
    // The scroll bar only when the lines do not fit.
    const LRESULT lines = SendMessageW(box, EM_GETLINECOUNT, 0, 0);
    win::WindowDC dc(box);
    SIZE size{};
    {
        win::SelectedObject selected(dc.get(), font_.get());
        GetTextExtentPoint32W(dc.get(), L"Xy", 2, &size);
    }
    RECT client{};
    GetClientRect(box, &client);
    const int room = client.bottom - (2 * GetSystemMetrics(SM_CYEDGE) + 1);
    ShowScrollBar(box, SB_VERT, lines * size.cy > room);
}

LRESULT AlertWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND:
            OnCommand(LOWORD(wParam), HIWORD(wParam));
            return 0;
        case WM_TIMER:
            OnTimer(wParam);
            return 0;
        case WM_ERASEBKGND: {
            RECT client;
            GetClientRect(hwnd_, &client);
            FillRect(reinterpret_cast<HDC>(wParam), &client, windowBrush_.get());
            return 1;
        }
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLOREDIT:
            return OnColour(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
        case WM_CTLCOLORBTN:
            return reinterpret_cast<LRESULT>(windowBrush_.get());
        case WM_NCHITTEST: {
            // The title row drags the window.
            const LRESULT hit = DefWindowProcW(hwnd_, message, wParam, lParam);
            POINT point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
            ScreenToClient(hwnd_, &point);
            if (hit == HTCLIENT && point.y < ui::Scale()(30)) return HTCAPTION;
            return hit;
        }
        case DM_GETDEFID:
            return MAKELRESULT(kIdOk, DC_HASDEFID);
        case WM_CLOSE:
            OnCommand(kIdOk, BN_CLICKED);
            return 0;
        default:
            return DefWindowProcW(hwnd_, message, wParam, lParam);
    }
}

LRESULT AlertWindow::OnColour(HDC dc, HWND control) {
    const int id = GetDlgCtrlID(control);
    if (id == kIdText || id == kIdTitle || id == kIdDontShow) {
        SetTextColor(dc, colours_.text);
        SetBkColor(dc, colours_.back);
        return reinterpret_cast<LRESULT>(backBrush_.get());
    }
    SetBkColor(dc, colours_.window);
    return reinterpret_cast<LRESULT>(windowBrush_.get());
}

void AlertWindow::OnCommand(int id, int code) {
    if (code != BN_CLICKED) return;
    const bool countdown = options_.countdownMode.has_value();
    switch (id) {
        case IDCANCEL:
        case kIdOk:
            if (countdown) {
                Close(alert_result::kCountdownCancelled);
                return;
            }
            if (IsDlgButtonChecked(hwnd_, kIdDontShow) == BST_CHECKED &&
                IsWindowVisible(GetDlgItem(hwnd_, kIdDontShow)))
                result_ = alert_result::kSilenceToday;
            SetWindowPos(hwnd_, HWND_NOTOPMOST, 0, 0, 0, 0,
                         SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
            if (onOkClosed) onOkClosed();
            Close(result_);
            return;
        case kIdDelete:
            Close(alert_result::kDelete);
            return;
        case kIdEdit:
            Close(alert_result::kEdit);
            return;
        case kIdExecuteNow:
            Close(alert_result::kExecuteNow);
            return;
        case kIdDontShow: {
            // While the task is silenced for today it can be neither edited nor deleted here.
            const bool ticked = IsDlgButtonChecked(hwnd_, kIdDontShow) == BST_CHECKED;
            EnableWindow(GetDlgItem(hwnd_, kIdEdit), !ticked);
            EnableWindow(GetDlgItem(hwnd_, kIdDelete), !ticked);
            return;
        }
        default:
            return;
    }
}

void AlertWindow::OnTimer(UINT_PTR id) {
    if (id == kTopTimer) {
        KillTimer(hwnd_, kTopTimer);
        SetWindowPos(hwnd_, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        return;
    }
    if (id != kCountdownTimer) return;
    secondsLeft_ = std::max(secondsLeft_ - 1, 0);
    SetText(CountdownTick(text_, secondsLeft_));
    // Run out: the power action proceeds.
    if (secondsLeft_ == 0) Close(alert_result::kNone);
}

void AlertWindow::Close(int result) {
    result_ = result;
    KillTimer(hwnd_, kCountdownTimer);
    ShowWindow(hwnd_, SW_HIDE);
    done_ = true;
}

}  // namespace vp
