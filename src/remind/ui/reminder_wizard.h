// The reminder wizard `FrmErWiz`: creates a reminder task or changes one in five steps (name,
// days, time, action, sound and missed-reminder indication). Each step after the first is a
// page: `ErTag` (days), the detailed day page `ErTagEx`, `ErZeit` (time), `ErMach` (action) and
// `ErFin` (finish). Complete stores the task in the reminder table (AddOrReplaceTask); the
// reminder list saves the table when it closes.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/ansi_codec.h"
#include "base/clock.h"
#include "base/file_system.h"
#include "core/settings_store.h"
#include "core/text_catalogue.h"
#include "core/user_messages.h"
#include "platform/handles.h"
#include "remind/locale_names.h"
#include "remind/reminder_store.h"
#include "remind/wizard_model.h"
#include "ui/dpi.h"
#include "ui/window.h"

namespace vp {

namespace win {
class DayConditionPage;
}

struct WizardEnvironment {
    ReminderStore& store;
    SettingsStore& settings;  // side-note entries for the list of notes
    const TextCatalogue& texts;
    const Clock& clock;
    const LocaleNames& locale;
    FileSystem& files;
    const AnsiCodec& codec;
    UserMessages& messages;
    std::function<std::wstring()> mainNoteText;  // for the snapshot of the current text
};

class ReminderWizard : public ui::Window {
  public:
    static constexpr wchar_t kClassName[] = L"Vellumpad.FrmErWiz";
    enum ControlId : int {
        kIdBack = 10,  // CmdZur
        kIdNext,       // CmdNext
        kIdCancel,     // CmdAbbr
        kIdHeading,
        // name
        kIdIntro = 20,
        kIdName,  // TextT
        // ErTag
        kIdCertainDay = 30,  // Option1(0)
        kIdEveryDay,         // Option1(1)
        kIdDetailed,         // Option1(2)
        kIdCalendar,         // the month calendar in PctMonat
        kIdDayBox,           // Tt
        kIdMonthBox,         // tM
        kIdYearBox,          // TJ
        kIdDayHint,
        // ErZeit
        kIdOptRun = 50,
        kIdOptZeit,
        kIdZeit,
        kIdZeitSpin,
        kIdZeit24h,
        kIdOptExit,
        kIdOptInt,
        kIdTxtInt,
        kIdOptIdl,
        kIdTxtIdl,
        kIdEvery1,
        kIdMinutes1,
        kIdEvery2,
        kIdMinutes2,
        // ErMach
        kIdMachHint = 70,
        kIdOptText,
        kIdTxtText,
        kIdOptDat,
        kIdCombDat,
        kIdTxtDat,
        kIdBrowseDat,
        kIdCmbZnots,
        kIdOptStart,
        kIdStartLabel,
        kIdTxtStart,
        kIdBrowseStart,
        kIdParamLabel,
        kIdTxtStartP,
        kIdOptEnd,
        kIdCombEnd,
        // ErFin
        kIdFinText = 90,
        kIdFinQuestion,
        kIdChkWav,
        kIdTxtWav,
        kIdBrowseWav,
        kIdTestWav,
        kIdStanWav,
        kIdChkVerpasst,
        kIdVerpasstText,
    };

    explicit ReminderWizard(WizardEnvironment environment);
    ~ReminderWizard();
    ReminderWizard(const ReminderWizard&) = delete;
    ReminderWizard& operator=(const ReminderWizard&) = delete;

    // Opens modally for a new task (slot -1) or for slot n; true when a task was stored.
    bool ShowModal(HWND owner, int slot);
    // The step shown (0, 1, 15 for the detailed page, 2, 3, 4); for tests.
    int step() const { return step_; }

  protected:
    bool OnCommand(int id, int code, HWND control) override;
    std::optional<LRESULT> OnNotify(const NMHDR& header) override;
    bool OnClose() override;
    std::optional<LRESULT> OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

  private:
    bool Create(HWND owner);
    void CreatePages();
    HWND Add(int page, const wchar_t* className, const std::wstring& text, DWORD style, int x,
             int y, int width, int height, int id, DWORD exStyle = 0);
    void LoadTask();
    void ShowStep(int step);
    void OnNext();
    void OnBack();
    bool ValidateName();
    bool ValidateDays();
    bool ValidateTime();
    bool ValidateAction();
    void Finish();
    void UpdateEnabled();
    void UpdateCaption();
    void Browse(int box, int filterId);
    void FillSideNotes();
    std::wstring Text(int id, const wchar_t* german = L"") const;
    std::wstring BoxText(int id) const;
    bool Checked(int id) const;
    void Check(int id, bool on);
    bool Ask(const std::wstring& text, const std::wstring& caption);
    void Tell(const std::wstring& text);

    WizardEnvironment env_;
    ui::Dpi dpi_;
    win::UniqueFont font_, headingFont_;
    std::unique_ptr<win::DayConditionPage> detailedPage_;
    std::vector<HWND> pages_[5];
    int step_ = 0;
    int slot_ = -1;
    bool done_ = false, saved_ = false, sideNotesFilled_ = false;
    std::wstring oldSnapshot_;
    // The snapshot file this run of the wizard wrote: written again, not anew, when the action
    // page is left a second time, and deleted unless the saved task names it.
    std::wstring newSnapshot_;
    TaskDraft draft_;
};

}  // namespace vp
