/*
 * Decides when the reminder tasks held by ReminderStore are due and carries out their actions:
 * alerts, program runs, note loads and power actions. CheckReminders is the timer pass and, given
 * minutesAsleep, the catch-up after a resume; RunStartTasks, ReportMissedReminders and
 * RunExitTasks cover program start and end, and all of them lead into RunReminderAction. Only one
 * alert or countdown is open at a time, and a task that wants one meanwhile is queued by PutOff
 * and run at the start of a later pass. lastPassMinute_ and prewarnMinute_ keep a task from firing
 * twice in one minute. A power action confirmed by its countdown waits in pendingPowerAction_
 * until PerformPendingPowerAction.
 */
#include "remind/scheduler.h"

#include <algorithm>
#include <cwctype>
#include <tuple>

#include "base/file_errors.h"
#include "base/guarded.h"
#include "remind/calendar.h"
#include "remind/digits.h"
#include "remind/day_condition.h"
#include "texts/text_ids.h"

namespace vp {
namespace {

constexpr long long kMinutesPerDay = 24 * 60;

bool StartsWith(std::wstring_view text, std::wstring_view prefix) {
    return text.size() >= prefix.size() && text.substr(0, prefix.size()) == prefix;
}

std::wstring Lower(std::wstring_view text) {
    std::wstring lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](wchar_t ch) { return static_cast<wchar_t>(std::towlower(ch)); });
    return lower;
}

bool EndsWith(std::wstring_view text, std::wstring_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// Minutes counted from the day zero of cal::DaysFromCivil, with seconds dropped; only differences
// between two results carry meaning.
long long AbsoluteMinute(const LocalDateTime& moment) {
    return cal::DaysFromCivil(moment.year, moment.month, moment.day) * kMinutesPerDay +
           moment.hour * 60 + moment.minute;
}

LocalDateTime AddMinutes(const LocalDateTime& moment, long long minutes) {
    const long long total = AbsoluteMinute(moment) + minutes;
    // Division truncates toward zero, so a negative total needs the correction below: a total of
    // -1 gives days 0 and minuteOfDay -1, which becomes minute 1439 of day -1.
    long long days = total / kMinutesPerDay;
    long long minuteOfDay = total % kMinutesPerDay;
    if (minuteOfDay < 0) {
        minuteOfDay += kMinutesPerDay;
        --days;
    }
    const cal::CivilDate date = cal::CivilFromDays(days);
    // Copying moment keeps its seconds and any other fields; only the date, hour, minute and
    // weekday are recomputed.
    LocalDateTime result = moment;
    result.year = date.year;
    result.month = date.month;
    result.day = date.day;
    result.hour = static_cast<int>(minuteOfDay / 60);
    result.minute = static_cast<int>(minuteOfDay % 60);
    // The % 7 turns ISO weekday 7 into 0 and leaves 1..6 unchanged.
    result.dayOfWeek = cal::IsoWeekday(date.year, date.month, date.day) % 7;
    return result;
}

// "hh:mm" as minutes of the day; nullopt unless it is exactly that form with a valid time.
std::optional<int> TimeOfDay(std::wstring_view text) {
    // Both parts must be two digits: "07:30" gives 450, while "7:30" and "24:00" give nullopt.
    if (text.size() != 5 || text[2] != L':') return std::nullopt;
    const auto hours = DigitsValue(text.substr(0, 2)), minutes = DigitsValue(text.substr(3, 2));
    if (!hours || !minutes || *hours > 23 || *minutes > 59) return std::nullopt;
    return static_cast<int>(*hours * 60 + *minutes);
}

// The minutes of an interval or idle condition ("i90"): 1 up to a year's worth.
std::optional<long long> ConditionMinutes(std::wstring_view time) {
    // substr(1) drops the kind letter: "i90" gives 90. A zero is raised to 1, and anything above
    // 527040 (366 days) is lowered to that.
    const auto minutes = DigitsValue(time.substr(1));
    if (!minutes) return std::nullopt;
    return std::clamp<long long>(*minutes, 1, 366 * kMinutesPerDay);
}

int Sign(long long value) { return (value > 0) - (value < 0); }

// Only trailing spaces are removed, not tabs or other white space.
std::wstring TrimRight(std::wstring text) {
    while (!text.empty() && text.back() == L' ') text.pop_back();
    return text;
}

}  // namespace

