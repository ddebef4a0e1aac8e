/*
 * Hosts the child page that edits a day condition through four ranges (day, month, year and
 * weekday), each guarded by its own check box. ReadForm and WriteForm move values between the
 * controls and a DayConditionForm. Key filtering, box fixing, ordering, validation and the summary
 * sentence all come from the form functions it calls. Every edit, tick or selection rebuilds the
 * summary sentence. SetZDate loads an existing condition, and Validieren checks the form and, on
 * success, stores the resulting string in zDate_. While WriteForm fills the controls, loading_
 * keeps their change notifications from rebuilding the summary.
 */
#include "remind/ui/day_condition_page.h"

#include <commctrl.h>

#include "texts/text_ids.h"
#include "ui/controls.h"
#include "ui/drawing.h"
#include "ui/texts.h"

namespace vp::win {
namespace {

// These are the six edit boxes; the check boxes and lists are not boxes.
bool IsBox(int id) {
    using P = DayConditionPage;
    return id == P::IDC_TxtTag0 || id == P::IDC_TxtTag1 || id == P::IDC_TxtMonat0 ||
           id == P::IDC_TxtMonat1 || id == P::IDC_TxtJahr0 || id == P::IDC_TxtJahr1;
}

DateBox BoxKind(int id) {
    using P = DayConditionPage;
    if (id == P::IDC_TxtTag0 || id == P::IDC_TxtTag1) return DateBox::Day;
    if (id == P::IDC_TxtMonat0 || id == P::IDC_TxtMonat1) return DateBox::Month;
    // Any id other than a day or month box counts as a year box, so callers pass only box ids.
    return DateBox::Year;
}

// The other box of a pair: the ids of a pair are neighbours.
int OtherBox(int id) {
    using P = DayConditionPage;
    // IDC_TxtTag0 gives IDC_TxtTag1 and IDC_TxtJahr1 gives IDC_TxtJahr0; any id not in the
    // first-box list is treated as a second box.
    return (id == P::IDC_TxtTag0 || id == P::IDC_TxtMonat0 || id == P::IDC_TxtJahr0) ? id + 1
                                                                                     : id - 1;
}

// The word for "from" after the range captions ("Day from:").
const wchar_t* FromWord(SummaryLanguage language) {
    switch (language) {
        case SummaryLanguage::French:
            return L"de";
        case SummaryLanguage::Polish:
            return L"od";
        case SummaryLanguage::Dutch:
            return L"van";
        case SummaryLanguage::Swedish:
            return L"från";
        case SummaryLanguage::Spanish:
            return L"de";
        case SummaryLanguage::Romanian:
            return L"de la";
        // Languages not listed here get "from"; German captions bypass this function entirely
        // through germanMode.
        default:
            return L"from";
    }
}

}  // namespace

DayConditionPage::DayConditionPage(DayConditionPageEnvironment environment)
    : env_(std::move(environment)) {}

DayConditionPage::~DayConditionPage() { Destroy(); }

bool DayConditionPage::Create(HWND parent, int x, int y) {
    dpi_ = ui::Dpi::Of(parent);
    ui::WindowSpec spec;
    spec.exStyle = WS_EX_CONTROLPARENT;
    spec.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
    spec.x = x;
    spec.y = y;
    spec.width = dpi_.Scale(460);
    spec.height = dpi_.Scale(236);
    spec.parent = parent;
    // COLOR_BTNFACE + 1 as the class brush paints the page in the system button-face colour.
    return ui::Window::Create({kClassName, 0, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1)}, spec);
}

std::wstring DayConditionPage::Text(int id, std::wstring_view germanDefault) const {
    // Falls back to the German default when there is no text source or it returns an empty string.
    std::wstring text = env_.text ? env_.text(id, germanDefault) : std::wstring();
    return text.empty() ? std::wstring(germanDefault) : text;
}

HWND DayConditionPage::AddControl(const wchar_t* className, const std::wstring& text, DWORD style,
                                  int id, int x, int y, int width, int height) {
    // Every control is made visible; only the IDC_Label4 heading gets the bold font.
    return ui::AddControl(hwnd(), {className, id, text, WS_VISIBLE | style, x, y, width, height},
                          dpi_, id == IDC_Label4 ? boldFont_.get() : font_.get());
}

