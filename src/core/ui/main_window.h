// The main window `Form1`: borderless with a sizing border, always on top, dragged by its
// background. It owns the frame's controls (title and clock, top-row buttons, note bar, tree
// and separator, the note `Text1`, the status line, the hidden command box `KomTxt` and the
// hotkey window `tPc`), lays them out in twips, and reports what the user asks for to its
// controller (the application).
#pragma once

#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/frame_layout.h"
#include "core/text_catalogue.h"
#include "core/ui/hotkey_window.h"
#include "core/ui/main_window_ids.h"
#include "platform/handles.h"
#include "ui/dpi.h"
#include "ui/drawing.h"
#include "ui/subclass.h"
#include "ui/window.h"

namespace vp {

// Menu entries of `kontext` (command ids). Entries without an action are shown disabled.
enum MenuId : UINT {
    kMenuNew = 1001,    // neu
    kMenuOpen,          // open
    kMenuSave,          // speiche
    kMenuSaveAs,        // speich
    kMenuSaveImage,     // SpechBild
    kMenuPrint,         // Druk
    kMenuOptions,       // optionen
    kMenuSleep,         // weg
    kMenuReminder,      // erinner
    kMenuSystemInfo,    // inf
    kMenuVolume,        // laut (hidden entry of the tools)
    kMenuCalculations,  // conv2
    kMenuConverter,     // unit converter
    kMenuScreenRuler,   // MnuScrDst
    kMenuReceive,       // mnuServ
    kMenuTaskManager,   // starten
    kMenuOwnPrograms,   // Eigene
    kMenuAddOwn,        // EigeneNeu
    kMenuHelp,          // hilf
    kMenuAbout,         // About
    kMenuExit,          // beenden
    kMenuRecent2,       // Letzte(2) .. Letzte(6)
    kMenuRecent6 = kMenuRecent2 + 4,
    kMenuOwnProgram1 = 1200,  // Eigene(1) .. Eigene(10)
};

// What the main window asks of the application.
class FrameController {
  public:
    virtual ~FrameController() = default;
    virtual void OnCommandBoxText(const std::wstring& text) = 0;  // KomTxt was set
    // Exit through the window (Alt+F4) or Windows ending the session; true lets it close.
    virtual bool OnExitRequested(bool windowsEnding) = 0;
    virtual void OnSleepRequested() = 0;
    virtual void OnMinuteTick() = 0;
    virtual void OnQuickTextChangedByUser(const std::wstring& text) = 0;
    // Enter in QuickText or its copy button: the quick text goes into the note.
    virtual void OnQuickTextPut() = 0;
    virtual void OnFocuslessSwitch(bool on) = 0;
    virtual void OnGiveBackGesture() = 0;  // Ctrl + right click on the status line's corner
};

// What the main window hands to the notes: the selector, the Zx box, the note text, the tree's
// notifications and dropped files. Set once the notes are wired in.
class NoteAreaListener {
  public:
    virtual ~NoteAreaListener() = default;
    virtual void OnOptionClicked(int index) = 0;  // Option1(index) pressed by the user
    virtual void OnZxScroll(int value) = 0;       // ScrlZnot moved to value
    virtual void OnZxMenuButton() = 0;            // CmdZnot
    virtual void OnNoteTextChanged() = 0;         // Text1 changed
    virtual bool OnTreeNotify(const NMHDR& header, LRESULT* result) = 0;
    virtual void OnFilesDropped(const std::vector<std::wstring>& paths) = 0;
};

struct FrameColours {
    COLORREF window = 12632256;    // farbe0
    COLORREF noteBack = 8421376;   // farbe1
    COLORREF noteText = 16777215;  // farbe2
};

class MainWindow : public ui::Window {
  public:
    MainWindow(HINSTANCE instance, const TextCatalogue& texts, FrameController& controller);
    ~MainWindow() override;