// Zero-padded "hh:mm", the form of a time-of-day task and of lastPassMinute_: hour 7, minute 5
// gives "07:05". The / 10 % 10 keeps each position to one digit.
std::wstring MinuteText(const LocalDateTime& moment) {
    wchar_t text[6] = {static_cast<wchar_t>(L'0' + moment.hour / 10 % 10),
                       static_cast<wchar_t>(L'0' + moment.hour % 10),
                       L':',
                       static_cast<wchar_t>(L'0' + moment.minute / 10 % 10),
                       static_cast<wchar_t>(L'0' + moment.minute % 10),
                       0};
    return text;
}

long long MinutesBetween(const LocalDateTime& from, const LocalDateTime& to) {
    // Seconds are ignored, so 10:00:59 to 10:01:00 already counts as one minute.
    return AbsoluteMinute(to) - AbsoluteMinute(from);
}

// Tells whether a day condition can be reported as missed. "a" never can; a 2- to 12-character
// condition only without an 'x' in its first ten characters, that is a fixed date. A 25-character
// one needs matching first five characters in both halves, the literal "xxxx-x|" and "-xxxx-x"
// parts, and no "xx" at positions 0, 3, 13 or 16, where ReportMissed reads month and day.
bool AllowsMissedReport(std::wstring_view c) {
    if (c == L"a") return false;
    if (c.size() >= 2 && c.size() <= 12)
        return c.substr(0, 10).find(L'x') == std::wstring_view::npos;
    if (c.size() != 25) return false;
    if (c.substr(0, 5) != c.substr(13, 5)) return false;
    if (c.substr(6, 7) != L"xxxx-x|" || c.substr(18, 7) != L"-xxxx-x") return false;
    for (size_t at : {0u, 3u, 13u, 16u})
        if (c.substr(at, 2) == L"xx") return false;
    return true;
}

// The store keeps a callback that captures this, so the store must not call it once the scheduler
// is gone.
ReminderScheduler::ReminderScheduler(Services services) : s_(services) {
    // Systems that detect idleness by polling start from a known cursor position.
    s_.store.SetIdlePollingInitialiser([this] { s_.platform.IdleMinutes(true); });
}

bool ReminderScheduler::Matches(const ReminderTask& task) const {
    return MatchesToday(task.day, s_.clock, s_.locale);
}

