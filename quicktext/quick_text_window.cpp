#include "quick_text_window.h"

#include <commctrl.h>

#include <cmath>

#include "base/guarded.h"
#include "module.h"

namespace vp::quicktext {
namespace {

constexpr UINT_PTR kBoxSubclassId = 1;

bool gClassRegistered = false;

bool RegisterControlClass() {
    if (gClassRegistered) return true;
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = DefWindowProcW;  // replaced per window in Create
    windowClass.hInstance = ModuleInstance();
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.lpszClassName = kControlWindowClass;
    gClassRegistered = RegisterClassExW(&windowClass) != 0 ||
                       GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
    return gClassRegistered;
}

int ScreenDpi() {
    win::WindowDC screen(nullptr);
    const int dpi = screen.get() ? GetDeviceCaps(screen.get(), LOGPIXELSY) : 96;
    return dpi > 0 ? dpi : 96;
}

// Black or white, whichever reads better on the colour.
COLORREF ReadableOn(COLORREF background) {
    const int luminance =
        (GetRValue(background) * 299 + GetGValue(background) * 587 + GetBValue(background) * 114) /
        1000;
    return luminance < 128 ? RGB(255, 255, 255) : RGB(0, 0, 0);
}

}  // namespace

QuickTextWindow::QuickTextWindow() = default;

QuickTextWindow::~QuickTextWindow() { Destroy(); }

void QuickTextWindow::UnregisterClass() {
    if (gClassRegistered && ::UnregisterClassW(kControlWindowClass, ModuleInstance())) {
        gClassRegistered = false;
    }
}

bool QuickTextWindow::Create(HWND parent, const RECT& position) {
    if (window_) return true;
    if (!RegisterControlClass()) return false;
    dpi_ = ScreenDpi();
    // The class is shared by every control of the library; each window gets our procedure
    // and `this` before its first message that matters.
    HWND window = CreateWindowExW(WS_EX_CONTROLPARENT, kControlWindowClass, L"",
                                  WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, position.left,
                                  position.top, position.right - position.left,
                                  position.bottom - position.top, parent, nullptr,
                                  ModuleInstance(), nullptr);
    if (!window) return false;
    window_ = window;
    SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Proc));
    OnCreate();

    session_ = std::make_unique<QuickTextSession>(store_, *this, link_);
    const uint64_t ownBox = reinterpret_cast<UINT_PTR>(txtComm_);
    Guarded([&] { session_->Initialise([this] { return claim_.Claim(); }, ownBox); });
    RECT client{};
    GetClientRect(window_, &client);
    OnSize(client.right, client.bottom);
    ShowWindow(window_, SW_SHOWNA);
    return true;
}

void QuickTextWindow::Destroy() {
    if (session_) {
        Guarded([&] { session_->Terminate(); });
        session_.reset();
    }
    if (window_) {
        HWND window = window_;
        window_ = nullptr;
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        DestroyWindow(window);
    }
    text1_ = cmdVP_ = lblError_ = txtComm_ = tip_ = nullptr;
}

void QuickTextWindow::Move(const RECT& position) {
    if (!window_) return;
    MoveWindow(window_, position.left, position.top, position.right - position.left,
               position.bottom - position.top, TRUE);
}

void QuickTextWindow::OnCreate() {
    auto child = [&](const wchar_t* className, DWORD style, int id, DWORD exStyle = 0) {
        return CreateWindowExW(exStyle, className, L"", WS_CHILD | style, 0, 0, 0, 0, window_,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), ModuleInstance(),
                               nullptr);
    };
    text1_ = child(L"EDIT", WS_TABSTOP | ES_AUTOHSCROLL, IDC_Text1, WS_EX_CLIENTEDGE);
    cmdVP_ = child(L"BUTTON", WS_TABSTOP | BS_PUSHBUTTON, IDC_cmdVP);
    SetWindowTextW(cmdVP_, L"VP");
    // No SS_NOTIFY: mouse moves over the label reach the control, which forwards them.
    lblError_ = child(L"STATIC", SS_LEFT | SS_CENTERIMAGE | SS_ENDELLIPSIS | SS_NOPREFIX,
                      IDC_lblError);
    txtComm_ = child(L"EDIT", ES_AUTOHSCROLL, IDC_txtComm);
    SendMessageW(txtComm_, EM_SETLIMITTEXT, 0, 0);  // a long quick text must arrive whole
    SetWindowSubclass(text1_, &BoxProc, kBoxSubclassId, reinterpret_cast<DWORD_PTR>(this));

    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    tip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP, 0,
                           0, 0, 0, window_, nullptr, ModuleInstance(), nullptr);
    if (tip_) {
        TOOLINFOW tool{};
        tool.cbSize = TTTOOLINFOW_V2_SIZE;
        tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        tool.hwnd = window_;
        tool.uId = reinterpret_cast<UINT_PTR>(cmdVP_);
        tool.lpszText = const_cast<wchar_t*>(tipText_.c_str());
        SendMessageW(tip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    }
    CreateFont();
}

