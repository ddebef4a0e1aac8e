/*
 * Implements the control's child window: an edit box, a wake button, a status label and a command
 * box, all laid out in twips. When the window is created, OnCreate builds these controls and then
 * starts a QuickTextSession with the store, this window and the link, passing a callback that
 * claims the instance and the command box's handle. User input goes to the session as box changes,
 * Enter, button clicks and commands. The session calls back through ApplyLook, SetWakeTip,
 * ShowStatus, ShowBox and SetBoxText. Close and OnDestroy both end the session, and the first of
 * them to run does the work.
 */
#include "quick_text_window.h"

#include <commctrl.h>

#include <cmath>

#include "base/guarded.h"
#include "module.h"

namespace vp::quicktext {
namespace {

// Black or white, whichever reads better on the colour.
COLORREF ReadableOn(COLORREF background) {
    // A weighted luminance from 0 to 255; yellow (255,255,0) gives (76245+149685+0)/1000 = 225, so
    // its text is black.
    const int luminance =
        (GetRValue(background) * 299 + GetGValue(background) * 587 + GetBValue(background) * 114) /
        1000;
    return luminance < 128 ? RGB(255, 255, 255) : RGB(0, 0, 0);
}

std::wstring TextOf(HWND window) {
    // The buffer has room for the terminator and is then cut to the copied count: for "abc" the
    // length is 3, the buffer holds 4 and the result keeps 3.
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(
        static_cast<size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

}  // namespace

QuickTextWindow::~QuickTextWindow() { Close(); }

bool QuickTextWindow::Create(HWND parent, const RECT& position) {
    // Creating again while a window exists returns true without doing anything.
    if (hwnd()) return true;
    // Must come before the window kit first uses its class, as module.h requires.
    NoteWindowClassUse();
    return ui::Window::Create({kControlWindowClass},
                              {.exStyle = WS_EX_CONTROLPARENT,
                               .style = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS,
                               .title = L"",
                               .x = position.left,
                               .y = position.top,
                               .width = position.right - position.left,
                               .height = position.bottom - position.top,
                               .parent = parent});
}

void QuickTextWindow::Close() {
    // The session ends while the child controls still exist; OnDestroy calls EndSession again,
    // which then finds no session and does nothing.
    EndSession();
    Destroy();
}

void QuickTextWindow::Move(const RECT& position) {
    if (!hwnd()) return;
    MoveWindow(hwnd(), position.left, position.top, position.right - position.left,
               position.bottom - position.top, TRUE);
}

bool QuickTextWindow::OnCreate() {
    dpi_ = ui::Dpi::Of(hwnd());
    text1_ = ui::AddControl(
        hwnd(),
        {WC_EDITW, IDC_Text1, L"", WS_TABSTOP | ES_AUTOHSCROLL, 0, 0, 0, 0, WS_EX_CLIENTEDGE}, dpi_,
        nullptr);
    cmdVP_ = ui::AddControl(hwnd(), {WC_BUTTONW, IDC_cmdVP, L"VP", WS_TABSTOP | BS_PUSHBUTTON},
                            dpi_, nullptr);
    // No SS_NOTIFY: mouse moves over the label reach the control, which forwards them.
    lblError_ = ui::AddControl(
        hwnd(),
        {WC_STATICW, IDC_lblError, L"", SS_LEFT | SS_CENTERIMAGE | SS_ENDELLIPSIS | SS_NOPREFIX},
        dpi_, nullptr);
    txtComm_ = ui::AddControl(hwnd(), {WC_EDITW, IDC_txtComm, L"", ES_AUTOHSCROLL}, dpi_, nullptr);
    // If any child control is missing, creation stops here, before a session is started.
    if (!text1_ || !cmdVP_ || !lblError_ || !txtComm_) return false;
    SendMessageW(txtComm_, EM_SETLIMITTEXT, 0, 0);  // a long quick text must arrive whole
    boxSubclass_.Attach(text1_, [this](HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
        return OnBoxMessage(box, message, wParam, lParam);
    });

    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    tip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP, 0, 0,
                           0, 0, hwnd(), nullptr, ModuleInstance(), nullptr);
    if (tip_) {
        TOOLINFOW tool{};
        // TTF_IDISHWND makes uId the button's handle, and TTF_SUBCLASS lets the tooltip read the
        // button's mouse messages on its own.
        tool.cbSize = TTTOOLINFOW_V2_SIZE;
        tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        tool.hwnd = hwnd();
        tool.uId = reinterpret_cast<UINT_PTR>(cmdVP_);
        // The tooltip keeps a pointer into tipText_, so SetWakeTip updates both the string and the
        // tool.
        tool.lpszText = const_cast<wchar_t*>(tipText_.c_str());
        SendMessageW(tip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    }
    controlColour_.Set(GetSysColor(COLOR_BTNFACE));
    boxColour_.Set(GetSysColor(COLOR_WINDOW));
    MakeFont();

    // Started last, because the session may call back into the window while it initialises.
    session_ = std::make_unique<QuickTextSession>(store_, *this, link_);
    const uint64_t ownBox = reinterpret_cast<UINT_PTR>(txtComm_);
    Guarded("toolbar session start",
            [&] { session_->Initialise([this] { return claim_.Claim(); }, ownBox); });
    return true;
}

void QuickTextWindow::OnDestroy() {
    // Also when the container destroys its window without closing the control first.
    EndSession();
}

void QuickTextWindow::EndSession() {
    if (!session_) return;
    Guarded("toolbar session end", [&] { session_->Terminate(); });
    session_.reset();
}

void QuickTextWindow::MakeFont() {
    LOGFONTW font = ui::MessageLogFont(dpi_);
    if (look_.fontPoints) {
        // A point size becomes a negative character height in pixels: 9 points at 96 dpi gives
        // -12.
        font.lfHeight = -static_cast<LONG>(std::lround(*look_.fontPoints * dpi_.value() / 72));
    }
    if (!look_.fontName.empty()) lstrcpynW(font.lfFaceName, look_.fontName.c_str(), LF_FACESIZE);
    if (look_.bold) font.lfWeight = *look_.bold ? FW_BOLD : FW_NORMAL;
    if (look_.italic) font.lfItalic = *look_.italic;
    if (look_.charset) font.lfCharSet = static_cast<BYTE>(*look_.charset);
    win::UniqueFont created = ui::CreateFontFrom(font);
    if (!created) return;
    // The command box keeps its own font; only the visible controls get the new one.
    for (HWND control : {text1_, cmdVP_, lblError_}) ui::SetFont(control, created.get(), true);
    // Assigned after the controls have switched fonts, so the old font is not destroyed while a
    // control still uses it.
    font_ = std::move(created);
}

COLORREF QuickTextWindow::ControlBackground() const { return controlColour_.colour(); }

// ---- what the session shows ---------------------------------------------------------------

void QuickTextWindow::ApplyLook(const QuickTextLook& look) {
    look_ = look;
    // Colours the look leaves unset fall back to the system button and window colours.
    controlColour_.Set(look_.controlBackground.value_or(GetSysColor(COLOR_BTNFACE)));
    boxColour_.Set(look_.boxBackground.value_or(GetSysColor(COLOR_WINDOW)));
    MakeFont();
    InvalidateRect(hwnd(), nullptr, TRUE);
}

void QuickTextWindow::SetWakeTip(const std::wstring& text) {
    tipText_ = text;
    if (!tip_) return;
    TOOLINFOW tool{};
    tool.cbSize = TTTOOLINFOW_V2_SIZE;
    tool.hwnd = hwnd();
    tool.uId = reinterpret_cast<UINT_PTR>(cmdVP_);
    tool.lpszText = const_cast<wchar_t*>(tipText_.c_str());
    SendMessageW(tip_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
}

void QuickTextWindow::ShowStatus(const std::wstring& text) {
    status_ = text;
    // The status label takes the place of the box and the button; ShowBox swaps them back.
    ShowWindow(text1_, SW_HIDE);
    ShowWindow(cmdVP_, SW_HIDE);
    ui::SetText(lblError_, text);
    ShowWindow(lblError_, SW_SHOWNA);
}

void QuickTextWindow::ShowBox() {
    status_.clear();
    ui::SetText(lblError_, L"");
    ShowWindow(lblError_, SW_HIDE);
    ShowWindow(text1_, SW_SHOWNA);
    ShowWindow(cmdVP_, SW_SHOWNA);
}

void QuickTextWindow::SetBoxText(const std::wstring& text) {
    // The edit box raises EN_CHANGE from inside this call; the session ignores it.
    ui::SetText(text1_, text);
}

void QuickTextWindow::DrawInto(HDC dc, const RECT& bounds) const {
    win::UniqueBrush back(CreateSolidBrush(ControlBackground()));
    FillRect(dc, &bounds, back.get());
    RECT text = bounds;
    std::wstring shown = status_;
    COLORREF ink = ReadableOn(ControlBackground());
    // Without a status the box text is drawn on the box colour; with a status the status text is
    // drawn on the control colour in black or white.
    if (shown.empty() && text1_) {
        shown = TextOf(text1_);
        FillRect(dc, &text, boxColour_.brush());
        ink = look_.boxText.value_or(GetSysColor(COLOR_WINDOWTEXT));
    }
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, ink);
    win::SelectedObject selected(
        dc, font_ ? static_cast<HGDIOBJ>(font_.get()) : GetStockObject(DEFAULT_GUI_FONT));
    DrawTextW(dc, shown.c_str(), static_cast<int>(shown.size()), &text,
              DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
}

// ---- messages -----------------------------------------------------------------------------

void QuickTextWindow::OnSize(UINT, int width, int height) {
    // The new layout is worked out from the previous one and the new size in twips, then placed in
    // pixels at the window's DPI.
    layout_ = ResizeLayout(layout_, dpi_.PixelsToTwips(width), dpi_.PixelsToTwips(height));
    auto place = [&](HWND control, const TwipBox& box) {
        MoveWindow(control, dpi_.TwipsToPixels(box.left), dpi_.TwipsToPixels(box.top),
                   dpi_.TwipsToPixels(box.width), dpi_.TwipsToPixels(box.height), TRUE);
    };
    place(text1_, layout_.box);
    place(cmdVP_, layout_.button);
    place(lblError_, layout_.label);
}

bool QuickTextWindow::OnEraseBackground(HDC dc) {
    RECT client{};
    GetClientRect(hwnd(), &client);
    FillRect(dc, &client, controlColour_.brush());
    // Returning true reports the background as erased, so the default erase is skipped.
    return true;
}

bool QuickTextWindow::OnCommand(int id, int code, HWND) {
    // Before the session starts or after it ends, commands go to default handling.
    if (!session_) return false;
    if (id == IDC_Text1 && code == EN_CHANGE) {
        session_->OnBoxChanged(TextOf(text1_));
    } else if (id == IDC_txtComm && code == EN_CHANGE) {
        const std::wstring command = TextOf(txtComm_);
        // Clearing the command box raises another EN_CHANGE with empty text, and this return drops
        // it.
        if (command.empty()) return true;
        // Emptied after each command, so that the same command twice is a change twice.
        ui::SetText(txtComm_, L"");
        session_->OnCommand(command);
    } else if (id == IDC_cmdVP && code == BN_CLICKED) {
        session_->OnWakeClicked();
    } else {
        return false;
    }
    return true;
}

bool QuickTextWindow::OnMouse(UINT message, POINT, WPARAM) {
    // Only mouse moves are handled; other mouse messages take the default path.
    if (message != WM_MOUSEMOVE) return false;
    ForwardMouseMove();
    return true;
}

void QuickTextWindow::ForwardMouseMove() {
    if (!parent_) parent_ = GetParent(hwnd());
    // Posted to the container with no position or key state.
    if (parent_) PostMessageW(parent_, WM_MOUSEMOVE, 0, 0);
}

std::optional<LRESULT> QuickTextWindow::OnControlColour(UINT, HDC dc, HWND control) {
    if (control == text1_) return ui::ControlColours(dc, boxColour_, look_.boxText);
    return ui::ControlColours(dc, controlColour_, ReadableOn(ControlBackground()));
}

std::optional<LRESULT> QuickTextWindow::OnMessage(UINT message, WPARAM, LPARAM) {
    if (message != WM_SETFOCUS) return std::nullopt;
    // Focus passes to the edit box only while it is visible, meaning no status is being shown.
    if (IsWindowVisible(text1_)) SetFocus(text1_);
    return 0;
}

std::optional<LRESULT> QuickTextWindow::OnBoxMessage(HWND, UINT message, WPARAM wParam, LPARAM) {
    // Enter arrives both as WM_KEYDOWN and as WM_CHAR with the same code; both are swallowed, but
    // only the key-down reaches the session, so each press counts once.
    if ((message == WM_KEYDOWN || message == WM_CHAR) && wParam == VK_RETURN) {
        // Enter is consumed: no beep from the single-line box.
        if (message == WM_KEYDOWN && session_) session_->OnEnter(TextOf(text1_));
        return 0;
    }
    if (message == WM_MOUSEMOVE) ForwardMouseMove();
    return std::nullopt;
}

}  // namespace vp::quicktext
