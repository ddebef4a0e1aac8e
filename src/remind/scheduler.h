// The reminder scheduler: decides when a task fires and carries out its action.
//
// It works at four moments: every 20 seconds (CheckReminders(0) from the wake strip's timer),
// after a resume from standby (the power notifications, which call CheckReminders with the
// minutes spent asleep), at program start (start tasks, then the report of missed reminders)
// and at program end (exit tasks, then a pending power action). Everything outside the
// reminder table goes through three small interfaces, so every rule runs against an injected
// clock in the tests: ReminderActions (the alert window and the rest of the program),
// ReminderPlatform (sound, idle time, power) and UserMessages (error messages).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/clock.h"
#include "base/file_system.h"
#include "core/text_catalogue.h"
#include "core/user_messages.h"
#include "remind/locale_names.h"
#include "remind/reminder_store.h"

namespace vp {

// What the user did in the alert window.
namespace alert_result {
inline constexpr int kNone = 0;                // OK, or the countdown ran out
inline constexpr int kBusy = -1;               // another alert is open: nothing was shown
inline constexpr int kCountdownCancelled = 9;  // Cancel during the countdown
inline constexpr int kSilenceToday = 96;       // OK with "Don't show ... today again" ticked
inline constexpr int kExecuteNow = 97;         // "Execute task now"
inline constexpr int kEdit = 98;               // "Edit Task"
inline constexpr int kDelete = 99;             // "Delete Task"
}  // namespace alert_result

// Power actions of "VDWN" tasks.
namespace power_mode {
inline constexpr int kShutDown = 0, kRestart = 1, kLogOff = 2, kStandby = 3, kMonitorOff = 4;
}

struct AlertRequest {
    std::wstring text;
    int slot = 0;                // the task the alert belongs to; 0 for none
    bool offerDontShow = false;  // show the check box "Don't show this reminder today again"
    bool showExecuteNow = false;
};

// How a "VRUN" target is started. The target is always one path: it is never split or joined
// into a command line, whatever quotes or blanks it holds.
struct RunRequest {
    enum class Kind { Program, Shell };  // Program: an .exe/.bat/.com; Shell: "Open" verb
    Kind kind = Kind::Shell;
    std::wstring target;
    std::wstring parameters;  // the user's own parameter string, possibly empty
};

struct RunOutcome {
    enum class Kind { Started, NotFound, Failed };
    Kind kind = Kind::Started;
    std::wstring description;  // the system's description of a failure
};

// The program around the scheduler: the alert window, the reminder list, the main window.
class ReminderActions {
  public:
    virtual ~ReminderActions() = default;
    // Shows the alert window modally; returns one of alert_result.
    virtual int ShowAlert(const AlertRequest& request) = 0;
    // Shows the alert window counting down 60 seconds before a power action of mode 0..2;
    // returns alert_result::kNone when the countdown ran out.
    virtual int ShowCountdown(int mode) = 0;
    // Opens the reminder list and the wizard on the task.
    virtual void EditTask(int slot) = 0;
    virtual RunOutcome Run(const RunRequest& request) = 0;
    // Hides the wake strip and wakes the main window; atStart: keep it awake after start-up.
    virtual void WakeMainWindow(bool atStart) = 0;
    // Note buttons of the main window: 0 the main note, 1..3 side notes 1..3, 4 the numbered one.
    virtual void SelectNoteButton(int button) = 0;
    // Shows side note 4..999 through the numbered side-note button.
    virtual void ShowNumberedSideNote(int number) = 0;
    // True when the main note holds text other than "" or " ".
    virtual bool MainNoteHasText() = 0;
    // The main window's New command; false when the user cancelled it.
    virtual bool NewMainNote() = 0;
    virtual void OpenEncryptedNote(const std::wstring& path) = 0;
    // Puts a file's bytes into the main note, unchanged, with the path as caption.
    virtual void LoadIntoMainNote(const std::wstring& path, const std::string& bytes) = 0;
    // Ends the program as its own Exit command does; shut-down then performs the power action.
    virtual void EndProgram() = 0;
};

// The machine: sound, idle time and power.
class ReminderPlatform {
  public:
    virtual ~ReminderPlatform() = default;
    // Plays a wave file asynchronously; failures are silent.
    virtual void PlaySoundFile(const std::wstring& path) = 0;
    // Whole minutes since the last input (initialise: 0 and, on systems that poll, remember the
    // position). Polling systems return -1 after activity and -2 without.
    virtual int IdleMinutes(bool initialise) = 0;
    // 0 shut down, 1 restart, 2 log off, 3 standby, 4 monitor off.
    virtual void PerformPowerAction(int mode) = 0;
};

// Where an action runs: a timer pass (guarded by the minute), program start or program end, or
// a later pass that carries out a task put off while another alert was open.
enum class ReminderMoment { TimerPass, Start, Exit, PutOff };

// A day condition that allows a report of a missed reminder: one certain day, or one fixed day
// every year ("MM-DD-xxxx-x|MM-DD-xxxx-x").
bool AllowsMissedReport(std::wstring_view dayCondition);

// "hh:mm" of a moment.
std::wstring MinuteText(const LocalDateTime& moment);
// Minutes between two moments, counted as minute boundaries (10:00:50 to 10:01:10 is 1).
long long MinutesBetween(const LocalDateTime& from, const LocalDateTime& to);

class ReminderScheduler {
  public:
    struct Services {
        ReminderStore& store;
        const Clock& clock;
        const LocaleNames& locale;
        const TextCatalogue& texts;
        FileSystem& files;
        UserMessages& messages;
        ReminderActions& actions;
        ReminderPlatform& platform;
    };
    explicit ReminderScheduler(Services services);

