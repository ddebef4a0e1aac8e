/*
 * Runs a modal wizard that creates or edits one reminder task in a store slot. It has five steps
 * (name, days, time, action, finish) plus a detailed day page reached from the days step.
 * ShowModal resolves the slot, builds the window and every page's controls in Create and
 * CreatePages, fills them from the stored task in LoadTask, then runs a modal loop until done_ is
 * set. Each Next click validates the current page into draft_, and Finish hands draft_ to
 * AddOrReplaceTask. UpdateEnabled keeps controls enabled to match the radio buttons, and a
 * quickbar snapshot written during the action step is deleted on exit unless the saved task refers
 * to it.
 */
#include "remind/ui/reminder_wizard.h"

#include <commctrl.h>
#include <commdlg.h>
#include <mmsystem.h>

#include "base/file_encoding.h"
#include "core/settings_keys.h"
#include "remind/day_summary.h"
#include "remind/quickbar_snapshot.h"
#include "remind/scheduler.h"
#include "texts/text_ids.h"
#include "ui/controls.h"
#include "ui/drawing.h"
#include "ui/modal.h"

#include "remind/ui/day_condition_page.h"

namespace vp {
namespace {

// Step numbers, which are also the indices into pages_. kFinish is the highest, so ShowStep's loop
// over five lists covers every page.
constexpr int kName = 0, kDays = 1, kTime = 2, kAction = 3, kFinish = 4;
// This is not a page index. ShowStep maps it to page -1 so that no pages_ list is shown, and
// OnBack returns from it to kDays.
constexpr int kDetailedStep = 15;  // the detailed day page, between days and time

// Pads to at least two characters: 7 gives "07", and 12 stays "12".
std::wstring TwoDigits(int value) {
    std::wstring text = std::to_wstring(value);
    return text.size() < 2 ? L"0" + text : text;
}

// The title of a side-note entry: the part after its last tab, "µ" or Greek mu.
std::wstring SideNoteTitle(const std::wstring& entry) {
    // For "x\tyµTitle" the last separator is the "µ", so the title is "Title". An entry with none
    // of the three characters is returned whole, and a separator at the very end gives an empty
    // title.
    const size_t at = entry.find_last_of(L"\t\u00b5\u03bc");
    return at == std::wstring::npos ? entry : entry.substr(at + 1);
}

}  // namespace

ReminderWizard::ReminderWizard(WizardEnvironment environment) : env_(std::move(environment)) {}

ReminderWizard::~ReminderWizard() { Destroy(); }

// Passes both the id and the German string on to env_.texts.GetText.
std::wstring ReminderWizard::Text(int id, const wchar_t* german) const {
    return env_.texts.GetText(id, german);
}

// Reads the length first and allocates one extra character for the terminator that GetWindowTextW
// writes, then trims it. A missing control has length 0 and yields an empty string.
std::wstring ReminderWizard::BoxText(int id) const {
    HWND box = GetDlgItem(hwnd(), id);
    const int length = GetWindowTextLengthW(box);
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    GetWindowTextW(box, text.data(), length + 1);
    text.resize(static_cast<size_t>(length));
    return text;
}

// Only BST_CHECKED counts; an indeterminate state reads as unchecked.
bool ReminderWizard::Checked(int id) const { return IsDlgButtonChecked(hwnd(), id) == BST_CHECKED; }
void ReminderWizard::Check(int id, bool on) {
    CheckDlgButton(hwnd(), id, on ? BST_CHECKED : BST_UNCHECKED);
}

// Returns true only when the user answers Yes.
bool ReminderWizard::Ask(const std::wstring& text, const std::wstring& caption) {
    return MessageBoxW(hwnd(), text.c_str(), caption.c_str(),
                       MB_YESNO | MB_ICONQUESTION | MB_SYSTEMMODAL) == IDYES;
}

void ReminderWizard::Tell(const std::wstring& text) {
    MessageBoxW(hwnd(), text.c_str(), Text(kTextReminderNoteFiles).c_str(),
                MB_OK | MB_ICONEXCLAMATION);
}

// Only an in-range slot that holds a task is edited. Zero, negative, too-large or free slots all
// become -1, and later code treats slot_ > 0 as "editing" and slot_ < 0 as "new task".
bool ReminderWizard::ShowModal(HWND owner, int slot) {
    slot_ =
        slot > 0 && slot <= env_.store.slotCount() && !env_.store.Task(slot).IsFree() ? slot : -1;
    // These flags and the snapshot path are reset on every call, so a second ShowModal on the same
    // object starts clean.
    done_ = saved_ = false;
    newSnapshot_.clear();
    if (!Create(owner)) return false;
    LoadTask();
    ShowStep(kName);
    ShowWindow(hwnd(), SW_SHOW);
    SetForegroundWindow(hwnd());
    HWND name = GetDlgItem(hwnd(), kIdName);
    SetFocus(name);
    SendMessageW(name, EM_SETSEL, 0, -1);
    // The loop ends once done_ is true, which OnClose, Cancel and Finish set.
    ui::RunModalLoop(hwnd(), owner, {[this] { return done_; }, {}});
    // Cancelled, or the saved task shows something else: the snapshot would be an orphan.
    if (!newSnapshot_.empty() && !(saved_ && draft_.action == L"VLAD" + newSnapshot_))
        env_.files.Delete(newSnapshot_);
    newSnapshot_.clear();
    // Dropping the detailed page here lets the next Create build a fresh one.
    detailedPage_.reset();
    Destroy();
    // True only when Finish ran and the task was handed to the store.
    return saved_;
}

bool ReminderWizard::Create(HWND owner) {
    // The month calendar and up-down classes must be registered before CreatePages adds those
    // controls.
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_DATE_CLASSES | ICC_UPDOWN_CLASS};
    InitCommonControlsEx(&controls);
    dpi_ = ui::Dpi::System();
    font_ = ui::CreateMessageFont(dpi_);
    headingFont_ = ui::CreateMessageFont(dpi_, true);