bool DayConditionPage::OnCreate() {
    // Fonts come before the controls, because AddControl uses them, and the controls come before
    // WriteForm. Without a clock the first form is built from a default LocalDateTime.
    font_ = ui::CreateMessageFont(dpi_);
    boldFont_ = ui::CreateMessageFont(dpi_, true);
    CreateControls();
    WriteForm(NewDayConditionForm(env_.clock ? env_.clock->Now() : LocalDateTime{}));
    UpdateEnabled();
    RebuildSummary();
    return true;
}

void DayConditionPage::CreateControls() {
    auto caption = [&](int id, const wchar_t* german, const wchar_t* english) {
        // In German mode the caption is the fixed phrase, such as "Tag von". Otherwise it is the
        // catalogue word plus the from-word plus a colon, such as "Day from:" in English.
        if (env_.germanMode) return std::wstring(german);
        std::wstring word = Text(id, english);
        return word + L" " + FromWord(env_.language) + L":";
    };
    const std::wstring to = env_.germanMode ? L"bis" : Text(kTextTo, L"bis");
    const DWORD check = BS_AUTOCHECKBOX | WS_TABSTOP;
    const DWORD box = WS_BORDER | ES_AUTOHSCROLL | ES_CENTER | WS_TABSTOP;
    const DWORD list = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
    const DWORD label = SS_CENTER;

    // One row per range: check box, first box, "to", second box.
    AddControl(L"BUTTON", caption(kTextDay, L"Tag von", L"Day"), check | WS_GROUP, IDC_chkTag, 8,
               10, 124, 20);
    AddControl(L"EDIT", L"", box, IDC_TxtTag0, 136, 9, 36, 22);
    AddControl(L"STATIC", to, label, IDC_Bis0, 174, 12, 30, 18);
    AddControl(L"EDIT", L"", box, IDC_TxtTag1, 206, 9, 36, 22);
    // Entry 0 counts days from the start of the month and entry 1 from its end; ReadForm turns
    // index 1 into daysFromEnd.
    HWND counting = AddControl(L"COMBOBOX", L"", list, IDC_cmbLetzte, 250, 9, 200, 200);
    SendMessageW(
        counting, CB_ADDSTRING, 0,
        reinterpret_cast<LPARAM>(Text(kTextFromTheBeginningOfThe, L"vom Monatsanfang").c_str()));
    SendMessageW(counting, CB_ADDSTRING, 0,
                 reinterpret_cast<LPARAM>(Text(kTextFromTheEndOfThe, L"vom Monatsende").c_str()));

    AddControl(L"BUTTON", caption(kTextMonth, L"Monat von", L"Month"), check, IDC_ChkMonat, 8, 42,
               124, 20);
    AddControl(L"EDIT", L"", box, IDC_TxtMonat0, 136, 41, 36, 22);
    AddControl(L"STATIC", to, label, IDC_Bis1, 174, 44, 30, 18);
    AddControl(L"EDIT", L"", box, IDC_TxtMonat1, 206, 41, 36, 22);

    AddControl(L"BUTTON", caption(kTextYear, L"Jahr von", L"Year"), check, IDC_ChkJahr, 8, 74, 124,
               20);
    AddControl(L"EDIT", L"", box, IDC_TxtJahr0, 136, 73, 50, 22);
    AddControl(L"STATIC", to, label, IDC_Bis2, 188, 76, 30, 18);
    AddControl(L"EDIT", L"", box, IDC_TxtJahr1, 220, 73, 50, 22);

    AddControl(L"BUTTON", caption(kTextWeekday, L"Wochentag von", L"Weekday"), check, IDC_ChkWoche,
               8, 106, 124, 20);
    HWND weekdays[2];
    weekdays[0] = AddControl(L"COMBOBOX", L"", list, IDC_CombWoche0, 136, 105, 130, 220);
    AddControl(L"STATIC", to, label, IDC_Bis3, 268, 108, 30, 18);
    weekdays[1] = AddControl(L"COMBOBOX", L"", list, IDC_CombWoche1, 300, 105, 130, 220);
    // Both lists get WeekdayName(1) to WeekdayName(7), so list index 0 stands for day 1. Without
    // names the entries are blank.
    for (HWND weekdayList : weekdays)
        for (int day = 1; day <= 7; ++day)
            SendMessageW(
                weekdayList, CB_ADDSTRING, 0,
                reinterpret_cast<LPARAM>(env_.names ? env_.names->WeekdayName(day).c_str() : L""));

    AddControl(L"STATIC", DaySummaryHeading(env_.language), SS_LEFT, IDC_Label4, 8, 146, 440, 18);
    AddControl(L"STATIC", L"", SS_LEFT | SS_NOPREFIX, IDC_LabSet, 8, 168, 444, 60);

    const int boxIds[] = {IDC_TxtTag0,   IDC_TxtTag1,  IDC_TxtMonat0,
                          IDC_TxtMonat1, IDC_TxtJahr0, IDC_TxtJahr1};
    // Subclasses each box: OnBoxChar decides whether a typed character passes, and a refused one
    // is swallowed by returning 0.
    for (int i = 0; i < 6; ++i) {
        const int id = boxIds[i];
        boxes_[i].Attach(
            Item(static_cast<Control>(id)),
            [this, id](HWND box, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
                if (message == WM_CHAR && !OnBoxChar(id, box, static_cast<wchar_t>(wParam)))
                    return 0;
                if (message == WM_PASTE) return 0;  // only typed digits reach them
                return std::nullopt;
            });
    }
}