void QuickTextWindow::CreateFont() {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof(metrics);
    LOGFONTW font{};
    if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0)) {
        font = metrics.lfMessageFont;
    } else {
        font.lfHeight = -MulDiv(8, dpi_, 72);
        lstrcpynW(font.lfFaceName, L"MS Shell Dlg 2", LF_FACESIZE);
    }
    if (look_.fontPoints) font.lfHeight = -static_cast<LONG>(std::lround(*look_.fontPoints * dpi_ / 72));
    if (!look_.fontName.empty()) lstrcpynW(font.lfFaceName, look_.fontName.c_str(), LF_FACESIZE);
    if (look_.bold) font.lfWeight = *look_.bold ? FW_BOLD : FW_NORMAL;
    if (look_.italic) font.lfItalic = *look_.italic;
    if (look_.charset) font.lfCharSet = static_cast<BYTE>(*look_.charset);
    win::UniqueFont created(CreateFontIndirectW(&font));
    if (!created) return;
    for (HWND control : {text1_, cmdVP_, lblError_}) {
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(created.get()), TRUE);
    }
    font_ = std::move(created);
}

void QuickTextWindow::ApplyLook(const QuickTextLook& look) {
    look_ = look;
    controlBrush_.reset(look_.controlBackground ? CreateSolidBrush(*look_.controlBackground)
                                                : nullptr);
    boxBrush_.reset(look_.boxBackground ? CreateSolidBrush(*look_.boxBackground) : nullptr);
    CreateFont();
    InvalidateRect(window_, nullptr, TRUE);
}

void QuickTextWindow::SetWakeTip(const std::wstring& text) {
    tipText_ = text;
    if (!tip_) return;
    TOOLINFOW tool{};
    tool.cbSize = TTTOOLINFOW_V2_SIZE;
    tool.hwnd = window_;
    tool.uId = reinterpret_cast<UINT_PTR>(cmdVP_);
    tool.lpszText = const_cast<wchar_t*>(tipText_.c_str());
    SendMessageW(tip_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
}

void QuickTextWindow::ShowStatus(const std::wstring& text) {
    status_ = text;
    ShowWindow(text1_, SW_HIDE);
    ShowWindow(cmdVP_, SW_HIDE);
    SetWindowTextW(lblError_, text.c_str());
    ShowWindow(lblError_, SW_SHOWNA);
}

void QuickTextWindow::ShowBox() {
    status_.clear();
    SetWindowTextW(lblError_, L"");
    ShowWindow(lblError_, SW_HIDE);
    ShowWindow(text1_, SW_SHOWNA);
    ShowWindow(cmdVP_, SW_SHOWNA);
}

void QuickTextWindow::SetBoxText(const std::wstring& text) {
    // The edit box raises EN_CHANGE from inside this call; the session ignores it.
    SetWindowTextW(text1_, text.c_str());
}

std::wstring QuickTextWindow::TextOf(HWND window) const {
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

void QuickTextWindow::DrawInto(HDC dc, const RECT& bounds) const {
    const COLORREF back = look_.controlBackground.value_or(GetSysColor(COLOR_BTNFACE));
    win::UniqueBrush brush(CreateSolidBrush(back));
    FillRect(dc, &bounds, brush.get());
    RECT text = bounds;
    std::wstring shown = status_;
    if (shown.empty() && text1_) {
        shown = TextOf(text1_);
        FillRect(dc, &text, GetSysColorBrush(COLOR_WINDOW));
    }
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, ReadableOn(back));
    win::SelectedObject selected(dc, font_ ? static_cast<HGDIOBJ>(font_.get())
                                           : GetStockObject(DEFAULT_GUI_FONT));
    DrawTextW(dc, shown.c_str(), static_cast<int>(shown.size()), &text,
              DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
}

// ---- messages ---------------------------------------------------------------------------

LRESULT CALLBACK QuickTextWindow::Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<QuickTextWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!self) return DefWindowProcW(window, message, wParam, lParam);
    LRESULT result = 0;
    bool handled = false;
    Guarded([&] {
        result = self->Handle(message, wParam, lParam);
        handled = true;
    });
    return handled ? result : DefWindowProcW(window, message, wParam, lParam);
}