    ui::WindowSpec spec;
    spec.exStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT | WS_EX_TOPMOST;
    spec.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
    const std::wstring title = Text(kTextCreateNewReminderTask);
    spec.title = title;
    spec.parent = owner;
    // The window size is 540 by 430 at 96 DPI, scaled to the system DPI.
    ui::CentreOnWorkArea(spec, dpi_.Scale(540), dpi_.Scale(430));
    // On failure ShowModal returns false without loading a task or entering the loop.
    if (!ui::Window::Create({kClassName, 0, GetSysColorBrush(COLOR_BTNFACE)}, spec)) return false;

    // 96-DPI pixels.
    HWND window = hwnd();
    // The heading, separator and three buttons go straight to the window and not into pages_, so
    // ShowStep never hides them.
    ui::AddControl(window, {L"STATIC", kIdHeading, L"", WS_VISIBLE, 16, 12, 508, 36}, dpi_,
                   headingFont_.get());
    ui::AddControl(window, {L"STATIC", 0, L"", WS_VISIBLE | SS_ETCHEDHORZ, 0, 380, 540, 2}, dpi_,
                   nullptr);
    ui::AddControl(window,
                   {L"BUTTON", kIdBack, Text(kTextBack), WS_VISIBLE | WS_TABSTOP, 246, 392, 88, 28},
                   dpi_, font_.get());
    ui::AddControl(window,
                   {L"BUTTON", kIdNext, Text(kTextNext), WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON,
                    340, 392, 88, 28},
                   dpi_, font_.get());
    ui::AddControl(
        window,
        {L"BUTTON", kIdCancel, Text(kTextCancel), WS_VISIBLE | WS_TABSTOP, 436, 392, 88, 28}, dpi_,
        font_.get());
    CreatePages();
    return true;
}

// The control is recorded in pages_[page] only when creation succeeded, so ShowStep never touches
// a null handle. page must lie in 0 to 4.
HWND ReminderWizard::Add(int page, const wchar_t* className, const std::wstring& text, DWORD style,
                         int x, int y, int width, int height, int id, DWORD exStyle) {
    HWND control = ui::AddControl(
        hwnd(), {className, id, text, style, x, y, width, height, exStyle}, dpi_, font_.get());
    if (control) pages_[page].push_back(control);
    return control;
}