// minutesAsleep is 0 for an ordinary timer tick and the length of the standby when OnResume calls.
void ReminderScheduler::CheckReminders(long long minutesAsleep) {
    // The alert window is modal and lets timer ticks through: a tick during a pass is dropped.
    if (passRunning_) return;
    passRunning_ = true;
    // The destructor clears passRunning_ on every way out, including an exception, so later ticks
    // are not blocked for good.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{passRunning_};
    // Tasks put off while an alert was open run before this minute's tasks.
    RunPutOffTasks();

    // Counted before the free check and before Matches, so a task that does not run today still
    // keeps its clock position.
    size_t clockNumber = 0;  // the k-th interval or idle task owns the k-th clock
    bool goOn = true;
    // A false result from RunReminderAction (a power action, a cancelled New) ends the pass.
    for (int slot = 1; goOn && slot <= s_.store.slotCount(); ++slot) {
        Guarded("reminder due check", [&] {
            const ReminderTask task = s_.store.Task(slot);
            if (task.HasIntervalClock()) ++clockNumber;
            if (task.IsFree()) return;
            // Every task is examined against the time at that moment: an earlier alert may
            // have kept the pass waiting.
            const LocalDateTime now = s_.clock.Now();

            // A shutdown, restart or log-off fires one minute early, so that its countdown
            // ends at the task's time.
            bool early = false;
            // Only on ordinary ticks and only for mode digits 0..2, the modes with a countdown.
            // Example: a task "22:00" with VDWN0 fires at 21:59, and at 22:00 prewarnMinute_
            // equals the minute, so RunReminderAction does not run it again.
            if (minutesAsleep == 0 && StartsWith(task.action, kActionPower) &&
                task.action.size() >= 5 && task.action[4] >= L'0' && task.action[4] < L'3' &&
                task.time == MinuteText(AddMinutes(now, 1))) {
                early = true;
                prewarnMinute_ = task.time;
            }
            if (!Matches(task)) return;

            Fire fire = Fire::No;
            // An empty time gives '\0' and goes to TimeDue, where it matches no minute.
            const wchar_t kind = task.time.empty() ? L'\0' : task.time[0];
            // clockNumber is at least 1 here because the task owns a clock; minus 1 makes it a
            // vector index.
            if (kind == L'i')
                fire = IntervalDue(task, clockNumber - 1, now);
            else if (kind == L'l')
                fire = IdleDue(task, clockNumber - 1, now);
            else if (TimeDue(task, now, minutesAsleep, early))
                fire = Fire::Yes;
            if (fire == Fire::No) return;

            // Checked after the due test, so a silenced interval task still has its clock
            // restarted and does not fire as soon as the silence ends.
            if (s_.store.IsSilencedToday(slot) || task.action.empty()) return;
            // Updated before the action runs, so an alert that is deleted or edited still leaves
            // the missed state carried out.
            MarkCarriedOut(slot);
            goOn = RunReminderAction(slot, ReminderMoment::TimerPass);
            // A task deleted from its alert took its interval clock with it.
            if (task.HasIntervalClock() && s_.store.Task(slot).IsFree() && clockNumber > 0)
                --clockNumber;
        });
    }
    // Also after a pass that ended early (a power action, a cancelled New): the same tasks must
    // not fire again in this minute.
    lastPassMinute_ = MinuteText(s_.clock.Now());
}

// resize adds empty clocks, that is, clocks not yet started. The reference points into the vector,
// so it becomes invalid on a later resize and must be used before another ClockAt.
IntervalClock& ReminderScheduler::ClockAt(size_t index) {
    // A task added since the table was last saved has no clock yet.
    auto& clocks = s_.store.intervalClocks();
    if (index >= clocks.size()) clocks.resize(index + 1);
    return clocks[index];
}

// The first check only starts the clock. Example "i90": started at 10:00, it does not fire at
// 11:29 (89 minutes), fires at 11:30 and restarts from 11:30.
ReminderScheduler::Fire ReminderScheduler::IntervalDue(const ReminderTask& task, size_t clockIndex,
                                                       const LocalDateTime& now) {
    const auto minutes = ConditionMinutes(task.time);
    if (!minutes) return Fire::No;
    IntervalClock& clock = ClockAt(clockIndex);
    if (!clock) {
        clock = now;
        return Fire::No;
    }
    if (MinutesBetween(*clock, now) < *minutes) return Fire::No;
    clock = now;
    return Fire::Yes;
}

// IdleMinutes(true) is the call the constructor uses to put polling into a known state; it is
// repeated on each check until the interval has passed.
ReminderScheduler::Fire ReminderScheduler::IdleDue(const ReminderTask& task, size_t clockIndex,
                                                   const LocalDateTime& now) {
    const auto minutes = ConditionMinutes(task.time);
    if (!minutes) return Fire::No;
    IntervalClock& clock = ClockAt(clockIndex);
    if (!clock) {
        s_.platform.IdleMinutes(true);
        clock = now;
        return Fire::No;
    }
    if (MinutesBetween(*clock, now) < *minutes) {
        s_.platform.IdleMinutes(true);
        return Fire::No;
    }
    const int idle = s_.platform.IdleMinutes(false);
    if (idle == -1) {  // activity seen (polling)
        clock = now;
        return Fire::No;
    }
    if (idle == -2 || idle >= *minutes) {  // no activity seen (polling), or idle long enough
        clock = now;
        return Fire::Yes;
    }
    // Back-dates the clock by the idle time so far. Example "l30" checked at 10:30 with 12 idle
    // minutes: the clock becomes 10:18 and the next test falls at 10:48. Any other negative value
    // starts the clock at now.
    clock = AddMinutes(now, -std::max(idle, 0));
    return Fire::No;
}