LRESULT QuickTextWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_SIZE:
            OnSize(LOWORD(lParam), HIWORD(lParam));
            return 0;
        case WM_COMMAND:
            OnCommand(LOWORD(wParam), HIWORD(wParam));
            return 0;
        case WM_SETFOCUS:
            if (IsWindowVisible(text1_)) SetFocus(text1_);
            return 0;
        case WM_MOUSEMOVE:
            OnMouseMove();
            return 0;
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORSTATIC:
            return OnControlColour(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
        case WM_ERASEBKGND: {
            RECT client{};
            GetClientRect(window_, &client);
            FillRect(reinterpret_cast<HDC>(wParam), &client,
                     controlBrush_ ? controlBrush_.get() : GetSysColorBrush(COLOR_BTNFACE));
            return 1;
        }
        default:
            return DefWindowProcW(window_, message, wParam, lParam);
    }
}

void QuickTextWindow::OnSize(int width, int height) {
    if (!session_) return;
    layout_ = ResizeLayout(layout_, Twips(width), Twips(height));
    auto place = [&](HWND control, const TwipBox& box) {
        MoveWindow(control, Pixels(box.left), Pixels(box.top), Pixels(box.width),
                   Pixels(box.height), TRUE);
    };
    place(text1_, layout_.box);
    place(cmdVP_, layout_.button);
    place(lblError_, layout_.label);
}

void QuickTextWindow::OnCommand(int id, int code) {
    if (!session_) return;
    if (id == IDC_Text1 && code == EN_CHANGE) {
        session_->OnBoxChanged(TextOf(text1_));
    } else if (id == IDC_txtComm && code == EN_CHANGE) {
        const std::wstring command = TextOf(txtComm_);
        if (command.empty()) return;
        // Emptied after each command, so that the same command twice is a change twice.
        SetWindowTextW(txtComm_, L"");
        session_->OnCommand(command);
    } else if (id == IDC_cmdVP && code == BN_CLICKED) {
        session_->OnWakeClicked();
    }
}

void QuickTextWindow::OnMouseMove() {
    if (!parent_) parent_ = GetParent(window_);
    if (parent_) PostMessageW(parent_, WM_MOUSEMOVE, 0, 0);
}

LRESULT QuickTextWindow::OnControlColour(HDC dc, HWND control) {
    if (control == text1_) {
        if (look_.boxText) SetTextColor(dc, *look_.boxText);
        if (boxBrush_) {
            SetBkColor(dc, *look_.boxBackground);
            return reinterpret_cast<LRESULT>(boxBrush_.get());
        }
        return DefWindowProcW(window_, WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc),
                              reinterpret_cast<LPARAM>(control));
    }
    const COLORREF back = look_.controlBackground.value_or(GetSysColor(COLOR_BTNFACE));
    SetBkColor(dc, back);
    SetTextColor(dc, ReadableOn(back));
    return reinterpret_cast<LRESULT>(controlBrush_ ? controlBrush_.get()
                                                   : GetSysColorBrush(COLOR_BTNFACE));
}

bool QuickTextWindow::OnBoxKey(UINT message, WPARAM key) {
    if (key != VK_RETURN) return false;
    if (message == WM_KEYDOWN && session_) session_->OnEnter(TextOf(text1_));
    return true;  // Enter is consumed: no beep from the single-line box
}

LRESULT CALLBACK QuickTextWindow::BoxProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam,
                                          UINT_PTR, DWORD_PTR data) {
    auto* self = reinterpret_cast<QuickTextWindow*>(data);
    bool handled = false;
    Guarded([&] {
        if ((message == WM_KEYDOWN || message == WM_CHAR) && wParam == VK_RETURN) {
            handled = self->OnBoxKey(message, wParam);
        } else if (message == WM_MOUSEMOVE) {
            self->OnMouseMove();
        } else if (message == WM_NCDESTROY) {
            RemoveWindowSubclass(box, &BoxProc, kBoxSubclassId);
        }
    });
    return handled ? 0 : DefSubclassProc(box, message, wParam, lParam);
}

}  // namespace vp::quicktext