void ReminderWizard::CreatePages() {
    const DWORD radio = WS_TABSTOP | BS_AUTORADIOBUTTON, edit = WS_TABSTOP | ES_AUTOHSCROLL;
    const DWORD list = WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST;
    // Name.
    Add(kName, L"STATIC", L"", 0, 16, 60, 508, 120, kIdIntro);
    Add(kName, L"EDIT", L"", edit, 16, 190, 340, 24, kIdName, WS_EX_CLIENTEDGE);

    // ErTag: certain day in a month calendar, every day, or the detailed page.
    Add(kDays, L"BUTTON", Text(kTextCertainDay), radio | WS_GROUP, 16, 60, 190, 22, kIdCertainDay);
    Add(kDays, L"BUTTON", Text(kTextEveryDay), radio, 16, 88, 190, 22, kIdEveryDay);
    Add(kDays, L"BUTTON", Text(kTextMorePreciselySpecified), radio, 16, 116, 190, 22, kIdDetailed);
    // Created at a token 6 by 6 size, then resized to the calendar's minimum required rectangle
    // plus 2 pixels.
    HWND calendar =
        Add(kDays, MONTHCAL_CLASSW, L"", WS_TABSTOP | WS_BORDER, 230, 60, 6, 6, kIdCalendar);
    if (calendar) {
        RECT minimum{};
        MonthCal_GetMinReqRect(calendar, &minimum);
        SetWindowPos(calendar, nullptr, 0, 0, minimum.right - minimum.left + 2,
                     minimum.bottom - minimum.top + 2, SWP_NOMOVE | SWP_NOZORDER);
    } else {
        // Without the calendar class: three boxes for day, month and year.
        Add(kDays, L"STATIC", Text(kTextDay), 0, 230, 60, 60, 20, 0);
        // GetDlgItem for kIdCalendar returning null is what switches LoadTask, UpdateEnabled and
        // ValidateDays over to these three boxes.
        Add(kDays, L"EDIT", L"", edit | ES_NUMBER, 230, 82, 40, 24, kIdDayBox, WS_EX_CLIENTEDGE);
        Add(kDays, L"STATIC", Text(kTextMonth), 0, 290, 60, 60, 20, 0);
        Add(kDays, L"EDIT", L"", edit | ES_NUMBER, 290, 82, 40, 24, kIdMonthBox, WS_EX_CLIENTEDGE);
        Add(kDays, L"STATIC", Text(kTextYear), 0, 350, 60, 60, 20, 0);
        Add(kDays, L"EDIT", L"", edit | ES_NUMBER, 350, 82, 60, 24, kIdYearBox, WS_EX_CLIENTEDGE);
    }
    Add(kDays, L"STATIC", Text(kTextExampleOfAPreciseCondition), 0, 16, 270, 508, 100, kIdDayHint);

    // The detailed page gets its own environment whose text callback and pointers all lead back to
    // this wizard's env_.
    win::DayConditionPageEnvironment detailedEnvironment;
    detailedEnvironment.text = [this](int id, std::wstring_view german) {
        return env_.texts.GetText(id, german);
    };
    detailedEnvironment.germanMode = env_.texts.germanMode();
    detailedEnvironment.language = SummaryLanguageFor(env_.texts.germanMode(), env_.texts.offset());
    detailedEnvironment.names = &env_.locale;
    detailedEnvironment.clock = &env_.clock;
    detailedEnvironment.messages = &env_.messages;
    detailedPage_ = std::make_unique<win::DayConditionPage>(detailedEnvironment);
    // If the page cannot be created it is dropped. The detailed option then stays inert:
    // ValidateDays returns false for it, so Next does nothing.
    if (!detailedPage_->Create(hwnd(), dpi_.Scale(16), dpi_.Scale(52))) detailedPage_.reset();
    // Kept hidden until ShowStep shows it for kDetailedStep.
    if (detailedPage_) ShowWindow(detailedPage_->hwnd(), SW_HIDE);

    // ErZeit.
    Add(kTime, L"BUTTON", Text(kTextAtTheStartOfVellumpad), radio | WS_GROUP, 16, 60, 300, 22,
        kIdOptRun);
    Add(kTime, L"BUTTON", Text(kTextAtACertainTime), radio, 16, 92, 220, 22, kIdOptZeit);
    HWND zeit = Add(kTime, L"EDIT", L"", edit, 250, 91, 60, 24, kIdZeit, WS_EX_CLIENTEDGE);
    // Five characters are enough for "HH:MM".
    SendMessageW(zeit, EM_SETLIMITTEXT, 5, 0);
    HWND spin = Add(kTime, UPDOWN_CLASSW, L"", UDS_ARROWKEYS, 312, 91, 18, 24, kIdZeitSpin);
    // The range is wide so the up-down never stops at its own limits; OnNotify computes the new
    // time from the box text and does its own wrapping.
    SendMessageW(spin, UDM_SETRANGE32, static_cast<WPARAM>(-1000000), 1000000);
    HWND format = Add(kTime, L"STATIC", L"(24h format)", 0, 340, 95, 120, 20, kIdZeit24h);
    // The 24h hint is kept only in English. Popping it from pages_ stops ShowStep from showing it
    // again, and this relies on it being the last control added to the time page.
    if (env_.texts.germanMode() || env_.texts.offset() != lang::kEnglish)
        ShowWindow(format, SW_HIDE), pages_[kTime].pop_back();
    Add(kTime, L"BUTTON", Text(kTextAtSystemShutdownOrWhen), radio, 16, 124, 480, 22, kIdOptExit);
    Add(kTime, L"BUTTON", Text(kTextInACertainInterval), radio, 16, 156, 220, 22, kIdOptInt);
    Add(kTime, L"STATIC", Text(kTextEvery), 0, 250, 159, 50, 20, kIdEvery1);
    // The interval and idle boxes start at 90 minutes, and LoadTask then writes the task's values
    // over them.
    Add(kTime, L"EDIT", L"90", edit | ES_NUMBER, 300, 155, 60, 24, kIdTxtInt, WS_EX_CLIENTEDGE);
    Add(kTime, L"STATIC", Text(kTextMinutes), 0, 366, 159, 80, 20, kIdMinutes1);
    Add(kTime, L"BUTTON", Text(kTextWhenIdleForMoreThan), radio, 16, 188, 220, 22, kIdOptIdl);
    Add(kTime, L"EDIT", L"90", edit | ES_NUMBER, 300, 187, 60, 24, kIdTxtIdl, WS_EX_CLIENTEDGE);
    Add(kTime, L"STATIC", Text(kTextMinutes), 0, 366, 191, 80, 20, kIdMinutes2);

    // ErMach.
    Add(kAction, L"STATIC", Text(kTextChooseAnActionAndFill), 0, 16, 52, 508, 20, kIdMachHint);
    Add(kAction, L"BUTTON", Text(kTextAlertAText), radio | WS_GROUP, 16, 76, 300, 22, kIdOptText);
    Add(kAction, L"EDIT", L"",
        WS_TABSTOP | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL, 36, 100, 488, 50,
        kIdTxtText, WS_EX_CLIENTEDGE);
    Add(kAction, L"BUTTON", Text(kTextOpenATextfileInVellumpad), radio, 16, 158, 240, 22,
        kIdOptDat);
    // The order of these entries matters. Index 0 enables the file box and its browse button,
    // index 2 swaps in the side-note list, and ValidateAction casts the selected index to
    // OpenKind.
    HWND combDat = Add(kAction, L"COMBOBOX", L"", list, 260, 157, 264, 200, kIdCombDat);
    for (int id : {883, 884, 885, 886, 893})
        SendMessageW(combDat, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Text(id).c_str()));
    Add(kAction, L"EDIT", Text(kTextCExampleRem), edit, 36, 184, 400, 24, kIdTxtDat,
        WS_EX_CLIENTEDGE);
    Add(kAction, L"BUTTON", L"...", WS_TABSTOP, 442, 184, 82, 24, kIdBrowseDat);
    // Placed at the same spot as the file box. UpdateEnabled shows either this list or the file
    // box with its browse button.
    Add(kAction, L"COMBOBOX", L"", list, 36, 184, 488, 200, kIdCmbZnots);
    Add(kAction, L"BUTTON", Text(kTextRunFile), radio, 16, 216, 240, 22, kIdOptStart);
    Add(kAction, L"STATIC", Text(kTextFilenameOrInternetURL), 0, 36, 240, 400, 20, kIdStartLabel);
    Add(kAction, L"EDIT", L"c:\\windows\\calc.exe", edit, 36, 260, 400, 24, kIdTxtStart,
        WS_EX_CLIENTEDGE);
    Add(kAction, L"BUTTON", L"...", WS_TABSTOP, 442, 260, 82, 24, kIdBrowseStart);
    Add(kAction, L"STATIC", Text(kTextParameter), 0, 36, 292, 100, 20, kIdParamLabel);
    Add(kAction, L"EDIT", L"", edit, 140, 288, 296, 24, kIdTxtStartP, WS_EX_CLIENTEDGE);
    Add(kAction, L"BUTTON", Text(kTextPerformAction), radio, 16, 326, 240, 22, kIdOptEnd);
    // The selected index of this list is stored as the action's powerMode.
    HWND combEnd = Add(kAction, L"COMBOBOX", L"", list, 260, 325, 264, 200, kIdCombEnd);
    for (int id : {798, 799, 800, 801, 919})
        SendMessageW(combEnd, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Text(id).c_str()));

    // ErFin.
    Add(kFinish, L"STATIC", Text(kTextTheReminderTaskIsNow), 0, 16, 60, 508, 60, kIdFinText);
    Add(kFinish, L"BUTTON", Text(kTextPlayASound), WS_TABSTOP | BS_AUTOCHECKBOX, 16, 130, 200, 22,
        kIdChkWav);
    // When this box holds the Standard text it means the default sound; SoundValue, UpdateEnabled
    // and the default button all compare against that text.
    Add(kFinish, L"EDIT", Text(kTextStandard), edit, 36, 156, 320, 24, kIdTxtWav, WS_EX_CLIENTEDGE);
    Add(kFinish, L"BUTTON", L"...", WS_TABSTOP, 360, 156, 30, 24, kIdBrowseWav);
    Add(kFinish, L"BUTTON", Text(kTextTest), WS_TABSTOP, 396, 156, 62, 24, kIdTestWav);
    Add(kFinish, L"BUTTON", Text(kTextDefault), WS_TABSTOP, 462, 156, 62, 24, kIdStanWav);
    Add(kFinish, L"BUTTON", Text(kTextIndicateMissedReminderTask), WS_TABSTOP | BS_AUTOCHECKBOX, 16,
        200, 480, 22, kIdChkVerpasst);
    Add(kFinish, L"STATIC", Text(kTextIfVellumpadWasNotRunning), 0, 36, 226, 488, 70,
        kIdVerpasstText);
    Add(kFinish, L"STATIC", Text(kTextDoYouWantToSave), 0, 16, 320, 508, 40, kIdFinQuestion);
}