bool ReminderScheduler::TimeDue(const ReminderTask& task, const LocalDateTime& now,
                                long long minutesAsleep, bool early) const {
    // The computer slept over midnight: a start task fires as if the program had started.
    if (minutesAsleep >= 1 && task.time == L"1" && AddMinutes(now, -minutesAsleep).day != now.day)
        return true;
    if (task.time == MinuteText(now)) return true;
    if (minutesAsleep >= 1) {
        // The task's time fell into the standby: it lies after the minute of the suspend and
        // before now. The minute of the suspend itself counts only when its pass had not run
        // yet: a standby task would otherwise send the computer back to sleep after every
        // resume.
        if (const auto taskTime = TimeOfDay(task.time)) {
            // before is the task time minus now, and after is the task time minus the suspend
            // minute. Example: asleep 120 minutes, now 23:00, task 22:00 gives before -60 and
            // after 60; their signs differ, so the task fires.
            const long long nowTime = now.hour * 60 + now.minute;
            const long long before = *taskTime - nowTime;
            const long long after = *taskTime + minutesAsleep - nowTime;
            const bool suspendMinuteRan =
                lastPassMinute_ == MinuteText(AddMinutes(now, -minutesAsleep));
            if (Sign(before) != Sign(after) && (after != 0 || !suspendMinuteRan)) return true;
        }
    }
    // Lets a power task prewarned one minute early fire although its minute has not come.
    return early;
}

// ReportMissed only reports a state that starts with "10". "11" ends reporting, while a
// six-character "10<year>" gets the current year, so the yearly check in ReportMissed sees the
// task carried out this year.
void ReminderScheduler::MarkCarriedOut(int slot) {
    const std::wstring state = s_.store.ReadMissedState(slot);
    if (!StartsWith(state, L"10")) return;
    if (state.size() != 6)
        s_.store.WriteMissedState(slot, L"11");
    else
        s_.store.WriteMissedState(slot, L"10" + std::to_wstring(s_.clock.Now().year));
}

namespace {

// While the alert window is open, the timer and other events go on: a pass, start or exit task
// that wants the window meanwhile gets kBusy.
template <typename Show>
int OneAlertAtATime(bool& open, Show&& show) {
    // A second caller gets kBusy at once and show is never called; the Reset below reopens the
    // gate even if show throws.
    if (open) return alert_result::kBusy;
    open = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{open};
    return show();
}

}  // namespace

int ReminderScheduler::ShowAlert(const AlertRequest& request) {
    const int result = OneAlertAtATime(alertOpen_, [&] { return s_.actions.ShowAlert(request); });
    // Silencing needs a real slot and a window that offered the choice; any other result leaves
    // NotToday alone.
    if (request.slot > 0 && request.offerDontShow && result == alert_result::kSilenceToday)
        s_.store.SilenceForToday(request.slot);
    return result;
}

int ReminderScheduler::ShowCountdown(int mode) {
    // Shares alertOpen_ with ShowAlert, so a countdown and an alert never overlap.
    return OneAlertAtATime(alertOpen_, [&] { return s_.actions.ShowCountdown(mode); });
}

void ReminderScheduler::PutOff(int slot) {
    // A slot is queued once only, however many times it is put off, and the queue keeps its order.
    if (std::find(putOff_.begin(), putOff_.end(), slot) == putOff_.end()) putOff_.push_back(slot);
}

void ReminderScheduler::RunPutOffTasks() {
    // While an alert is open, the queue waits for a later pass.
    if (alertOpen_ || putOff_.empty()) return;
    std::vector<int> due;
    // Swapping empties putOff_ first, so a task put off again during this loop waits for a later
    // pass instead of looping here.
    due.swap(putOff_);
    for (int slot : due) {
        Guarded("put-off reminder", [&] {
            const ReminderTask& task = s_.store.Task(slot);
            // Checked again because the task may have been deleted, emptied or silenced since it
            // was put off.
            if (task.IsFree() || task.action.empty() || s_.store.IsSilencedToday(slot)) return;
            RunReminderAction(slot, ReminderMoment::PutOff);
        });
    }
}

