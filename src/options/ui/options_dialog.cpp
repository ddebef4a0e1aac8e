/*
 * Builds and runs the modeless options dialog. Open lays out the controls of all four pages in one
 * template. OnInit then adds the tab strip, the hotkey control and the strip preview, fills the
 * lists and loads the stored values; the tab strip switches pages by showing only the controls
 * Pages() maps to the chosen page. Read collects the controls back over the values kept at load,
 * and OnOk checks them, confirms a new data folder, writes them and registers the wake hotkey
 * before closing. settingChecks_ mutes OnCommand while the code itself changes controls, and
 * closedByOk_ tells OnDestroy whether to put back the colours and the hotkey.
 */
#include "options/ui/options_dialog.h"

#include <commctrl.h>
#include <commdlg.h>
#include <shellapi.h>
#include <shlobj.h>
#include <windowsx.h>

#include <algorithm>
#include <map>

#include "core/settings_keys.h"
#include "platform/file_helpers.h"
#include "platform/handles.h"
#include "base/guarded.h"
#include "core/setting_text.h"
#include "texts/text_ids.h"
#include "ui/texts.h"

namespace vp {

namespace {

constexpr int kPageCount = 4;
constexpr UINT_PTR kTipTimer = 1;
constexpr int kTipSeconds = 8;

// Which page each control is on; the bottom row and "?" are on none (always shown).
const std::map<int, int>& Pages() {
    // Built once on first use from four ID ranges, so a control belongs to a page only if its ID
    // lies within a range. ShowPage never shows or hides an ID outside all ranges, and PageOf
    // returns -1 for it.
    static const std::map<int, int> pages = [] {
        std::map<int, int> map;
        for (int id = IDC_FrAllgopt; id <= IDC_CombSN; ++id) map[id] = 0;
        for (int id = IDC_FrSprach; id <= IDC_XpStyles; ++id) map[id] = 1;
        for (int id = IDC_LabdescrSlaf; id <= IDC_ChkAutosleep; ++id) map[id] = 2;
        for (int id = IDC_FrKeys; id <= IDC_cmdTransfer; ++id) map[id] = 3;
        return map;
    }();
    return pages;
}

// Help texts by control: the catalogue's explanations.
int HelpTextOf(int id) {
    static const std::map<int, int> help = {
        {IDC_Command1, kTextSavesTheChanges},
        {IDC_Command2, kTextInvalidTimestamp},
        {IDC_ComCaret, kTextVeryFast},
        {IDC_FrCaret, kTextVeryFast},
        {IDC_TxtPos, kTextSearchingInAllVellumpads},
        {IDC_LabPos, kTextSearchingInAllVellumpads},
        {IDC_FrSN, kTextCopyingTheVellumpads},
        {IDC_CombSN, kTextCopyingTheVellumpads},
        {IDC_LabSN, kTextCopyingTheVellumpads},
        {IDC_FrKeys, kTextPrinterNotReady},
        {IDC_ComKeys1, kTextTheImageCouldNotBeSaved},
        {IDC_ComKeys2, kTextDoYouWantToDelete},
        {IDC_ComKeys3, kTextNoTextWasFoundIn},
        {IDC_ComKeys4, kTextTheTextCouldNotBe},
        {IDC_FrTransp, kTextProcessor},
        {IDC_ChkTransp, kTextProcessor},
        {IDC_ScrollTransp, kTextProcessor},
        {IDC_TxtLang, kTextPleaseRestartVellumpadToUse},
        {IDC_TxtHoch, kTextPleaseRestartVellumpadToUse},
        {IDC_pDesktop, kTextPleaseRestartVellumpadToUse},
        {IDC_LabLang, kTextPleaseRestartVellumpadToUse},
        {IDC_LabHoch, kTextPleaseRestartVellumpadToUse},
        {IDC_FrSprach, kTextTheImageCouldNotBe},
        {IDC_CombLang, kTextTheImageCouldNotBe},
        {IDC_Frame1, kTextMemoryLoad},
        {IDC_Command3, kTextMemoryLoad},
        {IDC_Command7, kTextMemoryLoad},
        {IDC_Combo1, kTextMemoryLoad},
        {IDC_FrmLocat, kTextTheContextMenuEntriesCould},
        {IDC_TxtLocat, kTextTheContextMenuEntriesCould},
        {IDC_Label10, kTextTheContextMenuEntriesCould},
        {IDC_CmdLocatBrws, kTextTheContextMenuEntriesCould},
        {IDC_FrAutsav, kTextPleaseEnterANumberBetween},
        {IDC_ChkAutsav, kTextPleaseEnterANumberBetween},
        {IDC_TxtAutosav, kTextPleaseEnterANumberBetween},
        {IDC_FrSchlHotk, kTextThePackageCouldNotBe},
        {IDC_Label11, kTextThePackageCouldNotBe},
        {IDC_ChkSchlWieH, kTextThePackageCouldNotBe},
        {IDC_HotKey1, kTextThePackageCouldNotBe},
        {IDC_Command4, kTextRestoreAllSettingsToTheir},
        {IDC_Command6, kTextCopiedToTheClipboard},
        {IDC_TxtStreifz, kTextTheVellumpadsCouldNotBe},
        {IDC_ChkStreifz, kTextTheVellumpadsCouldNotBe},
        {IDC_ChkAutosleep, kTextTheNotesFolderCouldNot},
        {IDC_chkStartNoSleep, kTextInvalidCoordinates},
        {IDC_ChkVolScale, kTextNoFreeNoteNumberLeft},
        {IDC_ChkFocReset, kTextTheCategoryNameMustNot},
        {IDC_AlwaysOnTop, kTextVolume},
        {IDC_SaveClipboardOnExit, kTextTheVolumeCouldNotBe},
        {IDC_ChkTaskbar, kTextPleaseChooseAtLeastOne},
        {IDC_ChkDragdrop, kTextACategoryWithThisName},
        {IDC_RunAtStartup, kTextMuted},
        {IDC_WarnRemovableMedia, kTextMaximumVolume},
        {IDC_ChkKontxt, kTextScreen},
        {IDC_XpStyles, kTextInsertedIntoTheNote},
        {IDC_ChkTime, kTextTheReminderTaskCouldNotBe},
        {IDC_ChkURLopen, kTextVellumpadIsAlreadyRunning},
        {IDC_ChkKeys, kTextColumn},
        {IDC_EscapeSleeps, kTextNextRun},
        {IDC_ShowStatusBar, kTextTheSoundOutputCouldNot},
        {IDC_ChkFoc, kTextTheImporterProgramWasNot},
        {IDC_Animation, kTextDivisionByZeroIsNot},
        {IDC_CombAnim, kTextDivisionByZeroIsNot},
        {IDC_ChkSchlWieA, kTextAreYouSureThatYouWant},
        {IDC_CombPos, kTextInvalidRegularExpression},
        {IDC_ChkIgnoreFocusCtrlChars, kTextStopReading},
        {IDC_LabZoeger, kTextPenColor},
        {IDC_cmdTransfer, kTextTransferVellumpadSDataAnd},
    };
    // A control without an entry gets 0, and ShowHelp then shows nothing.
    const auto found = help.find(id);
    return found == help.end() ? 0 : found->second;
}

// These are the auto check boxes whose click changes which controls are enabled, and which help
// mode flips back. The "?" box is an auto check box too, but it is left out so that it keeps its
// own handling.
bool IsCheckBox(int id) {
    switch (id) {
        case IDC_RunAtStartup:
        case IDC_WarnRemovableMedia:
        case IDC_SaveClipboardOnExit:
        case IDC_ChkFoc:
        case IDC_ChkFocReset:
        case IDC_EscapeSleeps:
        case IDC_ChkURLopen:
        case IDC_ChkKontxt:
        case IDC_ChkIgnoreFocusCtrlChars:
        case IDC_chkStartNoSleep:
        case IDC_ChkTransp:
        case IDC_Animation:
        case IDC_AlwaysOnTop:
        case IDC_ShowStatusBar:
        case IDC_ChkDragdrop:
        case IDC_ChkTime:
        case IDC_ChkTaskbar:
        case IDC_XpStyles:
        case IDC_ChkSchlWieA:
        case IDC_ChkStreifz:
        case IDC_ChkSchlWieH:
        case IDC_ChkAutosleep:
        case IDC_ChkVolScale:
        case IDC_ChkKeys:
        case IDC_ChkAutsav:
            return true;
        default:
            return false;
    }
}

std::wstring WithoutTrailingSlashes(std::wstring path) {
    while (path.size() > 3 && (path.back() == L'\\' || path.back() == L'/')) path.pop_back();
    return path;
}

int ComboIndex(HWND combo) {
    const LRESULT index = SendMessageW(combo, CB_GETCURSEL, 0, 0);
    // A list with no selection counts as item 0, so Read and the handlers always get a usable
    // index.
    return index == CB_ERR ? 0 : static_cast<int>(index);
}

void AddItem(HWND combo, const std::wstring& text) {
    SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

// Hotkey control modifiers (HOTKEYF_*) and the stored code (1 Shift, 2 Ctrl, 4 Alt).
int StoredModifiers(int hotkeyFlags) {
    // Example: HOTKEYF_CONTROL | HOTKEYF_SHIFT becomes 2 | 1 = 3, and HotkeyFlags(3) gives the
    // same flags back; any other bits are dropped.
    return (hotkeyFlags & HOTKEYF_SHIFT ? 1 : 0) | (hotkeyFlags & HOTKEYF_CONTROL ? 2 : 0) |
           (hotkeyFlags & HOTKEYF_ALT ? 4 : 0);
}
int HotkeyFlags(int stored) {
    return (stored & 1 ? HOTKEYF_SHIFT : 0) | (stored & 2 ? HOTKEYF_CONTROL : 0) |
           (stored & 4 ? HOTKEYF_ALT : 0);
}

}  // namespace

// ---- the help tip ------------------------------------------------------------------------------

// One help text in a small window near the mouse, kept on the screen; it closes by itself after
// eight seconds, with a click or with Escape, and a new text replaces the one shown.
class HelpTip : public ui::Window {
  public:
    // The window is created once and reused. Each call measures the text in the message font at
    // the owner's DPI within a scaled width of 300, adds padding and room for the close mark, and
    // places the tip below and to the right of the cursor.
    void Show(HWND owner, const std::wstring& text) {
        text_ = text;
        if (!hwnd()) {
            Create({L"Vellumpad.HelpTip", CS_DROPSHADOW, nullptr, IDC_ARROW},
                   {.exStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST,
                    .style = WS_POPUP | WS_BORDER,
                    .title = L"",
                    .parent = owner});
        }
        if (!hwnd()) return;
        const ui::Dpi dpi = ui::Dpi::Of(owner);
        font_ = ui::CreateMessageFont(dpi);
        RECT area{0, 0, dpi.Scale(300), 0};
        {
            win::WindowDC dc(hwnd());
            win::SelectedObject selected(dc.get(), font_.get());
            DrawTextW(dc.get(), text_.c_str(), -1, &area, DT_CALCRECT | DT_WORDBREAK);
        }
        const int pad = dpi.Scale(6);
        const int width = area.right + 2 * pad + dpi.Scale(14), height = area.bottom + 2 * pad;
        POINT cursor{};
        GetCursorPos(&cursor);
        MONITORINFO monitor{};
        monitor.cbSize = sizeof(monitor);
        GetMonitorInfoW(MonitorFromPoint(cursor, MONITOR_DEFAULTTONEAREST), &monitor);
        const RECT work = monitor.rcWork;
        // Example: with the cursor 20 pixels from the work area's right edge, cursor.x + 12 +
        // width passes that edge, so x clamps to work.right - width and the tip stays fully on
        // screen.
        const int x = std::clamp<int>(cursor.x + dpi.Scale(12), work.left, work.right - width);
        const int y = std::clamp<int>(cursor.y + dpi.Scale(16), work.top, work.bottom - height);
        // SWP_NOACTIVATE, together with MA_NOACTIVATE in OnMessage, keeps the dialog active while
        // the tip shows.
        SetWindowPos(hwnd(), HWND_TOPMOST, x, y, width, height, SWP_NOACTIVATE | SWP_SHOWWINDOW);
        InvalidateRect(hwnd(), nullptr, TRUE);
        // Setting the timer with the same ID again restarts the countdown, so a new text gets its
        // full eight seconds.
        SetTimer(hwnd(), kTipTimer, kTipSeconds * 1000, nullptr);
    }
    void Hide() {
        if (hwnd()) ShowWindow(hwnd(), SW_HIDE);
    }
    bool shown() const { return hwnd() && IsWindowVisible(hwnd()); }
    const std::wstring& text() const { return text_; }