// Fills every page from the slot's task when editing. For a new task it uses defaults that the
// Load helpers derive from now.
void ReminderWizard::LoadTask() {
    const LocalDateTime now = env_.clock.Now();
    const bool german = env_.texts.germanMode();
    const bool editing = slot_ > 0;
    std::wstring intro;
    // German mode uses built-in intro text, and other languages use the texts 888 and 889.
    if (german)
        intro = editing ? L"Mit diesem Assistenten k\u00f6nnen Sie Schritt f\u00fcr Schritt den "
                          L"Erinnerungsauftrag bearbeiten."
                        : L"Mit diesem Assistenten k\u00f6nnen Sie Schritt f\u00fcr Schritt einen "
                          L"Erinnerungsauftrag f\u00fcr Vellumpad erstellen.";
    else
        intro = Text(editing ? 889 : 888);
    intro += L"\r\n\r\n\r\n" + Text(kTextPleaseEnterTheNameOf,
                                    L"Bitte geben Sie hier den Namen des Erinnerungsauftrages "
                                    L"ein, z.B. Monatliches Datensichern.");
    SetDlgItemTextW(hwnd(), kIdIntro, intro.c_str());

    ReminderTask task;
    if (editing) task = env_.store.Task(slot_);
    SetDlgItemTextW(hwnd(), kIdName,
                    editing ? task.name.c_str() : Text(kTextNewReminderTask).c_str());

    // Days.
    const SimpleDay day = LoadSimpleDay(editing ? std::wstring_view(task.day) : L"", now);
    const int dayOption = day.choice == DayChoice::EveryDay   ? kIdEveryDay
                          : day.choice == DayChoice::Detailed ? kIdDetailed
                                                              : kIdCertainDay;
    Check(dayOption, true);
    SYSTEMTIME date{};
    date.wYear = static_cast<WORD>(day.year);
    date.wMonth = static_cast<WORD>(day.month);
    date.wDay = static_cast<WORD>(day.day);
    if (HWND calendar = GetDlgItem(hwnd(), kIdCalendar)) MonthCal_SetCurSel(calendar, &date);
    SetDlgItemTextW(hwnd(), kIdDayBox, TwoDigits(day.day).c_str());
    SetDlgItemTextW(hwnd(), kIdMonthBox, TwoDigits(day.month).c_str());
    SetDlgItemTextW(hwnd(), kIdYearBox, std::to_wstring(day.year).c_str());
    // Only a task that already uses a detailed condition passes it to the detailed page.
    if (detailedPage_ && day.choice == DayChoice::Detailed) detailedPage_->SetZDate(task.day);

    // Time.
    const TimePage time = LoadTimePage(editing ? std::wstring_view(task.time) : L"", now);
    const int timeOption = time.choice == TimeChoice::AtStart    ? kIdOptRun
                           : time.choice == TimeChoice::AtExit   ? kIdOptExit
                           : time.choice == TimeChoice::Interval ? kIdOptInt
                           : time.choice == TimeChoice::Idle     ? kIdOptIdl
                                                                 : kIdOptZeit;
    Check(timeOption, true);
    SetDlgItemTextW(hwnd(), kIdZeit, time.time.c_str());
    SetDlgItemTextW(hwnd(), kIdTxtInt, time.interval.c_str());
    SetDlgItemTextW(hwnd(), kIdTxtIdl, time.idle.c_str());

    // Action.
    const ActionPage action = LoadActionPage(editing ? std::wstring_view(task.action) : L"");
    const int actionOption = action.choice == ActionChoice::Run        ? kIdOptStart
                             : action.choice == ActionChoice::OpenFile ? kIdOptDat
                             : action.choice == ActionChoice::Power    ? kIdOptEnd
                                                                       : kIdOptText;
    Check(actionOption, true);
    SetDlgItemTextW(hwnd(), kIdTxtText, action.text.c_str());
    // The OpenKind value doubles as the list index, which is the reverse of the cast in
    // ValidateAction.
    SendDlgItemMessageW(hwnd(), kIdCombDat, CB_SETCURSEL, static_cast<WPARAM>(action.open), 0);
    if (action.choice == ActionChoice::OpenFile && action.open == OpenKind::File)
        SetDlgItemTextW(hwnd(), kIdTxtDat, action.file.c_str());
    if (action.choice == ActionChoice::Run) {
        SetDlgItemTextW(hwnd(), kIdTxtStart, action.target.c_str());
        SetDlgItemTextW(hwnd(), kIdTxtStartP, action.parameters.c_str());
    }
    SendDlgItemMessageW(hwnd(), kIdCombEnd, CB_SETCURSEL, static_cast<WPARAM>(action.powerMode), 0);
    // The side-note list is filled only when the task opens a side note. The selection searches
    // for "N ", and the trailing space keeps "1 " from matching an item like "12 Title".
    if (action.open == OpenKind::SideNote) {
        FillSideNotes();
        const std::wstring prefix = std::to_wstring(action.sideNote) + L" ";
        SendDlgItemMessageW(hwnd(), kIdCmbZnots, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                            reinterpret_cast<LPARAM>(prefix.c_str()));
    }
    // Drops the four-character prefix to keep the snapshot path. Finish passes it to
    // AddOrReplaceTask.
    if (editing && MentionsQuickbarSnapshot(task.action, env_.store.programFolder()))
        oldSnapshot_ = task.action.substr(4);

    // Sound and missed indication.
    const std::wstring defaultSound = SoundValue(true, L"", L"", env_.store.programFolder());
    const std::wstring sound = editing ? task.sound : L"";
    // The box is ticked unless the stored sound is kNoSound; a new task's empty value leaves it
    // ticked.
    Check(kIdChkWav, sound != kNoSound);
    // An empty sound, no sound, or the default sound path is shown as the Standard text rather
    // than as a path.
    const bool standard = sound.empty() || sound == kNoSound || sound == defaultSound;
    SetDlgItemTextW(hwnd(), kIdTxtWav, standard ? Text(kTextStandard).c_str() : sound.c_str());
    // The missed box is ticked only when the first character of the slot's missed state is "1"; a
    // new task leaves it unticked.
    Check(kIdChkVerpasst, editing && env_.store.ReadMissedState(slot_).substr(0, 1) == L"1");
    UpdateEnabled();
    UpdateCaption();
}

