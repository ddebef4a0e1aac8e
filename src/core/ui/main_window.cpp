/*
 * Builds and runs the application frame: a zero-sized popup owner, then the topmost, resizable
 * main popup with its child controls, context menu, tooltips and timers. Positions are computed in
 * twips by LayOutFrame from a FrameInput built in LayOut and turned into pixels by Place; while
 * the window is hidden only the note is placed, and OnShowing places the rest before the first
 * show. Painting draws the background, title, clock and status line off screen. Control
 * notifications go through OnCommand to the FrameController, the noteArea_ hooks, or actions
 * registered with SetMenuAction. Create must run before the setters, since they all act on the
 * window and on the children made in OnCreate.
 */
#include "core/ui/main_window.h"

#include <shellapi.h>
#include <windowsx.h>

#include <algorithm>

#include "base/guarded.h"
#include "core/ui/main_window_ids.h"
#include "platform/file_helpers.h"
#include "texts/text_ids.h"
#include "ui/controls.h"
#include "ui/modal.h"

namespace vp {

namespace {

// Window class of the invisible popup that owns the main window; the main window is created with
// it as parent.
constexpr wchar_t kOwnerClass[] = L"Vellumpad.Owner";
constexpr wchar_t kSeparatorClass[] = L"Vellumpad.TreeSep";

using namespace main_window;
// The tool tip's id for the title's area (the other tools are identified by their window).
constexpr UINT_PTR kTitleTool = 1;

// Left edge of the title text in twips, shared by TitleRect for drawing and by TitleFits for
// measuring.
constexpr int kTitleLeft = 90;
// Each bar slot includes a 30-twip gap: LayOut places a control 30 twips in and 30 twips narrower
// than its slot.
constexpr int kBarButtonWidth = 330;
// The note selector at the bar's left: five option buttons, the Zx number box, its scroll bar
// and the notes-menu button; then a gap before the bar's own buttons.
constexpr int kOptionWidth = 360;
// Slot widths of the Zx number box and of its scroll bar, with the same 30-twip gap convention as
// the other slots.
constexpr int kZxTextWidth = 480;
constexpr int kZxScrollWidth = 360;
// Write, Draw, pen width, pen label, Clear: the room of a sketch bar that does not say its own.
constexpr int kSketchBarWidth = 1800;
// Where the bar's own four buttons begin: 5 × 360 + 480 + 360 + 330 + 90 = 3060 twips.
constexpr int kSelectorWidth =
    5 * kOptionWidth + kZxTextWidth + kZxScrollWidth + kBarButtonWidth + 90;

// Drops every '&', so that a caption written for a menu, such as "Pa&ste", reads "Paste" in a
// tooltip.
std::wstring WithoutAmpersand(std::wstring text) {
    text.erase(std::remove(text.begin(), text.end(), L'&'), text.end());
    return text;
}

}  // namespace

// Only stores the references; texts and controller are used until destruction, so both must
// outlive the window.
MainWindow::MainWindow(HINSTANCE instance, const TextCatalogue& texts, FrameController& controller)
    : instance_(instance), texts_(texts), controller_(controller) {}

// The main window is destroyed before owner_ because owner_ is its owner.
MainWindow::~MainWindow() {
    Destroy();
    owner_.Destroy();
}

// The owner is created first because its handle becomes the main window's parent in spec; it is a
// zero-sized WS_POPUP and is never shown here.
bool MainWindow::Create() {
    ui::WindowSpec ownerSpec;
    ownerSpec.style = WS_POPUP;
    ownerSpec.title = L"Vellumpad";
    ownerSpec.x = ownerSpec.y = ownerSpec.width = ownerSpec.height = 0;
    owner_.Create({kOwnerClass, 0, nullptr, nullptr}, ownerSpec);
    dpi_ = ui::Dpi::System();
    // Icon resource 1, or the stock application icon when the executable has none.
    HICON icon = LoadIconW(instance_, MAKEINTRESOURCEW(1));
    if (!icon) icon = LoadIconW(nullptr, IDI_APPLICATION);
    ui::WindowSpec spec;
    spec.exStyle = WS_EX_TOPMOST | WS_EX_ACCEPTFILES;
    spec.style = WS_POPUP | WS_THICKFRAME | WS_CLIPCHILDREN;
    spec.title = L"Vellumpad";
    spec.width = TwipsToPixels(frame::kInitialWidth);
    spec.height = TwipsToPixels(frame::kInitialHeight);
    spec.parent = owner_.hwnd();
    // CS_DBLCLKS is needed for WM_LBUTTONDBLCLK to reach OnMouse, which toggles maximizing on a
    // double click.
    return ui::Window::Create({kClassName, CS_DBLCLKS, nullptr, IDC_ARROW, icon}, spec);
}

void MainWindow::OnSize(UINT, int, int) { Layout(); }

// The note-area hook gets the first look at each mouse message unless a window drag is in
// progress, so a drag's moves are never taken from it. Only presses must fall inside the note
// area; moves and releases go to the hook wherever they are, so a stroke begun inside can go on
// outside. If the hook returns true, the frame's own dragging and menu are skipped.
bool MainWindow::OnMouse(UINT message, POINT client, WPARAM keys) {
    if (onNoteAreaMouse && !dragging_) {
        const RECT area = NoteAreaRect();
        const bool press = message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK;
        if ((!press || PtInRect(&area, client)) && onNoteAreaMouse(message, client, keys, area))
            return true;
    }
    switch (message) {
        case WM_LBUTTONDOWN:
            OnLeftDown(client);
            return true;
        case WM_MOUSEMOVE:
            OnMouseMove(client);
            return true;
        case WM_LBUTTONUP:
            OnLeftUp();
            return true;
        case WM_LBUTTONDBLCLK:
            OnLeftDoubleClick(client);
            return true;
        case WM_RBUTTONDOWN:
            OnRightDown(client, (keys & MK_CONTROL) != 0);
            return true;
        default:
            return false;
    }
}

// WM_SETCURSOR carries no point, so the cursor position is read and turned into client
// coordinates. The hook is asked with WM_SETCURSOR and no key flags; true means it has set the
// pointer itself.
bool MainWindow::OnNoteAreaCursor() {
    if (!onNoteAreaMouse) return false;
    POINT cursor{};
    if (!GetCursorPos(&cursor) || !ScreenToClient(hwnd(), &cursor)) return false;
    const RECT area = NoteAreaRect();
    return PtInRect(&area, cursor) && onNoteAreaMouse(WM_SETCURSOR, cursor, 0, area);
}

// Only notifications from the tree view are routed, and only to noteArea_; the result it writes
// through the pointer becomes the message's return value.
std::optional<LRESULT> MainWindow::OnNotify(const NMHDR& header) {
    LRESULT result = 0;
    if (noteArea_ && header.hwndFrom == treeV_ && noteArea_->OnTreeNotify(header, &result))
        return result;
    return std::nullopt;
}

bool MainWindow::OnDrawItem(const DRAWITEMSTRUCT& item) {
    // Only the sleep button is owner-drawn; false for any other item leaves that item to default
    // handling.
    if (item.hwndItem != sleepButton_) return false;
    // A push button with a short bar at its foot, the usual sign for "put away".
    RECT rect = item.rcItem;
    const bool pushed = (item.itemState & ODS_SELECTED) != 0;
    DrawFrameControl(item.hDC, &rect, DFC_BUTTON, DFCS_BUTTONPUSH | (pushed ? DFCS_PUSHED : 0));
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    // Bar thickness is an eighth of the height but at least 2 pixels, and a pushed button shifts
    // it by 1 pixel along with the face. For an 80 × 24 button: thickness 3, left and right 20
    // pixels in, bottom 8 pixels above the foot, top 11 above it.
    const int thickness = std::max(2, height / 8), offset = pushed ? 1 : 0;
    RECT bar{rect.left + width / 4 + offset, rect.bottom - height / 3 - thickness + offset,
             rect.right - width / 4 + offset, rect.bottom - height / 3 + offset};
    FillRect(item.hDC, &bar, GetSysColorBrush(COLOR_BTNTEXT));
    if (item.itemState & ODS_FOCUS) {
        // The focus rectangle sits 3 pixels inside the button's frame.
        InflateRect(&rect, -3, -3);
        DrawFocusRect(item.hDC, &rect);
    }
    return true;
}

bool MainWindow::OnClose() {
    // Returning true keeps the default WM_CLOSE handling from destroying the window; the
    // controller decides.
    controller_.OnExitRequested(false);  // destroys the window when the exit passes
    return true;
}

void MainWindow::OnDestroy() {
    // All four timers are stopped before the quit message, so no tick reaches a window being torn
    // down; PostQuitMessage ends the message loop, so destroying the main window ends the
    // program's loop.
    KillTimer(hwnd(), kTimer1);
    KillTimer(hwnd(), kTmrClk);
    KillTimer(hwnd(), kTopTimer);
    KillTimer(hwnd(), kTipsTimer);
    PostQuitMessage(0);
}

std::optional<LRESULT> MainWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_HSCROLL:
            // Returns 0 for every horizontal scroll bar, but only the Zx scroll bar is acted on.
            if (reinterpret_cast<HWND>(lParam) == scrlZnot_) OnZxScroll(LOWORD(wParam));
            return 0;
        case WM_DROPFILES:
            OnDropFiles(reinterpret_cast<HDROP>(wParam));
            return 0;
        case WM_CAPTURECHANGED:
            // Losing the capture, for instance to another window or a menu, ends a window drag
            // just as a button release would, so dragging_ cannot stay set.
            OnLeftUp();
            return 0;
        case WM_SETCURSOR:
            // Over the window's own note area the pen may want its pointer; over a child, the
            // child chooses (and the frame's edges keep their sizing pointers).
            if (reinterpret_cast<HWND>(wParam) == hwnd() && LOWORD(lParam) == HTCLIENT &&
                OnNoteAreaCursor())
                return TRUE;
            return std::nullopt;
        case WM_DRAWITEM:
            return OnDrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)) ? TRUE : FALSE;
        case WM_SETFOCUS:
            // Focus given to the frame itself, as on activation, moves on to the note box.
            if (text1_) SetFocus(text1_);
            return 0;
        case WM_QUERYENDSESSION:
            // TRUE lets the session end; the controller is told the request comes from the session
            // (true) rather than from the user's close.
            return controller_.OnExitRequested(true) ? TRUE : FALSE;
        case WM_WINDOWPOSCHANGING:
            // Controls not yet placed by a hidden layout get their places just before the window
            // shows.
            if (reinterpret_cast<const WINDOWPOS*>(lParam)->flags & SWP_SHOWWINDOW) OnShowing();
            return std::nullopt;
        case WM_GETMINMAXINFO: {
            auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
            // 2400 × 1500 twips; at 96 dots per inch and 1440 twips to the inch, that is 160 × 100
            // pixels.
            info->ptMinTrackSize = {TwipsToPixels(2400), TwipsToPixels(1500)};
            return 0;
        }
        default:
            return std::nullopt;
    }
}