  protected:
    // The text is laid out with the same 6-pixel padding and 14-pixel right margin that Show
    // measured with, so the wrapped lines fit the window sized there.
    bool OnPaint() override {
        win::PaintDC paint(hwnd());
        RECT client{};
        GetClientRect(hwnd(), &client);
        FillRect(paint.get(), &client, GetSysColorBrush(COLOR_INFOBK));
        const ui::Dpi dpi = ui::Dpi::Of(hwnd());
        win::SelectedObject selected(paint.get(), font_.get());
        SetBkMode(paint.get(), TRANSPARENT);
        SetTextColor(paint.get(), GetSysColor(COLOR_INFOTEXT));
        RECT text = client;
        InflateRect(&text, -dpi.Scale(6), -dpi.Scale(6));
        text.right -= dpi.Scale(14);
        DrawTextW(paint.get(), text_.c_str(), -1, &text, DT_WORDBREAK);
        // The close mark in the top right corner.
        RECT close{client.right - dpi.Scale(14), dpi.Scale(2), client.right - dpi.Scale(2),
                   dpi.Scale(14)};
        DrawTextW(paint.get(), L"\u00D7", 1, &close, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        return true;
    }
    bool OnTimer(UINT_PTR id) override {
        if (id != kTipTimer) return false;
        // The timer is killed as it fires, so a hidden tip gets no further ticks.
        KillTimer(hwnd(), kTipTimer);
        Hide();
        return true;
    }
    bool OnMouse(UINT message, POINT, WPARAM) override {
        // A press anywhere in the tip closes it, not only a press on the close mark.
        if (message == WM_LBUTTONDOWN) Hide();
        return message == WM_LBUTTONDOWN;
    }
    std::optional<LRESULT> OnMessage(UINT message, WPARAM, LPARAM) override {
        if (message == WM_MOUSEACTIVATE) return MA_NOACTIVATE;
        return std::nullopt;
    }

  private:
    std::wstring text_;
    win::UniqueFont font_;
};

// ---- the wake strip preview ---------------------------------------------------------------------

// `pDesktop`: a small picture of the screen with the strip `asTR` on it and its size handle `P1`.
// Dragging the strip moves it along its edge; dragging the handle resizes it.
class StripPreviewWindow : public ui::Window {
  public:
    std::function<void(const PreviewStrip&)> onDragged;  // position changed by dragging
    std::function<void(int length, int thickness)> onResized;

    bool Create(HWND parent, int id, const RECT& place) {
        return ui::Window::Create({L"Vellumpad.StripPreview", 0, nullptr, IDC_ARROW},
                                  {.exStyle = WS_EX_CLIENTEDGE,
                                   .style = WS_CHILD | WS_VISIBLE,
                                   .title = L"",
                                   .x = place.left,
                                   .y = place.top,
                                   .width = place.right - place.left,
                                   .height = place.bottom - place.top,
                                   .parent = parent,
                                   .childId = id});
    }
    // The dialog's computed values are stored and the preview repaints; an empty strip means
    // nothing is drawn and no drag can start.
    void Set(const StripPreview& preview, std::optional<PreviewStrip> strip, int edge,
             COLORREF colour, bool enabled) {
        preview_ = preview;
        strip_ = strip;
        edge_ = edge;
        colour_ = colour;
        enabled_ = enabled;
        if (hwnd()) InvalidateRect(hwnd(), nullptr, FALSE);
    }

  protected:
    bool OnEraseBackground(HDC) override { return true; }
    bool OnPaint() override {
        win::PaintDC paint(hwnd());
        RECT client{};
        GetClientRect(hwnd(), &client);
        // A disabled preview uses the face and gray-text colours instead of the desktop and strip
        // colours.
        FillRect(paint.get(), &client,
                 GetSysColorBrush(enabled_ ? COLOR_BACKGROUND : COLOR_BTNFACE));
        if (!strip_) return true;
        const RECT strip = StripRect();
        ui::SolidColour fill(enabled_ ? colour_ : GetSysColor(COLOR_GRAYTEXT));
        FillRect(paint.get(), &strip, fill.brush());
        const RECT handle = HandleRect();
        FillRect(paint.get(), &handle, GetSysColorBrush(COLOR_WINDOWTEXT));
        return true;
    }
    bool OnMouse(UINT message, POINT client, WPARAM) override {
        // Mouse input is ignored while the preview is disabled or has no strip. A press on the
        // handle resizes, a press on the strip moves, and a press elsewhere does nothing; the
        // capture keeps moves outside the window reaching the drag.
        if (!enabled_ || !strip_) return false;
        switch (message) {
            case WM_LBUTTONDOWN: {
                const RECT handle = HandleRect(), strip = StripRect();
                if (PtInRect(&handle, client)) {
                    dragging_ = Drag::Handle;
                } else if (PtInRect(&strip, client)) {
                    dragging_ = Drag::Strip;
                } else {
                    return true;
                }
                dragStart_ = client;
                dragStrip_ = *strip_;
                SetCapture(hwnd());
                return true;
            }
            case WM_MOUSEMOVE: {
                const RECT handle = HandleRect();
                // The sizing cursor shows over the handle and during a handle drag, and its
                // diagonal follows the corner the handle is on.
                if (dragging_ == Drag::Handle || PtInRect(&handle, client)) {
                    SetCursor(LoadCursorW(nullptr, edge_ == 2 ? IDC_SIZENESW : IDC_SIZENWSE));
                }
                if (dragging_ == Drag::None) return true;
                // Offsets are measured from the press point and applied to the strip as it was at
                // the press, so rounding does not build up over many moves.
                const int dx = ToTwipsX(client.x - dragStart_.x),
                          dy = ToTwipsY(client.y - dragStart_.y);
                PreviewStrip moved = dragStrip_;
                if (dragging_ == Drag::Strip) {
                    // Edge 0 moves the strip sideways and any other edge moves it up and down.
                    // Example: with previewHeight 2000 and height 500, top stays within 0..1500.
                    if (edge_ == 0) {
                        moved.left =
                            std::clamp(dragStrip_.left + dx, 0, preview_.previewWidth - 20);
                    } else {
                        moved.top = std::clamp(dragStrip_.top + dy, 0,
                                               std::max(0, preview_.previewHeight - moved.height));
                    }
                    strip_ = moved;
                    if (onDragged) onDragged(moved);
                } else {
                    // With the handle on the left (edge 2), dragging left grows the width, so dx
                    // is negated. Only onResized reports the new sizes: the dialog writes them
                    // into the boxes, whose EN_CHANGE runs UpdatePreview and sends the strip back
                    // through Set.
                    moved.width = std::clamp(dragStrip_.width + (edge_ == 2 ? -dx : dx),
                                             kStripSizeMin, kStripSizeMax);
                    moved.height = std::clamp(dragStrip_.height + dy, kStripSizeMin, kStripSizeMax);
                    if (onResized) onResized(moved.width, moved.height);
                }
                InvalidateRect(hwnd(), nullptr, FALSE);
                return true;
            }
            case WM_LBUTTONUP:
                dragging_ = Drag::None;
                ReleaseCapture();
                return true;
            default:
                return false;
        }
    }