// Runs on every EN_CHANGE of the name box. An empty name shows the new-task title.
void ReminderWizard::UpdateCaption() {
    const std::wstring name = BoxText(kIdName);
    SetWindowTextW(hwnd(), name.empty() ? Text(kTextNewReminderTask).c_str()
                                        : (Text(kTextReminderNoteFiles) + L": " + name).c_str());
}

// Called after loads, page changes, clicks and browsing. It reads only the controls' current
// state, so it can run in any order with them.
void ReminderWizard::UpdateEnabled() {
    auto enable = [&](int id, bool on) { EnableWindow(GetDlgItem(hwnd(), id), on); };
    if (HWND calendar = GetDlgItem(hwnd(), kIdCalendar))
        EnableWindow(calendar, Checked(kIdCertainDay));
    for (int id : {kIdDayBox, kIdMonthBox, kIdYearBox}) enable(id, Checked(kIdCertainDay));
    enable(kIdZeit, Checked(kIdOptZeit));
    enable(kIdZeitSpin, Checked(kIdOptZeit));
    enable(kIdTxtInt, Checked(kIdOptInt));
    enable(kIdTxtIdl, Checked(kIdOptIdl));
    enable(kIdTxtText, Checked(kIdOptText));
    const bool openFile = Checked(kIdOptDat);
    const LRESULT entry = SendDlgItemMessageW(hwnd(), kIdCombDat, CB_GETCURSEL, 0, 0);
    enable(kIdCombDat, openFile);
    // The file box and its browse button are live only for entry 0 of the open-file list.
    enable(kIdTxtDat, openFile && entry == 0);
    enable(kIdBrowseDat, openFile && entry == 0);
    // The visibility swap happens only while the action page is on screen; on other steps it would
    // undo ShowStep's hiding.
    if (step_ == kAction) {
        ShowWindow(GetDlgItem(hwnd(), kIdCmbZnots), entry == 2 ? SW_SHOW : SW_HIDE);
        ShowWindow(GetDlgItem(hwnd(), kIdTxtDat), entry == 2 ? SW_HIDE : SW_SHOW);
        ShowWindow(GetDlgItem(hwnd(), kIdBrowseDat), entry == 2 ? SW_HIDE : SW_SHOW);
    }
    // Enabled whenever opening a file is chosen, because its visibility already limits it to entry
    // 2.
    enable(kIdCmbZnots, openFile);
    for (int id : {kIdTxtStart, kIdTxtStartP, kIdBrowseStart}) enable(id, Checked(kIdOptStart));
    enable(kIdCombEnd, Checked(kIdOptEnd));
    const bool sound = Checked(kIdChkWav);
    for (int id : {kIdTxtWav, kIdBrowseWav, kIdTestWav}) enable(id, sound);
    // The default button is live only when the box holds something other than the Standard text.
    enable(kIdStanWav, sound && BoxText(kIdTxtWav) != Text(kTextStandard));
}