// -1 lets the store count the clock position itself.
void ReminderScheduler::Remove(int slot) { s_.store.RemoveTask(slot, -1); }

// The result tells CheckReminders whether to go on with the pass: false ends it.
bool ReminderScheduler::RunReminderAction(int slot, ReminderMoment moment) {
    const ReminderTask task = s_.store.Task(slot);
    const std::wstring_view code = std::wstring_view(task.action).substr(0, 4);
    const bool power = code == kActionPower;
    // An unknown action code is skipped without sound, and the pass goes on.
    if (!power && code != kActionAlert && code != kActionRun && code != kActionLoad) return true;

    if (moment == ReminderMoment::TimerPass) {
        const std::wstring current = MinuteText(s_.clock.Now());
        // A catch-up or power action already marked this minute as run, so the tick that follows
        // must not repeat it.
        if (lastPassMinute_ == current) return false;
        if (power && prewarnMinute_ == current) return false;
    }
    // Another alert is open: a task that shows one waits, unheard, for a later pass. It must
    // not count as shown, nor a power action go ahead without its countdown.
    const wchar_t powerMode = task.action.size() > 4 ? task.action.back() : L'0';
    const bool showsAlert =
        code == kActionAlert || (power && powerMode >= L'0' && powerMode < L'3');
    // Exit tasks are not put off, since no later pass comes.
    if (alertOpen_ && showsAlert && moment != ReminderMoment::Exit) {
        PutOff(slot);
        return true;
    }
    // Played after the put-off check, so a put-off task sounds when it finally runs, not twice.
    PlayReminderSound(slot);

    const std::wstring parameter = task.action.substr(4);
    if (code == kActionAlert) return RunAlert(slot, task);
    if (code == kActionRun) return RunProgram(slot, parameter);
    if (code == kActionLoad) return RunLoad(parameter, moment);
    return RunPower(slot, task.action);
}

bool ReminderScheduler::RunAlert(int slot, const ReminderTask& task) {
    AlertRequest request;
    request.text = task.action.substr(4);
    request.slot = slot;
    // A task at a time of day fires once anyway; the others may be silenced for the day.
    request.offerDontShow = !TimeOfDay(task.time).has_value();
    const int result = ShowAlert(request);
    if (result == alert_result::kBusy)
        PutOff(slot);
    else if (result == alert_result::kDelete)
        Remove(slot);
    else if (result == alert_result::kEdit)
        s_.actions.EditTask(slot);
    return true;
}

bool ReminderScheduler::RunProgram(int slot, const std::wstring& parameter) {
    RunRequest request;
    // The first '<' splits target from parameters; without one, the whole string is the target.
    const size_t split = parameter.find(L'<');
    request.target = parameter.substr(0, split);
    if (split != std::wstring::npos) request.parameters = parameter.substr(split + 1);
    // A target typed with quotes around it means the path inside them.
    if (request.target.size() >= 2 && request.target.front() == L'"' &&
        request.target.back() == L'"' && request.target.find(L'"', 1) == request.target.size() - 1)
        request.target = request.target.substr(1, request.target.size() - 2);

    const std::wstring lower = Lower(request.target);
    const bool program =
        lower.find(L"http://") == std::wstring::npos &&
        (EndsWith(lower, L".exe") || EndsWith(lower, L".bat") || EndsWith(lower, L".com"));
    request.kind = program ? RunRequest::Kind::Program : RunRequest::Kind::Shell;

    RunOutcome outcome;
    // An empty target is reported as not found without calling Run.
    if (request.target.empty())
        outcome.kind = RunOutcome::Kind::NotFound;
    else
        outcome = s_.actions.Run(request);

    const std::wstring caption = s_.texts.GetText(kTextVellumpadReminder);
    if (outcome.kind == RunOutcome::Kind::NotFound) {
        s_.messages.Show(s_.texts.GetText(kTextErrorFileNotFound) + L" " + request.target, caption,
                         MessageKind::Error);
    } else if (outcome.kind == RunOutcome::Kind::Failed) {
        s_.messages.Show(L"Error " + outcome.description + L" running file of reminding task " +
                             std::to_wstring(slot),
                         caption, MessageKind::Error);
    }
    return true;
}