  private:
    enum class Drag { None, Strip, Handle };
    int ToPixelsX(int twips) const {
        RECT client{};
        GetClientRect(hwnd(), &client);
        // Preview units map linearly onto the client area: with previewWidth 3000 and a 150-pixel
        // client, 600 units give MulDiv(600, 150, 3000) = 30 pixels.
        return MulDiv(twips, client.right, preview_.previewWidth);
    }
    int ToPixelsY(int twips) const {
        RECT client{};
        GetClientRect(hwnd(), &client);
        return MulDiv(twips, client.bottom, preview_.previewHeight);
    }
    int ToTwipsX(int pixels) const {
        RECT client{};
        GetClientRect(hwnd(), &client);
        // An empty client area gives 0 instead of dividing by zero.
        return client.right ? MulDiv(pixels, preview_.previewWidth, client.right) : 0;
    }
    int ToTwipsY(int pixels) const {
        RECT client{};
        GetClientRect(hwnd(), &client);
        return client.bottom ? MulDiv(pixels, preview_.previewHeight, client.bottom) : 0;
    }
    RECT StripRect() const {
        const PreviewStrip& s = *strip_;
        RECT rect{ToPixelsX(s.left), ToPixelsY(s.top), ToPixelsX(s.left + s.width),
                  ToPixelsY(s.top + s.height)};
        // The strip is drawn at least 2 pixels wide and high, so a thin strip stays visible and
        // can be grabbed.
        rect.right = std::max(rect.right, rect.left + 2);
        rect.bottom = std::max(rect.bottom, rect.top + 2);
        return rect;
    }
    RECT HandleRect() const {
        const RECT strip = StripRect();
        // The handle is a square 96 units wide after scaling, at least 4 pixels, in the strip's
        // bottom corner: bottom left for edge 2, bottom right otherwise.
        const int size = std::max(4, ToPixelsX(96));
        const int x = edge_ == 2 ? strip.left : strip.right - size;
        return {x, strip.bottom - size, x + size, strip.bottom};
    }