void ReminderWizard::ShowStep(int step) {
    step_ = step;
    const int page = step == kDetailedStep ? -1 : step;
    // Every page's controls are hidden except those of the current page; the detailed step's page
    // -1 matches none of them.
    for (int i = 0; i < 5; ++i)
        for (HWND control : pages_[i]) ShowWindow(control, i == page ? SW_SHOW : SW_HIDE);
    if (detailedPage_ && detailedPage_->hwnd())
        ShowWindow(detailedPage_->hwnd(), step == kDetailedStep ? SW_SHOW : SW_HIDE);
    // The time page has no heading of its own: its options say it.
    static const int kHeadings[] = {140, 183, 0, 335, 337};
    // The detailed step maps to page -1, so it takes its own heading id and never indexes the
    // table.
    const int heading = step == kDetailedStep ? 146 : kHeadings[page];
    SetDlgItemTextW(hwnd(), kIdHeading, heading ? Text(heading).c_str() : L"");
    if (step == kFinish) {
        // The missed indication only where a missed day can be told: not for idle tasks.
        const bool visible =
            !(draft_.time.size() > 0 && draft_.time[0] == L'l') && AllowsMissedReport(draft_.day);
        for (int id : {kIdChkVerpasst, kIdVerpasstText})
            ShowWindow(GetDlgItem(hwnd(), id), visible ? SW_SHOW : SW_HIDE);
    }
    UpdateEnabled();
    // Back is disabled only on the name step.
    EnableWindow(GetDlgItem(hwnd(), kIdBack), step > 0);
    SetDlgItemTextW(hwnd(), kIdNext, Text(step == kFinish ? 156 : 153).c_str());
    SetFocus(GetDlgItem(hwnd(), kIdNext));
}

std::optional<LRESULT> ReminderWizard::OnNotify(const NMHDR& header) {
    if (header.idFrom == kIdZeitSpin && header.code == UDN_DELTAPOS) {
        // The spin steps the minutes, carrying into the hours both ways.
        const auto& change = reinterpret_cast<const NMUPDOWN&>(header);
        // Example: "23:58" with a delta of +5 gives 1443 % 1440 = 3, so the box shows "00:03".
        // "00:02" with -5 gives -3, which becomes 1437 and "23:57". An unparseable box counts as
        // 0, and the substr offsets assume NormaliseTime returns the "HH:MM" form.
        const auto time = NormaliseTime(BoxText(kIdZeit));
        int minutes = time ? std::stoi(time->substr(0, 2)) * 60 + std::stoi(time->substr(3)) : 0;
        minutes = ((minutes + change.iDelta) % 1440 + 1440) % 1440;
        SetDlgItemTextW(hwnd(), kIdZeit,
                        (TwoDigits(minutes / 60) + L":" + TwoDigits(minutes % 60)).c_str());
        // A nonzero reply to UDN_DELTAPOS stops the up-down from changing its own position; only
        // the box text moves.
        return 1;
    }
    return 0;
}

std::optional<LRESULT> ReminderWizard::OnMessage(UINT message, WPARAM, LPARAM) {
    // Answering DM_GETDEFID with kIdNext makes Enter act on Next.
    if (message == DM_GETDEFID) return MAKELRESULT(kIdNext, DC_HASDEFID);
    return std::nullopt;
}

// Closing the window only ends the loop. saved_ stays false, and ShowModal does the cleanup.
bool ReminderWizard::OnClose() {
    done_ = true;
    return true;
}

bool ReminderWizard::OnCommand(int id, int code, HWND) {
    switch (id) {
        case kIdNext:
            if (code == BN_CLICKED) OnNext();
            return true;
        case kIdBack:
            if (code == BN_CLICKED) OnBack();
            return true;
        // IDCANCEL comes from Escape, and IDOK from Enter. IDOK goes straight to OnNext with no
        // notification code check.
        case IDCANCEL:
        case kIdCancel:
            done_ = true;
            return true;
        case IDOK:
            OnNext();
            return true;
        case kIdName:
            if (code == EN_CHANGE) UpdateCaption();
            return true;
        case kIdTxtInt:
        case kIdTxtIdl:
            // The box is checked on leaving it, not on every keystroke, and its text is written
            // back only when FixIntervalBox changed it.
            if (code == EN_KILLFOCUS) {
                bool invalid = false;
                const std::wstring fixed = FixIntervalBox(BoxText(id), &invalid);
                if (fixed != BoxText(id)) SetDlgItemTextW(hwnd(), id, fixed.c_str());
                if (invalid) Tell(Text(kTextInvalidInterval));
            }
            return true;
        case kIdTxtStart:
            if (code == EN_KILLFOCUS) {
                const std::wstring fixed = FixRunTarget(BoxText(id));
                if (fixed != BoxText(id)) SetDlgItemTextW(hwnd(), id, fixed.c_str());
            }
            return true;
        case kIdCombDat:
            if (code == CBN_SELCHANGE) {
                // The side-note list is filled on the first selection of entry 2. FillSideNotes
                // itself makes sure it happens only once.
                if (SendDlgItemMessageW(hwnd(), kIdCombDat, CB_GETCURSEL, 0, 0) == 2)
                    FillSideNotes();
                UpdateEnabled();
            }
            return true;
        case kIdBrowseDat:
            Browse(kIdTxtDat, 669);
            return true;
        case kIdBrowseStart:
            Browse(kIdTxtStart, 796);
            return true;
        case kIdBrowseWav:
            // A filter id of 0 selects Browse's built-in wave filter.
            Browse(kIdTxtWav, 0);
            return true;
        case kIdTestWav: {
            // Plays the same value Finish would store. SND_NODEFAULT keeps silence when the file
            // cannot be played, and SND_ASYNC keeps the wizard responsive.
            const std::wstring sound = SoundValue(true, BoxText(kIdTxtWav), Text(kTextStandard),
                                                  env_.store.programFolder());
            PlaySoundW(sound.c_str(), nullptr, SND_FILENAME | SND_ASYNC | SND_NODEFAULT);
            return true;
        }
        case kIdStanWav:
            SetDlgItemTextW(hwnd(), kIdTxtWav, Text(kTextStandard).c_str());
            UpdateEnabled();
            return true;
        default:
            // Any other button click, such as a radio button or the sound checkbox, refreshes the
            // enabled states.
            if (code == BN_CLICKED) UpdateEnabled();
            return true;
    }
}