bool ReminderScheduler::RunPower(int slot, const std::wstring& action) {
    int mode = power_mode::kShutDown;
    // An action with no mode digit defaults to power_mode::kShutDown.
    if (action.size() > 4) {
        const wchar_t last = action.back();
        // Anything but a known mode digit is a damaged task: it must not shut anything down.
        if (last < L'0' || last > L'4') return true;
        mode = last - L'0';
    }
    // These two modes act at once with no countdown, and the false result ends the pass because
    // the computer may be going to sleep.
    if (mode == power_mode::kStandby || mode == power_mode::kMonitorOff) {
        // The pass of this minute counts as run before the computer sleeps: the catch-up after
        // the resume must not send it back to sleep.
        lastPassMinute_ = MinuteText(s_.clock.Now());
        s_.platform.PerformPowerAction(mode);
        return false;
    }
    // Set before the countdown and left set when it runs out, so PerformPendingPowerAction can
    // carry the action out as the program ends.
    pendingPowerAction_ = mode;
    const int result = ShowCountdown(mode);
    if (result == alert_result::kBusy) {
        pendingPowerAction_.reset();
        PutOff(slot);
        return true;
    }
    // Each of these results drops the power action and marks the minute as run, so the same task
    // does not fire again within it.
    if (result == alert_result::kCountdownCancelled || result == alert_result::kDelete ||
        result == alert_result::kEdit) {
        pendingPowerAction_.reset();
        lastPassMinute_ = MinuteText(s_.clock.Now());
        if (result == alert_result::kDelete) Remove(slot);
        if (result == alert_result::kEdit) s_.actions.EditTask(slot);
        return false;
    }
    // The countdown ran out: the program ends, and shut-down carries out the power action.
    s_.actions.EndProgram();
    return false;
}

bool ReminderScheduler::RunLoad(const std::wstring& parameter, ReminderMoment moment) {
    // The flag tells the main window whether this is the start-up moment.
    s_.actions.WakeMainWindow(moment == ReminderMoment::Start);
    if (parameter.empty()) return true;

    // A numeric parameter picks a note instead of a file. Re-rendering the value drops leading
    // zeros: "25" shows side note 5, "22" selects button 2, "3" selects button 2, "6" selects
    // button 0, and "1" only wakes the window.
    if (parameter[0] >= L'0' && parameter[0] <= L'9') {
        size_t digits = 0;
        while (digits < parameter.size() && parameter[digits] >= L'0' && parameter[digits] <= L'9')
            ++digits;
        const auto n = DigitsValue(parameter.substr(0, digits));
        if (!n) return true;  // a number no note can have: only wake
        const std::wstring decimal = std::to_wstring(*n);
        if (decimal[0] == L'2' && *n > 2) {
            // The first digit is '2' and the value is above 2, so the number has at least two
            // digits and substr(1) is never empty.
            const long long sideNote = *DigitsValue(decimal.substr(1));
            if (sideNote > 3) {
                if (sideNote <= 999) s_.actions.ShowNumberedSideNote(static_cast<int>(sideNote));
            } else {
                s_.actions.SelectNoteButton(static_cast<int>(sideNote));
            }
        } else if (*n >= 2 && *n <= 5) {
            s_.actions.SelectNoteButton(static_cast<int>(*n - 1));
        } else if (*n == 6) {
            s_.actions.SelectNoteButton(0);
        }
        return true;
    }

    // If the main note holds text and creating a new one is refused, nothing is loaded and the
    // pass ends.
    if (s_.actions.MainNoteHasText() && !s_.actions.NewMainNote()) return false;
    // .vcd files are opened by path through OpenEncryptedNote instead of being read here.
    if (EndsWith(Lower(parameter), L".vcd")) {
        s_.actions.OpenEncryptedNote(parameter);
        return true;
    }
    FileError error = FileError::None;
    const auto bytes = s_.files.ReadAll(parameter, &error);
    if (!bytes) {
        // The fallback text differs between the start moment and the others; the file error
        // description goes into the caption.
        const wchar_t* german = moment == ReminderMoment::Start
                                    ? L"Fehler beim \u00d6ffnen der Datei des Erinnens: "
                                    : L"Fehler beim \u00d6ffnen der Erinnerungsdatei ";
        s_.messages.Show(s_.texts.GetText(kTextErrorOpeningRemindFile, german) + parameter,
                         FileErrorDescription(error), MessageKind::Error);
        return true;
    }
    s_.actions.LoadIntoMainNote(parameter, *bytes);
    return true;
}