    static constexpr const wchar_t* kClassName = main_window::kClassName;

    // Creates the window hidden, at the designed size, with every control.
    bool Create();
    HWND handle() const { return hwnd(); }
    HWND note() const { return text1_; }         // Text1: the note's edit control
    HWND tree() const { return treeV_; }         // TreeV: filled by the note tree
    HWND commandBox() const { return komTxt_; }  // KomTxt
    HWND quickText() const { return quickText_; }
    HWND runButton() const { return runButton_; }  // barcmd2: the toolbar's run button
    HotkeyWindow& hotkeyWindow() { return tPc_; }
    // The note selector on the note bar and the image note.
    HWND option(int index) const { return options_[index]; }  // Option1(0..4)
    HWND zxText() const { return txtZnot_; }                  // TxtZnot
    HWND zxScroll() const { return scrlZnot_; }               // ScrlZnot
    HWND zxButton() const { return cmdZnot_; }                // CmdZnot
    HWND imageNote() const { return imgNote_; }               // ImgNote
    void SetNoteAreaListener(NoteAreaListener* listener) { noteArea_ = listener; }
    NoteAreaListener* noteAreaListener() const { return noteArea_; }

    // Menu entries and the note bar's command buttons (by their control id): an action enables
    // the entry or button; without one it stays disabled. An "(Empty)" recent entry stays
    // disabled whatever its action.
    void SetMenuAction(UINT id, std::function<void()> action);
    HWND reminderButton() const { return reminderButton_; }  // Barcmd1
    // The own programs of the tools menu (at most ten), each starting its action; none shows
    // the disabled placeholder "Empty".
    void SetOwnProgramEntries(const std::vector<std::pair<std::wstring, std::function<void()>>>&);
    void SetRecentFile(int n, const std::wstring& path);  // n = 2..6; empty: "(Empty)"
    std::wstring RecentFile(int n) const;
    void ShowMenu(POINT screenPoint);
    HMENU menu() const { return kontext_; }  // the main menu, with its submenus

    // Appearance and state.
    // Label1; a title shortened to fit shows the whole one as its tool tip (none when empty).
    void SetTitle(const std::wstring& title, const std::wstring& wholeTitle = {});
    // Whether a title fits left of the clock (or of the focusless-input button) with room to
    // spare: a longer caption is shortened by the notes.
    bool TitleFits(std::wstring_view title) const;
    void SetStatus(const std::wstring& text);  // Stat
    void SetColours(const FrameColours& colours);
    const FrameColours& colours() const { return colours_; }
    // The font of Text1 and QuickText; points is its size as stored (lfHeight is rounded).
    void SetNoteFont(const LOGFONTW& font, double points);
    const LOGFONTW& noteFont() const { return noteLogFont_; }
    double noteFontPoints() const { return noteFontPoints_; }
    // ChkVol, the volume hotkeys switch.
    bool volumeKeysChecked() const;
    void SetVolumeKeysChecked(bool on);
    // What the note bar's volume switch does on the user's click, with its new state.
    std::function<void(bool on)> onVolumeKeysSwitch;
    // The sketch pen on the bare note area: left-button presses there (and the moves and release
    // that follow) go to it first; it returns false when it does not take them (not drawing),
    // and they move the window as before. area is the note area in client pixels. It also gets
    // WM_SETCURSOR while the pointer is over that area: true when it set the pointer.
    std::function<bool(UINT message, POINT client, WPARAM keys, const RECT& area)> onNoteAreaMouse;
    // The sketch tools' bar (a child window), placed on the note bar after its buttons: as wide
    // as it asks for (in pixels, at a height in pixels), narrower when the bar has less room
    // before its copy button.
    void SetSketchBar(HWND bar, std::function<int(int height)> preferredWidth = {});
    void SetAlwaysOnTop(bool on);
    // Out of the topmost layer for a while (the exit questions), the setting unchanged: the
    // top timer or SetAlwaysOnTop(alwaysOnTop()) puts the window back.
    void LeaveTopmostLayer();
    bool alwaysOnTop() const { return alwaysOnTop_; }
    void SetTaskbarButton(bool shown);
    void SetStatusLineShown(bool shown);
    bool statusLineShown() const { return statusShown_; }
    void SetClockShown(bool shown);
    void SetEscapeSleeps(bool on) { escapeSleeps_ = on; }
    void SetLayoutMode(int mode);  // applied without animation
    int layoutMode() const { return LayoutModeOf(barShown_, content_.treeShown); }
    void ToggleTree();
    // The splitter's double click: its own widths, and a narrow tree reopens 500 twips wide.
    void ToggleTreeAtSeparator();
    void ToggleBar(bool animated);
    bool treeShown() const { return content_.treeShown; }
    void SetSeparatorRatio(double ratio);
    double separatorRatio() const { return content_.ratio; }
    void SetFocuslessSwitch(bool on, bool visible);  // OptKeyListen without acting
    void SetQuickText(const std::wstring& text);     // without treating it as typing
    // Empties QuickText as a change of the user's own (the toolbar control hears of it).
    void ClearQuickTextByUser() { SetWindowTextW(quickText_, L""); }
    std::wstring QuickText() const;
    void SetCommandBoxText(const std::wstring& text);  // empties the box with ""
    std::wstring CommandBoxText() const;

