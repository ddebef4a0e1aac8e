// The main window's names that other code and the tests share: its window class, the ids of
// its controls and the ids of every timer set on it (the window's own and those of the wiring
// that subclasses it), so that no two users of the window pick the same timer id.
#pragma once

namespace vp::main_window {

inline constexpr wchar_t kClassName[] = L"Vellumpad.Form1";

enum ControlId : unsigned {
    kIdText1 = 100,  // the note
    kIdTreeV,        // the note tree
    kIdTreeSep,
    kIdImgNote,
    kIdKomTxt,  // the hidden command box
    kIdQuickText,
    kIdCopyQuickText,
    kIdOptKeyListen,
    kIdTreeButton,      // Command5: shows or hides the note tree
    kIdBarButton,       // Command7: shows or hides the toolbar
    kIdMenuButton,      // Command6: the main menu
    kIdSleepButton,     // Command1: sleep
    kIdRunButton,       // barcmd2: the toolbar's run box
    kIdReminderButton,  // Barcmd1: the reminder list
    kIdChkVol,
    kIdChkTop,
    kIdOption0,  // Option1(0..4): the main note and the first side notes
    kIdTxtZnot = kIdOption0 + 5,
    kIdScrlZnot,
    kIdCmdZnot,
};

enum TimerId : unsigned {
    kTimer1 = 1,                   // the minute timer: autosave and reminders
    kTmrClk = 2,                   // the clock in the status line
    kTopTimer = 3,                 // the always-on-top repair
    kStartDragDropTimer = 0x4F4C,  // drag and drop is registered once the loop runs
    kAutoSleepTimer = 0x5E01,      // 5 ms after the focus left: sleep when set so
    kTopRepairTimer = 0x5E02,      // 100 ms after a wake, once
    kTipsTimer = 0x5E03,           // once, when no paint is pending: the buttons' tooltips
};

}  // namespace vp::main_window