void ReminderWizard::FillSideNotes() {
    // Fills once per wizard object, since the flag is never cleared here. Each non-empty setting
    // from 1 to 99 becomes an item "N title".
    if (sideNotesFilled_) return;
    sideNotesFilled_ = true;
    HWND list = GetDlgItem(hwnd(), kIdCmbZnots);
    for (int number = 1; number <= 99; ++number) {
        const std::wstring entry =
            env_.settings.Get(setting::kSideNotePrefix + std::to_wstring(number));
        if (!entry.empty()) {
            const std::wstring item = std::to_wstring(number) + L" " + SideNoteTitle(entry);
            SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
        }
        // The scan stops after number 5 when both 5 and 6 are empty. So with only notes 1 and 2
        // set, numbers 7 to 99 are never read, but a set note 6 keeps the scan going.
        if (number == 5 && entry.empty() &&
            env_.settings.Get(std::wstring(setting::kSideNotePrefix) + L"6").empty())
            break;
    }
    // Selects the first item when nothing is selected; on an empty list this selects nothing.
    if (SendMessageW(list, CB_GETCURSEL, 0, 0) < 0) SendMessageW(list, CB_SETCURSEL, 0, 0);
}

void ReminderWizard::Browse(int box, int filterId) {
    // Filter texts use "|" as the separator. Each one becomes a NUL, and the appended NUL plus
    // c_str's own terminator give the double NUL that OPENFILENAMEW requires.
    std::wstring filter = filterId ? Text(filterId) : L"Wave Sound (*.wav)|*.wav";
    for (wchar_t& ch : filter)
        if (ch == L'|') ch = L'\0';
    filter += L'\0';
    // A selection longer than MAX_PATH makes the dialog fail, and the extended error is reported
    // below.
    wchar_t path[MAX_PATH] = {};
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = hwnd();
    dialog.lpstrFilter = filter.c_str();
    dialog.lpstrFile = path;
    dialog.nMaxFile = MAX_PATH;
    const std::wstring title = Text(kTextVellumpadSelectFile);
    dialog.lpstrTitle = title.c_str();
    dialog.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
    if (GetOpenFileNameW(&dialog)) {
        SetDlgItemTextW(hwnd(), box, path);
        UpdateEnabled();
    } else if (const DWORD error = CommDlgExtendedError()) {
        Tell(Text(kTextError, L"Commondialog Fehler: ") + std::to_wstring(error));
    }
}

// Each step validates before it moves on. A failed validation has already told the user and leaves
// the step unchanged.
void ReminderWizard::OnNext() {
    switch (step_) {
        case kName:
            if (!ValidateName()) return;
            ShowStep(kDays);
            return;
        case kDays:
            if (!ValidateDays()) return;
            // The detailed step is entered only when its page exists; otherwise ValidateDays has
            // already returned false.
            ShowStep(Checked(kIdDetailed) && detailedPage_ ? kDetailedStep : kTime);
            return;
        case kDetailedStep:
            if (!detailedPage_ || !detailedPage_->Validieren()) return;
            // The detailed page's condition replaces whatever draft_.day held.
            draft_.day = detailedPage_->ZDate();
            ShowStep(kTime);
            return;
        case kTime:
            if (!ValidateTime()) return;
            // A new task's text starts as its name.
            if (slot_ < 0 && Checked(kIdOptText) && BoxText(kIdTxtText).empty())
                SetDlgItemTextW(hwnd(), kIdTxtText, draft_.name.c_str());
            ShowStep(kAction);
            return;
        case kAction:
            if (!ValidateAction()) return;
            ShowStep(kFinish);
            return;
        case kFinish:
            Finish();
            return;
        default:
            return;
    }
}

// Back from time always goes to days, even when the detailed page was passed through. The detailed
// step also returns to days, and other steps go back one.
void ReminderWizard::OnBack() {
    if (step_ == kTime || step_ == kDetailedStep)
        ShowStep(kDays);
    else if (step_ > 0)
        ShowStep(step_ - 1);
}

bool ReminderWizard::ValidateName() {
    // The name is copied into draft_ before the empty check, so an empty name is kept until the
    // next attempt.
    draft_.name = BoxText(kIdName);
    if (draft_.name.empty()) {
        Tell(Text(kTextYouHaveToEnterAName));
        return false;
    }
    return true;
}

bool ReminderWizard::ValidateDays() {
    if (Checked(kIdEveryDay)) {
        // Every day is stored as the condition "a".
        draft_.day = L"a";
        return true;
    }
    // For the detailed option draft_.day is set later, from the detailed page in OnNext.
    if (Checked(kIdDetailed)) return detailedPage_ != nullptr;
    int year = 0, month = 0, day = 0;
    if (HWND calendar = GetDlgItem(hwnd(), kIdCalendar)) {
        SYSTEMTIME selected{};
        MonthCal_GetCurSel(calendar, &selected);
        year = selected.wYear, month = selected.wMonth, day = selected.wDay;
    } else {
        year = _wtoi(BoxText(kIdYearBox).c_str());
        month = _wtoi(BoxText(kIdMonthBox).c_str());
        day = _wtoi(BoxText(kIdDayBox).c_str());
        // Years from 1 to 999 get 2000 added, so 25 becomes 2025. Four-digit years and 0 are left
        // as typed.
        if (year > 0 && year < 10)
            year += 2000;
        else if (year >= 10 && year < 100)
            year += 2000;
        else if (year >= 100 && year < 1000)
            year += 2000;
    }
    // An impossible date, such as 31 for month 2, yields no condition and the step stays.
    const auto condition = CertainDayCondition(year, month, day);
    if (!condition) {
        Tell(Text(kTextInvalidDate));
        return false;
    }
    draft_.day = *condition;
    return true;
}