void ReminderScheduler::PlayReminderSound(int slot) {
    const std::wstring& sound = s_.store.Task(slot).sound;
    // "(N)" means silence, any other non-empty value is a sound file path, and an empty value
    // falls back to alert.wav in the program folder.
    if (sound == kNoSound) return;
    if (!sound.empty()) {
        s_.platform.PlaySoundFile(sound);
        return;
    }
    std::wstring folder = s_.store.programFolder();
    // A backslash is added only when missing, so a folder that already ends in one gives no
    // doubled separator.
    if (!folder.empty() && folder.back() != L'\\') folder += L'\\';
    s_.platform.PlaySoundFile(folder + L"alert.wav");
}

void ReminderScheduler::OnSuspend() { suspendedAt_ = s_.clock.Now(); }

void ReminderScheduler::OnResume() {
    // A resume without a recorded suspend is ignored; suspendedAt_ is cleared, so each suspend is
    // caught up once.
    if (!suspendedAt_) return;
    const long long asleep = MinutesBetween(*suspendedAt_, s_.clock.Now());
    suspendedAt_.reset();
    // One minute of sleep or less is left to the ordinary timer tick.
    if (asleep > 1) CheckReminders(asleep);
}

void ReminderScheduler::RunStartTasks() {
    for (int slot = 1; slot <= s_.store.slotCount(); ++slot) {
        Guarded("reminder at start", [&] {
            const ReminderTask task = s_.store.Task(slot);
            // Only start tasks ("1") that match today and are not silenced.
            if (task.IsFree() || task.time != L"1" || !Matches(task) ||
                s_.store.IsSilencedToday(slot))
                return;
            MarkCarriedOut(slot);
            // The result is ignored: a start task's power or load action does not keep later start
            // tasks from running.
            RunReminderAction(slot, ReminderMoment::Start);
        });
    }
}

void ReminderScheduler::ReportMissedReminders() {
    for (int slot = 1; slot <= s_.store.slotCount(); ++slot)
        Guarded("missed reminder", [&] { ReportMissed(slot); });
}

