#include "core/ui/main_window.h"

#include <shellapi.h>
#include <windowsx.h>

#include <algorithm>

#include "platform/file_helpers.h"

namespace vp {

namespace {

constexpr wchar_t kOwnerClass[] = L"Vellumpad.Owner";
constexpr wchar_t kSeparatorClass[] = L"Vellumpad.TreeSep";

enum ControlId : UINT {
    kIdText1 = 100,
    kIdTreeV,
    kIdTreeSep,
    kIdImgNote,
    kIdKomTxt,
    kIdQuickText,
    kIdCopyQuickText,
    kIdOptKeyListen,
    kIdCommand5,
    kIdCommand7,
    kIdCommand6,
    kIdCommand1,
    kIdBarcmd2,
    kIdBarcmd1,
    kIdChkVol,
    kIdChkTop,
    kIdOption0,  // Option1(0..4)
    kIdTxtZnot = kIdOption0 + 5,
    kIdScrlZnot,
    kIdCmdZnot,
};
enum TimerId : UINT_PTR { kTimer1 = 1, kTmrClk = 2, kTopTimer = 3 };

constexpr int kTitleLeft = 90;
constexpr int kBarButtonWidth = 330;
// The note selector at the bar's left: five option buttons, the Zx number box, its scroll bar
// and the notes-menu button; then a gap before the bar's own buttons.
constexpr int kOptionWidth = 360;
constexpr int kZxTextWidth = 480;
constexpr int kZxScrollWidth = 360;
constexpr int kSelectorWidth =
    5 * kOptionWidth + kZxTextWidth + kZxScrollWidth + kBarButtonWidth + 90;

std::wstring WithoutAmpersand(std::wstring text) {
    text.erase(std::remove(text.begin(), text.end(), L'&'), text.end());
    return text;
}

}  // namespace

MainWindow::MainWindow(HINSTANCE instance, const TextCatalogue& texts, FrameController& controller)
    : instance_(instance), texts_(texts), controller_(controller) {}

MainWindow::~MainWindow() {
    if (window_ && IsWindow(window_)) DestroyWindow(window_);
    if (owner_ && IsWindow(owner_)) DestroyWindow(owner_);
}

bool MainWindow::Create() {
    WNDCLASSEXW ownerClass{};
    ownerClass.cbSize = sizeof(ownerClass);
    ownerClass.lpfnWndProc = DefWindowProcW;
    ownerClass.hInstance = instance_;
    ownerClass.lpszClassName = kOwnerClass;
    RegisterClassExW(&ownerClass);

    WNDCLASSEXW frameClass{};
    frameClass.cbSize = sizeof(frameClass);
    frameClass.style = CS_DBLCLKS;
    frameClass.lpfnWndProc = &MainWindow::Procedure;
    frameClass.hInstance = instance_;
    frameClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    frameClass.hIcon = LoadIconW(instance_, MAKEINTRESOURCEW(1));
    if (!frameClass.hIcon) frameClass.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
    frameClass.lpszClassName = kClassName;
    RegisterClassExW(&frameClass);

    WNDCLASSEXW separatorClass{};
    separatorClass.cbSize = sizeof(separatorClass);
    separatorClass.lpfnWndProc = &MainWindow::SeparatorProc;
    separatorClass.hInstance = instance_;
    separatorClass.hCursor = LoadCursorW(nullptr, IDC_SIZEWE);
    separatorClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    separatorClass.lpszClassName = kSeparatorClass;
    RegisterClassExW(&separatorClass);

    owner_ = CreateWindowExW(0, kOwnerClass, L"Vellumpad", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                             instance_, nullptr);
    {
        win::WindowDC screen(nullptr);
        dpi_ = screen.get() ? GetDeviceCaps(screen.get(), LOGPIXELSY) : 96;
        if (dpi_ <= 0) dpi_ = 96;
    }
    window_ =
        CreateWindowExW(WS_EX_TOPMOST | WS_EX_ACCEPTFILES, kClassName, L"Vellumpad",
                        WS_POPUP | WS_THICKFRAME | WS_CLIPCHILDREN, CW_USEDEFAULT, CW_USEDEFAULT,
                        TwipsToPixels(frame::kInitialWidth), TwipsToPixels(frame::kInitialHeight),
                        owner_, nullptr, instance_, this);
    return window_ != nullptr;
}

LRESULT CALLBACK MainWindow::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    MainWindow* self = nullptr;
    if (message == WM_NCCREATE) {
        self = static_cast<MainWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        self->window_ = window;
    } else {
        self = reinterpret_cast<MainWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    }
    if (!self) return DefWindowProcW(window, message, wParam, lParam);
    try {
        return self->Handle(message, wParam, lParam);
    } catch (...) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

LRESULT MainWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            OnCreateControls();
            return 0;
        case WM_SIZE:
            OnSize();
            return 0;
        case WM_ERASEBKGND:
            return 1;
        case WM_PAINT:
            OnPaint();
            return 0;
        case WM_COMMAND:
            OnCommand(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam));
            return 0;
        case WM_TIMER:
            OnTimer(wParam);
            return 0;
        case WM_NOTIFY: {
            LRESULT result = 0;
            const auto* header = reinterpret_cast<const NMHDR*>(lParam);
            if (noteArea_ && header->hwndFrom == treeV_ &&
                noteArea_->OnTreeNotify(*header, &result)) {
                return result;
            }
            return DefWindowProcW(window_, message, wParam, lParam);
        }
        case WM_HSCROLL:
            if (reinterpret_cast<HWND>(lParam) == scrlZnot_) OnZxScroll(LOWORD(wParam));
            return 0;
        case WM_DROPFILES:
            OnDropFiles(reinterpret_cast<HDROP>(wParam));
            return 0;
        case WM_LBUTTONDOWN:
            OnLeftDown({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
            return 0;
        case WM_MOUSEMOVE:
            OnMouseMove({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
            return 0;
        case WM_LBUTTONUP:
        case WM_CAPTURECHANGED:
            OnLeftUp();
            return 0;
        case WM_LBUTTONDBLCLK:
            OnLeftDoubleClick({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
            return 0;
        case WM_RBUTTONDOWN:
            OnRightDown({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, (wParam & MK_CONTROL) != 0);
            return 0;
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN:
            return OnControlColour(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
        case WM_DRAWITEM: {
            const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            if (item->hwndItem != command1_) return FALSE;
            // A push button with a short bar at its foot, the usual sign for "put away".
            RECT rect = item->rcItem;
            const bool pushed = (item->itemState & ODS_SELECTED) != 0;
            DrawFrameControl(item->hDC, &rect, DFC_BUTTON,
                             DFCS_BUTTONPUSH | (pushed ? DFCS_PUSHED : 0));
            const int width = rect.right - rect.left, height = rect.bottom - rect.top;
            const int thickness = std::max(2, height / 8), offset = pushed ? 1 : 0;
            RECT bar{rect.left + width / 4 + offset, rect.bottom - height / 3 - thickness + offset,
                     rect.right - width / 4 + offset, rect.bottom - height / 3 + offset};
            FillRect(item->hDC, &bar, GetSysColorBrush(COLOR_BTNTEXT));
            if (item->itemState & ODS_FOCUS) {
                InflateRect(&rect, -3, -3);
                DrawFocusRect(item->hDC, &rect);
            }
            return TRUE;
        }
        case WM_SETFOCUS:
            if (text1_) SetFocus(text1_);
            return 0;
        case WM_CLOSE:
            controller_.OnExitRequested(false);  // destroys the window when the exit passes
            return 0;
        case WM_QUERYENDSESSION:
            return controller_.OnExitRequested(true) ? TRUE : FALSE;
        case WM_DPICHANGED:
            OnDpiChanged(HIWORD(wParam));
            return 0;
        case WM_GETMINMAXINFO: {
            auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
            info->ptMinTrackSize = {TwipsToPixels(2400), TwipsToPixels(1500)};
            return 0;
        }
        case WM_DESTROY:
            KillTimer(window_, kTimer1);
            KillTimer(window_, kTmrClk);
            KillTimer(window_, kTopTimer);
            PostQuitMessage(0);
            return 0;
        default:
            return DefWindowProcW(window_, message, wParam, lParam);
    }
}

void MainWindow::CreateFonts() {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof(metrics);
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0);
    LOGFONTW ui = metrics.lfMessageFont;
    // The system reports the font for its own dots per inch; scale it for ours.
    ui.lfHeight = -MulDiv(9, dpi_, 72);
    uiFont_.reset(CreateFontIndirectW(&ui));

    if (!noteFontSet_) {
        noteLogFont_ = {};
        noteLogFont_.lfHeight = -MulDiv(10, dpi_, 72);
        noteLogFont_.lfCharSet = DEFAULT_CHARSET;
        lstrcpyW(noteLogFont_.lfFaceName, L"Tahoma");
    }
    noteFont_.reset(CreateFontIndirectW(&noteLogFont_));
}

void MainWindow::AddTool(HWND control, const std::wstring& tip) {
    if (!tooltip_ || !control) return;
    TOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = window_;
    tool.uId = reinterpret_cast<UINT_PTR>(control);
    tool.lpszText = const_cast<wchar_t*>(tip.c_str());
    SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

void MainWindow::OnCreateControls() {
    CreateFonts();
    windowBrush_.reset(CreateSolidBrush(colours_.window));
    noteBrush_.reset(CreateSolidBrush(colours_.noteBack));
    const auto child = [&](const wchar_t* cls, const wchar_t* text, DWORD style, UINT id,
                           DWORD exStyle = 0) {
        HWND control = CreateWindowExW(exStyle, cls, text, WS_CHILD | style, 0, 0, 10, 10, window_,
                                       reinterpret_cast<HMENU>(UINT_PTR(id)), instance_, nullptr);
        if (control) SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(uiFont_.get()), 0);
        return control;
    };
    const DWORD button = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
    optKeyListen_ =
        child(L"BUTTON", L"L", WS_VISIBLE | BS_AUTOCHECKBOX | BS_PUSHLIKE, kIdOptKeyListen);
    command5_ = child(L"BUTTON", L"N", button, kIdCommand5);
    command7_ = child(L"BUTTON", L"B", button, kIdCommand7);
    command6_ = child(L"BUTTON", L"M", button, kIdCommand6);
    // The sleep button shows the system's minimize glyph.
    command1_ = child(L"BUTTON", L"", WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW, kIdCommand1);

    static constexpr const wchar_t* kOptionCaptions[5] = {L"T", L"Z1", L"Z2", L"Z3", L"Zx"};
    for (int i = 0; i < 5; ++i) {
        options_[i] = child(L"BUTTON", kOptionCaptions[i],
                            BS_AUTORADIOBUTTON | BS_PUSHLIKE | WS_TABSTOP | (i == 0 ? WS_GROUP : 0),
                            kIdOption0 + i);
    }
    Button_SetCheck(options_[0], BST_CHECKED);
    txtZnot_ = child(L"EDIT", L"4", WS_TABSTOP | ES_NUMBER | ES_CENTER | WS_GROUP, kIdTxtZnot,
                     WS_EX_CLIENTEDGE);
    scrlZnot_ = child(L"SCROLLBAR", L"", SBS_HORZ, kIdScrlZnot);
    SetScrollRange(scrlZnot_, SB_CTL, 4, 999, FALSE);
    SetScrollPos(scrlZnot_, SB_CTL, 4, FALSE);
    cmdZnot_ = child(L"BUTTON", L"\x2261", button & ~WS_VISIBLE, kIdCmdZnot);
    barcmd2_ = child(L"BUTTON", L"\x25B6", button, kIdBarcmd2);
    barcmd1_ = child(L"BUTTON", L"R", button, kIdBarcmd1);
    chkVol_ = child(L"BUTTON", L"V", BS_AUTOCHECKBOX | BS_PUSHLIKE, kIdChkVol);
    chkTop_ = child(L"BUTTON", L"T", BS_AUTOCHECKBOX | BS_PUSHLIKE, kIdChkTop);
    quickText_ = child(L"EDIT", L"", WS_TABSTOP | ES_AUTOHSCROLL, kIdQuickText, WS_EX_CLIENTEDGE);
    copyQuickText_ = child(L"BUTTON", L"\x2193", button, kIdCopyQuickText);

    treeV_ = child(WC_TREEVIEWW, L"",
                   WS_VISIBLE | WS_TABSTOP | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT |
                       TVS_SHOWSELALWAYS,
                   kIdTreeV, WS_EX_CLIENTEDGE);
    treeSep_ = child(kSeparatorClass, L"", WS_VISIBLE, kIdTreeSep);
    SetWindowLongPtrW(treeSep_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    text1_ = child(L"EDIT", L"",
                   WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL |
                       ES_WANTRETURN | ES_NOHIDESEL,
                   kIdText1, WS_EX_CLIENTEDGE);
    SendMessageW(text1_, EM_SETLIMITTEXT, 0, 0);  // no 32K limit on the note
    SendMessageW(text1_, WM_SETFONT, reinterpret_cast<WPARAM>(noteFont_.get()), 0);
    SendMessageW(quickText_, WM_SETFONT, reinterpret_cast<WPARAM>(noteFont_.get()), 0);
    imgNote_ = child(L"STATIC", L"", SS_BITMAP | SS_CENTERIMAGE, kIdImgNote);

    // The command box: hidden, borderless; every text set into it is handled at once.
    komTxt_ = child(L"EDIT", L"", ES_AUTOHSCROLL, kIdKomTxt);
    SetWindowTextW(komTxt_, L"");
    SetWindowSubclass(komTxt_, &MainWindow::CommandBoxProc, 1, reinterpret_cast<DWORD_PTR>(this));
    tPc_.Create(window_);

    tooltip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, window_,
                               nullptr, instance_, nullptr);
    AddTool(optKeyListen_, texts_.GetText(392));
    AddTool(command5_, texts_.GetText(236));
    AddTool(command7_, texts_.GetText(177));
    AddTool(command6_, L"Menu");
    AddTool(command1_, WithoutAmpersand(texts_.GetText(107)));
    AddTool(barcmd2_, texts_.GetText(204));
    AddTool(barcmd1_, texts_.GetText(258));
    AddTool(chkVol_, texts_.GetText(111));
    AddTool(chkTop_, texts_.GetText(172));
    AddTool(copyQuickText_, texts_.GetText(204) + L" \x2193");
    AddTool(options_[0], texts_.GetText(238));
    for (int i = 1; i < 5; ++i) AddTool(options_[i], texts_.GetText(237));

    title_ = texts_.GetText(130);
    BuildMenu();
    SetTimer(window_, kTimer1, 60000, nullptr);
    SetColours(colours_);
}

void MainWindow::BuildMenu() {
    menuBar_.reset(CreateMenu());
    kontext_ = CreatePopupMenu();
    toolsMenu_ = CreatePopupMenu();
    recentMenu_ = CreatePopupMenu();
    const auto add = [&](HMENU menu, UINT id, int text) {
        AppendMenuW(menu, MF_STRING | MF_GRAYED, id, texts_.GetText(text).c_str());
    };
    add(kontext_, kMenuNew, 101);
    add(kontext_, kMenuOpen, 104);
    add(kontext_, kMenuSave, 102);
    add(kontext_, kMenuSaveAs, 103);
    add(kontext_, kMenuSaveImage, 284);
    add(kontext_, kMenuPrint, 252);
    AppendMenuW(kontext_, MF_SEPARATOR, 0, nullptr);
    add(kontext_, kMenuOptions, 106);
    add(kontext_, kMenuSleep, 107);
    add(kontext_, kMenuReminder, 108);
    add(kontext_, kMenuSystemInfo, 109);
    // The volume hotkeys entry is hidden in the tools menu: its switch lives on the note bar.
    add(toolsMenu_, kMenuCalculations, 280);
    add(toolsMenu_, kMenuConverter, 272);
    add(toolsMenu_, kMenuScreenRuler, 380);
    add(toolsMenu_, kMenuReceive, 327);
    add(toolsMenu_, kMenuTaskManager, 113);
    AppendMenuW(toolsMenu_, MF_SEPARATOR, 0, nullptr);
    add(toolsMenu_, kMenuAddOwn, 115);
    AppendMenuW(kontext_, MF_POPUP, reinterpret_cast<UINT_PTR>(toolsMenu_),
                texts_.GetText(110).c_str());
    for (int n = 2; n <= 6; ++n) add(recentMenu_, kMenuRecent2 + n - 2, 120);
    AppendMenuW(kontext_, MF_POPUP, reinterpret_cast<UINT_PTR>(recentMenu_),
                texts_.GetText(119).c_str());
    AppendMenuW(kontext_, MF_SEPARATOR, 0, nullptr);
    add(kontext_, kMenuHelp, 116);
    add(kontext_, kMenuAbout, 117);
    AppendMenuW(kontext_, MF_SEPARATOR, 0, nullptr);
    add(kontext_, kMenuExit, 118);
    AppendMenuW(menuBar_.get(), MF_POPUP, reinterpret_cast<UINT_PTR>(kontext_), L"kontext");
}

void MainWindow::SetMenuAction(UINT id, std::function<void()> action) {
    const bool enabled = static_cast<bool>(action);
    menuActions_[id] = std::move(action);
    EnableMenuItem(kontext_, id, MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
}

void MainWindow::SetRecentFile(int n, const std::wstring& path) {
    if (n < 2 || n > 6) return;
    recentFiles_[n] = path;
    const UINT id = kMenuRecent2 + n - 2;
    const std::wstring caption = path.empty() ? texts_.GetText(120) : path;
    ModifyMenuW(recentMenu_, id, MF_BYCOMMAND | MF_STRING | (path.empty() ? MF_GRAYED : 0), id,
                caption.c_str());
}

std::wstring MainWindow::RecentFile(int n) const {
    return n >= 2 && n <= 6 ? recentFiles_[n] : std::wstring();
}

void MainWindow::ShowMenu(POINT screenPoint) {
    SetForegroundWindow(window_);
    const UINT id = TrackPopupMenu(kontext_, TPM_RETURNCMD | TPM_RIGHTBUTTON, screenPoint.x,
                                   screenPoint.y, 0, window_, nullptr);
    if (id) OnCommand(id, 0, nullptr);
}

void MainWindow::SetTitle(const std::wstring& title) {
    title_ = title;
    InvalidateRect(window_, nullptr, FALSE);
}

bool MainWindow::TitleFits(std::wstring_view title) const {
    const int limit =
        clockShown_ ? layout_.topRow[kLblTime].left : layout_.topRow[kOptKeyListen].left;
    return kTitleLeft + MeasureTwips(std::wstring(title)) + 100 < limit;
}

void MainWindow::SetStatus(const std::wstring& text) {
    status_ = text;
    InvalidateRect(window_, nullptr, FALSE);
}

void MainWindow::SetColours(const FrameColours& colours) {
    colours_ = colours;
    windowBrush_.reset(CreateSolidBrush(colours_.window));
    noteBrush_.reset(CreateSolidBrush(colours_.noteBack));
    if (treeV_) {
        TreeView_SetBkColor(treeV_, colours_.noteBack);
        TreeView_SetTextColor(treeV_, colours_.noteText);
        TreeView_SetLineColor(treeV_, colours_.noteText);
    }
    InvalidateRect(window_, nullptr, TRUE);
}

void MainWindow::SetNoteFont(const LOGFONTW& font) {
    noteLogFont_ = font;
    noteFontSet_ = true;
    noteFont_.reset(CreateFontIndirectW(&noteLogFont_));
    SendMessageW(text1_, WM_SETFONT, reinterpret_cast<WPARAM>(noteFont_.get()), TRUE);
    SendMessageW(quickText_, WM_SETFONT, reinterpret_cast<WPARAM>(noteFont_.get()), TRUE);
}

void MainWindow::SetAlwaysOnTop(bool on) {
    alwaysOnTop_ = on;
    SetWindowPos(window_, on ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    settingSwitch_ = true;
    Button_SetCheck(chkTop_, on ? BST_CHECKED : BST_UNCHECKED);
    settingSwitch_ = false;
}

void MainWindow::SetTaskbarButton(bool shown) {
    const bool visible = IsWindowVisible(window_) != 0;
    if (visible) ShowWindow(window_, SW_HIDE);
    LONG_PTR style = GetWindowLongPtrW(window_, GWL_EXSTYLE);
    style = shown ? (style | WS_EX_APPWINDOW) : (style & ~LONG_PTR(WS_EX_APPWINDOW));
    SetWindowLongPtrW(window_, GWL_EXSTYLE, style);
    if (visible) ShowWindow(window_, SW_SHOWNA);
}

void MainWindow::SetStatusLineShown(bool shown) {
    statusShown_ = shown;
    OnSize();
}

void MainWindow::SetClockShown(bool shown) {
    clockShown_ = shown;
    KillTimer(window_, kTmrClk);
    if (shown) {
        SYSTEMTIME now{};
        GetLocalTime(&now);
        clockFirstTick_ = true;
        SetTimer(window_, kTmrClk, FirstClockTickDelayMs(now.wSecond), nullptr);
        UpdateClock();
    } else {
        clockText_.clear();
    }
    OnSize();
}

void MainWindow::UpdateClock() {
    wchar_t date[80] = {}, time[80] = {};
    GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, nullptr, nullptr, date, 80);
    GetTimeFormatW(LOCALE_USER_DEFAULT, TIME_NOSECONDS, nullptr, nullptr, time, 80);
    clockText_ = std::wstring(date) + L" " + time + L" ";
    InvalidateRect(window_, nullptr, FALSE);
}

void MainWindow::SetLayoutMode(int mode) {
    mode = std::clamp(mode, 0, 3);
    ApplyStartMode(content_, mode);
    barShown_ = (mode & kModeBar) != 0;
    OnSize();
}

void MainWindow::ToggleTree() {
    const RECT bounds = BoundsInTwips();
    vp::ToggleTree(content_, bounds.right - bounds.left);
    OnSize();
    InvalidateRect(window_, nullptr, TRUE);
}

void MainWindow::ToggleBar(bool animated) {
    barShown_ = !barShown_;
    (void)animated;  // the bar appears at once; the stepwise growing belongs to the animation
    OnSize();
    InvalidateRect(window_, nullptr, TRUE);
}

void MainWindow::SetSeparatorRatio(double ratio) {
    content_.ratio = ratio > 0 && ratio < 1000 ? ratio : frame::kDefaultRatio;
    OnSize();
}

void MainWindow::SetFocuslessSwitch(bool on, bool visible) {
    settingSwitch_ = true;
    Button_SetCheck(optKeyListen_, on ? BST_CHECKED : BST_UNCHECKED);
    settingSwitch_ = false;
    ShowWindow(optKeyListen_, visible ? SW_SHOWNA : SW_HIDE);
    OnSize();
}

void MainWindow::SetQuickText(const std::wstring& text) {
    settingQuickText_ = true;
    SetWindowTextW(quickText_, text.c_str());
    settingQuickText_ = false;
}

std::wstring MainWindow::QuickText() const {
    std::wstring text(GetWindowTextLengthW(quickText_) + 1, L'\0');
    text.resize(GetWindowTextW(quickText_, text.data(), int(text.size())));
    return text;
}

void MainWindow::SetCommandBoxText(const std::wstring& text) {
    SetWindowTextW(komTxt_, text.c_str());
}

std::wstring MainWindow::CommandBoxText() const {
    std::wstring text(GetWindowTextLengthW(komTxt_) + 1, L'\0');
    text.resize(GetWindowTextW(komTxt_, text.data(), int(text.size())));
    return text;
}

LRESULT CALLBACK MainWindow::CommandBoxProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam,
                                            UINT_PTR, DWORD_PTR data) {
    const LRESULT result = DefSubclassProc(box, message, wParam, lParam);
    if (message == WM_SETTEXT) {
        auto* self = reinterpret_cast<MainWindow*>(data);
        try {
            self->controller_.OnCommandBoxText(self->CommandBoxText());
        } catch (...) {
            // A command that fails leaves the program running; the sender is not told more.
        }
    } else if (message == WM_NCDESTROY) {
        RemoveWindowSubclass(box, &MainWindow::CommandBoxProc, 1);
    }
    return result;
}

RECT MainWindow::BoundsInTwips() const {
    RECT pixels{};
    WINDOWPLACEMENT placement{};
    placement.length = sizeof(placement);
    if (maximized() && GetWindowPlacement(window_, &placement)) {
        pixels = placement.rcNormalPosition;
    } else {
        GetWindowRect(window_, &pixels);
    }
    return {PixelsToTwips(pixels.left), PixelsToTwips(pixels.top), PixelsToTwips(pixels.right),
            PixelsToTwips(pixels.bottom)};
}

void MainWindow::SetBoundsInTwips(int left, int top, int width, int height) {
    SetWindowPos(window_, nullptr, TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width),
                 TwipsToPixels(height), SWP_NOZORDER | SWP_NOACTIVATE);
}

void MainWindow::Maximize() { ShowWindow(window_, SW_MAXIMIZE); }

bool MainWindow::maximized() const { return IsZoomed(window_) != 0; }

void MainWindow::ShowAwake(bool focusNote) {
    if (!IsWindowVisible(window_)) ShowWindow(window_, SW_SHOW);
    SetTimer(window_, kTimer1, 60000, nullptr);
    SetAlwaysOnTop(alwaysOnTop_);
    if (focusNote) {
        SetForegroundWindow(window_);
        SetFocus(text1_);
    }
}

void MainWindow::HideAsleep() {
    KillTimer(window_, kTimer1);
    ShowWindow(window_, SW_HIDE);
}

void MainWindow::SetMinuteTimer(bool running) {
    if (running) {
        SetTimer(window_, kTimer1, 60000, nullptr);
    } else {
        KillTimer(window_, kTimer1);
    }
}

bool MainWindow::shown() const { return IsWindowVisible(window_) != 0; }

int MainWindow::MeasureTwips(const std::wstring& text) const {
    win::WindowDC dc(window_);
    win::SelectedObject font(dc.get(), uiFont_.get());
    SIZE size{};
    GetTextExtentPoint32W(dc.get(), text.c_str(), int(text.size()), &size);
    return PixelsToTwips(size.cx);
}

void MainWindow::Place(HWND control, const TwipRect& rect, int offsetLeft, int offsetTop) {
    if (!control) return;
    const int left = TwipsToPixels(rect.left + offsetLeft);
    const int top = TwipsToPixels(rect.top + offsetTop);
    const int right = TwipsToPixels(rect.right() + offsetLeft);
    const int bottom = TwipsToPixels(rect.bottom() + offsetTop);
    MoveWindow(control, left, top, std::max(0, right - left), std::max(0, bottom - top), TRUE);
}

void MainWindow::OnSize() {
    if (!window_ || !text1_) return;
    RECT client{}, outer{};
    GetClientRect(window_, &client);
    GetWindowRect(window_, &outer);
    FrameInput input;
    input.windowWidth = PixelsToTwips(outer.right - outer.left);
    input.innerWidth = PixelsToTwips(client.right);
    input.innerHeight = PixelsToTwips(client.bottom);
    input.factor = layoutFactor();
    input.barShown = barShown_;
    input.statusShown = statusShown_;
    const int button = frame::kTopButtonWidth;
    input.topRowWidths[kCommand1] = button;
    input.topRowWidths[kCommand6] = button;
    input.topRowWidths[kCommand7] = button;
    input.topRowWidths[kCommand5] = button;
    input.topRowWidths[kOptKeyListen] =
        (GetWindowLongPtrW(optKeyListen_, GWL_STYLE) & WS_VISIBLE) ? button : 0;
    input.topRowWidths[kLblTime] = clockShown_ ? MeasureTwips(clockText_) + 60 : 0;
    input.barItemsWidth = kSelectorWidth + 4 * kBarButtonWidth;
    layout_ = LayOutFrame(input, content_);

    Place(command1_, layout_.topRow[kCommand1]);
    Place(command6_, layout_.topRow[kCommand6]);
    Place(command7_, layout_.topRow[kCommand7]);
    Place(command5_, layout_.topRow[kCommand5]);
    Place(optKeyListen_, layout_.topRow[kOptKeyListen]);

    const int barVisible = barShown_ ? SW_SHOWNA : SW_HIDE;
    HWND barButtons[] = {barcmd2_, barcmd1_, chkVol_, chkTop_};
    const int barItemHeight = frame::kBarHeight - 60;
    for (int i = 0; i < 5; ++i) {
        Place(options_[i], {i * kOptionWidth + 30, 30, kOptionWidth - 30, barItemHeight},
              layout_.bar.left, layout_.bar.top);
        ShowWindow(options_[i], barVisible);
    }
    // The Zx controls show and hide with the Zx note; here they only move.
    int left = 5 * kOptionWidth + 30;
    Place(txtZnot_, {left, 30, kZxTextWidth - 30, barItemHeight}, layout_.bar.left,
          layout_.bar.top);
    left += kZxTextWidth;
    Place(scrlZnot_, {left, 30, kZxScrollWidth - 30, barItemHeight}, layout_.bar.left,
          layout_.bar.top);
    left += kZxScrollWidth;
    Place(cmdZnot_, {left, 30, kBarButtonWidth - 30, barItemHeight}, layout_.bar.left,
          layout_.bar.top);
    for (int i = 0; i < 4; ++i) {
        TwipRect rect{kSelectorWidth + i * kBarButtonWidth + 30, 30, kBarButtonWidth - 30,
                      barItemHeight};
        Place(barButtons[i], rect, layout_.bar.left, layout_.bar.top);
        ShowWindow(barButtons[i], barVisible);
    }
    TwipRect quick = layout_.quickText, copy = layout_.copyButton;
    quick.top = copy.top = 30;
    quick.height = copy.height = frame::kBarHeight - 60;
    copy.width -= 30;
    Place(quickText_, quick, layout_.bar.left, layout_.bar.top);
    Place(copyQuickText_, copy, layout_.bar.left, layout_.bar.top);
    ShowWindow(quickText_, barVisible);
    ShowWindow(copyQuickText_, barVisible);

    const TwipRect& area = layout_.content;
    Place(treeV_, layout_.tree, area.left, area.top);
    ShowWindow(treeV_, content_.treeShown ? SW_SHOWNA : SW_HIDE);
    Place(treeSep_, layout_.separator, area.left, area.top);
    Place(text1_, layout_.note, area.left, area.top);
    Place(imgNote_, layout_.note, area.left, area.top);
    InvalidateRect(window_, nullptr, FALSE);
}

RECT MainWindow::TitleRect() const {
    const int right = layout_.topRow[kLblTime].left - 30;
    return {TwipsToPixels(kTitleLeft), TwipsToPixels(frame::kTopRowTop),
            std::max(TwipsToPixels(kTitleLeft), TwipsToPixels(right)),
            TwipsToPixels(frame::kTopRowTop + frame::kTopRowHeight)};
}

RECT MainWindow::StatusRect() const {
    RECT client{};
    GetClientRect(window_, &client);
    return {TwipsToPixels(60), TwipsToPixels(layout_.statusTop), client.right - TwipsToPixels(60),
            client.bottom};
}

void MainWindow::OnPaint() {
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(window_, &paint);
    RECT client{};
    GetClientRect(window_, &client);
    // Draw off screen so that resizing does not flicker.
    HDC memory = CreateCompatibleDC(dc);
    win::UniqueBitmap bitmap(CreateCompatibleBitmap(dc, client.right, client.bottom));
    {
        win::SelectedObject selectBitmap(memory, bitmap.get());
        FillRect(memory, &client, windowBrush_.get());
        const TwipRect& area = layout_.content;
        RECT content{TwipsToPixels(area.left), TwipsToPixels(area.top), TwipsToPixels(area.right()),
                     TwipsToPixels(area.bottom())};
        FillRect(memory, &content, noteBrush_.get());
        if (barShown_) {
            RECT line{0, TwipsToPixels(frame::kLineTop), client.right,
                      TwipsToPixels(frame::kLineTop) + std::max(2, dpi_ / 48)};
            DrawEdge(memory, &line, EDGE_ETCHED, BF_TOP);
        }
        win::SelectedObject font(memory, uiFont_.get());
        SetBkMode(memory, TRANSPARENT);
        const COLORREF text = GetRValue(colours_.window) * 3 + GetGValue(colours_.window) * 6 +
                                          GetBValue(colours_.window) <
                                      1000
                                  ? RGB(255, 255, 255)
                                  : RGB(0, 0, 0);
        SetTextColor(memory, text);
        RECT title = TitleRect();
        DrawTextW(memory, title_.c_str(), -1, &title,
                  DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_END_ELLIPSIS | DT_NOPREFIX);
        if (clockShown_) {
            const TwipRect& clock = layout_.topRow[kLblTime];
            RECT clockRect{TwipsToPixels(clock.left), TwipsToPixels(clock.top),
                           TwipsToPixels(clock.right()), TwipsToPixels(clock.bottom())};
            DrawTextW(memory, clockText_.c_str(), -1, &clockRect,
                      DT_SINGLELINE | DT_VCENTER | DT_RIGHT | DT_NOPREFIX);
        }
        if (statusShown_) {
            RECT status = StatusRect();
            DrawTextW(memory, status_.c_str(), -1, &status,
                      DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_END_ELLIPSIS | DT_NOPREFIX);
        }
        BitBlt(dc, 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY);
    }
    DeleteDC(memory);
    EndPaint(window_, &paint);
}

LRESULT MainWindow::OnControlColour(HDC dc, HWND control) {
    if (control == text1_ || control == quickText_) {
        SetTextColor(dc, colours_.noteText);
        SetBkColor(dc, colours_.noteBack);
        return reinterpret_cast<LRESULT>(noteBrush_.get());
    }
    SetBkColor(dc, colours_.window);
    return reinterpret_cast<LRESULT>(windowBrush_.get());
}

void MainWindow::OnCommand(UINT id, UINT code, HWND control) {
    (void)control;
    const bool clicked = code == BN_CLICKED;
    switch (id) {
        case kIdCommand5:
            if (clicked) ToggleTree();
            return;
        case kIdCommand7:
            if (clicked) ToggleBar(true);
            return;
        case kIdCommand6: {
            if (!clicked) return;
            RECT button{};
            GetWindowRect(command6_, &button);
            ShowMenu({button.left + TwipsToPixels(135), button.top + TwipsToPixels(135)});
            return;
        }
        case kIdCommand1:
            if (clicked) controller_.OnSleepRequested();
            return;
        case kIdOptKeyListen:
            if (clicked && !settingSwitch_) {
                controller_.OnFocuslessSwitch(Button_GetCheck(optKeyListen_) == BST_CHECKED);
            }
            return;
        case kIdChkTop:
            if (clicked && !settingSwitch_) SetAlwaysOnTop(Button_GetCheck(chkTop_) == BST_CHECKED);
            return;
        case kIdText1:
            if (code == EN_CHANGE && noteArea_) noteArea_->OnNoteTextChanged();
            return;
        case kIdCmdZnot:
            if (clicked && noteArea_) noteArea_->OnZxMenuButton();
            return;
        case kIdQuickText:
            if (code == EN_CHANGE && !settingQuickText_) {
                controller_.OnQuickTextChangedByUser(QuickText());
            }
            return;
        default:
            if (id >= kIdOption0 && id < kIdOption0 + 5) {
                if (clicked && noteArea_) noteArea_->OnOptionClicked(int(id - kIdOption0));
                return;
            }
            break;
    }
    const auto action = menuActions_.find(id);
    if (action != menuActions_.end() && action->second) action->second();
}

void MainWindow::OnZxScroll(UINT code) {
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_ALL;
    GetScrollInfo(scrlZnot_, SB_CTL, &info);
    int position = info.nPos;
    switch (code) {
        case SB_LINELEFT:
            --position;
            break;
        case SB_LINERIGHT:
            ++position;
            break;
        case SB_PAGELEFT:
            position -= 10;
            break;
        case SB_PAGERIGHT:
            position += 10;
            break;
        case SB_LEFT:
            position = info.nMin;
            break;
        case SB_RIGHT:
            position = info.nMax;
            break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION:
            position = info.nTrackPos;
            break;
        default:
            return;  // SB_ENDSCROLL: the position is already handled
    }
    position = std::clamp(position, info.nMin, info.nMax);
    if (position == info.nPos && code != SB_THUMBPOSITION) return;
    SetScrollPos(scrlZnot_, SB_CTL, position, TRUE);
    if (noteArea_) noteArea_->OnZxScroll(position);
}

void MainWindow::OnDropFiles(HDROP drop) {
    const std::vector<std::wstring> paths = DroppedFilePaths(drop);
    DragFinish(drop);
    if (noteArea_ && !paths.empty()) noteArea_->OnFilesDropped(paths);
}

void MainWindow::OnTimer(UINT_PTR id) {
    switch (id) {
        case kTimer1:
            controller_.OnMinuteTick();
            break;
        case kTmrClk:
            if (clockFirstTick_) {
                clockFirstTick_ = false;
                SetTimer(window_, kTmrClk, kClockPeriodMs, nullptr);
            }
            UpdateClock();
            OnSize();
            break;
        case kTopTimer:
            KillTimer(window_, kTopTimer);
            if (alwaysOnTop_) SetAlwaysOnTop(true);
            break;
        default:
            break;
    }
}

bool MainWindow::InDragArea(POINT client) const {
    (void)client;  // presses reach this window only on its background, labels and bar
    return true;
}

void MainWindow::OnLeftDown(POINT client) {
    if (!InDragArea(client)) return;
    if (maximized()) ShowWindow(window_, SW_RESTORE);
    dragging_ = true;
    GetCursorPos(&dragStart_);
    GetWindowRect(window_, &dragWindowStart_);
    SetCapture(window_);
}

void MainWindow::OnMouseMove(POINT) {
    if (!dragging_ || maximized()) return;
    POINT now{};
    GetCursorPos(&now);
    SetWindowPos(window_, nullptr, dragWindowStart_.left + now.x - dragStart_.x,
                 dragWindowStart_.top + now.y - dragStart_.y, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void MainWindow::OnLeftUp() {
    if (!dragging_) return;
    dragging_ = false;
    if (GetCapture() == window_) ReleaseCapture();
}

void MainWindow::OnLeftDoubleClick(POINT) {
    ShowWindow(window_, maximized() ? SW_RESTORE : SW_MAXIMIZE);
}

void MainWindow::OnRightDown(POINT client, bool ctrl) {
    const RECT status = StatusRect();
    if (ctrl && statusShown_ && client.x >= status.left &&
        client.x < status.left + TwipsToPixels(50) && client.y >= status.top &&
        client.y < status.top + TwipsToPixels(60)) {
        MessageBeep(MB_OK);
        controller_.OnGiveBackGesture();
        return;
    }
    POINT screen = client;
    ClientToScreen(window_, &screen);
    ShowMenu(screen);
}

void MainWindow::OnDpiChanged(int dpi) {
    dpi_ = dpi > 0 ? dpi : 96;
    CreateFonts();
    OnSize();
}

bool MainWindow::PreTranslate(const MSG& message) {
    if (message.message != WM_KEYDOWN && message.message != WM_SYSKEYDOWN) return false;
    if (message.hwnd != window_ && !IsChild(window_, message.hwnd)) return false;
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    if (message.wParam == VK_APPS || (message.wParam == VK_F10 && shift)) {
        RECT bounds{};
        GetWindowRect(window_, &bounds);
        ShowMenu({bounds.left + TwipsToPixels(135), bounds.top + TwipsToPixels(135)});
        return true;
    }
    if (message.wParam == VK_ESCAPE && message.message == WM_KEYDOWN && escapeSleeps_) {
        controller_.OnSleepRequested();
        return true;
    }
    return false;
}

void MainWindow::OnSeparatorDrag(int deltaPixels) {
    if (!content_.treeShown) return;
    const RECT bounds = BoundsInTwips();
    const int windowWidth = bounds.right - bounds.left;
    const int width = std::clamp(content_.treeWidth + PixelsToTwips(deltaPixels), 0,
                                 std::max(0, layout_.content.width - 300));
    if (width <= 0) return;
    content_.ratio = double(windowWidth) / width;
    OnSize();
}

LRESULT CALLBACK MainWindow::SeparatorProc(HWND window, UINT message, WPARAM wParam,
                                           LPARAM lParam) {
    static POINT dragFrom{};  // one separator drag at a time: the mouse is captured
    auto* self = reinterpret_cast<MainWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    switch (message) {
        case WM_LBUTTONDOWN:
            GetCursorPos(&dragFrom);
            SetCapture(window);
            return 0;
        case WM_MOUSEMOVE:
            if (self && GetCapture() == window) {
                POINT now{};
                GetCursorPos(&now);
                if (now.x != dragFrom.x) {
                    self->OnSeparatorDrag(now.x - dragFrom.x);
                    dragFrom = now;
                }
            }
            return 0;
        case WM_LBUTTONUP:
            ReleaseCapture();
            return 0;
        default:
            return DefWindowProcW(window, message, wParam, lParam);
    }
}

}  // namespace vp