bool DayConditionPage::OnBoxChar(int id, HWND box, wchar_t key) {
    DWORD start = 0, end = 0;
    SendMessageW(box, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    // AcceptsBoxKey decides from the box kind, the key, the current text length and whether part
    // of the text is selected.
    return AcceptsBoxKey(BoxKind(id), key, static_cast<size_t>(GetWindowTextLengthW(box)),
                         end > start);
}

bool DayConditionPage::OnCommand(int id, int code, HWND) {
    if (IsBox(id)) {
        // Leaving a box fixes its text; typing rebuilds the summary unless WriteForm is filling
        // the boxes.
        if (code == EN_KILLFOCUS) OnBoxLeft(id);
        if (code == EN_CHANGE && !loading_) RebuildSummary();
        return true;
    }
    if (code == BN_CLICKED &&
        (id == IDC_chkTag || id == IDC_ChkMonat || id == IDC_ChkJahr || id == IDC_ChkWoche)) {
        UpdateEnabled();
        RebuildSummary();
        return true;
    }
    if (code == CBN_SELCHANGE) {
        // Switching between start-of-month and end-of-month counting passes the form through
        // OrderDays and writes it back before the summary is rebuilt.
        if (id == IDC_cmbLetzte) {
            DayConditionForm form = ReadForm();
            OrderDays(form);
            WriteForm(form);
        }
        RebuildSummary();
    }
    return true;
}

void DayConditionPage::OnBoxLeft(int id) {
    HWND box = GetDlgItem(hwnd(), id);
    const std::wstring text = ui::WindowText(box);
    const std::wstring fixed =
        FixBoxOnLeave(BoxKind(id), text, ui::WindowText(GetDlgItem(hwnd(), OtherBox(id))));
    // The box is written back only when the fix differs, since SetWindowTextW raises EN_CHANGE and
    // with it another rebuild.
    if (fixed != text) SetWindowTextW(box, fixed.c_str());
    RebuildSummary();
}

DayConditionForm DayConditionPage::ReadForm() const {
    DayConditionForm form;
    auto checked = [&](int id) { return IsDlgButtonChecked(hwnd(), id) == BST_CHECKED; };
    auto text = [&](int id) { return ui::WindowText(GetDlgItem(hwnd(), id)); };
    auto selection = [&](int id) {
        return static_cast<int>(SendDlgItemMessageW(hwnd(), id, CB_GETCURSEL, 0, 0));
    };
    form.dayOn = checked(IDC_chkTag);
    form.monthOn = checked(IDC_ChkMonat);
    form.yearOn = checked(IDC_ChkJahr);
    form.weekdayOn = checked(IDC_ChkWoche);
    form.day[0] = text(IDC_TxtTag0);
    form.day[1] = text(IDC_TxtTag1);
    // With no selection (CB_ERR, -1) the days count from the start of the month.
    form.daysFromEnd = selection(IDC_cmbLetzte) == 1;
    form.month[0] = text(IDC_TxtMonat0);
    form.month[1] = text(IDC_TxtMonat1);
    form.year[0] = text(IDC_TxtJahr0);
    form.year[1] = text(IDC_TxtJahr1);
    // CB_GETCURSEL returns -1 when nothing is selected, and the clamp turns that into the first
    // weekday.
    form.weekday[0] = std::max(selection(IDC_CombWoche0), 0);
    form.weekday[1] = std::max(selection(IDC_CombWoche1), 0);
    return form;
}

void DayConditionPage::WriteForm(const DayConditionForm& form) {
    // loading_ stays true across all the writes, so the EN_CHANGE of each SetDlgItemTextW does not
    // rebuild the summary from a half-written form; callers rebuild it afterwards.
    loading_ = true;
    auto check = [&](int id, bool on) {
        CheckDlgButton(hwnd(), id, on ? BST_CHECKED : BST_UNCHECKED);
    };
    auto text = [&](int id, const std::wstring& value) {
        SetDlgItemTextW(hwnd(), id, value.c_str());
    };
    check(IDC_chkTag, form.dayOn);
    check(IDC_ChkMonat, form.monthOn);
    check(IDC_ChkJahr, form.yearOn);
    check(IDC_ChkWoche, form.weekdayOn);
    text(IDC_TxtTag0, form.day[0]);
    text(IDC_TxtTag1, form.day[1]);
    text(IDC_TxtMonat0, form.month[0]);
    text(IDC_TxtMonat1, form.month[1]);
    text(IDC_TxtJahr0, form.year[0]);
    text(IDC_TxtJahr1, form.year[1]);
    SendDlgItemMessageW(hwnd(), IDC_cmbLetzte, CB_SETCURSEL, form.daysFromEnd ? 1 : 0, 0);
    SendDlgItemMessageW(hwnd(), IDC_CombWoche0, CB_SETCURSEL, form.weekday[0], 0);
    SendDlgItemMessageW(hwnd(), IDC_CombWoche1, CB_SETCURSEL, form.weekday[1], 0);
    loading_ = false;
}

void DayConditionPage::UpdateEnabled() {
    const struct {
        int check;
        std::initializer_list<int> controls;
    } ranges[] = {
        {IDC_chkTag, {IDC_TxtTag0, IDC_TxtTag1, IDC_cmbLetzte, IDC_Bis0}},
        {IDC_ChkMonat, {IDC_TxtMonat0, IDC_TxtMonat1, IDC_Bis1}},
        {IDC_ChkJahr, {IDC_TxtJahr0, IDC_TxtJahr1, IDC_Bis2}},
        {IDC_ChkWoche, {IDC_CombWoche0, IDC_CombWoche1, IDC_Bis3}},
    };
    // Each check box enables or disables its own boxes, lists and "to" label; unticking keeps
    // their values.
    for (const auto& range : ranges) {
        const bool on = IsDlgButtonChecked(hwnd(), range.check) == BST_CHECKED;
        for (int id : range.controls) EnableWindow(GetDlgItem(hwnd(), id), on);
    }
}

void DayConditionPage::RebuildSummary() {
    // Does nothing before the window exists or without weekday names.
    if (!hwnd() || !env_.names) return;
    const DaySummary summary = BuildDaySummary(ReadForm(), env_.language, *env_.names);
    SetDlgItemTextW(hwnd(), IDC_LabSet, summary.sentence.c_str());
    // The Polish page points out once that one certain day is easier on the previous page.
    if (env_.language == SummaryLanguage::Polish && summary.simpleCondition && !simpleShown_ &&
        env_.messages) {
        simpleShown_ = true;
        env_.messages->Show(PolishSimpleConditionHint(), L"Vellumpad", MessageKind::Info);
    }
    // Clearing the flag once the condition is no longer simple lets the hint appear again the next
    // time it becomes simple.
    if (!summary.simpleCondition) simpleShown_ = false;
}

void DayConditionPage::SetZDate(std::wstring_view condition) {
    // Starts from a fresh form for the current date, so fields the condition does not set keep
    // their defaults. zDate_ takes the condition as given, without validation.
    DayConditionForm form = NewDayConditionForm(env_.clock ? env_.clock->Now() : LocalDateTime{});
    LoadDayCondition(form, condition);
    WriteForm(form);
    UpdateEnabled();
    RebuildSummary();
    zDate_ = std::wstring(condition);
}

bool DayConditionPage::Validieren() {
    DayConditionForm form = ReadForm();
    const auto condition =
        ValidateDayCondition(form, env_.clock ? env_.clock->Now() : LocalDateTime{});
    // The form is written back and the summary rebuilt whether or not validation succeeds.
    WriteForm(form);
    RebuildSummary();
    // On failure zDate_ keeps its previous value, and the message appears only when a message
    // service is present.
    if (!condition) {
        if (env_.messages)
            env_.messages->Show(Text(kTextInvalidDate, L"Ungültiges Datum!"), L"Vellumpad",
                                MessageKind::Error);
        return false;
    }
    zDate_ = *condition;
    return true;
}

}  // namespace vp::win