void ReminderScheduler::ReportMissed(int slot) {
    const ReminderTask task = s_.store.Task(slot);
    if (task.IsFree() || task.day.empty()) return;
    const std::wstring state = s_.store.ReadMissedState(slot);
    // Only states still pending ("10" prefix) and conditions that AllowsMissedReport accepts.
    if (!StartsWith(state, L"10") || !AllowsMissedReport(task.day)) return;

    const LocalDateTime now = s_.clock.Now();
    const auto today = std::make_tuple(now.year, now.month, now.day);
    const auto month = DigitsValue(task.day.substr(0, 2)), day = DigitsValue(task.day.substr(3, 2));
    if (!month || !day) return;

    int kind = 0;
    // Starts from now, with month and day taken from the condition and the time of day set to
    // midnight.
    LocalDateTime date = now;
    date.month = static_cast<int>(*month);
    date.day = static_cast<int>(*day);
    date.hour = date.minute = date.second = 0;
    // The short form carries a year at characters 6..9. Kind 1 is a past date, or today when an
    // "hh:mm" time lies more than 45 seconds back: a task at "14:00" checked at 14:00:50 counts as
    // missed.
    if (task.day.size() <= 12) {
        const auto year = DigitsValue(task.day.substr(6, 4));
        if (!year || task.day.size() < 10) return;
        date.year = static_cast<int>(*year);
        const auto taskDay = std::make_tuple(date.year, date.month, date.day);
        if (taskDay < today) {
            kind = 1;
        } else if (taskDay == today && task.time.size() >= 5) {
            const auto taskTime = TimeOfDay(task.time);
            const long long secondsNow = now.hour * 3600LL + now.minute * 60 + now.second;
            if (taskTime && secondsNow - *taskTime * 60LL > 45) kind = 1;
        }
    } else {
        // The long form repeats each year. Kind 2 needs a six-character "10<year>" state with an
        // earlier year and this year's month and day already past.
        const auto storedYear = state.size() == 6 ? DigitsValue(state.substr(2)) : std::nullopt;
        if (storedYear && now.year > *storedYear &&
            std::make_tuple(now.year, date.month, date.day) < today)
            kind = 2;
    }
    if (kind == 0) return;

    std::wstring message =
        TrimRight(s_.texts.GetText(kTextMissedReminderTask, L"Verpasster Erinnerungsauftrag")) +
        L" (" + s_.locale.ShortDate(date);
    if (task.time.size() > 4) message += L" " + task.time;
    message += L"): ";
    const std::wstring_view code = std::wstring_view(task.action).substr(0, 4);
    message += code == kActionAlert ? task.action.substr(4) : task.name;

    // Written before the alert, so a task that fires during the alert does not report itself
    // again.
    s_.store.WriteMissedState(slot, kind == 1 ? L"11" : L"10" + std::to_wstring(now.year));

    AlertRequest request;
    request.text = message;
    request.slot = slot;
    request.showExecuteNow = code == kActionLoad || code == kActionRun;
    const int result = ShowAlert(request);
    // If the window was busy, the old state is restored so that nothing is lost.
    if (result == alert_result::kBusy)
        s_.store.WriteMissedState(slot, state);  // not reported: the next start reports it
    else if (result == alert_result::kDelete)
        Remove(slot);
    else if (result == alert_result::kEdit)
        s_.actions.EditTask(slot);
    else if (result == alert_result::kExecuteNow)
        RunReminderAction(slot, ReminderMoment::Start);
}

bool ReminderScheduler::RunExitTasks() {
    // exitTasksPresent() lets an exit with no exit tasks skip the loop.
    if (!s_.store.exitTasksPresent()) return true;
    for (int slot = 1; slot <= s_.store.slotCount(); ++slot) {
        bool cancelExit = false;
        Guarded("reminder at exit", [&] {
            const ReminderTask task = s_.store.Task(slot);
            // Only exit tasks ("b") that match today, are not silenced and show an alert; other
            // exit actions are ignored.
            if (!task.RunsAtExit() || !Matches(task) || s_.store.IsSilencedToday(slot) ||
                !StartsWith(task.action, kActionAlert))
                return;
            PlayReminderSound(slot);
            // The alert shows the text, not a countdown that may be pending.
            const std::optional<int> pending = pendingPowerAction_;
            pendingPowerAction_.reset();
            AlertRequest request;
            request.text = task.action.substr(4);
            request.slot = slot;
            request.offerDontShow = true;
            const int result = ShowAlert(request);
            pendingPowerAction_ = pending;
            if (result == alert_result::kDelete) {
                Remove(slot);
            } else if (result == alert_result::kEdit) {
                s_.actions.EditTask(slot);
                // Editing a task cancels the exit so the wizard can stay open; deleting it lets
                // the exit go on.
                cancelExit = true;
            }
        });
        if (cancelExit) return false;
    }
    return true;
}

void ReminderScheduler::PerformPendingPowerAction() {
    if (!pendingPowerAction_) return;
    const int mode = *pendingPowerAction_;
    // Cleared before acting, so a second call does nothing.
    pendingPowerAction_.reset();
    s_.platform.PerformPowerAction(mode);
}

}  // namespace vp