// Both fonts are rebuilt, for example after a DPI change; the old handles are replaced through
// reset.
void MainWindow::CreateFonts() {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof(metrics);
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0);
    LOGFONTW ui = metrics.lfMessageFont;
    // The system reports the font for its own dots per inch; scale it for ours.
    ui.lfHeight = dpi_.FontHeight(9);
    uiFont_.reset(CreateFontIndirectW(&ui));

    // Until SetNoteFont has run, the note uses Tahoma at 10 points for the current DPI; afterwards
    // the stored LOGFONT is reused as it is.
    if (!noteFontSet_) {
        noteLogFont_ = {};
        noteLogFont_.lfHeight = dpi_.FontHeight(10);
        noteLogFont_.lfCharSet = DEFAULT_CHARSET;
        lstrcpyW(noteLogFont_.lfFaceName, L"Tahoma");
    }
    noteFont_.reset(CreateFontIndirectW(&noteLogFont_));
}

// With TTF_IDISHWND the tool is identified by the control's handle and covers the whole control;
// TTF_SUBCLASS lets the tooltip watch the control's mouse messages itself. Nothing happens before
// the tooltip window exists or for a control that was not created.
void MainWindow::AddTool(HWND control, const std::wstring& tip) {
    if (!tooltip_ || !control) return;
    TOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = hwnd();
    tool.uId = reinterpret_cast<UINT_PTR>(control);
    tool.lpszText = const_cast<wchar_t*>(tip.c_str());
    SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

void MainWindow::CreateTips() {
    // Runs once: kTipsTimer calls it after the first paint, and a second call returns here.
    if (tooltip_) return;
    tooltip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, hwnd(),
                               nullptr, instance_, nullptr);
    AddTool(optKeyListen_, texts_.GetText(kTextFocuslessInput));
    AddTool(treeButton_, texts_.GetText(kTextShowHideVellumpadList));
    AddTool(barButton_, texts_.GetText(kTextShowHideToolbar));
    AddTool(menuButton_, texts_.GetText(kTextMenu));
    AddTool(sleepButton_, WithoutAmpersand(texts_.GetText(kTextSleep)));
    AddTool(runButton_, texts_.GetText(kTextRun));
    AddTool(reminderButton_, texts_.GetText(kTextReminderMainWindow));
    AddTool(chkVol_, texts_.GetText(kTextVolumeHotkeys));
    AddTool(chkTop_, texts_.GetText(kTextAlwaysOnTop));
    AddTool(copyQuickText_, WithoutAmpersand(texts_.GetText(kTextPaste)));
    AddTool(options_[0], texts_.GetText(kTextMainNote));
    // Options 1 to 4 share a single tip; option 0 alone is the main note.
    for (int i = 1; i < 5; ++i) AddTool(options_[i], texts_.GetText(kTextVellumpads));

    // The title tool is added last, with its rectangle rather than a window as its area.
    UpdateTitleTip();
}