    // Window placement in twips.
    RECT BoundsInTwips() const;
    void SetBoundsInTwips(int left, int top, int width, int height);
    void Maximize();
    bool maximized() const;
    void ShowAwake(bool focusNote);
    void HideAsleep();
    void SetMinuteTimer(bool running);  // Timer1: stopped while the window sleeps
    bool shown() const;

    int dpi() const { return dpi_.value(); }
    double layoutFactor() const { return LayoutFactorForDpi(dpi_.value()); }
    int TwipsToPixels(int twips) const { return dpi_.TwipsToPixels(twips); }
    int PixelsToTwips(int pixels) const { return dpi_.PixelsToTwips(pixels); }

    // For tests: the last layout in twips.
    const FrameLayout& lastLayout() const { return layout_; }

    // Keys the message loop gives the frame first (Escape, context-menu key, Shift+F10).
    bool PreTranslate(const MSG& message);

  protected:
    bool OnCreate() override;
    void OnDestroy() override;
    bool OnClose() override;
    void OnSize(UINT kind, int width, int height) override;
    bool OnEraseBackground(HDC) override { return true; }  // painted whole in OnPaint
    bool OnPaint() override;
    bool OnCommand(int id, int code, HWND control) override;
    std::optional<LRESULT> OnNotify(const NMHDR& header) override;
    bool OnTimer(UINT_PTR id) override;
    bool OnMouse(UINT message, POINT client, WPARAM keys) override;
    std::optional<LRESULT> OnControlColour(UINT message, HDC dc, HWND control) override;
    void OnDpiChanged(int dpi, const RECT& suggested) override;
    std::optional<LRESULT> OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

  private:
    // The hidden owner that keeps the main window off the task bar.
    class HiddenOwner : public ui::Window {};
    // The bar between the tree and the note, dragged to share the width between them.
    class Separator : public ui::Window {
      public:
        explicit Separator(MainWindow& frame) : frame_(frame) {}

      protected:
        bool OnMouse(UINT message, POINT client, WPARAM keys) override;

      private:
        MainWindow& frame_;
        POINT dragFrom_{};
        int barLeftAtPress_ = 0;  // twips
    };

