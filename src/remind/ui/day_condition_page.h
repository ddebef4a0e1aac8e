// The wizard page ErTagEx: the detailed day condition, edited as four ranges (day, month, year,
// weekday) with a sentence under them that says in words when the reminder comes. The rules of
// its boxes and its validation live in remind/day_condition_form.h; this class shows them.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <string_view>

#include "base/text_lookup.h"
#include "base/clock.h"
#include "core/user_messages.h"
#include "platform/handles.h"
#include "remind/day_condition_form.h"
#include "remind/day_summary.h"
#include "remind/locale_names.h"
#include "ui/dpi.h"
#include "ui/subclass.h"
#include "ui/window.h"

namespace vp::win {

struct DayConditionPageEnvironment {
    TextLookup text;
    bool germanMode = false;
    SummaryLanguage language = SummaryLanguage::English;
    const LocaleNames* names = nullptr;
    const Clock* clock = nullptr;
    UserMessages* messages = nullptr;
};

class DayConditionPage : public ui::Window {
  public:
    // Control identifiers, named as the page names its controls.
    enum Control : int {
        IDC_chkTag = 101,
        IDC_TxtTag0,
        IDC_TxtTag1,
        IDC_cmbLetzte,
        IDC_ChkMonat,
        IDC_TxtMonat0,
        IDC_TxtMonat1,
        IDC_ChkJahr,
        IDC_TxtJahr0,
        IDC_TxtJahr1,
        IDC_ChkWoche,
        IDC_CombWoche0,
        IDC_CombWoche1,
        IDC_Label4,
        IDC_LabSet,
        IDC_Bis0,
        IDC_Bis1,
        IDC_Bis2,
        IDC_Bis3,
    };
    static constexpr const wchar_t* kClassName = L"VellumpadErTagEx";

    explicit DayConditionPage(DayConditionPageEnvironment environment);
    ~DayConditionPage();
    DayConditionPage(const DayConditionPage&) = delete;
    DayConditionPage& operator=(const DayConditionPage&) = delete;

    // Creates the page as a child of the wizard at (x, y) in pixels; false when it failed.
    bool Create(HWND parent, int x, int y);
    HWND Item(Control id) const { return GetDlgItem(hwnd(), id); }

    // ZDate: setting loads a condition into the controls; reading gives the condition that the
    // last successful Validieren built.
    void SetZDate(std::wstring_view condition);
    const std::wstring& ZDate() const { return zDate_; }
    // Checks and repairs the boxes and builds ZDate; false after showing "Invalid Date!".
    bool Validieren();

    // The state the controls show, as the portable model.
    DayConditionForm ReadForm() const;

  protected:
    bool OnCreate() override;
    bool OnCommand(int id, int code, HWND control) override;

  private:
    void OnBoxLeft(int id);
    bool OnBoxChar(int id, HWND box, wchar_t key);

    void CreateControls();
    HWND AddControl(const wchar_t* className, const std::wstring& text, DWORD style, int id, int x,
                    int y, int width, int height);
    std::wstring Text(int id, std::wstring_view germanDefault) const;
    void WriteForm(const DayConditionForm& form);
    void UpdateEnabled();
    void RebuildSummary();

    DayConditionPageEnvironment env_;
    ui::Dpi dpi_;
    UniqueFont font_, boldFont_;
    ui::Subclass boxes_[6];  // the date boxes take typed digits only
    std::wstring zDate_ = L"1";
    bool loading_ = false;
    bool simpleShown_ = false;
};

}  // namespace vp::win