bool MainWindow::OnCreate() {
    CreateFonts();
    // The brushes are set before any child exists, so the first colour requests from the controls
    // find them ready.
    windowColour_.Set(colours_.window);
    noteColour_.Set(colours_.noteBack);
    // Every child is made at 10 × 10 at the origin; LayOut gives it its real place. The id travels
    // in the HMENU argument, and each child gets the UI font.
    const auto child = [&](const wchar_t* cls, const wchar_t* text, DWORD style, UINT id,
                           DWORD exStyle = 0) {
        HWND control = CreateWindowExW(exStyle, cls, text, WS_CHILD | style, 0, 0, 10, 10, hwnd(),
                                       reinterpret_cast<HMENU>(UINT_PTR(id)), instance_, nullptr);
        if (control) SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(uiFont_.get()), 0);
        return control;
    };
    const DWORD button = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
    optKeyListen_ =
        child(L"BUTTON", L"L", WS_VISIBLE | BS_AUTOCHECKBOX | BS_PUSHLIKE, kIdOptKeyListen);
    treeButton_ = child(L"BUTTON", L"N", button, kIdTreeButton);
    barButton_ = child(L"BUTTON", L"B", button, kIdBarButton);
    menuButton_ = child(L"BUTTON", L"M", button, kIdMenuButton);
    // The sleep button shows the system's minimize glyph.
    sleepButton_ = child(L"BUTTON", L"", WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW, kIdSleepButton);

    static constexpr const wchar_t* kOptionCaptions[5] = {L"T", L"Z1", L"Z2", L"Z3", L"Zx"};
    // WS_GROUP on the first option starts one radio group over all five; they are made without
    // WS_VISIBLE because LayOut shows them only with the bar.
    for (int i = 0; i < 5; ++i) {
        options_[i] = child(L"BUTTON", kOptionCaptions[i],
                            BS_AUTORADIOBUTTON | BS_PUSHLIKE | WS_TABSTOP | (i == 0 ? WS_GROUP : 0),
                            kIdOption0 + i);
    }
    // The main note (T) is the one selected at start.
    Button_SetCheck(options_[0], BST_CHECKED);
    // WS_GROUP on the number box closes the options' radio group. ES_NUMBER takes digits only, and
    // the starting "4" matches the scroll bar's first position.
    txtZnot_ = child(L"EDIT", L"4", WS_TABSTOP | ES_NUMBER | ES_CENTER | WS_GROUP, kIdTxtZnot,
                     WS_EX_CLIENTEDGE);
    scrlZnot_ = child(L"SCROLLBAR", L"", SBS_HORZ, kIdScrlZnot);
    // Range 4 to 999, positioned at 4 to agree with the box; OnZxScroll keeps every change inside
    // this range.
    SetScrollRange(scrlZnot_, SB_CTL, 4, 999, FALSE);
    SetScrollPos(scrlZnot_, SB_CTL, 4, FALSE);
    // Hidden at start; LayOut shows it, with the Zx box and scroll bar, only while the bar is
    // shown and the Zx option is checked.
    cmdZnot_ = child(L"BUTTON", L"\x2261", button & ~WS_VISIBLE, kIdCmdZnot);
    runButton_ = child(L"BUTTON", L"\x25B6", button, kIdRunButton);
    reminderButton_ = child(L"BUTTON", L"R", button, kIdReminderButton);
    chkVol_ = child(L"BUTTON", L"V", BS_AUTOCHECKBOX | BS_PUSHLIKE, kIdChkVol);
    chkTop_ = child(L"BUTTON", L"T", BS_AUTOCHECKBOX | BS_PUSHLIKE, kIdChkTop);
    quickText_ = child(L"EDIT", L"", WS_TABSTOP | ES_AUTOHSCROLL, kIdQuickText, WS_EX_CLIENTEDGE);
    copyQuickText_ = child(L"BUTTON", L"\x2193", button, kIdCopyQuickText);

    treeV_ = child(WC_TREEVIEWW, L"",
                   WS_VISIBLE | WS_TABSTOP | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT |
                       TVS_SHOWSELALWAYS,
                   kIdTreeV, WS_EX_CLIENTEDGE);
    ui::WindowSpec separatorSpec;
    separatorSpec.style = WS_CHILD | WS_VISIBLE;
    separatorSpec.x = separatorSpec.y = 0;
    separatorSpec.width = separatorSpec.height = 10;
    separatorSpec.parent = hwnd();
    separatorSpec.childId = kIdTreeSep;
    // The separator has a class of its own with a button-face background, a west-east sizing
    // pointer and double clicks, which Separator::OnMouse uses to toggle the tree.
    separator_.Create({kSeparatorClass, CS_DBLCLKS, GetSysColorBrush(COLOR_BTNFACE), IDC_SIZEWE},
                      separatorSpec);
    treeSep_ = separator_.hwnd();
    // A box of its own class: a large file wraps in about half the time (see the class).
    text1_ = child(ui::PrivateDcEditClass(instance_), L"",
                   WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL |
                       ES_WANTRETURN | ES_NOHIDESEL,
                   kIdText1, WS_EX_CLIENTEDGE);
    SendMessageW(text1_, EM_SETLIMITTEXT, 0, 0);  // no 32K limit on the note
    SendMessageW(text1_, WM_SETFONT, reinterpret_cast<WPARAM>(noteFont_.get()), 0);
    // The quick text box gets the note font instead of the UI font it was created with.
    SendMessageW(quickText_, WM_SETFONT, reinterpret_cast<WPARAM>(noteFont_.get()), 0);
    // Placed over the same rectangle as the note box in LayOut and never shown here.
    imgNote_ = child(L"STATIC", L"", SS_BITMAP | SS_CENTERIMAGE, kIdImgNote);

    // The command box: hidden, borderless; every text set into it is handled at once.
    komTxt_ = child(L"EDIT", L"", ES_AUTOHSCROLL, kIdKomTxt);
    // This empty text is set before the subclass below is attached, so it does not reach the
    // controller.
    SetWindowTextW(komTxt_, L"");
    commandBox_.Attach(
        komTxt_,
        [this](HWND box, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
            // The default handler runs first so the text is stored before CommandBoxText reads it
            // back; only then is the controller called, within the caller's SetWindowText.
            const LRESULT result = ui::Subclass::Next(box, message, wParam, lParam);
            if (message == WM_SETTEXT) {
                // A command that fails leaves the program running; the sender is not told more.
                Guarded("command box", [&] { controller_.OnCommandBoxText(CommandBoxText()); });
            }
            return result;
        });
    quickTextKeys_.Attach(
        quickText_, [this](HWND, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
            // Enter in the quick text box does what the copy button does.
            if (message == WM_KEYDOWN && wParam == VK_RETURN) {
                controller_.OnQuickTextPut();
                return 0;
            }
            // The one-line box would beep at the Enter it cannot take.
            if (message == WM_CHAR && wParam == L'\r') return 0;
            return std::nullopt;
        });
    // The bar's command buttons work once their windows are wired in (SetMenuAction).
    EnableWindow(reminderButton_, FALSE);
    EnableWindow(runButton_, FALSE);
    // The hidden hotkey child is created here but has no handler until TakeOver.
    tPc_.Create(hwnd());

    // A timer message comes only when no paint is pending: the tooltips after the first paint.
    SetTimer(hwnd(), kTipsTimer, USER_TIMER_MINIMUM, nullptr);
    // The title shows the catalogue's untitled text until SetTitle.
    title_ = texts_.GetText(kTextUntitled);
    BuildMenu();
    // kTimer1 fires every 60 seconds and drives the controller's minute tick.
    SetTimer(hwnd(), kTimer1, 60000, nullptr);
    // Applies the colours again now that the tree view exists, which the earlier Set calls could
    // not reach.
    SetColours(colours_);
    return true;
}

// Every entry is added grey; SetMenuAction enables one once it has an action. The numbers passed
// to add are text ids read from the catalogue.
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
    add(toolsMenu_, kMenuOwnPrograms, 114);  // the placeholder while there are none
    add(toolsMenu_, kMenuAddOwn, 115);
    AppendMenuW(kontext_, MF_POPUP, reinterpret_cast<UINT_PTR>(toolsMenu_),
                texts_.GetText(kTextTools).c_str());
    // Five recent entries, with ids kMenuRecent2 to kMenuRecent2 + 4 for files 2 to 6, all with
    // the same caption until SetRecentFile names them.
    for (int n = 2; n <= 6; ++n) add(recentMenu_, kMenuRecent2 + n - 2, 120);
    AppendMenuW(kontext_, MF_POPUP, reinterpret_cast<UINT_PTR>(recentMenu_),
                texts_.GetText(kTextLastOpened).c_str());
    AppendMenuW(kontext_, MF_SEPARATOR, 0, nullptr);
    add(kontext_, kMenuHelp, 116);
    add(kontext_, kMenuAbout, 117);
    AppendMenuW(kontext_, MF_SEPARATOR, 0, nullptr);
    add(kontext_, kMenuExit, 118);
    AppendMenuW(menuBar_.get(), MF_POPUP, reinterpret_cast<UINT_PTR>(kontext_), L"kontext");
}