    // Computes the frame's layout and places the controls. While the window is hidden (during
    // the start, or asleep) only the note box follows at once, because a text put into it wraps
    // at its width; the other controls are placed once, just before the window shows.
    void Layout();
    enum class Placement { NoteOnly, All };
    void LayOut(Placement placement);
    void OnShowing();
    // The tooltips of the frame's buttons: made once the first paint is done (kTipsTimer), as
    // nothing shows them before the pointer has rested on a button.
    void CreateTips();
    void PaintFrame(HDC dc);
    bool OnDrawItem(const DRAWITEMSTRUCT& item);
    void OnZxScroll(UINT code);
    void OnDropFiles(HDROP drop);
    void OnLeftDown(POINT client);
    void OnMouseMove(POINT client);
    void OnLeftUp();
    void OnLeftDoubleClick(POINT client);
    void OnRightDown(POINT client, bool ctrl);
    // The splitter's left edge dragged to barLeft twips from the content area's left.
    void OnSeparatorDrag(int barLeft);

    void BuildMenu();
    void CreateFonts();
    void Place(HWND control, const TwipRect& rect, int offsetLeft = 0, int offsetTop = 0);
    int MeasureTwips(const std::wstring& text) const;
    void UpdateClock();
    bool InDragArea(POINT client) const;
    RECT StatusRect() const;
    // The note area with the margins around it, between the note bar and the status line.
    RECT NoteAreaRect() const;
    bool OnNoteAreaCursor();
    RECT TitleRect() const;
    void AddTool(HWND control, const std::wstring& tip);
    void UpdateTitleTip();
    bool RecentEntryEmpty(UINT id) const;

    HINSTANCE instance_;
    const TextCatalogue& texts_;
    FrameController& controller_;

    HiddenOwner owner_;
    Separator separator_{*this};
    ui::Subclass commandBox_;     // KomTxt: every text set into it is handled at once
    ui::Subclass quickTextKeys_;  // QuickText: Enter puts its text into the note
    HWND text1_ = nullptr, treeV_ = nullptr, treeSep_ = nullptr, imgNote_ = nullptr;
    HWND komTxt_ = nullptr, quickText_ = nullptr, copyQuickText_ = nullptr;
    HWND optKeyListen_ = nullptr;
    HWND treeButton_ = nullptr;   // Command5
    HWND barButton_ = nullptr;    // Command7
    HWND menuButton_ = nullptr;   // Command6
    HWND sleepButton_ = nullptr;  // Command1
    HWND runButton_ = nullptr;       // barcmd2
    HWND reminderButton_ = nullptr;  // Barcmd1
    HWND chkVol_ = nullptr, chkTop_ = nullptr;
    HWND options_[5] = {};
    HWND sketchBar_ = nullptr;
    std::function<int(int height)> sketchBarWidth_;
    HWND txtZnot_ = nullptr, scrlZnot_ = nullptr, cmdZnot_ = nullptr;
    HWND tooltip_ = nullptr;
    HotkeyWindow tPc_;
    NoteAreaListener* noteArea_ = nullptr;

    win::UniqueMenu menuBar_;  // holds `kontext` as its one submenu
    HMENU kontext_ = nullptr, recentMenu_ = nullptr, toolsMenu_ = nullptr;
    std::map<UINT, std::function<void()>> menuActions_;
    std::wstring recentFiles_[7];

    win::UniqueFont uiFont_, noteFont_;
    LOGFONTW noteLogFont_{};
    bool noteFontSet_ = false;
    ui::SolidColour windowColour_, noteColour_;
    double noteFontPoints_ = 10;
    FrameColours colours_;

    std::wstring title_, titleTip_, status_, clockText_;
    bool clockShown_ = false, clockFirstTick_ = false;
    bool statusShown_ = true, barShown_ = false, alwaysOnTop_ = true;
    bool settingQuickText_ = false, settingSwitch_ = false, escapeSleeps_ = true;
    ContentState content_;
    FrameLayout layout_;
    bool controlsPlaced_ = false;  // false: a layout waits for the window to show
    ui::Dpi dpi_;

    bool dragging_ = false;
    POINT dragStart_{};
    RECT dragWindowStart_{};
};

}  // namespace vp