bool ReminderWizard::ValidateTime() {
    // All three boxes are read whatever the choice; TimeCondition decides which one counts.
    TimePage page;
    page.choice = Checked(kIdOptRun)    ? TimeChoice::AtStart
                  : Checked(kIdOptExit) ? TimeChoice::AtExit
                  : Checked(kIdOptInt)  ? TimeChoice::Interval
                  : Checked(kIdOptIdl)  ? TimeChoice::Idle
                                        : TimeChoice::AtTime;
    page.time = BoxText(kIdZeit);
    page.interval = BoxText(kIdTxtInt);
    page.idle = BoxText(kIdTxtIdl);
    const auto condition = TimeCondition(page);
    if (!condition) {
        Tell(Text(kTextInvalidTimeExpectedHhMm));
        return false;
    }
    // Only a fixed time writes the normalised value back into its box.
    if (page.choice == TimeChoice::AtTime) SetDlgItemTextW(hwnd(), kIdZeit, condition->c_str());
    draft_.time = *condition;
    return true;
}

bool ReminderWizard::ValidateAction() {
    ActionPage page;
    page.choice = Checked(kIdOptDat)     ? ActionChoice::OpenFile
                  : Checked(kIdOptStart) ? ActionChoice::Run
                  : Checked(kIdOptEnd)   ? ActionChoice::Power
                                         : ActionChoice::Text;
    page.text = BoxText(kIdTxtText);
    // With no selection, CB_GETCURSEL returns -1, which is clamped to 0, the first kind.
    page.open = static_cast<OpenKind>(
        std::max<LRESULT>(0, SendDlgItemMessageW(hwnd(), kIdCombDat, CB_GETCURSEL, 0, 0)));
    page.file = BoxText(kIdTxtDat);
    // The number is the leading part of the selected "N title" item; _wtoi stops at the space. An
    // empty list gives 0.
    page.sideNote = _wtoi(BoxText(kIdCmbZnots).c_str());
    page.target = BoxText(kIdTxtStart);
    page.parameters = BoxText(kIdTxtStartP);
    page.powerMode = static_cast<int>(
        std::max<LRESULT>(0, SendDlgItemMessageW(hwnd(), kIdCombEnd, CB_GETCURSEL, 0, 0)));

    if (page.choice == ActionChoice::OpenFile && page.open == OpenKind::File) {
        FileError error = FileError::None;
        // For an unreadable file the user is asked whether to keep it, with a different question
        // when the file is not found. Yes carries on to ActionString.
        if (!env_.files.ReadAll(page.file, &error)) {
            const int question = error == FileError::NotFound ? 665 : 664;
            if (!Ask(Text(question), Text(kTextOrvelVellumpadReminder))) return false;
        }
    }
    if (page.choice == ActionChoice::OpenFile && page.open == OpenKind::Snapshot) {
        // Keep the task's own snapshot when it still shows one; else write a new one.
        const std::wstring text = env_.mainNoteText ? env_.mainNoteText() : L"";
        std::optional<std::wstring> path;
        // Going Back and then Next again rewrites the snapshot already written by this wizard.
        // Only when that write fails is a fresh snapshot written.
        if (!newSnapshot_.empty() &&
            env_.files.WriteAtomic(newSnapshot_, EncodeNoteCopy(text, env_.codec)) ==
                FileError::None)
            path = newSnapshot_;
        else
            path = WriteQuickbarSnapshot(env_.files, env_.codec, env_.store.programFolder(), text);
        if (!path) {
            Tell(Text(kTextTheEnteredReminderFileIs));
            return false;
        }
        newSnapshot_ = *path;
        // This case returns early, and its action is the prefix plus the path. ShowModal compares
        // against exactly this form to decide whether to keep the file.
        draft_.action = L"VLAD" + *path;
        return true;
    }
    // A power action with time "1" needs a Yes, and with time "b" it is refused outright.
    if (page.choice == ActionChoice::Power && draft_.time == L"1" &&
        !Ask(Text(kTextYouWantToShutDown), Text(kTextOrvelVellumpadReminder)))
        return false;
    if (page.choice == ActionChoice::Power && draft_.time == L"b") {
        Tell(Text(kTextTheseSettingsMakeNoSense));
        return false;
    }
    // A run action needs a target. Other failures here show the same not-found message.
    if (page.choice == ActionChoice::Run && page.target.empty()) {
        Tell(Text(kTextErrorFileNotFound));
        return false;
    }
    draft_.action = ActionString(page);
    return true;
}

void ReminderWizard::Finish() {
    // The missed flag is wanted only when the box is both ticked and visible; ShowStep hides it
    // for tasks that cannot report missed days.
    draft_.sound = SoundValue(Checked(kIdChkWav), BoxText(kIdTxtWav), Text(kTextStandard),
                              env_.store.programFolder());
    draft_.missedWanted =
        Checked(kIdChkVerpasst) && IsWindowVisible(GetDlgItem(hwnd(), kIdChkVerpasst));
    // oldSnapshot_ is passed so the store sees the snapshot the task named before this edit. It
    // stays empty for new tasks.
    AddOrReplaceTask(env_.store, env_.files, slot_, draft_, oldSnapshot_, env_.clock.Now());
    saved_ = true;
    done_ = true;
}

}  // namespace vp