// enabled is computed before the action is moved in. It needs a non-empty action and, for a recent
// entry, a stored path. For example, an action set for file 3 while recentFiles_[3] is empty stays
// grey until SetRecentFile stores a path. The run and reminder buttons are enabled through their
// windows instead of the menu.
void MainWindow::SetMenuAction(UINT id, std::function<void()> action) {
    const bool enabled = action && !RecentEntryEmpty(id);
    menuActions_[id] = std::move(action);
    if (id == kIdReminderButton || id == kIdRunButton) {
        EnableWindow(GetDlgItem(hwnd(), static_cast<int>(id)), enabled);
        return;
    }
    EnableMenuItem(kontext_, id, MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
}

bool MainWindow::RecentEntryEmpty(UINT id) const {
    // Maps ids back to slots: kMenuRecent2 is file 2 and kMenuRecent6 is file 6, so recentFiles_
    // is indexed 2 to 6.
    return id >= kMenuRecent2 && id <= kMenuRecent6 && recentFiles_[id - kMenuRecent2 + 2].empty();
}

// Without a preferredWidth, LayOut gives the sketch bar a fixed width; the new bar is placed at
// once.
void MainWindow::SetSketchBar(HWND bar, std::function<int(int height)> preferredWidth) {
    sketchBar_ = bar;
    sketchBarWidth_ = std::move(preferredWidth);
    Layout();
}

void MainWindow::SetOwnProgramEntries(
    const std::vector<std::pair<std::wstring, std::function<void()>>>& entries) {
    // All ten own-program slots and the placeholder are cleared first, so a shorter list leaves no
    // stale entries or actions behind.
    for (UINT id = kMenuOwnProgram1; id < kMenuOwnProgram1 + 10; ++id) {
        DeleteMenu(toolsMenu_, id, MF_BYCOMMAND);
        menuActions_.erase(id);
    }
    DeleteMenu(toolsMenu_, kMenuOwnPrograms, MF_BYCOMMAND);
    // Before "Add own programs...": the list, then the entry that edits it.
    if (entries.empty()) {
        InsertMenuW(toolsMenu_, kMenuAddOwn, MF_BYCOMMAND | MF_STRING | MF_GRAYED, kMenuOwnPrograms,
                    texts_.GetText(kTextEmpty).c_str());
        return;
    }
    // Each entry is inserted before "Add own programs…", so later entries land after earlier ones
    // and the given order is kept. Entries past the tenth are dropped.
    UINT id = kMenuOwnProgram1;
    for (const auto& [caption, action] : entries) {
        if (id >= kMenuOwnProgram1 + 10) break;
        InsertMenuW(toolsMenu_, kMenuAddOwn, MF_BYCOMMAND | MF_STRING, id, caption.c_str());
        menuActions_[id] = action;
        ++id;
    }
}

void MainWindow::SetRecentFile(int n, const std::wstring& path) {
    // Only slots 2 to 6 exist; other numbers are ignored.
    if (n < 2 || n > 6) return;
    // The "(Empty)" caption itself, as an older version may have stored it, is no file.
    const bool empty = path.empty() || path == texts_.GetText(kTextEmptyExit) || path == L"(Leer)";
    recentFiles_[n] = empty ? std::wstring() : path;
    const UINT id = kMenuRecent2 + n - 2;
    // The entry shows the file's name; the whole path is what it opens.
    std::wstring caption = texts_.GetText(kTextEmptyExit);
    if (!empty) {
        // The caption is the part after the last backslash or slash: "C:\notes\a.txt" shows
        // "a.txt". A path without one, or ending in one, is shown whole.
        const size_t slash = path.find_last_of(L"\\/");
        caption =
            slash == std::wstring::npos || slash + 1 == path.size() ? path : path.substr(slash + 1);
        // A name with "&" would otherwise underline the letter after it.
        for (size_t at = caption.find(L'&'); at != std::wstring::npos;
             at = caption.find(L'&', at + 2))
            caption.insert(at, 1, L'&');
    }
    const auto action = menuActions_.find(id);
    // An entry is enabled only with a path and a registered, non-empty action; otherwise it is
    // grey and shows the empty caption.
    const bool enabled = !empty && action != menuActions_.end() && action->second;
    ModifyMenuW(recentMenu_, id, MF_BYCOMMAND | MF_STRING | (enabled ? 0 : MF_GRAYED), id,
                caption.c_str());
}

std::wstring MainWindow::RecentFile(int n) const {
    // Outside 2 to 6 the answer is an empty string, the same as an empty slot.
    return n >= 2 && n <= 6 ? recentFiles_[n] : std::wstring();
}

void MainWindow::ShowMenu(POINT screenPoint) {
    // The window is brought to the foreground first, the usual Win32 requirement for a popup menu
    // to close when the user clicks elsewhere.
    SetForegroundWindow(hwnd());
    const UINT id = TrackPopupMenu(kontext_, TPM_RETURNCMD | TPM_RIGHTBUTTON, screenPoint.x,
                                   screenPoint.y, 0, hwnd(), nullptr);
    // TPM_RETURNCMD returns the chosen id instead of posting WM_COMMAND; 0 means the menu was
    // dismissed. The id is dispatched through OnCommand with notify code 0.
    if (id) OnCommand(id, 0, nullptr);
}

// title is drawn in the title area; wholeTitle becomes the title's tooltip, and an empty
// wholeTitle removes the tooltip.
void MainWindow::SetTitle(const std::wstring& title, const std::wstring& wholeTitle) {
    title_ = title;
    titleTip_ = wholeTitle;
    UpdateTitleTip();
    InvalidateRect(hwnd(), nullptr, FALSE);
}

bool MainWindow::TitleFits(std::wstring_view title) const {
    // The title's room ends at the clock when it is shown, else at the focusless switch, with a
    // 100-twip margin. For example, a title 1500 twips wide against a limit of 2000 fits, since 90
    // + 1500 + 100 = 1690 < 2000.
    const int limit =
        clockShown_ ? layout_.topRow[kLblTime].left : layout_.topRow[kOptKeyListen].left;
    return kTitleLeft + MeasureTwips(std::wstring(title)) + 100 < limit;
}

void MainWindow::SetStatus(const std::wstring& text) {
    status_ = text;
    // FALSE: no erase, because PaintFrame fills the whole client area itself.
    InvalidateRect(hwnd(), nullptr, FALSE);
}

void MainWindow::SetColours(const FrameColours& colours) {
    colours_ = colours;
    windowColour_.Set(colours_.window);
    noteColour_.Set(colours_.noteBack);
    // The tree view's background, text and line colours follow the note's; the tree view is
    // checked because it exists only after OnCreate.
    if (treeV_) {
        TreeView_SetBkColor(treeV_, colours_.noteBack);
        TreeView_SetTextColor(treeV_, colours_.noteText);
        TreeView_SetLineColor(treeV_, colours_.noteText);
    }
    InvalidateRect(hwnd(), nullptr, TRUE);
}

void MainWindow::SetNoteFont(const LOGFONTW& font, double points) {
    noteLogFont_ = font;
    // Only stored here; once noteFontSet_ is true, CreateFonts reuses this LOGFONT instead of the
    // Tahoma default.
    noteFontPoints_ = points;
    noteFontSet_ = true;
    noteFont_.reset(CreateFontIndirectW(&noteLogFont_));
    // TRUE makes both boxes redraw with the new font at once.
    SendMessageW(text1_, WM_SETFONT, reinterpret_cast<WPARAM>(noteFont_.get()), TRUE);
    SendMessageW(quickText_, WM_SETFONT, reinterpret_cast<WPARAM>(noteFont_.get()), TRUE);
}

void MainWindow::SetAlwaysOnTop(bool on) {
    alwaysOnTop_ = on;
    // Through the kit: while a dialog has the main window out of the topmost layer, the
    // change waits for the dialog's end.
    ui::SetTopmost(hwnd(), on);
    // settingSwitch_ keeps OnCommand from treating this check change as the user's click on the
    // switch and calling back into here.
    settingSwitch_ = true;
    Button_SetCheck(chkTop_, on ? BST_CHECKED : BST_UNCHECKED);
    settingSwitch_ = false;
}

bool MainWindow::volumeKeysChecked() const { return Button_GetCheck(chkVol_) == BST_CHECKED; }

void MainWindow::SetVolumeKeysChecked(bool on) {
    Button_SetCheck(chkVol_, on ? BST_CHECKED : BST_UNCHECKED);
}

void MainWindow::LeaveTopmostLayer() {
    // Moves the window out of the topmost layer without moving, sizing or activating it;
    // alwaysOnTop_ is left as it is.
    SetWindowPos(hwnd(), HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void MainWindow::SetTaskbarButton(bool shown) {
    // The window is hidden around the style change and shown again without activation, because the
    // shell reads WS_EX_APPWINDOW when a window is shown.
    const bool visible = IsWindowVisible(hwnd()) != 0;
    if (visible) ShowWindow(hwnd(), SW_HIDE);
    LONG_PTR style = GetWindowLongPtrW(hwnd(), GWL_EXSTYLE);
    style = shown ? (style | WS_EX_APPWINDOW) : (style & ~LONG_PTR(WS_EX_APPWINDOW));
    SetWindowLongPtrW(hwnd(), GWL_EXSTYLE, style);
    if (visible) ShowWindow(hwnd(), SW_SHOWNA);
}

void MainWindow::SetStatusLineShown(bool shown) {
    statusShown_ = shown;
    Layout();
}

void MainWindow::SetClockShown(bool shown) {
    clockShown_ = shown;
    KillTimer(hwnd(), kTmrClk);
    // The first tick waits for a delay computed from the current second; OnTimer then switches to
    // the regular period. The clock text is filled at once so the layout below can measure it.
    if (shown) {
        SYSTEMTIME now{};
        GetLocalTime(&now);
        clockFirstTick_ = true;
        SetTimer(hwnd(), kTmrClk, FirstClockTickDelayMs(now.wSecond), nullptr);
        UpdateClock();
    } else {
        clockText_.clear();
    }
    // The clock's width is part of the top row, so showing or hiding it changes the layout.
    Layout();
}

void MainWindow::UpdateClock() {
    wchar_t date[80] = {}, time[80] = {};
    GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, nullptr, nullptr, date, 80);
    GetTimeFormatW(LOCALE_USER_DEFAULT, TIME_NOSECONDS, nullptr, nullptr, time, 80);
    // Short date, a space, the time without seconds and a trailing space; each buffer holds up to
    // 80 characters.
    clockText_ = std::wstring(date) + L" " + time + L" ";
    InvalidateRect(hwnd(), nullptr, FALSE);
}

void MainWindow::SetLayoutMode(int mode) {
    // Out-of-range modes are clamped to 0–3; the bar is shown when the kModeBar bit is set.
    mode = std::clamp(mode, 0, 3);
    ApplyStartMode(content_, mode);
    barShown_ = (mode & kModeBar) != 0;
    Layout();
}

void MainWindow::ToggleTree() {
    // The width comes from BoundsInTwips, so a maximized window is measured at its restored size.
    const RECT bounds = BoundsInTwips();
    vp::ToggleTree(content_, bounds.right - bounds.left);
    Layout();
    InvalidateRect(hwnd(), nullptr, TRUE);
}

void MainWindow::ToggleTreeAtSeparator() {
    const RECT bounds = BoundsInTwips();
    vp::ToggleTreeAtSplitter(content_, bounds.right - bounds.left);
    Layout();
    InvalidateRect(hwnd(), nullptr, TRUE);
}

void MainWindow::ToggleBar(bool animated) {
    barShown_ = !barShown_;
    (void)animated;  // the bar appears at once; the stepwise growing belongs to the animation
    Layout();
    InvalidateRect(hwnd(), nullptr, TRUE);
}

void MainWindow::SetSeparatorRatio(double ratio) {
    // Ratios outside (0, 1000), such as 0 or 1500, fall back to frame::kDefaultRatio.
    content_.ratio = ratio > 0 && ratio < 1000 ? ratio : frame::kDefaultRatio;
    Layout();
}

void MainWindow::SetFocuslessSwitch(bool on, bool visible) {
    // The guard stops OnCommand from reporting this programmatic check to the controller as the
    // user's choice.
    settingSwitch_ = true;
    Button_SetCheck(optKeyListen_, on ? BST_CHECKED : BST_UNCHECKED);
    settingSwitch_ = false;
    ShowWindow(optKeyListen_, visible ? SW_SHOWNA : SW_HIDE);
    // A hidden switch takes no room in the top row, so the row is laid out again.
    Layout();
}

void MainWindow::SetQuickText(const std::wstring& text) {
    // The flag suppresses the EN_CHANGE that SetWindowText raises, so only the user's typing
    // reaches OnQuickTextChangedByUser.
    settingQuickText_ = true;
    SetWindowTextW(quickText_, text.c_str());
    settingQuickText_ = false;
}

std::wstring MainWindow::QuickText() const {
    // One extra character leaves room for the terminator; the string is then cut to the number of
    // characters actually copied.
    std::wstring text(GetWindowTextLengthW(quickText_) + 1, L'\0');
    text.resize(GetWindowTextW(quickText_, text.data(), int(text.size())));
    return text;
}

void MainWindow::SetCommandBoxText(const std::wstring& text) {
    // The command box's subclass runs the command inside this call.
    SetWindowTextW(komTxt_, text.c_str());
}

std::wstring MainWindow::CommandBoxText() const {
    std::wstring text(GetWindowTextLengthW(komTxt_) + 1, L'\0');
    text.resize(GetWindowTextW(komTxt_, text.data(), int(text.size())));
    return text;
}

RECT MainWindow::BoundsInTwips() const {
    RECT pixels{};
    WINDOWPLACEMENT placement{};
    placement.length = sizeof(placement);
    // When maximized, the restored rectangle is used, so the stored bounds are the normal size
    // rather than the screen's.
    if (maximized() && GetWindowPlacement(hwnd(), &placement)) {
        pixels = placement.rcNormalPosition;
    } else {
        GetWindowRect(hwnd(), &pixels);
    }
    return {PixelsToTwips(pixels.left), PixelsToTwips(pixels.top), PixelsToTwips(pixels.right),
            PixelsToTwips(pixels.bottom)};
}

void MainWindow::SetBoundsInTwips(int left, int top, int width, int height) {
    SetWindowPos(hwnd(), nullptr, TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width),
                 TwipsToPixels(height), SWP_NOZORDER | SWP_NOACTIVATE);
}

void MainWindow::Maximize() { ShowWindow(hwnd(), SW_MAXIMIZE); }

bool MainWindow::maximized() const { return IsZoomed(hwnd()) != 0; }

void MainWindow::ShowAwake(bool focusNote) {
    // The layer first: changed on a shown window it costs a second trip through the window
    // manager.
    SetAlwaysOnTop(alwaysOnTop_);
    if (!IsWindowVisible(hwnd())) ShowWindow(hwnd(), SW_SHOW);
    // The minute timer runs again while the window is awake.
    SetTimer(hwnd(), kTimer1, 60000, nullptr);
    if (focusNote) {
        SetForegroundWindow(hwnd());
        // Focus is forced to the note only when asked; otherwise the current focus is kept.
        SetFocus(text1_);
    }
}

void MainWindow::HideAsleep() {
    // No minute ticks while the window sleeps hidden.
    KillTimer(hwnd(), kTimer1);
    ShowWindow(hwnd(), SW_HIDE);
}

void MainWindow::SetMinuteTimer(bool running) {
    if (running) {
        SetTimer(hwnd(), kTimer1, 60000, nullptr);
    } else {
        KillTimer(hwnd(), kTimer1);
    }
}

bool MainWindow::shown() const { return IsWindowVisible(hwnd()) != 0; }

int MainWindow::MeasureTwips(const std::wstring& text) const {
    win::WindowDC dc(hwnd());
    // Measured with the UI font, the one the title and the clock are drawn in; only the width is
    // returned.
    win::SelectedObject font(dc.get(), uiFont_.get());
    SIZE size{};
    GetTextExtentPoint32W(dc.get(), text.c_str(), int(text.size()), &size);
    return PixelsToTwips(size.cx);
}

// Each edge is converted on its own rather than the width, so neighbouring controls meet without
// rounding gaps. The offsets turn a rectangle relative to the bar or the content area into client
// coordinates, and negative sizes become 0.
void MainWindow::Place(HWND control, const TwipRect& rect, int offsetLeft, int offsetTop) {
    if (!control) return;
    const int left = TwipsToPixels(rect.left + offsetLeft);
    const int top = TwipsToPixels(rect.top + offsetTop);
    const int right = TwipsToPixels(rect.right() + offsetLeft);
    const int bottom = TwipsToPixels(rect.bottom() + offsetTop);
    MoveWindow(control, left, top, std::max(0, right - left), std::max(0, bottom - top), TRUE);
}

void MainWindow::Layout() {
    // A hidden window lays out only the note; the rest waits for OnShowing.
    const bool shown = hwnd() && (GetWindowLongPtrW(hwnd(), GWL_STYLE) & WS_VISIBLE);
    LayOut(shown ? Placement::All : Placement::NoteOnly);
}

// Before the window shows (ShowWindow or a SetWindowPos that shows it): the controls a hidden
// layout left where they were go to their places now, so the first paint is whole.
void MainWindow::OnShowing() {
    if (!controlsPlaced_) LayOut(Placement::All);
}

void MainWindow::LayOut(Placement placement) {
    // Does nothing before the window and its note box exist, such as during window creation.
    if (!hwnd() || !text1_) return;
    RECT client{}, outer{};
    GetClientRect(hwnd(), &client);
    GetWindowRect(hwnd(), &outer);
    FrameInput input;
    // Outer width for the window as a whole; inner width and height are of the client area.
    input.windowWidth = PixelsToTwips(outer.right - outer.left);
    input.innerWidth = PixelsToTwips(client.right);
    input.innerHeight = PixelsToTwips(client.bottom);
    input.factor = layoutFactor();
    input.barShown = barShown_;
    input.statusShown = statusShown_;
    const int button = frame::kTopButtonWidth;
    input.topRowWidths[kSleepButton] = button;
    input.topRowWidths[kMenuButton] = button;
    input.topRowWidths[kBarButton] = button;
    input.topRowWidths[kTreeButton] = button;
    input.topRowWidths[kOptKeyListen] =
        (GetWindowLongPtrW(optKeyListen_, GWL_STYLE) & WS_VISIBLE) ? button : 0;
    // The clock's slot is its measured text plus 60 twips, or nothing when hidden.
    input.topRowWidths[kLblTime] = clockShown_ ? MeasureTwips(clockText_) + 60 : 0;
    // The sketch bar as wide as it asks, but never past the copy button: the quick text box
    // gives way first, then the sketch bar, which drops whole parts rather than cut one off.
    const int barItemHeight = frame::kBarHeight - 60;
    // The sketch bar starts after the selector, the four bar buttons and a 90-twip gap: 3060 + 4 ×
    // 330 + 90 = 4470 twips.
    const int sketchLeft = kSelectorWidth + 4 * kBarButtonWidth + 90;
    int sketchWidth = 0;
    if (sketchBar_) {
        // The callback takes and returns pixels, hence the conversions; without it the bar gets
        // 1800 − 120 = 1680 twips.
        sketchWidth = sketchBarWidth_ ? PixelsToTwips(sketchBarWidth_(TwipsToPixels(barItemHeight)))
                                      : kSketchBarWidth - 120;
        const int copyLeft = input.innerWidth - 30 - frame::kCopyButtonWidth;
        // The bar must end 30 twips before the copy button. With copyLeft at 6000 the room is 6000
        // − 30 − 4470 = 1500, so a preferred 1680 becomes 1500; with no room at all it becomes 0.
        sketchWidth = std::clamp(copyLeft - 30 - sketchLeft, 0, sketchWidth);
    }
    // Without a sketch bar the items end at 4470 − 90 = 4380 twips, the right edge of the fourth
    // bar button's slot.
    input.barItemsWidth = sketchBar_ ? sketchLeft + sketchWidth : sketchLeft - 90;
    // layout_ is kept for painting, hit tests, TitleRect and TitleFits, not only for placing.
    layout_ = LayOutFrame(input, content_);
    // OnShowing looks at controlsPlaced_ to know whether a full pass is still owed.
    controlsPlaced_ = placement == Placement::All;
    if (!controlsPlaced_) {
        Place(text1_, layout_.note, layout_.content.left, layout_.content.top);
        Place(imgNote_, layout_.note, layout_.content.left, layout_.content.top);
        return;
    }

    Place(sleepButton_, layout_.topRow[kSleepButton]);
    Place(menuButton_, layout_.topRow[kMenuButton]);
    Place(barButton_, layout_.topRow[kBarButton]);
    Place(treeButton_, layout_.topRow[kTreeButton]);
    Place(optKeyListen_, layout_.topRow[kOptKeyListen]);

    const int barVisible = barShown_ ? SW_SHOWNA : SW_HIDE;
    HWND barButtons[] = {runButton_, reminderButton_, chkVol_, chkTop_};
    for (int i = 0; i < 5; ++i) {
        // Option i takes the slot at i × 360 and sits 30 twips into it: option 2 spans 750 to
        // 1080. Items are 30 twips below the bar's top with 30 left below.
        Place(options_[i], {i * kOptionWidth + 30, 30, kOptionWidth - 30, barItemHeight},
              layout_.bar.left, layout_.bar.top);
        ShowWindow(options_[i], barVisible);
    }
    // The Zx controls show and hide with the Zx note.
    int left = 5 * kOptionWidth + 30;
    Place(txtZnot_, {left, 30, kZxTextWidth - 30, barItemHeight}, layout_.bar.left,
          layout_.bar.top);
    left += kZxTextWidth;
    Place(scrlZnot_, {left, 30, kZxScrollWidth - 30, barItemHeight}, layout_.bar.left,
          layout_.bar.top);
    left += kZxScrollWidth;
    Place(cmdZnot_, {left, 30, kBarButtonWidth - 30, barItemHeight}, layout_.bar.left,
          layout_.bar.top);
    // They live in the bar: a hidden bar hides them, and shown again it brings them back when
    // the Zx note is the one shown. Left visible, they would lie over the tree.
    const bool zxShown = barShown_ && Button_GetCheck(options_[4]) == BST_CHECKED;
    for (HWND zx : {txtZnot_, scrlZnot_, cmdZnot_}) ShowWindow(zx, zxShown ? SW_SHOWNA : SW_HIDE);
    for (int i = 0; i < 4; ++i) {
        // The bar buttons start at the selector's end: button 0 at 3090, 300 twips wide.
        TwipRect rect{kSelectorWidth + i * kBarButtonWidth + 30, 30, kBarButtonWidth - 30,
                      barItemHeight};
        Place(barButtons[i], rect, layout_.bar.left, layout_.bar.top);
        ShowWindow(barButtons[i], barVisible);
    }
    if (sketchBar_) {
        Place(sketchBar_, {sketchLeft, 30, sketchWidth, barItemHeight}, layout_.bar.left,
              layout_.bar.top);
        ShowWindow(sketchBar_, barVisible);
    }
    // The quick text box and copy button take their horizontal place from the frame layout and
    // their vertical place from the bar's item row; the copy button gives up 30 twips for the gap.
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
    // The tree is only hidden, not moved away, when content_.treeShown is false; the separator is
    // placed in either case.
    ShowWindow(treeV_, content_.treeShown ? SW_SHOWNA : SW_HIDE);
    Place(treeSep_, layout_.separator, area.left, area.top);
    Place(text1_, layout_.note, area.left, area.top);
    Place(imgNote_, layout_.note, area.left, area.top);
    // The title's tool rectangle ends at the clock, which may just have moved.
    UpdateTitleTip();
    InvalidateRect(hwnd(), nullptr, FALSE);
}

void MainWindow::UpdateTitleTip() {
    if (!tooltip_) return;
    TOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    tool.hwnd = hwnd();
    tool.uId = kTitleTool;
    // A tool's area is fixed when it is added, so the old tool is removed and a new one added with
    // the current rectangle.
    SendMessageW(tooltip_, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    if (titleTip_.empty()) return;
    tool.uFlags = TTF_SUBCLASS;
    tool.rect = TitleRect();
    tool.lpszText = titleTip_.data();
    SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

RECT MainWindow::TitleRect() const {
    // The title ends 30 twips before the clock's slot; the max keeps its right edge from falling
    // left of its left edge, leaving a zero-width title when space runs out.
    const int right = layout_.topRow[kLblTime].left - 30;
    return {TwipsToPixels(kTitleLeft), TwipsToPixels(frame::kTopRowTop),
            std::max(TwipsToPixels(kTitleLeft), TwipsToPixels(right)),
            TwipsToPixels(frame::kTopRowTop + frame::kTopRowHeight)};
}

RECT MainWindow::StatusRect() const {
    RECT client{};
    GetClientRect(hwnd(), &client);
    // 60 twips in from both sides, from the status line's top to the client's bottom.
    return {TwipsToPixels(60), TwipsToPixels(layout_.statusTop), client.right - TwipsToPixels(60),
            client.bottom};
}

RECT MainWindow::NoteAreaRect() const {
    RECT client{};
    GetClientRect(hwnd(), &client);
    const TwipRect& content = layout_.content;
    // Starting 30 twips above the content takes in the gap below the note bar.
    const int top = TwipsToPixels(content.top - 30);  // the gap below the note bar
    const int bottom = statusShown_ ? TwipsToPixels(layout_.statusTop) : client.bottom;
    // Full client width; the max calls keep the rectangle from turning inside out in a very small
    // window.
    return {0, std::max(0, top), client.right, std::max(top, bottom)};
}

bool MainWindow::OnPaint() {
    win::PaintDC paint(hwnd());
    if (paint.get()) PaintFrame(paint.get());
    return true;
}

void MainWindow::PaintFrame(HDC dc) {
    RECT client{};
    GetClientRect(hwnd(), &client);
    // Draw off screen so that resizing does not flicker.
    win::MemoryDC memoryDC(dc);
    HDC memory = memoryDC.get();
    // The bitmap is made compatible with the screen DC, not the memory DC, whose default bitmap is
    // monochrome.
    win::UniqueBitmap bitmap(CreateCompatibleBitmap(dc, client.right, client.bottom));
    {
        win::SelectedObject selectBitmap(memory, bitmap.get());
        FillRect(memory, &client, windowColour_.brush());
        const TwipRect& area = layout_.content;
        RECT content{TwipsToPixels(area.left), TwipsToPixels(area.top), TwipsToPixels(area.right()),
                     TwipsToPixels(area.bottom())};
        FillRect(memory, &content, noteColour_.brush());
        if (barShown_) {
            RECT line{0, TwipsToPixels(frame::kLineTop), client.right,
                      TwipsToPixels(frame::kLineTop) + std::max(2, dpi_.value() / 48)};
            DrawEdge(memory, &line, EDGE_ETCHED, BF_TOP);
        }
        win::SelectedObject font(memory, uiFont_.get());
        SetBkMode(memory, TRANSPARENT);
        // Brightness weights red 3, green 6 and blue 1, up to 2550. Below 1000 the text is white:
        // (80, 80, 80) gives 800, white; (100, 100, 100) gives 1000, black.
        const COLORREF text = GetRValue(colours_.window) * 3 + GetGValue(colours_.window) * 6 +
                                          GetBValue(colours_.window) <
                                      1000
                                  ? RGB(255, 255, 255)
                                  : RGB(0, 0, 0);
        SetTextColor(memory, text);
        RECT title = TitleRect();
        // DT_NOPREFIX shows an '&' in a file name as itself; a title too long for its rectangle
        // ends in an ellipsis.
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
        // One copy to the screen at the end, so no half-drawn frame is ever seen.
        BitBlt(dc, 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY);
    }
}

std::optional<LRESULT> MainWindow::OnControlColour(UINT message, HDC dc, HWND control) {
    // Other colour messages, such as those of list boxes or scroll bars, keep their default
    // colours.
    if (message != WM_CTLCOLOREDIT && message != WM_CTLCOLORSTATIC && message != WM_CTLCOLORBTN)
        return std::nullopt;
    // The note and quick text boxes take the note colours; every other edit, static or button
    // takes the window colour.
    if (control == text1_ || control == quickText_)
        return ui::ControlColours(dc, noteColour_, colours_.noteText);
    return ui::ControlColours(dc, windowColour_);
}

bool MainWindow::OnCommand(int commandId, int notifyCode, HWND control) {
    const UINT id = static_cast<UINT>(commandId), code = static_cast<UINT>(notifyCode);
    (void)control;
    // BN_CLICKED is 0, the same code ShowMenu passes for a menu choice.
    const bool clicked = code == BN_CLICKED;
    switch (id) {
        case kIdTreeButton:
            if (clicked) ToggleTree();
            return true;
        case kIdBarButton:
            if (clicked) ToggleBar(true);
            return true;
        case kIdMenuButton: {
            if (!clicked) return true;
            RECT button{};
            GetWindowRect(menuButton_, &button);
            // The menu opens 135 twips right of and below the button's top-left corner.
            ShowMenu({button.left + TwipsToPixels(135), button.top + TwipsToPixels(135)});
            return true;
        }
        case kIdSleepButton:
            if (clicked) controller_.OnSleepRequested();
            return true;
        case kIdOptKeyListen:
            if (clicked && !settingSwitch_) {
                controller_.OnFocuslessSwitch(Button_GetCheck(optKeyListen_) == BST_CHECKED);
            }
            return true;
        case kIdChkVol:
            if (clicked && !settingSwitch_ && onVolumeKeysSwitch) {
                onVolumeKeysSwitch(volumeKeysChecked());
                // After the volume switch changes, the topmost layer is applied again if it is on.
                if (alwaysOnTop_) SetAlwaysOnTop(true);
            }
            return true;
        case kIdChkTop:
            if (clicked && !settingSwitch_) SetAlwaysOnTop(Button_GetCheck(chkTop_) == BST_CHECKED);
            return true;
        case kIdText1:
            if (code == EN_CHANGE && noteArea_) noteArea_->OnNoteTextChanged();
            return true;
        case kIdCmdZnot:
            if (clicked && noteArea_) noteArea_->OnZxMenuButton();
            return true;
        case kIdCopyQuickText:
            if (clicked) controller_.OnQuickTextPut();
            return true;
        case kIdQuickText:
            if (code == EN_CHANGE && !settingQuickText_) {
                controller_.OnQuickTextChangedByUser(QuickText());
            }
            return true;
        default:
            // The option ids are consecutive, so the id minus kIdOption0 gives the index 0 to 4.
            if (id >= kIdOption0 && id < kIdOption0 + 5) {
                if (clicked && noteArea_) noteArea_->OnOptionClicked(int(id - kIdOption0));
                return true;
            }
            break;
    }
    // Ids not handled above, mostly menu entries, run their registered action; an id with none is
    // still reported as handled.
    const auto action = menuActions_.find(id);
    if (action != menuActions_.end() && action->second) action->second();
    return true;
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
            // Page steps move by 10: from 995, a page right gives 1005, which the clamp below
            // brings to 999.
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
    // An unchanged position is ignored, except SB_THUMBPOSITION: thumb tracking has already moved
    // the bar, so the final drop would otherwise never be reported.
    if (position == info.nPos && code != SB_THUMBPOSITION) return;
    SetScrollPos(scrlZnot_, SB_CTL, position, TRUE);
    if (noteArea_) noteArea_->OnZxScroll(position);
}

void MainWindow::OnDropFiles(HDROP drop) {
    // The paths are copied out before DragFinish releases the drop handle.
    const std::vector<std::wstring> paths = DroppedFilePaths(drop);
    DragFinish(drop);
    if (noteArea_ && !paths.empty()) noteArea_->OnFilesDropped(paths);
}

bool MainWindow::OnTimer(UINT_PTR id) {
    switch (id) {
        case kTimer1:
            controller_.OnMinuteTick();
            break;
        case kTmrClk:
            // The first clock tick used the aligned delay; setting the same id again replaces it
            // with the regular period.
            if (clockFirstTick_) {
                clockFirstTick_ = false;
                SetTimer(hwnd(), kTmrClk, kClockPeriodMs, nullptr);
            }
            UpdateClock();
            // A new time can change the clock's measured width, and with it the top row.
            Layout();
            break;
        case kTipsTimer:
            // One-shot timers are stopped first so they fire only once.
            KillTimer(hwnd(), kTipsTimer);
            CreateTips();
            break;
        case kTopTimer:
            KillTimer(hwnd(), kTopTimer);
            if (alwaysOnTop_) SetAlwaysOnTop(true);
            break;
        default:
            break;
    }
    return true;
}

bool MainWindow::InDragArea(POINT client) const {
    (void)client;  // presses reach this window only on its background, labels and bar
    return true;
}

void MainWindow::OnLeftDown(POINT client) {
    if (!InDragArea(client)) return;
    // A maximized window is restored first, since OnMouseMove does not move a maximized window.
    if (maximized()) ShowWindow(hwnd(), SW_RESTORE);
    dragging_ = true;
    // Screen coordinates are used because the window moves under the cursor, which would shift
    // client coordinates during the drag.
    GetCursorPos(&dragStart_);
    GetWindowRect(hwnd(), &dragWindowStart_);
    SetCapture(hwnd());
}

void MainWindow::OnMouseMove(POINT) {
    if (!dragging_ || maximized()) return;
    POINT now{};
    GetCursorPos(&now);
    // The window goes to its start position plus the cursor's travel since the press: started at
    // (100, 100) with the cursor moved by (40, −10), it goes to (140, 90).
    SetWindowPos(hwnd(), nullptr, dragWindowStart_.left + now.x - dragStart_.x,
                 dragWindowStart_.top + now.y - dragStart_.y, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void MainWindow::OnLeftUp() {
    if (!dragging_) return;
    dragging_ = false;
    // Capture is released only if this window still holds it; when it was lost, WM_CAPTURECHANGED
    // has already ended the drag.
    if (GetCapture() == hwnd()) ReleaseCapture();
}

void MainWindow::OnLeftDoubleClick(POINT) {
    ShowWindow(hwnd(), maximized() ? SW_RESTORE : SW_MAXIMIZE);
}

void MainWindow::OnRightDown(POINT client, bool ctrl) {
    const RECT status = StatusRect();
    // Ctrl + right click on a 50 × 60-twip spot at the status line's top-left corner beeps and
    // makes the give-back gesture; any other right click opens the context menu there.
    if (ctrl && statusShown_ && client.x >= status.left &&
        client.x < status.left + TwipsToPixels(50) && client.y >= status.top &&
        client.y < status.top + TwipsToPixels(60)) {
        MessageBeep(MB_OK);
        controller_.OnGiveBackGesture();
        return;
    }
    POINT screen = client;
    ClientToScreen(hwnd(), &screen);
    ShowMenu(screen);
}

// The suggested rectangle is not used; fonts and layout follow the new DPI value.
void MainWindow::OnDpiChanged(int dpi, const RECT&) {
    dpi_ = ui::Dpi(dpi);
    CreateFonts();
    Layout();
}

bool MainWindow::PreTranslate(const MSG& message) {
    if (message.message != WM_KEYDOWN && message.message != WM_SYSKEYDOWN) return false;
    // Only key-downs for this window or one of its descendants are considered.
    if (message.hwnd != hwnd() && !IsChild(hwnd(), message.hwnd)) return false;
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    // In the note the keys open the text's own menu (the note's WM_CONTEXTMENU).
    if ((message.wParam == VK_APPS || (message.wParam == VK_F10 && shift)) &&
        message.hwnd != text1_) {
        RECT bounds{};
        GetWindowRect(hwnd(), &bounds);
        // Outside the note, the menu key or Shift+F10 opens the frame menu 135 twips in from the
        // window's top-left corner.
        ShowMenu({bounds.left + TwipsToPixels(135), bounds.top + TwipsToPixels(135)});
        return true;
    }
    // Escape puts the window to sleep only when escapeSleeps_ is set; true swallows the key.
    if (message.wParam == VK_ESCAPE && message.message == WM_KEYDOWN && escapeSleeps_) {
        controller_.OnSleepRequested();
        return true;
    }
    return false;
}

void MainWindow::OnSeparatorDrag(int barLeft) {
    const RECT bounds = BoundsInTwips();
    // The tree stays at least this much narrower than the note area.
    constexpr int kMinNoteWidth = 200;
    DragSplitter(content_, barLeft, bounds.right - bounds.left, layout_.content.width,
                 kMinNoteWidth);
    Layout();
    InvalidateRect(hwnd(), nullptr, TRUE);
}

bool MainWindow::Separator::OnMouse(UINT message, POINT, WPARAM) {
    switch (message) {
        case WM_LBUTTONDOWN:
            GetCursorPos(&dragFrom_);
            // With the tree hidden, the drag starts from 0.
            barLeftAtPress_ = frame_.content_.treeShown ? frame_.content_.separatorLeft : 0;
            SetCapture(hwnd());
            return true;
        case WM_MOUSEMOVE:
            if (GetCapture() == hwnd()) {
                POINT now{};
                GetCursorPos(&now);
                // From the press, not step by step: rounding each step to twips would drift.
                frame_.OnSeparatorDrag(barLeftAtPress_ + frame_.PixelsToTwips(now.x - dragFrom_.x));
            }
            return true;
        case WM_LBUTTONUP:
            // Moves act only while this window has the capture, so releasing it ends the drag.
            ReleaseCapture();
            return true;
        case WM_LBUTTONDBLCLK:
            frame_.ToggleTreeAtSeparator();
            return true;
        default:
            return false;
    }
}

}  // namespace vp
