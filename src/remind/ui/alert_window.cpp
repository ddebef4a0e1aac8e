/*
 * Builds and runs the modal alert window. ShowModal copies the options, creates the window and its
 * controls, and spins a modal loop until Close sets done_, then destroys the window and returns
 * result_. Every button, the window's close request and Confirm end in Close with one alert_result
 * value. In countdown mode a one-second timer rewrites the text each tick and closes with kNone at
 * zero, while OK (relabelled Cancel) answers kCountdownCancelled. A one-shot 900 ms timer makes
 * the window topmost after it appears.
 */
#include "remind/ui/alert_window.h"

#include "remind/alert_text.h"
#include "texts/text_ids.h"
#include "ui/controls.h"
#include "ui/modal.h"
#include "ui/texts.h"

namespace vp {
namespace {

// Visual styles ignore a check box's colours; switching them off for it lets them apply.
void PlainTheme(HWND control) {
    // uxtheme is loaded at run time, so on a system without the library or its export the check
    // box just keeps its styled look.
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

AlertWindow::~AlertWindow() { Destroy(); }

int AlertWindow::ShowModal(HWND owner, const AlertOptions& options) {
    // Reset on every show, so a window shown a second time neither returns the previous answer nor
    // leaves the loop at once with done_ still true.
    options_ = options;
    result_ = alert_result::kNone;
    done_ = false;
    // Nothing shown is no answer: not OK, and not a countdown that ran out.
    if (!Create(owner)) return alert_result::kBusy;
    ShowWindow(hwnd(), SW_SHOW);
    SetForegroundWindow(hwnd());
    SetFocus(GetDlgItem(hwnd(), kIdOk));
    // The loop ends only when done_ turns true, which only Close does.
    ui::RunModalLoop(hwnd(), owner, {[this] { return done_; }, {}});
    Destroy();
    // Hands the foreground back to the owner only when it is visible.
    if (owner && IsWindowVisible(owner)) SetForegroundWindow(owner);
    return result_;
}

bool AlertWindow::Create(HWND owner) {
    window_.Set(colours_.window);
    back_.Set(colours_.back);
    dpi_ = ui::Dpi::System();
    font_ = ui::CreateMessageFont(dpi_);
    titleFont_ = ui::CreateMessageFont(dpi_, true);

    // 96-DPI pixels.
    constexpr int kWidth = 372, kHeight = 224;
    ui::WindowSpec spec;
    // A taskbar button, so the alert can be found behind other windows; no caption buttons.
    spec.exStyle = WS_EX_APPWINDOW | WS_EX_CONTROLPARENT | WS_EX_DLGMODALFRAME;
    spec.style = WS_POPUP | WS_BORDER | WS_CLIPCHILDREN;
    const std::wstring title = texts_.GetText(kTextVellumpadReminder);
    spec.title = title;
    spec.width = dpi_.Scale(kWidth);
    spec.height = dpi_.Scale(kHeight);
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    // Centres on the work area: a 372-pixel-wide window in a work area from 0 to 1920 gets x =
    // (1920 - 372) / 2 = 774.
    spec.x = work.left + (work.right - work.left - spec.width) / 2;
    spec.y = work.top + (work.bottom - work.top - spec.height) / 2;
    spec.parent = owner;
    if (!ui::Window::Create({kClassName}, spec)) return false;

    HWND window = hwnd();
    // inner = 372 - 20 - 6 = 346, the width of the full-width rows.
    constexpr int margin = 10, inner = kWidth - 2 * margin - 6;
    const auto add = [&](const wchar_t* cls, int id, const std::wstring& text, DWORD style, int x,
                         int y, int w, int h, HFONT font, DWORD exStyle = 0) {
        return ui::AddControl(window, {cls, id, text, style, x, y, w, h, exStyle}, dpi_, font);
    };
    add(L"STATIC", kIdTitle, title, WS_VISIBLE | SS_CENTER | SS_CENTERIMAGE, margin, 6, inner, 22,
        titleFont_.get());
    HWND text = add(L"EDIT", kIdText, L"",
                    WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_CENTER |
                        ES_AUTOVSCROLL,
                    margin, 32, inner, 104, font_.get(), WS_EX_CLIENTEDGE);
    SendMessageW(text, EM_SETLIMITTEXT, 0, 0);
    // The check box and the Execute-now button share the spot at y 142 and are created hidden;
    // Create shows at most one of them.
    HWND check = add(L"BUTTON", kIdDontShow, texts_.GetText(kTextDonTShowThisReminder),
                     WS_TABSTOP | BS_AUTOCHECKBOX, margin, 142, inner, 22, font_.get());
    PlainTheme(check);
    add(L"BUTTON", kIdExecuteNow, texts_.GetText(kTextExecuteTaskNow), WS_TABSTOP | BS_PUSHBUTTON,
        margin, 142, 180, 24, font_.get());

    constexpr int buttonY = 172, buttonH = 28, gap = 8;
    // otherW = (346 - 90 - 16) / 2 = 120, which puts OK at x 10, Edit at 108 and Delete at 236,
    // ending at 356 = margin + inner.
    constexpr int okW = 90, otherW = (inner - okW - 2 * gap) / 2;
    add(L"BUTTON", kIdOk, texts_.GetText(kTextOK), WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON,
        margin, buttonY, okW, buttonH, font_.get());
    add(L"BUTTON", kIdEdit, texts_.GetText(kTextEditTask), WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON,
        margin + okW + gap, buttonY, otherW, buttonH, font_.get());
    add(L"BUTTON", kIdDelete, texts_.GetText(kTextDeleteTask),
        WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, margin + okW + otherW + 2 * gap, buttonY, otherW,
        buttonH, font_.get());

    // In countdown mode the OK button is relabelled Cancel, and neither the check box nor Execute
    // now is shown.
    if (options_.countdownMode) {
        secondsLeft_ = kCountdownSeconds;
        SetText(CountdownText(texts_, *options_.countdownMode));
        SetDlgItemTextW(window, kIdOk, texts_.GetText(kTextCancel).c_str());
        SetTimer(window, kCountdownTimer, 1000, nullptr);
    } else {
        SetText(options_.text);
        if (options_.offerDontShow) ShowWindow(check, SW_SHOW);
        // Execute now appears only when the check box is not offered, because both occupy the same
        // place.
        if (options_.showExecuteNow && !options_.offerDontShow)
            ShowWindow(GetDlgItem(window, kIdExecuteNow), SW_SHOW);
    }
    // Above everything once the window has settled.
    SetTimer(window, kTopTimer, 900, nullptr);
    return true;
}

void AlertWindow::OnDestroy() {
    // KillTimer on a timer that was never set just returns false, so both timers are killed
    // whatever the mode.
    KillTimer(hwnd(), kTopTimer);
    KillTimer(hwnd(), kCountdownTimer);
}

void AlertWindow::SetText(const std::wstring& text) {
    text_ = text;
    HWND box = GetDlgItem(hwnd(), kIdText);
    // The box shows the text after WithCrLf, while text_ keeps it as given; CountdownTick later
    // works on text_.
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

bool AlertWindow::OnEraseBackground(HDC dc) {
    RECT client;
    GetClientRect(hwnd(), &client);
    FillRect(dc, &client, window_.brush());
    return true;
}

std::optional<LRESULT> AlertWindow::OnControlColour(UINT message, HDC dc, HWND control) {
    // Push buttons ask with WM_CTLCOLORBTN and get the window brush; the text box, title and check
    // box get the back colour and text colour, and anything else gets the window colour.
    if (message == WM_CTLCOLORBTN) return reinterpret_cast<LRESULT>(window_.brush());
    const int id = GetDlgCtrlID(control);
    if (id == kIdText || id == kIdTitle || id == kIdDontShow)
        return ui::ControlColours(dc, back_, colours_.text);
    return ui::ControlColours(dc, window_);
}

// Confirm and the close request both take the OK path, so during a countdown they cancel it, and
// otherwise they honour the tick box.
void AlertWindow::Confirm() { OnCommand(kIdOk, BN_CLICKED, nullptr); }

bool AlertWindow::OnClose() {
    OnCommand(kIdOk, BN_CLICKED, nullptr);
    return true;
}

std::optional<LRESULT> AlertWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCHITTEST) {
        // The title row drags the window.
        const LRESULT hit = Default(message, wParam, lParam);
        POINT point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        ScreenToClient(hwnd(), &point);
        // Only client hits in the top 30 scaled pixels become caption hits.
        if (hit == HTCLIENT && point.y < dpi_.Scale(30)) return HTCAPTION;
        return hit;
    }
    // Answering DM_GETDEFID with OK makes Enter press OK.
    if (message == DM_GETDEFID) return MAKELRESULT(kIdOk, DC_HASDEFID);
    return std::nullopt;
}

bool AlertWindow::OnCommand(int id, int code, HWND) {
    // Other notifications are ignored but still reported as handled.
    if (code != BN_CLICKED) return true;
    const bool countdown = options_.countdownMode.has_value();
    switch (id) {
        // IDCANCEL, sent by Escape, is treated like OK.
        case IDCANCEL:
        case kIdOk:
            if (countdown) {
                Close(alert_result::kCountdownCancelled);
                return true;
            }
            // kSilenceToday is returned only when the box is both shown and ticked; otherwise
            // result_ keeps the kNone set by ShowModal.
            if (IsDlgButtonChecked(hwnd(), kIdDontShow) == BST_CHECKED &&
                IsWindowVisible(GetDlgItem(hwnd(), kIdDontShow)))
                result_ = alert_result::kSilenceToday;
            // Topmost is dropped before onOkClosed runs, so the wake strip that takes the topmost
            // place is not covered by the alert.
            ui::SetTopmost(hwnd(), false);
            if (onOkClosed) onOkClosed();
            Close(result_);
            return true;
        case kIdDelete:
            Close(alert_result::kDelete);
            return true;
        case kIdEdit:
            Close(alert_result::kEdit);
            return true;
        case kIdExecuteNow:
            Close(alert_result::kExecuteNow);
            return true;
        case kIdDontShow: {
            // While the task is silenced for today it can be neither edited nor deleted here.
            const bool ticked = IsDlgButtonChecked(hwnd(), kIdDontShow) == BST_CHECKED;
            EnableWindow(GetDlgItem(hwnd(), kIdEdit), !ticked);
            EnableWindow(GetDlgItem(hwnd(), kIdDelete), !ticked);
            return true;
        }
        default:
            return true;
    }
}

bool AlertWindow::OnTimer(UINT_PTR id) {
    if (id == kTopTimer) {
        KillTimer(hwnd(), kTopTimer);
        ui::SetTopmost(hwnd(), true);
        return true;
    }
    if (id != kCountdownTimer) return false;
    // Clamped at zero; starting from kCountdownSeconds, the close comes on the tick that reaches
    // 0.
    secondsLeft_ = std::max(secondsLeft_ - 1, 0);
    SetText(CountdownTick(text_, secondsLeft_));
    // Run out: the power action proceeds.
    if (secondsLeft_ == 0) Close(alert_result::kNone);
    return true;
}

// Close only hides the window; ShowModal destroys it once the loop sees done_. Killing the
// countdown timer here stops any tick after an answer.
void AlertWindow::Close(int result) {
    result_ = result;
    KillTimer(hwnd(), kCountdownTimer);
    ShowWindow(hwnd(), SW_HIDE);
    done_ = true;
}

}  // namespace vp