    StripPreview preview_;
    std::optional<PreviewStrip> strip_;
    int edge_ = 0;
    COLORREF colour_ = 0;
    bool enabled_ = true;
    Drag dragging_ = Drag::None;
    POINT dragStart_{};
    // The strip as it was at the press; every move during a drag starts from this copy.
    PreviewStrip dragStrip_;
};

// ---- the dialog -------------------------------------------------------------------------------

OptionsDialog::OptionsDialog(Settings& settings, const TextCatalogue& texts, OptionsHost& host)
    : ui::Dialog([&texts](int id) { return texts.GetText(id); }),
      settings_(settings),
      texts_(texts),
      host_(host) {}

OptionsDialog::~OptionsDialog() = default;

// Every page's controls are laid out in one template, on top of each other, in dialog units;
// ShowPage later leaves one page visible.
bool OptionsDialog::Open() {
    using T = ui::DialogTemplate;
    constexpr DWORD kCheck = BS_AUTOCHECKBOX | WS_TABSTOP;
    constexpr DWORD kList = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
    constexpr DWORD kEdit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
    constexpr DWORD kGroup = BS_GROUPBOX;
    ui::DialogTemplate d(ui::Placeholder<kTextOptionsOptions>, 320, 262);
    // General
    d.Add(T::kButton, IDC_FrAllgopt, ui::Placeholder<kTextGeneralOptions>, kGroup, 10, 22, 300,
          136);
    const std::pair<int, const wchar_t*> general[] = {
        {IDC_RunAtStartup, ui::Placeholder<kTextRunAtStartup>},
        {IDC_WarnRemovableMedia, ui::Placeholder<kTextWarnIfRemovableMediaIn>},
        {IDC_SaveClipboardOnExit, ui::Placeholder<kTextSaveClipboardOnExit>},
        {IDC_ChkFoc, ui::Placeholder<kTextSetFocusOnWakeup>},
        {IDC_ChkFocReset, ui::Placeholder<kTextResetOriginalFocusWhenGoing>},
        {IDC_EscapeSleeps, ui::Placeholder<kTextSleepIfEscapeIsPressed>},
        {IDC_ChkURLopen, ui::Placeholder<kTextOpenInternetURLWhenDouble>},
        {IDC_ChkKontxt, ui::Placeholder<kTextShowVellumpadInTheContext>},
        {IDC_ChkIgnoreFocusCtrlChars, ui::Placeholder<kTextFocuslessInputIgnoreControlCharacters>},
        {IDC_chkStartNoSleep, ui::Placeholder<kTextOpenDirectlyWhenBeingRun>}};
    short y = 34;
    for (auto [id, text] : general) {
        // Ten general check boxes sit 12 units apart from y 34 to 142, inside the group box that
        // spans 22..158.
        d.Add(T::kButton, id, text, kCheck, 16, y, 288, 11);
        y += 12;
    }
    d.Add(T::kButton, IDC_FrSN, ui::Placeholder<kTextDefaultNote>, kGroup, 10, 162, 300, 32);
    d.Add(T::kStatic, IDC_LabSN, ui::Placeholder<kTextOpenAtStart>, SS_LEFT, 16, 176, 118, 10);
    d.Add(T::kCombo, IDC_CombSN, L"", kList, 136, 174, 168, 120);
    // Interface
    d.Add(T::kButton, IDC_FrSprach, ui::Placeholder<kTextLanguage>, kGroup, 10, 22, 146, 32);
    d.Add(T::kCombo, IDC_CombLang, L"", kList, 16, 35, 134, 120);
    d.Add(T::kButton, IDC_FrCaret, ui::Placeholder<kTextTextCursorSize>, kGroup, 164, 22, 146, 32);
    d.Add(T::kCombo, IDC_ComCaret, L"", kList, 170, 35, 134, 80);
    d.Add(T::kButton, IDC_Frame1, ui::Placeholder<kTextVellumpadSColors>, kGroup, 10, 58, 300, 32);
    d.Add(T::kCombo, IDC_Combo1, L"", kList, 16, 71, 124, 80);
    d.Add(T::kStatic, IDC_Label1, L"", SS_NOTIFY | WS_BORDER, 146, 72, 22, 11);
    d.Add(T::kButton, IDC_Command7, ui::Placeholder<kTextChange>, BS_PUSHBUTTON | WS_TABSTOP, 174,
          70, 62, 14);
    d.Add(T::kButton, IDC_Command3, ui::Placeholder<kTextDefault>, BS_PUSHBUTTON | WS_TABSTOP, 242,
          70, 62, 14);
    d.Add(T::kButton, IDC_FrTransp, ui::Placeholder<kTextTransparencyOnlyWindows2000Or>, kGroup, 10,
          94, 300, 30);
    d.Add(T::kButton, IDC_ChkTransp, ui::Placeholder<kTextEnableTransparency>, kCheck, 16, 107, 96,
          11);
    d.Add(T::kStatic, IDC_LabTransp1, ui::Placeholder<kTextInvisible>, SS_RIGHT, 112, 108, 44, 10);
    d.Add(0x84, IDC_ScrollTransp, L"", SBS_HORZ | WS_TABSTOP, 160, 107, 96, 10);
    d.Add(T::kStatic, IDC_LabTransp2, ui::Placeholder<kTextVisible>, SS_LEFT, 260, 108, 44, 10);
    d.Add(T::kButton, IDC_Command4, ui::Placeholder<kTextChangeFont>, BS_PUSHBUTTON | WS_TABSTOP,
          10, 130, 90, 14);
    d.Add(T::kButton, IDC_Animation, ui::Placeholder<kTextAnimation>, kCheck, 110, 132, 90, 11);
    d.Add(T::kCombo, IDC_CombAnim, L"", kList, 204, 130, 106, 60);
    const std::pair<int, const wchar_t*> switches[] = {
        {IDC_AlwaysOnTop, ui::Placeholder<kTextAlwaysOnTop>},
        {IDC_ShowStatusBar, ui::Placeholder<kTextShowStatusBar>},
        {IDC_ChkDragdrop, ui::Placeholder<kTextAllowDragDropOutOf>},
        {IDC_ChkTime, ui::Placeholder<kTextShowDateAndTimeIn>},
        {IDC_ChkTaskbar, ui::Placeholder<kTextShowVellumpadInTaskbar>},
        {IDC_XpStyles, ui::Placeholder<kTextUseWindowsXPStyles>}};
    y = 152;
    // The six switches step 13 units down from y 152, so the last one sits at 217.
    for (auto [id, text] : switches) {
        d.Add(T::kButton, id, text, kCheck, 10, y, 300, 11);
        y += 13;
    }
    // Sleep Mode
    d.Add(T::kStatic, IDC_LabdescrSlaf, ui::Placeholder<kTextBeingInSleepModeVellumpad>, SS_LEFT,
          10, 22, 300, 10);
    d.Add(T::kButton, IDC_ChkSchlWieA, ui::Placeholder<kTextWakeUpLine>, kCheck, 10, 35, 140, 11);
    d.Add(T::kStatic, IDC_LabPos, ui::Placeholder<kTextDayCondition>, SS_LEFT, 132, 51, 48, 10);
    d.Add(T::kEdit, IDC_TxtPos, L"", kEdit | ES_NUMBER, 182, 49, 40, 12);
    d.Add(T::kCombo, IDC_CombPos, L"", kList, 226, 49, 60, 60);
    d.Add(T::kStatic, IDC_LabLang, ui::Placeholder<kTextWakeUpLineThickness>, SS_LEFT, 132, 67, 48,
          10);
    d.Add(T::kEdit, IDC_TxtLang, L"", kEdit | ES_NUMBER, 182, 65, 40, 12);
    d.Add(T::kStatic, IDC_LabHoch, ui::Placeholder<kTextWakeUpLineLength>, SS_LEFT, 132, 83, 48,
          10);
    d.Add(T::kEdit, IDC_TxtHoch, L"", kEdit | ES_NUMBER, 182, 81, 40, 12);
    d.Add(T::kButton, IDC_ChkStreifz, ui::Placeholder<kTextDelayWakeupBy>, kCheck, 132, 98, 100,
          11);
    // The delay box starts with "150" and the autosave box with "3" in the template; Load
    // overwrites both.
    d.Add(T::kEdit, IDC_TxtStreifz, L"150", kEdit | ES_NUMBER, 234, 97, 36, 12);
    d.Add(T::kStatic, IDC_LabMs, L"ms", SS_LEFT, 274, 99, 20, 10);
    d.Add(T::kStatic, IDC_LabZoeger, ui::Placeholder<kTextPenColor>, SS_LEFT, 10, 116, 300, 20);
    d.Add(T::kButton, IDC_ChkSchlWieH, ui::Placeholder<kTextHotkey>, kCheck, 10, 140, 140, 11);
    d.Add(T::kButton, IDC_FrSchlHotk, L"", kGroup, 10, 151, 300, 30);
    d.Add(T::kStatic, IDC_Label11, ui::Placeholder<kTextWakeUpHotkey>, SS_LEFT, 16, 165, 150, 10);
    d.Add(T::kButton, IDC_ChkAutosleep, ui::Placeholder<kTextGoAutomaticallyIntoSleepMode>, kCheck,
          10, 188, 300, 11);
    // Misc
    d.Add(T::kButton, IDC_FrKeys, ui::Placeholder<kTextVolumeHotkeysOptions>, kGroup, 10, 22, 300,
          70);
    d.Add(T::kStatic, IDC_LabKeys1, ui::Placeholder<kTextDown>, SS_LEFT, 16, 37, 40, 10);
    d.Add(T::kCombo, IDC_ComKeys1, L"", kList, 58, 35, 56, 160);
    d.Add(T::kStatic, IDC_LabKeys2, ui::Placeholder<kTextMute>, SS_LEFT, 124, 37, 40, 10);
    d.Add(T::kCombo, IDC_ComKeys2, L"", kList, 166, 35, 56, 160);
    d.Add(T::kStatic, IDC_LabKeys3, ui::Placeholder<kTextUp>, SS_LEFT, 16, 54, 40, 10);
    d.Add(T::kCombo, IDC_ComKeys3, L"", kList, 58, 52, 56, 160);
    d.Add(T::kStatic, IDC_LabKeys4, ui::Placeholder<kTextMax>, SS_LEFT, 124, 54, 40, 10);
    d.Add(T::kCombo, IDC_ComKeys4, L"", kList, 166, 52, 56, 160);
    d.Add(T::kStatic, IDC_Label6, ui::Placeholder<kTextTheVolumeHotkeysAreDisabled>, SS_LEFT, 16,
          70, 288, 18);
    d.Add(T::kButton, IDC_ChkVolScale, ui::Placeholder<kTextShowVolumeScale>, kCheck, 10, 98, 146,
          11);
    d.Add(T::kButton, IDC_ChkKeys, ui::Placeholder<kTextLogarithmicVolumeScale>, kCheck, 164, 98,
          146, 11);
    d.Add(T::kButton, IDC_FrAutsav, ui::Placeholder<kTextAutoSave>, kGroup, 10, 114, 300, 30);
    d.Add(T::kButton, IDC_ChkAutsav, ui::Placeholder<kTextSaveTheNotesAutomatically>, kCheck, 16,
          127, 150, 11);
    d.Add(T::kStatic, IDC_LabEvery, ui::Placeholder<kTextEvery>, SS_RIGHT, 168, 128, 34, 10);
    d.Add(T::kEdit, IDC_TxtAutosav, L"3", kEdit | ES_NUMBER, 206, 126, 24, 12);
    d.Add(T::kStatic, IDC_LabMinutes, ui::Placeholder<kTextMinutes>, SS_LEFT, 234, 128, 60, 10);
    d.Add(T::kButton, IDC_FrmLocat, ui::Placeholder<kTextVellumpadDataPath>, kGroup, 10, 148, 300,
          30);
    d.Add(T::kStatic, IDC_Label10, ui::Placeholder<kTextVellumpadsOptions>, SS_LEFT, 16, 162, 72,
          10);
    d.Add(T::kEdit, IDC_TxtLocat, L"", kEdit, 90, 160, 190, 12);
    d.Add(T::kButton, IDC_CmdLocatBrws, L"...", BS_PUSHBUTTON | WS_TABSTOP, 284, 159, 20, 14);
    d.Add(T::kButton, IDC_cmdTransfer, ui::Placeholder<kTextTransferVellumpadSDataAnd>,
          BS_PUSHBUTTON | WS_TABSTOP, 10, 184, 300, 14);
    // The bottom row and "?".
    // The version check on the left, room for its longer translations; OK and Cancel right.
    d.Add(T::kButton, IDC_Command1, ui::Placeholder<kTextOK>, BS_DEFPUSHBUTTON | WS_TABSTOP, 188,
          242, 60, 14);
    d.Add(T::kButton, IDC_Command2, ui::Placeholder<kTextCancel>, BS_PUSHBUTTON | WS_TABSTOP, 252,
          242, 60, 14);
    d.Add(T::kButton, IDC_Command6, ui::Placeholder<kTextCheckForNewVersion>,
          BS_PUSHBUTTON | WS_TABSTOP, 8, 242, 150, 14);
    // The "?" is a push-like auto check box, and its checked state is help mode, read back in
    // OnCommand.
    d.Add(T::kButton, IDC_Hilf, L"?", BS_AUTOCHECKBOX | BS_PUSHLIKE | WS_TABSTOP, 300, 3, 14, 12);
    // Being modeless, this returns as soon as the window exists; the outcome comes later through
    // OnOk, OnCancel and OnDestroy.
    return CreateModeless(host_.MainWindow(), d) != nullptr;
}

void OptionsDialog::BringToFront() {
    if (hwnd()) SetForegroundWindow(hwnd());
}

void OptionsDialog::OnInit() {
    // Order matters: the special controls must exist before Load sets the hotkey and the preview,
    // and the lists must be filled before Load selects their items. The wake hotkey stays
    // suspended until OnOk or OnDestroy registers it again.
    CreateSpecialControls();
    FillLists();
    Load();
    ShowPage(0);
    host_.SuspendWakeHotkey();
}

void OptionsDialog::CreateSpecialControls() {
    const ui::Dpi dpi = ui::Dpi::Of(hwnd());
    const HFONT font = reinterpret_cast<HFONT>(SendMessageW(hwnd(), WM_GETFONT, 0, 0));
    // The tab strip under the pages: created first in place, then put below every control.
    tabStrip_.Create(hwnd(), IDC_TabStrip1, DialogUnits(4, 4, 312, 232));
    // The dialog's font is handed to the strip so the tab captions are measured in it, and
    // SetCaption then lays them out.
    SendMessageW(tabStrip_.hwnd(), WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    tabStrip_.SetCaption(T(kTextGeneral) + L"|" + T(kTextInterface) + L"|" + T(kTextSleepMode) +
                         L"|" + T(kTextMisc) + L"|");
    tabStrip_.SetNumberOfTabs(kPageCount);
    // Each tab change, whether by click, arrow or SetActiveTab, shows the matching page.
    tabStrip_.afterTabChange = [this](int page) { ShowPage(page); };
    // Below every control, so that the pages paint over it (it comes last with Tab).
    SetWindowPos(tabStrip_.hwnd(), HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);

    // "?" in Arial 8.25 bold.
    helpFont_ = ui::CreatePointFont(L"Arial", 8, dpi, FW_BOLD);
    ui::SetFont(Item(IDC_Hilf), helpFont_.get());

    // The hot key control `HotKey1`.
    const RECT hot = DialogUnits(170, 163, 100, 12);
    // The hotkey control is created without WS_VISIBLE.
    HWND hotkey =
        CreateWindowExW(WS_EX_CLIENTEDGE, HOTKEY_CLASSW, L"", WS_CHILD | WS_TABSTOP, hot.left,
                        hot.top, hot.right - hot.left, hot.bottom - hot.top, hwnd(),
                        reinterpret_cast<HMENU>(IDC_HotKey1), GetModuleHandleW(nullptr), nullptr);
    ui::SetFont(hotkey, font);
    // No key without a modifier, no key with Shift alone: Alt takes their place.
    SendMessageW(hotkey, HKM_SETRULES, HKCOMB_NONE | HKCOMB_S, MAKELPARAM(HOTKEYF_ALT, 0));
    // Placing it right after Label11 in the Z order also puts it there in the Tab order.
    SetWindowPos(hotkey, Item(IDC_Label11), 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);

    // The wake strip preview `pDesktop`, 2292 x 1452 twips.
    const RECT origin = DialogUnits(10, 49, 1, 1);
    // At 96 DPI the preview measures 2292 * 96 / 1440 = 152 by 1452 * 96 / 1440 = 96 pixels with
    // integer division; this is then scaled to the dialog's DPI, with the top left corner at
    // dialog units (10, 49).
    const RECT place{origin.left, origin.top, origin.left + dpi.Scale(2292 * 96 / 1440),
                     origin.top + dpi.Scale(1452 * 96 / 1440)};
    previewWindow_ = std::make_unique<StripPreviewWindow>();
    previewWindow_->Create(hwnd(), IDC_pDesktop, place);
    previewWindow_->onDragged = [this](const PreviewStrip& strip) {
        // A drag is turned back into a screen position for the current edge and written into the
        // position box. settingChecks_ keeps that box's EN_CHANGE from running OnPositionTyped,
        // which would check and place the strip again.
        strip_ = strip;
        const int edge = ComboIndex(Item(IDC_CombPos));
        lastPosition_ = ScreenPositionOf(preview_, edge, strip);
        settingChecks_ = true;
        SetItemText(IDC_TxtPos, std::to_wstring(lastPosition_));
        settingChecks_ = false;
    };
    previewWindow_->onResized = [this](int length, int thickness) {
        SetItemText(IDC_TxtLang, std::to_wstring(length));
        SetItemText(IDC_TxtHoch, std::to_wstring(thickness));
    };
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN),
              screenHeight = GetSystemMetrics(SM_CYSCREEN);
    const ui::Dpi system = ui::Dpi::System();
    // The preview stands for the primary screen, measured in twips at the system DPI.
    preview_.screenWidth = system.PixelsToTwips(screenWidth);
    preview_.screenHeight = system.PixelsToTwips(screenHeight);
}

void OptionsDialog::FillLists() {
    // The list items must keep their order, because Load and Read use item positions as values;
    // for example, CombAnim item 1 stands for animation kind 2.
    for (const auto& language : LanguageChoices()) AddItem(Item(IDC_CombLang), language.name);
    for (int id : {838, 839, 840}) AddItem(Item(IDC_ComCaret), T(id));
    for (int id : {185, 778, 779, 194}) AddItem(Item(IDC_Combo1), T(id));
    for (int id : {842, 843}) AddItem(Item(IDC_CombAnim), T(id));
    for (int id : {786, 787, 788}) AddItem(Item(IDC_CombPos), T(id));
    const std::wstring off = T(kTextOff);
    // All four volume lists get the same captions, so one index means the same key in every list.
    for (int list : {IDC_ComKeys1, IDC_ComKeys2, IDC_ComKeys3, IDC_ComKeys4}) {
        for (int i = 0; i < kVolumeKeyItemCount; ++i) AddItem(Item(list), VolumeKeyCaption(i, off));
    }
    // The start-note items are kept in startNotes_, so Load and WriteOptions can map between an
    // item index and the stored note.
    startNotes_ = StartNoteItems(settings_.store(), {T(kTextMainTextT), T(kTextTheLastNoteOpened),
                                                     T(kTextTheLastFileOpened)});
    for (const auto& item : startNotes_) AddItem(Item(IDC_CombSN), item.caption);
    // The range is set here, before Load puts the stored transparency on the bar.
    SendMessageW(Item(IDC_ScrollTransp), SBM_SETRANGE, kTransparencyMin, kTransparencyMax);
}

void OptionsDialog::Load() {
    const RunningOptions running = host_.Running();
    const OptionsValues v = LoadOptions(settings_, running, startNotes_);
    // loaded_ keeps the fields that no control shows; Read starts from it.
    loaded_ = v;
    // The running colours are kept apart from colours_ because colour edits reach the main window
    // at once, and any close but OK puts these back.
    coloursAtLoad_ = running.colours;
    // While settingChecks_ is set, the notifications these changes send do not reach the handlers;
    // the swatch, preview and enabling are updated once at the end.
    settingChecks_ = true;
    auto check = [&](int id, bool on) { SetChecked(id, on); };
    auto select = [&](int id, int index) { SendMessageW(Item(id), CB_SETCURSEL, index, 0); };
    check(IDC_RunAtStartup, v.autostart);
    check(IDC_WarnRemovableMedia, v.removableWarning);
    check(IDC_SaveClipboardOnExit, v.keepClipboard);
    check(IDC_ChkFoc, v.autoFocus);
    check(IDC_ChkFocReset, v.autoFocusRestore);
    check(IDC_EscapeSleeps, v.escapeSleeps);
    check(IDC_ChkURLopen, v.openUrl);
    check(IDC_ChkKontxt, v.shellVerbs);
    check(IDC_ChkIgnoreFocusCtrlChars, v.focuslessIgnoreChars);
    select(IDC_CombSN, v.startNoteIndex);
    check(IDC_chkStartNoSleep, v.startNoSleep);
    select(IDC_CombLang, v.languageIndex);
    select(IDC_ComCaret, v.caretSize);
    colours_ = v.colours;
    select(IDC_Combo1, 0);
    check(IDC_ChkTransp, v.transparencyOn);
    SendMessageW(Item(IDC_ScrollTransp), SBM_SETPOS, v.transparency, TRUE);
    check(IDC_Animation, v.animationOn);
    // Animation kind 2 is list item 1 and every other kind is item 0; Read maps item 1 back to 2
    // and item 0 to 1.
    select(IDC_CombAnim, v.animationKind == 2 ? 1 : 0);
    check(IDC_AlwaysOnTop, v.alwaysOnTop);
    check(IDC_ShowStatusBar, v.statusLine);
    check(IDC_ChkDragdrop, v.dragText);
    check(IDC_ChkTime, v.clock);
    check(IDC_ChkTaskbar, v.taskBar);
    check(IDC_XpStyles, v.xpStyles);
    check(IDC_ChkSchlWieA, v.wakeStrip);
    SetItemText(IDC_TxtPos, v.stripPosition);
    select(IDC_CombPos, v.stripEdge);
    SetItemText(IDC_TxtLang, v.stripLength);
    SetItemText(IDC_TxtHoch, v.stripThickness);
    check(IDC_ChkStreifz, v.wakeDelayOn);
    SetItemText(IDC_TxtStreifz, v.wakeDelay);
    check(IDC_ChkSchlWieH, v.wakeHotkey);
    // The control is filled only when the hotkey is on, so a disabled hotkey shows an empty
    // control; stored modifiers of 0 give flags 0.
    if (v.wakeHotkey) {
        SendMessageW(Item(IDC_HotKey1), HKM_SETHOTKEY,
                     MAKEWORD(v.hotkeyKey, v.hotkeyModifiers ? HotkeyFlags(v.hotkeyModifiers) : 0),
                     0);
    }
    check(IDC_ChkAutosleep, v.autoSleep);
    const int lists[] = {IDC_ComKeys1, IDC_ComKeys2, IDC_ComKeys3, IDC_ComKeys4};
    // Each stored key code is shown as its list position; Read maps positions back with
    // VolumeKeyCode.
    for (int i = 0; i < 4; ++i) select(lists[i], VolumeKeyIndex(v.volumeKeys[i]));
    // This is passed to CheckOptions on OK, and OnOk sets it again after the all-off warning.
    allKeysOffAtLoad_ = AllVolumeKeysOff(v.volumeKeys);
    // ShowPage shows Label6 only while this is set.
    volumeKeysOff_ = !host_.Running().volumeKeysOn;
    check(IDC_ChkVolScale, v.volumeScale);
    check(IDC_ChkKeys, v.logScale);
    check(IDC_ChkAutsav, v.autosaveOn);
    SetItemText(IDC_TxtAutosav, v.autosaveMinutes);
    SetItemText(IDC_TxtLocat, v.dataFolder);
    // This is the last valid strip position; a stored text that is not a number starts it at 3000.
    lastPosition_ = static_cast<int>(ParseInteger(v.stripPosition).value_or(3000));
    settingChecks_ = false;
    ShowColourOfItem();
    UpdatePreview();
    UpdateEnabling();
}

OptionsValues OptionsDialog::Read() const {
    // Because Read starts from loaded_, fields without a control keep their loaded values; text
    // boxes come back as typed and are checked later by CheckOptions.
    OptionsValues v = loaded_;
    v.autostart = Checked(IDC_RunAtStartup);
    v.removableWarning = Checked(IDC_WarnRemovableMedia);
    v.keepClipboard = Checked(IDC_SaveClipboardOnExit);
    v.autoFocus = Checked(IDC_ChkFoc);
    v.autoFocusRestore = Checked(IDC_ChkFocReset);
    v.escapeSleeps = Checked(IDC_EscapeSleeps);
    v.openUrl = Checked(IDC_ChkURLopen);
    v.shellVerbs = Checked(IDC_ChkKontxt);
    v.focuslessIgnoreChars = Checked(IDC_ChkIgnoreFocusCtrlChars);
    v.startNoteIndex = ComboIndex(Item(IDC_CombSN));
    v.startNoSleep = Checked(IDC_chkStartNoSleep);
    v.languageIndex = ComboIndex(Item(IDC_CombLang));
    v.caretSize = ComboIndex(Item(IDC_ComCaret));
    v.colours = colours_;
    v.transparencyOn = Checked(IDC_ChkTransp);
    v.transparency = static_cast<int>(SendMessageW(Item(IDC_ScrollTransp), SBM_GETPOS, 0, 0));
    v.animationOn = Checked(IDC_Animation);
    v.animationKind = ComboIndex(Item(IDC_CombAnim)) == 1 ? 2 : 1;
    v.alwaysOnTop = Checked(IDC_AlwaysOnTop);
    v.statusLine = Checked(IDC_ShowStatusBar);
    v.dragText = Checked(IDC_ChkDragdrop);
    v.clock = Checked(IDC_ChkTime);
    v.taskBar = Checked(IDC_ChkTaskbar);
    v.xpStyles = Checked(IDC_XpStyles);
    v.wakeStrip = Checked(IDC_ChkSchlWieA);
    v.stripEdge = ComboIndex(Item(IDC_CombPos));
    v.stripPosition = ItemText(IDC_TxtPos);
    v.stripLength = ItemText(IDC_TxtLang);
    v.stripThickness = ItemText(IDC_TxtHoch);
    v.wakeDelayOn = Checked(IDC_ChkStreifz);
    v.wakeDelay = ItemText(IDC_TxtStreifz);
    v.wakeHotkey = Checked(IDC_ChkSchlWieH);
    // HKM_GETHOTKEY gives the virtual key in the low byte and the HOTKEYF_ flags in the high byte,
    // which are turned into the stored 1/2/4 code.
    const auto hot = static_cast<WORD>(SendMessageW(Item(IDC_HotKey1), HKM_GETHOTKEY, 0, 0));
    v.hotkeyKey = LOBYTE(hot);
    v.hotkeyModifiers = StoredModifiers(HIBYTE(hot));
    v.autoSleep = Checked(IDC_ChkAutosleep);
    const int lists[] = {IDC_ComKeys1, IDC_ComKeys2, IDC_ComKeys3, IDC_ComKeys4};
    for (int i = 0; i < 4; ++i) v.volumeKeys[i] = VolumeKeyCode(ComboIndex(Item(lists[i])));
    v.volumeScale = Checked(IDC_ChkVolScale);
    v.logScale = Checked(IDC_ChkKeys);
    v.autosaveOn = Checked(IDC_ChkAutsav);
    v.autosaveMinutes = ItemText(IDC_TxtAutosav);
    v.dataFolder = std::wstring(TrimBlanks(ItemText(IDC_TxtLocat)));
    return v;
}

int OptionsDialog::PageOf(int id) const {
    const auto found = Pages().find(id);
    return found == Pages().end() ? -1 : found->second;
}

void OptionsDialog::ShowPage(int page) {
    // The chosen page's controls are shown and every other mapped control is hidden; controls
    // outside Pages() are left as they are.
    for (const auto& [id, onPage] : Pages()) {
        if (id == IDC_Label6) {
            // The hint how to turn the volume keys back on, only while they are off.
            ShowWindow(Item(id), onPage == page && volumeKeysOff_ ? SW_SHOW : SW_HIDE);
            continue;
        }
        // The ID ranges can contain IDs without a control, and those are skipped.
        if (HWND control = Item(id)) ShowWindow(control, onPage == page ? SW_SHOW : SW_HIDE);
    }
    // The comparison stops the round trip: SetActiveTab raises afterTabChange, whose ShowPage then
    // finds the tab already active.
    if (tabStrip_.hwnd() && tabStrip_.activeTab() != page) tabStrip_.SetActiveTab(page);
}

void OptionsDialog::UpdateEnabling() {
    Enable(IDC_ScrollTransp, Checked(IDC_ChkTransp));
    Enable(IDC_CombAnim, Checked(IDC_Animation));
    Enable(IDC_TxtAutosav, Checked(IDC_ChkAutsav));
    const bool strip = Checked(IDC_ChkSchlWieA);
    for (int id : {IDC_TxtPos, IDC_TxtLang, IDC_TxtHoch, IDC_CombPos, IDC_ChkStreifz, IDC_LabPos,
                   IDC_LabLang, IDC_LabHoch, IDC_LabMs}) {
        Enable(id, strip);
    }
    // The delay box needs both the wake strip and its delay switch to be on.
    Enable(IDC_TxtStreifz, strip && Checked(IDC_ChkStreifz));
    const bool hotkey = Checked(IDC_ChkSchlWieH);
    Enable(IDC_HotKey1, hotkey);
    Enable(IDC_Label11, hotkey);
    // UpdateEnabling ends with the preview, because the preview draws in gray while the wake strip
    // is off.
    UpdatePreview();
}

void OptionsDialog::UpdatePreview() {
    // Until CreateSpecialControls has run there is no preview to update.
    if (!previewWindow_) return;
    const int edge = ComboIndex(Item(IDC_CombPos));
    // Length and thickness come from the boxes when they parse within 1..100000; otherwise they
    // come from the current strip, or 250 and 50 when there is none.
    const int length = static_cast<int>(
        ParseIntegerIn(ItemText(IDC_TxtLang), 1, 100000).value_or(strip_ ? strip_->width : 250));
    const int thickness = static_cast<int>(
        ParseIntegerIn(ItemText(IDC_TxtHoch), 1, 100000).value_or(strip_ ? strip_->height : 50));
    // The strip is placed at lastPosition_. If that no longer fits, for example after a switch to
    // a shorter edge, it goes to 0 and lastPosition_ is reset; if neither fits, strip_ keeps its
    // old value.
    if (auto placed = PlaceInPreview(preview_, edge, lastPosition_, length, thickness)) {
        strip_ = placed;
    } else if (auto start = PlaceInPreview(preview_, edge, 0, length, thickness)) {
        strip_ = start;
        lastPosition_ = 0;
    }
    previewWindow_->Set(preview_, strip_, edge, colours_[kColourStrip], Checked(IDC_ChkSchlWieA));
}

void OptionsDialog::OnPositionTyped() {
    if (settingChecks_) return;
    const auto typed = ParseInteger(ItemText(IDC_TxtPos));
    // Text that is not a number is left as typed, without a beep.
    if (!typed) return;
    const int edge = ComboIndex(Item(IDC_CombPos));
    const int length = strip_ ? strip_->width : 250, thickness = strip_ ? strip_->height : 50;
    if (typed > INT32_MAX ||
        !PlaceInPreview(preview_, edge, static_cast<int>(*typed), length, thickness)) {
        // Outside the screen: the box shows the last good position again.
        MessageBeep(MB_OK);
        // settingChecks_ keeps the restored text from coming back into this handler through
        // EN_CHANGE.
        settingChecks_ = true;
        SetItemText(IDC_TxtPos, std::to_wstring(lastPosition_));
        settingChecks_ = false;
        return;
    }
    lastPosition_ = static_cast<int>(*typed);
    UpdatePreview();
}

void OptionsDialog::OnCommand(int id, int code, HWND) {
    // Every command is muted while settingChecks_ is set. In help mode any button click except "?"
    // goes to HelpClick, which always returns true, so the click never acts.
    if (settingChecks_) return;
    if (code == BN_CLICKED && helpMode_ && id != IDC_Hilf && HelpClick(id)) return;
    switch (id) {
        case IDC_Command1:
            if (code == BN_CLICKED) OnOk();
            return;
        case IDC_Command2:
            if (code == BN_CLICKED) OnCancel();
            return;
        case IDC_Command6:
            if (code == BN_CLICKED) host_.OpenUpdateCheck(hwnd());
            return;
        case IDC_Hilf:
            helpMode_ = Checked(IDC_Hilf);
            // Turning help mode off also hides a tip that is showing.
            if (!helpMode_ && tip_) tip_->Hide();
            return;
        case IDC_Command4:
            if (code == BN_CLICKED) host_.ChangeFont(hwnd());
            return;
        case IDC_Command7:
            if (code == BN_CLICKED) PickColour();
            return;
        case IDC_Command3:
            if (code == BN_CLICKED) {
                const int item = ComboIndex(Item(IDC_Combo1));
                // Default puts back the built-in colour for the chosen item, with the same effects
                // as picking a colour.
                SetColourItem(item, kDefaultColours[item]);
            }
            return;
        case IDC_Combo1:
            if (code == CBN_SELCHANGE) ShowColourOfItem();
            return;
        case IDC_CombPos:
            if (code == CBN_SELCHANGE) UpdatePreview();
            return;
        case IDC_TxtPos:
            if (code == EN_CHANGE) OnPositionTyped();
            return;
        case IDC_TxtLang:
        case IDC_TxtHoch:
            if (code == EN_CHANGE) UpdatePreview();
            return;
        case IDC_ChkSchlWieH:
            if (code == BN_CLICKED) {
                const bool on = Checked(IDC_ChkSchlWieH);
                // Turning the hotkey on presets Ctrl+Shift+Q, and turning it off clears the
                // control, so Read then stores key 0.
                SendMessageW(Item(IDC_HotKey1), HKM_SETHOTKEY,
                             on ? MAKEWORD('Q', HOTKEYF_CONTROL | HOTKEYF_SHIFT) : 0, 0);
                UpdateEnabling();
            }
            return;
        case IDC_CmdLocatBrws:
            if (code == BN_CLICKED) BrowseFolder();
            return;
        case IDC_cmdTransfer:
            if (code != BN_CLICKED) return;
            // The dialog goes as Cancel has it, then the export wizard opens.
            OnCancel();
            host_.OpenTransfer();
            return;
        default:
            // Any other check box click refreshes which controls are enabled.
            if (code == BN_CLICKED && IsCheckBox(id)) UpdateEnabling();
            return;
    }
}

bool OptionsDialog::HelpClick(int id) {
    // In help mode a click explains instead of acting; a check box goes back to how it was.
    if (IsCheckBox(id)) {
        // An auto check box has already toggled itself before BN_CLICKED arrives, so flipping it
        // back under settingChecks_ leaves it as it was.
        settingChecks_ = true;
        SetChecked(id, !Checked(id));
        settingChecks_ = false;
    }
    ShowHelp(id);
    return true;
}

void OptionsDialog::ShowHelp(int id) {
    const int text = HelpTextOf(id);
    if (text == 0) return;
    if (!tip_) tip_ = std::make_unique<HelpTip>();
    // The transfer button's help is its own caption; every other control uses its catalogue text.
    tip_->Show(hwnd(), id == IDC_cmdTransfer ? ItemText(id) : T(text));
}

std::optional<INT_PTR> OptionsDialog::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_SETCURSOR:
            // In help mode the cursor is the help arrow over everything but "?". A dialog
            // procedure passes its result through DWLP_MSGRESULT, which is why TRUE is stored
            // there.
            if (helpMode_ && reinterpret_cast<HWND>(wParam) != Item(IDC_Hilf)) {
                SetCursor(LoadCursorW(nullptr, IDC_HELP));
                SetWindowLongPtrW(hwnd(), DWLP_MSGRESULT, TRUE);
                return TRUE;
            }
            return std::nullopt;
        case WM_PARENTNOTIFY:
            // Lists, boxes and the strip in help mode: a press shows their help.
            if (helpMode_ && LOWORD(wParam) == WM_LBUTTONDOWN) {
                POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
                HWND child = ChildWindowFromPointEx(hwnd(), point, CWP_SKIPINVISIBLE);
                const int id = child ? GetDlgCtrlID(child) : 0;
                if (id && !IsCheckBox(id) && GetDlgCtrlID(child) != IDC_Hilf) {
                    wchar_t className[32] = {};
                    GetClassNameW(child, className, 32);
                    if (lstrcmpiW(className, L"Button") != 0) ShowHelp(id);
                }
            }
            return std::nullopt;
        case WM_CTLCOLORSTATIC:
            // The swatch label takes its colour from swatch_, which ShowColourOfItem sets.
            if (reinterpret_cast<HWND>(lParam) == Item(IDC_Label1)) {
                return static_cast<INT_PTR>(
                    ui::ControlColours(reinterpret_cast<HDC>(wParam), swatch_));
            }
            return std::nullopt;
        case WM_HSCROLL:
            // The bar does not move by itself: each scroll code becomes a new position, 1 per
            // arrow and 25 per page, which is clamped to the transparency range and set. Example:
            // at kTransparencyMax - 10, a page right asks for +25 and stops at kTransparencyMax.
            if (reinterpret_cast<HWND>(lParam) == Item(IDC_ScrollTransp)) {
                HWND bar = Item(IDC_ScrollTransp);
                int position = static_cast<int>(SendMessageW(bar, SBM_GETPOS, 0, 0));
                switch (LOWORD(wParam)) {
                    case SB_LINELEFT:
                        position -= 1;
                        break;
                    case SB_LINERIGHT:
                        position += 1;
                        break;
                    case SB_PAGELEFT:
                        position -= 25;
                        break;
                    case SB_PAGERIGHT:
                        position += 25;
                        break;
                    case SB_THUMBTRACK:
                    case SB_THUMBPOSITION:
                        position = HIWORD(wParam);
                        break;
                    case SB_LEFT:
                        position = kTransparencyMin;
                        break;
                    case SB_RIGHT:
                        position = kTransparencyMax;
                        break;
                    default:
                        break;
                }
                SendMessageW(bar, SBM_SETPOS,
                             std::clamp(position, kTransparencyMin, kTransparencyMax), TRUE);
                return TRUE;
            }
            return std::nullopt;
        default:
            return std::nullopt;
    }
}

void OptionsDialog::ShowColourOfItem() {
    const int item = ComboIndex(Item(IDC_Combo1));
    swatch_.Set(colours_[item]);
    InvalidateRect(Item(IDC_Label1), nullptr, TRUE);
}

void OptionsDialog::SetColourItem(int item, uint32_t colour) {
    // Items 0 to 2 go straight to the main window; any later item only changes the preview, which
    // draws kColourStrip.
    colours_[item] = colour;
    ShowColourOfItem();
    if (item < 3) {
        // The dialog edits the running colour array: the window shows the change at once.
        host_.SetWindowColours({colours_[0], colours_[1], colours_[2]});
    } else {
        UpdatePreview();
    }
}

void OptionsDialog::PickColour() {
    // The custom colour slots are static, so they persist between openings of the picker while the
    // program runs.
    static COLORREF custom[16] = {};
    const int item = ComboIndex(Item(IDC_Combo1));
    CHOOSECOLORW choose{};
    choose.lStructSize = sizeof(choose);
    choose.hwndOwner = hwnd();
    choose.rgbResult = colours_[item];
    choose.lpCustColors = custom;
    choose.Flags = CC_RGBINIT | CC_FULLOPEN;
    if (ChooseColorW(&choose)) {
        SetColourItem(item, choose.rgbResult);
    } else if (CommDlgExtendedError() != 0) {
        MessageBoxW(hwnd(),
                    T(kTextErrorMakingTheColorPalette,
                      L"Fehler, ihr Computer hat nicht genug Spiecher für die Farbverwaltung!")
                        .c_str(),
                    L"Vellumpad", MB_OK | MB_ICONERROR);
    }
}

void OptionsDialog::BrowseFolder() {
    BROWSEINFOW browse{};
    browse.hwndOwner = hwnd();
    browse.lpszTitle = L" ";
    browse.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
    PIDLIST_ABSOLUTE chosen = SHBrowseForFolderW(&browse);
    // Cancelling the folder browser changes nothing. The chosen folder only goes into the box, to
    // be applied on OK, and the shell's item list is freed either way.
    if (!chosen) return;
    wchar_t path[MAX_PATH] = {};
    if (SHGetPathFromIDListW(chosen, path)) SetItemText(IDC_TxtLocat, path);
    CoTaskMemFree(chosen);
}

void OptionsDialog::ShowFailure(int textId, bool systemModal) {
    std::wstring text = T(textId);
    MessageBoxW(hwnd(), text.c_str(), L"Vellumpad",
                MB_OK | MB_ICONWARNING | (systemModal ? MB_SYSTEMMODAL : 0));
}

bool OptionsDialog::ConfirmDataFolder(const std::wstring& folder) {
    const std::wstring running = host_.Running().notesFolder;
    // The same folder as the running one, compared without regard to case, needs no question. A
    // UNC path, which starts with two backslashes, first needs a Yes to the network warning.
    if (EqualsNoCase(folder, running)) return true;
    if (folder.starts_with(L"\\\\") &&
        MessageBoxW(hwnd(), T(kTextTheChosenFolderIsOn).c_str(), L"Vellumpad",
                    MB_YESNO | MB_ICONWARNING) != IDYES) {
        return false;
    }
    const int answer = MessageBoxW(hwnd(), T(kTextYouHaveChangedThePath).c_str(), L"Vellumpad",
                                   MB_YESNOCANCEL | MB_ICONQUESTION);
    // Yes copies the note files across, No switches without copying, and Cancel aborts; the main
    // note is shown before anything is copied.
    if (answer == IDCANCEL) return false;
    host_.SwitchToMainNote();
    if (answer == IDYES) {
        // quickText.dat, the side notes and the toolbar files, copied by the shell with its own
        // progress and overwrite questions. The list is double-NUL terminated.
        std::wstring from;
        for (const wchar_t* pattern : {L"quickText.dat", L"quicktmp.*", L"quickbar.*"}) {
            const std::wstring path = running + L"\\" + pattern;
            WIN32_FIND_DATAW found{};
            // Each pattern that matches at least one file adds one entry, and the shell expands
            // the wildcards itself when copying.
            if (!win::UniqueFind(FindFirstFileW(path.c_str(), &found))) continue;
            from += path;
            from.push_back(L'\0');
        }
        // When nothing matched, no copy is made and the folder is switched anyway.
        if (!from.empty()) {
            from.push_back(L'\0');
            std::wstring to = folder;
            to.push_back(L'\0');
            to.push_back(L'\0');
            SHFILEOPSTRUCTW operation{};
            operation.hwnd = hwnd();
            operation.wFunc = FO_COPY;
            operation.pFrom = from.c_str();
            operation.pTo = to.c_str();
            operation.fFlags = FOF_FILESONLY;
            // A failed or cancelled copy leaves the running folder unchanged and keeps the dialog
            // open.
            if (SHFileOperationW(&operation) != 0 || operation.fAnyOperationsAborted) {
                const std::wstring message =
                    T(kTextError) + L"! " + T(kTextInvalidPathForTheVellumpads);
                MessageBoxW(hwnd(), message.c_str(), L"Vellumpad", MB_OK | MB_ICONERROR);
                return false;
            }
        }
    }
    host_.SetNotesFolder(folder);
    return true;
}

void OptionsDialog::OnOk() {
    // In help mode OK explains itself instead of acting.
    if (helpMode_) {
        ShowHelp(IDC_Command1);
        return;
    }
    // The steps run in order: check, confirm the folder, write, update the manifest, then the
    // hotkey. A failure in a check, the folder or the hotkey returns with the dialog open and the
    // entries kept.
    OptionsValues v = Read();
    const OkCheck check =
        CheckOptions(v, allKeysOffAtLoad_, [](const std::wstring& path) { return IsFolder(path); });
    // The all-off warning does not stop OK: the volume switch is turned off and allKeysOffAtLoad_
    // is set, which is the value CheckOptions gets on the next OK.
    if (check.allVolumeKeysOffWarning) {
        MessageBoxW(hwnd(), T(kTextYouHaveDisabledAllFour).c_str(), L"Vellumpad",
                    MB_OK | MB_ICONINFORMATION);
        host_.SetVolumeSwitchOff();
        allKeysOffAtLoad_ = true;
    }
    if (check.uncheckHotkey) {
        SetChecked(IDC_ChkSchlWieH, false);
        v.wakeHotkey = false;
        UpdateEnabling();
    }
    if (check.failureText) {
        // Each failure text ID maps to the control that gets the focus, so at() needs every
        // failure text CheckOptions returns to be listed here. The page holding that control is
        // shown before the message appears.
        static const std::map<int, int> focus = {{758, IDC_ComKeys1},    {845, IDC_TxtAutosav},
                                                 {699, IDC_TxtLang},     {700, IDC_TxtHoch},
                                                 {818, IDC_TxtStreifz},  {865, IDC_HotKey1},
                                                 {866, IDC_ChkSchlWieA}, {861, IDC_TxtLocat}};
        const int control = focus.at(check.failureText);
        ShowPage(PageOf(control));
        ShowFailure(check.failureText, check.failureSystemModal);
        SetFocus(Item(control));
        return;
    }
    // Trailing slashes go first, so "D:\notes\" compares equal to a running folder "D:\notes".
    if (!ConfirmDataFolder(WithoutTrailingSlashes(v.dataFolder))) return;

    // 9: the language; a restart message in the chosen language when it changed.
    const RunningOptions running = host_.Running();
    const int offset = LanguageOffsetFor(v.languageIndex);
    // This compares list positions: the chosen language against the one that the running offset
    // and German mode map to.
    const bool changed =
        v.languageIndex != LanguageIndex(running.languageOffset, running.germanMode);
    // 10 and 11: the values in their order.
    WriteContext context;
    context.selectedNoteButton = host_.SelectedNoteButton();
    context.startNotes = startNotes_;
    context.programFolder = running.programFolder;
    // With a strip in the preview, its stored position is recomputed using the typed length and
    // thickness; without one, lastPosition_ is stored.
    if (strip_) {
        PreviewStrip stored = *strip_;
        stored.width = static_cast<int>(ParseInteger(v.stripLength).value_or(stored.width));
        stored.height = static_cast<int>(ParseInteger(v.stripThickness).value_or(stored.height));
        context.stripPositionStored = StoredStripPosition(preview_, v.stripEdge, stored);
    } else {
        context.stripPositionStored = lastPosition_;
    }
    WriteOptions(v, settings_, context);
    host_.SetLanguageOffset(offset);
    if (changed) {
        // The restart message comes from the chosen language's entry, so it is written in the new
        // language.
        MessageBoxW(hwnd(), LanguageChoices()[v.languageIndex].restartMessage, L"Vellumpad",
                    MB_OK | MB_ICONINFORMATION | MB_SYSTEMMODAL);
    }
    Guarded("options: manifest", [&] {
        const std::wstring manifest = running.programFolder + L"\\vellumpad.exe.manifest";
        // The manifest is written only when XP styles are turned on without one and deleted only
        // when they are turned off with one; otherwise the file is left alone.
        if (v.xpStyles && !running.manifestExists) {
            WriteFileAtomic(manifest, XpStylesManifest());
        } else if (!v.xpStyles && running.manifestExists) {
            DeleteFileW(manifest.c_str());
        }
    });
    // 12: the hotkey, registered before it is stored.
    const int previousKey = settings_.ReadWakeHotkey(),
              previousModifiers = settings_.ReadWakeHotkeyModifiers();
    WriteWakeHotkey(v, settings_);
    host_.ApplySettings();
    if (v.wakeHotkey && !host_.RegisterWakeHotkey()) {
        settings_.WriteNumber(setting::kWakeHotkey, previousKey);
        settings_.WriteNumber(setting::kWakeHotkeyModifiers, previousModifiers);
        ShowPage(2);
        SetFocus(Item(IDC_HotKey1));
        return;
    }
    // 13.
    closedByOk_ = true;
    Close(IDOK);
}

void OptionsDialog::OnCancel() {
    // In help mode Cancel explains itself instead of closing.
    if (helpMode_) {
        ShowHelp(IDC_Command2);
        return;
    }
    Close(IDCANCEL);  // the colours and the hotkey are put back as the dialog goes
}

void OptionsDialog::OnDestroy() {
    // The tip is a separate popup window, so it is destroyed along with the dialog.
    if (tip_) tip_->Destroy();
    if (!closedByOk_) {
        // Cancel, Escape, the close box or the owner's end: nothing was written; the colours
        // and the wake hotkey are what they were.
        host_.SetWindowColours(coloursAtLoad_);
        host_.RegisterWakeHotkey();
    }
    // The host is told last, once the colours and the hotkey are back in place.
    host_.OptionsClosed();
}

}  // namespace vp