    // One check pass; minutesAsleep is 0 from the timer, else the minutes spent in standby.
    // A call while a pass waits in the alert window returns at once.
    void CheckReminders(long long minutesAsleep = 0);

    // Power notifications of the main window.
    void OnSuspend();
    void OnResume();

    // Start-up, after the tasks are loaded: tasks due at program start, then missed reminders.
    void RunStartTasks();
    void ReportMissedReminders();
    // Shut-down: the tasks due at program end; false when the user chose to edit one (the exit
    // is cancelled).
    bool RunExitTasks();
    // The last step of shut-down: carries out a power action whose countdown ran out.
    void PerformPendingPowerAction();

    // Carries out a task's action; false when the pass must end here.
    bool RunReminderAction(int slot, ReminderMoment moment);
    void PlayReminderSound(int slot);

    // Program-wide state other code reads.
    std::optional<int> pendingPowerAction() const { return pendingPowerAction_; }
    const std::wstring& lastPassMinute() const { return lastPassMinute_; }
    const std::wstring& prewarnMinute() const { return prewarnMinute_; }

  private:
    enum class Fire { No, Yes };
    IntervalClock& ClockAt(size_t index);
    Fire IntervalDue(const ReminderTask& task, size_t clockIndex, const LocalDateTime& now);
    Fire IdleDue(const ReminderTask& task, size_t clockIndex, const LocalDateTime& now);
    bool TimeDue(const ReminderTask& task, const LocalDateTime& now, long long minutesAsleep,
                 bool early) const;
    void MarkCarriedOut(int slot);
    // The alert window is shown once at a time; kBusy while it is open.
    int ShowAlert(const AlertRequest& request);
    int ShowCountdown(int mode);
    // A task whose alert could not be shown now stays due: a later pass carries it out.
    void PutOff(int slot);
    void RunPutOffTasks();
    bool RunAlert(int slot, const ReminderTask& task);
    bool RunProgram(int slot, const std::wstring& parameter);
    bool RunPower(int slot, const std::wstring& action);
    bool RunLoad(const std::wstring& parameter, ReminderMoment moment);
    void ReportMissed(int slot);
    void Remove(int slot);
    bool Matches(const ReminderTask& task) const;

    Services s_;
    std::wstring lastPassMinute_, prewarnMinute_;
    std::optional<int> pendingPowerAction_;
    std::optional<LocalDateTime> suspendedAt_;
    bool passRunning_ = false;
    bool alertOpen_ = false;
    std::vector<int> putOff_;
};

}  // namespace vp
