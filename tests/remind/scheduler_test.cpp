/*
 * Tests ReminderScheduler, which decides which reminder slots fire on a timer pass, at start, at
 * exit, across standby and in missed-task reports, and carries out their actions through
 * ReminderActions and ReminderPlatform. The fixture wires in-memory settings, a hand-moved
 * StepClock, English texts and locale names, in-memory files and recording fakes into one
 * ReminderStore and the scheduler. Each test writes slots with Task, calls Load, moves the clock
 * and calls a scheduler entry point. It then checks what the fakes recorded and what the scheduler
 * wrote back to the settings. FakeActions answers every alert and countdown with the next queued
 * result, so a test lists in advance how each dialog is closed. PassUntil stands in for a timer
 * that ticks every 20 seconds.
 */
#include "remind/scheduler.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>

#include "core/memory_store.h"
#include "remind/calendar.h"
#include "remind_fixtures.h"

namespace vp {
namespace {

constexpr wchar_t kFolder[] = L"C:\\Vellumpad";

// A clock the test moves by hand, seconds included.
class StepClock : public Clock {
  public:
    void Set(int year, int month, int day, int hour, int minute, int second = 0) {
        // IsoWeekday gives Monday 1 to Sunday 7; taking it modulo 7 turns Sunday into 0 and leaves
        // the other days as they are.
        now_ = {year, month, day, hour, minute, second, cal::IsoWeekday(year, month, day) % 7};
    }
    void At(int hour, int minute, int second = 0) {
        Set(now_.year, now_.month, now_.day, hour, minute, second);
    }
    // Moves forward by whole seconds (less than a day at a time).
    void Advance(int seconds) {
        // Counts seconds since midnight plus the step. For example, 23:59:50 plus 20 gives 86410,
        // which rolls over to 00:00:10 of the next day. Only one rollover is handled, hence the
        // rule of less than a day per call.
        long long total = now_.hour * 3600LL + now_.minute * 60 + now_.second + seconds;
        int year = now_.year, month = now_.month, day = now_.day;
        if (total >= 86400) {
            total -= 86400;
            const auto next = cal::CivilFromDays(cal::DaysFromCivil(year, month, day) + 1);
            year = next.year, month = next.month, day = next.day;
        }
        Set(year, month, day, static_cast<int>(total / 3600), static_cast<int>(total / 60 % 60),
            static_cast<int>(total % 60));
    }
    LocalDateTime Now() const override { return now_; }
    uint64_t TickCount() const override { return 0; }

  private:
    LocalDateTime now_;
};

struct FakeActions : ReminderActions {
    struct Alert {
        AlertRequest request;
        std::wstring at;  // the minute it was shown
    };
    // Records the alert with the minute the clock shows, then runs onAlert. That hook lets a test
    // move the clock, or call the scheduler, while the alert is still open. An empty result queue
    // answers kNone.
    int ShowAlert(const AlertRequest& request) override {
        alerts.push_back({request, MinuteText(clock->Now())});
        if (onAlert) onAlert();
        if (results.empty()) return alert_result::kNone;
        const int result = results.front();
        results.pop_front();
        return result;
    }
    // Countdowns draw from the same queue as alerts, so queued results are used in the order the
    // dialogs appear.
    int ShowCountdown(int mode) override {
        countdowns.push_back(mode);
        if (results.empty()) return alert_result::kNone;
        const int result = results.front();
        results.pop_front();
        return result;
    }
    void EditTask(int slot) override { edited.push_back(slot); }
    RunOutcome Run(const RunRequest& request) override {
        runs.push_back(request);
        return runOutcome;
    }
    void WakeMainWindow(bool atStart) override { wakes.push_back(atStart); }
    void SelectNoteButton(int button) override { noteButtons.push_back(button); }
    void ShowNumberedSideNote(int number) override { sideNotes.push_back(number); }
    bool MainNoteHasText() override { return noteHasText; }
    bool NewMainNote() override {
        ++newCommands;
        return newAccepted;
    }
    void OpenEncryptedNote(const std::wstring& path) override { encrypted.push_back(path); }
    void LoadIntoMainNote(const std::wstring& path, const std::string& bytes) override {
        loaded.push_back({path, bytes});
    }
    void EndProgram() override { ++programEnds; }

    // ShowAlert reads the time through this pointer, so it must be set before the first alert; the
    // fixture constructor does that.
    const Clock* clock = nullptr;
    std::deque<int> results;
    std::function<void()> onAlert;
    RunOutcome runOutcome;
    bool noteHasText = false, newAccepted = true;

    std::vector<Alert> alerts;
    std::vector<int> countdowns, edited, noteButtons, sideNotes;
    std::vector<RunRequest> runs;
    std::vector<bool> wakes;
    std::vector<std::wstring> encrypted;
    std::vector<std::pair<std::wstring, std::string>> loaded;
    int newCommands = 0, programEnds = 0;
};

struct FakePlatform : ReminderPlatform {
    void PlaySoundFile(const std::wstring& path) override { sounds.push_back(path); }
    // An initialising call is counted and reports 0. Any other call returns idle as the test last
    // set it, including the values -1 and -2 used for polling systems.
    int IdleMinutes(bool initialise) override {
        if (initialise) {
            ++initialisations;
            return 0;
        }
        return idle;
    }
    void PerformPowerAction(int mode) override { powerActions.push_back(mode); }

    std::vector<std::wstring> sounds;
    std::vector<int> powerActions;
    int idle = 0, initialisations = 0;
};

class SchedulerTest : public ::testing::Test {
  protected:
    SchedulerTest() {
        settings.CreateKey(kMainKey, RegRoot::CurrentUser);
        settings.CreateKey(kRemindKey, RegRoot::CurrentUser);
        texts.SetLanguage(lang::kEnglish);
        clock.Set(2005, 4, 23, 12, 0);
        actions.clock = &clock;
    }
    void Put(std::wstring_view name, std::wstring_view value) {
        settings.WriteValue(RegRoot::CurrentUser, kRemindKey, name, value);
    }
    std::wstring Get(std::wstring_view name) {
        return settings.ReadValue(RegRoot::CurrentUser, kRemindKey, name).value;
    }
    void Task(int slot, std::wstring_view time, std::wstring_view action,
              std::wstring_view day = L"1", std::wstring_view name = {}) {
        Put(SlotValueName(L"Name", slot), name.empty() ? L"task" + std::to_wstring(slot) : name);
        Put(SlotValueName(L"Zeit", slot), time);
        Put(SlotValueName(L"Datum", slot), day);
        Put(SlotValueName(L"Pfad", slot), action);
        Put(SlotValueName(L"Sound", slot), L"(N)");
    }
    // Loads the tasks written so far (all 50 slots, whatever an earlier load stored).
    void Load() {
        settings.DeleteValue(RegRoot::CurrentUser, kRemindKey, L"ErAuftrGes");
        store.LoadTasks();
    }
    // Passes every 20 seconds from the clock's time until (and including) hour:minute:second.
    void PassUntil(int hour, int minute, int second = 0) {
        // Each loop runs a pass, then steps 20 s unless that step would go past the end. From
        // 14:29:00 to 14:32:00, passes run at :00, :20 and :40 of every minute and end exactly at
        // 14:32:00.
        const long long end = hour * 3600LL + minute * 60 + second;
        while (true) {
            scheduler.CheckReminders(0);
            const LocalDateTime now = clock.Now();
            if (now.hour * 3600LL + now.minute * 60 + now.second + 20 > end) break;
            clock.Advance(20);
        }
    }
    std::vector<std::wstring> AlertMinutes() const {
        std::vector<std::wstring> minutes;
        for (const auto& alert : actions.alerts) minutes.push_back(alert.at);
        return minutes;
    }

    MemoryStore settings;
    StepClock clock;
    FixedLocaleNames locale = FixedLocaleNames::English();
    TextCatalogue texts;
    test::MemoryFiles files;
    RecordingMessages messages;
    FakeActions actions;
    FakePlatform platform;
    ReminderStore store{settings, clock, locale, files, kFolder};
    // Receives its dependencies as one braced aggregate. All of them are members declared above,
    // so they are built first.
    ReminderScheduler scheduler{{store, clock, locale, texts, files, messages, actions, platform}};
};

// The passes at 14:30:00, :20 and :40 all see the task's minute, but the alert shows only once.
// lastPassMinute keeps the minute of the latest pass.
TEST_F(SchedulerTest, ATaskFiresOnceInItsMinuteAlthoughThreePassesFallIntoIt) {
    Task(1, L"14:30", L"VREMcoffee");
    Load();
    clock.At(14, 29, 0);
    PassUntil(14, 32);
    ASSERT_EQ(actions.alerts.size(), 1u);
    EXPECT_EQ(actions.alerts[0].at, L"14:30");
    EXPECT_EQ(actions.alerts[0].request.text, L"coffee");
    EXPECT_EQ(actions.alerts[0].request.slot, 1);
    EXPECT_FALSE(actions.alerts[0].request.offerDontShow);  // a time of day fires once anyway
    EXPECT_EQ(scheduler.lastPassMinute(), L"14:32");
}

// onAlert clears itself, so only the first alert moves the clock. That alert closes at 14:31:10,
// and task 2's minute, 14:30, had no pass of its own. The next pass sees 14:31 and does not catch
// the task up.
TEST_F(SchedulerTest, ATaskWhoseMinutePassedDuringAnEarlierAlertDoesNotFire) {
    Task(1, L"14:29", L"VREMfirst");
    Task(2, L"14:30", L"VREMsecond");
    Load();
    // The first alert stays open from 14:29:50 to 14:31:10.
    actions.onAlert = [&] {
        actions.onAlert = nullptr;
        clock.At(14, 31, 10);
    };
    clock.At(14, 29, 50);
    PassUntil(14, 35);
    ASSERT_EQ(actions.alerts.size(), 1u);
    EXPECT_EQ(actions.alerts[0].request.text, L"first");
}

// The shutdown countdown opens at the 21:59 pass. prewarnMinute keeps 22:00 so the 22:00 pass does
// not open it again. A cancelled countdown leaves no pending action. On the next day the empty
// queue answers kNone, which the scheduler treats as a countdown that ran out: the program is
// ended and mode 0 waits in pendingPowerAction until PerformPendingPowerAction runs it.
TEST_F(SchedulerTest, ShutdownFiresOneMinuteEarlyWithTheCountdownAndNotAgainAtItsTime) {
    Task(1, L"22:00", L"VDWN0");
    Load();
    actions.results = {alert_result::kCountdownCancelled};
    clock.At(21, 58, 0);
    PassUntil(22, 1);
    EXPECT_EQ(actions.countdowns, std::vector<int>{0});
    EXPECT_EQ(scheduler.prewarnMinute(), L"22:00");
    EXPECT_FALSE(scheduler.pendingPowerAction());
    EXPECT_EQ(actions.programEnds, 0);
    EXPECT_TRUE(platform.powerActions.empty());

    // When the countdown runs out the program ends and shut-down performs the action last.
    actions.countdowns.clear();
    clock.Set(2005, 4, 24, 21, 59, 0);
    PassUntil(22, 1);
    EXPECT_EQ(actions.countdowns, std::vector<int>{0});
    EXPECT_EQ(actions.programEnds, 1);
    EXPECT_EQ(scheduler.pendingPowerAction(), 0);
    EXPECT_TRUE(platform.powerActions.empty());
    scheduler.PerformPendingPowerAction();
    EXPECT_EQ(platform.powerActions, std::vector<int>{0});
}

// kDelete on the first countdown frees slot 1, and kEdit on the second opens slot 2 in the editor.
// Neither leaves a pending action or ends the program.
TEST_F(SchedulerTest, CountdownDeleteAndEditClearThePendingAction) {
    Task(1, L"10:00", L"VDWN1");
    Task(2, L"11:00", L"VDWN2");
    Load();
    actions.results = {alert_result::kDelete, alert_result::kEdit};
    clock.At(9, 59);
    scheduler.CheckReminders(0);
    EXPECT_TRUE(store.Task(1).IsFree());
    clock.At(10, 59);
    scheduler.CheckReminders(0);
    EXPECT_EQ(actions.countdowns, (std::vector<int>{1, 2}));
    EXPECT_EQ(actions.edited, std::vector<int>{2});
    EXPECT_FALSE(scheduler.pendingPowerAction());
    EXPECT_EQ(actions.programEnds, 0);
}

// Mode 3 reaches the platform at the 13:50 pass with no countdown. A resume at 14:40:05 catches up
// only times that fell between suspend and resume: 14:10 fires, 13:40 does not, and the sleep task
// is not repeated.
TEST_F(SchedulerTest, StandbyCatchesUpTheTasksWhoseTimeFellIntoIt) {
    Task(1, L"14:10", L"VREMin standby");
    Task(2, L"13:40", L"VREMbefore standby");
    Task(3, L"13:50", L"VDWN3");  // the task that sent the computer to sleep
    Load();
    clock.At(13, 50, 10);
    scheduler.CheckReminders(0);
    EXPECT_EQ(platform.powerActions, std::vector<int>{3});
    scheduler.OnSuspend();
    clock.At(14, 40, 5);
    scheduler.OnResume();
    ASSERT_EQ(actions.alerts.size(), 1u);
    EXPECT_EQ(actions.alerts[0].request.text, L"in standby");
    EXPECT_EQ(platform.powerActions, std::vector<int>{3});  // not back to sleep

    // A resume without a known suspend, or after a minute, checks nothing.
    scheduler.OnResume();
    scheduler.OnSuspend();
    clock.At(14, 41, 2);
    scheduler.OnResume();
    EXPECT_EQ(actions.alerts.size(), 1u);
}

// A start task (time "1") runs on resume only when the standby crosses midnight; a standby within
// one afternoon runs nothing.
TEST_F(SchedulerTest, StandbyOverMidnightRunsTheStartTasks) {
    Task(1, L"1", L"VREMgood morning");
    Load();
    clock.At(15, 0);
    scheduler.OnSuspend();
    clock.At(16, 30);
    scheduler.OnResume();
    EXPECT_TRUE(actions.alerts.empty());

    clock.At(23, 30);
    scheduler.OnSuspend();
    clock.Set(2005, 4, 24, 0, 40);
    scheduler.OnResume();
    ASSERT_EQ(actions.alerts.size(), 1u);
    EXPECT_EQ(actions.alerts[0].request.text, L"good morning");
}

// The interval clock starts at the first pass, 12:00. i90 then fires after 90 minutes at 13:30 and
// after another 90 at 15:00. Interval alerts offer the don't-show box.
TEST_F(SchedulerTest, IntervalTaskFiresAfterEachFullInterval) {
    Task(1, L"i90", L"VREMstretch");
    Load();
    clock.At(12, 0, 0);
    PassUntil(15, 10);
    EXPECT_EQ(AlertMinutes(), (std::vector<std::wstring>{L"13:30", L"15:00"}));
    EXPECT_TRUE(actions.alerts[0].request.offerDontShow);
}

// i1 fires at 12:01 and its alert deletes slot 1. Slot 2's clock must still be the one it started
// at 12:00, so i3 fires at 12:03.
TEST_F(SchedulerTest, DeletingAnIntervalTaskFromItsAlertKeepsTheLaterClocksInStep) {
    Task(1, L"i1", L"VREMshort");
    Task(2, L"i3", L"VREMlong");
    Load();
    actions.results = {alert_result::kDelete};
    clock.At(12, 0, 0);
    PassUntil(12, 3, 40);
    EXPECT_TRUE(store.Task(1).IsFree());
    ASSERT_EQ(actions.alerts.size(), 2u);
    EXPECT_EQ(actions.alerts[1].request.text, L"long");
    EXPECT_EQ(actions.alerts[1].at, L"12:03");
}

// The first pass starts the clock at 12:00. At 12:10 an idle time of 3 moves the clock back to
// 12:07, so at 12:16 only 9 minutes have passed. At 12:17 the idle time reaches 10 and the task
// fires.
TEST_F(SchedulerTest, IdleTaskFiresWhenTheIdleTimeReachesItsMinutes) {
    Task(1, L"l10", L"VREMidle");
    Load();
    clock.At(12, 0);
    scheduler.CheckReminders(0);  // starts the clock
    clock.At(12, 10);
    platform.idle = 3;  // active 3 minutes ago: the clock moves back to then
    scheduler.CheckReminders(0);
    EXPECT_TRUE(actions.alerts.empty());
    clock.At(12, 16);
    scheduler.CheckReminders(0);  // 9 minutes after the clock: not yet looked at
    EXPECT_TRUE(actions.alerts.empty());
    clock.At(12, 17);
    platform.idle = 10;
    scheduler.CheckReminders(0);
    EXPECT_EQ(actions.alerts.size(), 1u);

    // Polling systems: -1 activity, -2 none.
    clock.At(12, 27);
    platform.idle = -1;
    scheduler.CheckReminders(0);
    clock.At(12, 37);
    platform.idle = -2;
    scheduler.CheckReminders(0);
    EXPECT_EQ(AlertMinutes(), (std::vector<std::wstring>{L"12:17", L"12:37"}));
    EXPECT_GT(platform.initialisations, 0);
}

// NotToday uses the English locale's date format. Listing slots 1 and 2 keeps the start task and
// the 14:30 task silent. Interval task 3 fires at 14:30, and its kSilenceToday answer appends 3,
// so the later passes up to 14:40 stay quiet.
TEST_F(SchedulerTest, SilencedTasksDoNotFireForTheRestOfTheDay) {
    Task(1, L"14:30", L"VREMtimed");
    Task(2, L"1", L"VREMat start");
    Task(3, L"i1", L"VREMinterval");
    Load();
    Put(L"NotToday", L"4/23/2005;1;2;");
    scheduler.RunStartTasks();
    // The interval task is silenced from its own alert with the check box.
    actions.results = {alert_result::kSilenceToday};
    clock.At(14, 29);
    PassUntil(14, 40);
    ASSERT_EQ(actions.alerts.size(), 1u);
    EXPECT_EQ(actions.alerts[0].request.text, L"interval");
    EXPECT_EQ(Get(L"NotToday"), L"4/23/2005;1;2;3;");

    // The next day everything fires again.
    clock.Set(2005, 4, 24, 14, 30);
    scheduler.CheckReminders(0);
    ASSERT_GE(actions.alerts.size(), 2u);
    EXPECT_EQ(actions.alerts[1].request.text, L"timed");
}

// Firing marks the missed state as carried out. For a fixed date "10" becomes "11"; for a yearly
// day the year after the two digits becomes the clock's year, so "102004" becomes "102005".
TEST_F(SchedulerTest, FiringMarksTheMissedStateCarriedOut) {
    Task(1, L"14:30", L"VREMonce", L"04-23-2005-x");
    Task(2, L"14:30", L"VREMyearly", L"04-23-xxxx-x|04-23-xxxx-x");
    Load();
    Put(L"auftrVerp1", L"10");
    Put(L"auftrVerp2", L"102004");
    clock.At(14, 30);
    scheduler.CheckReminders(0);
    EXPECT_EQ(Get(L"auftrVerp1"), L"11");
    EXPECT_EQ(Get(L"auftrVerp2"), L"102005");
}

TEST_F(SchedulerTest, StartTasksRunWithTheirCheckBoxOrCountdown) {
    Task(1, L"1", L"VREMhello");
    Task(2, L"1", L"VDWN1");
    Task(3, L"14:00", L"VREMnot at start");
    Task(4, L"1", L"VREMother day", L"04-24-2005-x");
    Load();
    actions.results = {alert_result::kSilenceToday, alert_result::kCountdownCancelled};
    scheduler.RunStartTasks();
    ASSERT_EQ(actions.alerts.size(), 1u);
    EXPECT_TRUE(actions.alerts[0].request.offerDontShow);
    EXPECT_TRUE(store.IsSilencedToday(1));
    EXPECT_EQ(actions.countdowns, std::vector<int>{1});
}

// Task 2's 12:00 is 50 s past and is reported; task 3's 12:01 is still ahead. Task 4's "00" asks
// for no report. A reminder text gets no execute-now button. Backup's run action does get one, and
// kExecuteNow runs its target. Reported tasks are set to "11", so a second call shows nothing.
TEST_F(SchedulerTest, MissedCertainDayIsReportedOnce) {
    Task(1, L"14:30", L"VREMdentist", L"04-20-2005-x");
    Task(2, L"12:00", L"VRUNC:\\backup.exe", L"04-23-2005-x", L"Backup");
    Task(3, L"12:01", L"VREMnot yet", L"04-23-2005-x");
    Task(4, L"14:30", L"VREMno indication", L"04-20-2005-x");
    Load();
    Put(L"auftrVerp1", L"10");
    Put(L"auftrVerp2", L"10");
    Put(L"auftrVerp3", L"10");
    Put(L"auftrVerp4", L"00");
    clock.At(12, 0, 50);  // task 2's time lies 50 s in the past, task 3's in the future
    actions.results = {alert_result::kNone, alert_result::kExecuteNow};
    scheduler.ReportMissedReminders();
    ASSERT_EQ(actions.alerts.size(), 2u);
    // The English locale formats the missed date and time inside the message text.
    EXPECT_EQ(actions.alerts[0].request.text, L"Missed Reminder Task (4/20/2005 14:30): dentist");
    EXPECT_FALSE(actions.alerts[0].request.showExecuteNow);
    EXPECT_FALSE(actions.alerts[0].request.offerDontShow);
    EXPECT_EQ(actions.alerts[1].request.text, L"Missed Reminder Task (4/23/2005 12:00): Backup");
    EXPECT_TRUE(actions.alerts[1].request.showExecuteNow);
    ASSERT_EQ(actions.runs.size(), 1u);  // executed now
    EXPECT_EQ(actions.runs[0].target, L"C:\\backup.exe");
    EXPECT_EQ(Get(L"auftrVerp1"), L"11");
    EXPECT_EQ(Get(L"auftrVerp3"), L"10");

    scheduler.ReportMissedReminders();
    EXPECT_EQ(actions.alerts.size(), 2u);

    // 45 seconds is not yet missed.
    clock.At(12, 1, 45);
    scheduler.ReportMissedReminders();
    EXPECT_EQ(actions.alerts.size(), 2u);
}

// The clock's day lies after task 1's day and before task 2's. So only task 1, whose stored year
// is the previous one, is reported. kDelete frees slot 1 and leaves task 2's state alone. Once the
// stored year is the current one, nothing is reported.
TEST_F(SchedulerTest, MissedYearlyDayIsReportedOncePerYear) {
    Task(1, L"09:00", L"VREMbirthday", L"03-14-xxxx-x|03-14-xxxx-x");
    Task(2, L"09:00", L"VREMlater this year", L"12-24-xxxx-x|12-24-xxxx-x");
    Load();
    Put(L"auftrVerp1", L"102004");
    Put(L"auftrVerp2", L"102004");
    actions.results = {alert_result::kDelete};
    scheduler.ReportMissedReminders();
    ASSERT_EQ(actions.alerts.size(), 1u);
    EXPECT_EQ(actions.alerts[0].request.text, L"Missed Reminder Task (3/14/2005 09:00): birthday");
    EXPECT_TRUE(store.Task(1).IsFree());  // deleted from the alert
    EXPECT_EQ(Get(L"auftrVerp2"), L"102004");

    Task(1, L"09:00", L"VREMbirthday", L"03-14-xxxx-x|03-14-xxxx-x");
    Load();
    Put(L"auftrVerp1", L"102005");  // this year's already done
    scheduler.ReportMissedReminders();
    EXPECT_EQ(actions.alerts.size(), 1u);
}

// Only a single fixed date, or a yearly pair naming the same month and day with placeholder year
// and weekday, allows a missed report.
TEST(MissedReportRule, WhichDayConditionsAllowIt) {
    EXPECT_TRUE(AllowsMissedReport(L"04-23-2005-x"));
    EXPECT_TRUE(AllowsMissedReport(L"03-14-xxxx-x|03-14-xxxx-x"));
    EXPECT_FALSE(AllowsMissedReport(L"a"));
    EXPECT_FALSE(AllowsMissedReport(L"1"));
    EXPECT_FALSE(AllowsMissedReport(L"xx-23-xxxx-x"));               // every month
    EXPECT_FALSE(AllowsMissedReport(L"03-14-xxxx-x|03-15-xxxx-x"));  // a range
    EXPECT_FALSE(AllowsMissedReport(L"03-14-2005-x|03-14-2006-x"));  // years set
    EXPECT_FALSE(AllowsMissedReport(L"03-14-xxxx-1|03-14-xxxx-1"));  // weekday set
    EXPECT_FALSE(AllowsMissedReport(L""));
}

// A '<' splits the action into target and parameters. Quotes around a whole path are removed, but
// a quoted part followed by more text stays one target. Paths ending in .exe or .bat, in any
// letter case, run as Program. URLs, documents and folders go to Shell.
TEST_F(SchedulerTest, RunTargetsArePassedWholeAndMissingOnesReported) {
    struct Case {
        const wchar_t* action;
        RunRequest::Kind kind;
        const wchar_t* target;
        const wchar_t* parameters;
    };
    const Case cases[] = {
        {L"VRUNhttp://example.com/setup.exe", RunRequest::Kind::Shell,
         L"http://example.com/setup.exe", L""},
        {L"VRUNC:\\tools\\build.BAT<-v now", RunRequest::Kind::Program, L"C:\\tools\\build.BAT",
         L"-v now"},
        {L"VRUNC:\\letters\\to do.txt", RunRequest::Kind::Shell, L"C:\\letters\\to do.txt", L""},
        {L"VRUN\"C:\\Program Files\\app.exe\"", RunRequest::Kind::Program,
         L"C:\\Program Files\\app.exe", L""},
        // Quotes inside stay part of the one path: nothing is split off and run.
        {L"VRUN\"C:\\a b\\x.exe\" & calc.exe", RunRequest::Kind::Program,
         L"\"C:\\a b\\x.exe\" & calc.exe", L""},
        {L"VRUNC:\\Windows", RunRequest::Kind::Shell, L"C:\\Windows", L""},
    };
    for (const Case& c : cases) {
        actions.runs.clear();
        Task(1, L"1", c.action);
        Load();
        EXPECT_TRUE(scheduler.RunReminderAction(1, ReminderMoment::Start)) << c.action;
        ASSERT_EQ(actions.runs.size(), 1u) << c.action;
        EXPECT_EQ(actions.runs[0].kind, c.kind) << c.action;
        EXPECT_EQ(actions.runs[0].target, c.target) << c.action;
        EXPECT_EQ(actions.runs[0].parameters, c.parameters) << c.action;
    }
    EXPECT_TRUE(messages.shown.empty());

    // NotFound shows the target after the message, or nothing after it when the action held only
    // parameters. Failed at a timer pass shows the platform's text and the slot number.
    actions.runOutcome = {RunOutcome::Kind::NotFound, L""};
    Task(1, L"1", L"VRUNC:\\nope\\missing prog.exe");
    Task(2, L"1", L"VRUN<only parameters");
    Load();
    scheduler.RunReminderAction(1, ReminderMoment::Start);
    scheduler.RunReminderAction(2, ReminderMoment::Start);
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(messages.shown[0].text, L"Error: File not found! C:\\nope\\missing prog.exe");
    EXPECT_EQ(messages.shown[1].text, L"Error: File not found! ");

    actions.runOutcome = {RunOutcome::Kind::Failed, L"Access is denied."};
    scheduler.RunReminderAction(1, ReminderMoment::TimerPass);
    EXPECT_EQ(messages.shown.back().text,
              L"Error Access is denied. running file of reminding task 1");
}

// Each case lists the note button or numbered side note the action must select. Values outside the
// handled ranges, such as 29999, 7 or a number too large for an int, only wake the window. A Start
// run always wakes it with true.
TEST_F(SchedulerTest, LoadActionsWakeAndShowTheirNote) {
    struct Case {
        const wchar_t* action;
        std::vector<int> buttons, sideNotes;
    };
    const Case cases[] = {
        {L"VLAD1", {}, {}},
        {L"VLAD2", {1}, {}},
        {L"VLAD23", {3}, {}},
        {L"VLAD20", {0}, {}},
        {L"VLAD27", {}, {7}},
        {L"VLAD2999", {}, {999}},
        {L"VLAD4", {3}, {}},
        {L"VLAD6", {0}, {}},
        {L"VLAD29999", {}, {}},
        {L"VLAD7", {}, {}},
        {L"VLAD29999999999999", {}, {}},
    };
    for (const Case& c : cases) {
        actions.noteButtons.clear();
        actions.sideNotes.clear();
        actions.wakes.clear();
        Task(1, L"1", c.action);
        Load();
        EXPECT_TRUE(scheduler.RunReminderAction(1, ReminderMoment::Start)) << c.action;
        EXPECT_EQ(actions.wakes, std::vector<bool>{true}) << c.action;
        EXPECT_EQ(actions.noteButtons, c.buttons) << c.action;
        EXPECT_EQ(actions.sideNotes, c.sideNotes) << c.action;
    }
}

// A timer pass wakes the window with false. A plain file is read and loaded as bytes. A .VCD path
// goes to OpenEncryptedNote unread. A missing file shows an error.
TEST_F(SchedulerTest, LoadActionsOpenFilesIntoTheMainNote) {
    files.files[L"C:\\notes\\list.txt"] = "milk\r\neggs";
    Task(1, L"1", L"VLADC:\\notes\\list.txt");
    Task(2, L"1", L"VLADC:\\notes\\secret.VCD");
    Task(3, L"1", L"VLADC:\\notes\\gone.txt");
    Load();
    scheduler.RunReminderAction(1, ReminderMoment::TimerPass);
    ASSERT_EQ(actions.loaded.size(), 1u);
    EXPECT_EQ(actions.loaded[0].second, "milk\r\neggs");
    scheduler.RunReminderAction(2, ReminderMoment::TimerPass);
    EXPECT_EQ(actions.encrypted, std::vector<std::wstring>{L"C:\\notes\\secret.VCD"});
    scheduler.RunReminderAction(3, ReminderMoment::TimerPass);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, L"Error Opening Remind-File: C:\\notes\\gone.txt");
    EXPECT_EQ(actions.wakes, (std::vector<bool>{false, false, false}));

    // A note with text is cleared through New first; cancelling it ends the pass.
    actions.noteHasText = true;
    actions.newAccepted = false;
    // The main note has text, so New is asked first. It is refused, so nothing is loaded and the
    // call returns false.
    EXPECT_FALSE(scheduler.RunReminderAction(1, ReminderMoment::Start));
    EXPECT_EQ(actions.newCommands, 1);
    EXPECT_EQ(actions.loaded.size(), 1u);
}

// Modes 3 and 4 reach the platform with no countdown. A non-digit mode, or mode 9, performs
// nothing and returns true. The bare code opens the countdown for mode 0, and cancelling it
// returns false.
TEST_F(SchedulerTest, PowerActionsByMode) {
    Task(1, L"1", L"VDWN3");
    Task(2, L"1", L"VDWN4");
    Task(3, L"1", L"VDWNx");  // damaged: never a shutdown
    Task(4, L"1", L"VDWN9");
    Task(5, L"1", L"VDWN");  // the code alone is mode 0
    Load();
    actions.results = {alert_result::kCountdownCancelled};
    EXPECT_FALSE(scheduler.RunReminderAction(1, ReminderMoment::Start));
    EXPECT_FALSE(scheduler.RunReminderAction(2, ReminderMoment::Start));
    EXPECT_TRUE(scheduler.RunReminderAction(3, ReminderMoment::Start));
    EXPECT_TRUE(scheduler.RunReminderAction(4, ReminderMoment::Start));
    EXPECT_FALSE(scheduler.RunReminderAction(5, ReminderMoment::Start));
    EXPECT_EQ(platform.powerActions, (std::vector<int>{3, 4}));
    EXPECT_EQ(actions.countdowns, std::vector<int>{0});
}

// Three passes fall into 14:30, but the monitor-off mode is performed once.
TEST_F(SchedulerTest, MonitorOffFiresOnceInItsMinute) {
    Task(1, L"14:30", L"VDWN4");
    Load();
    clock.At(14, 30, 0);
    PassUntil(14, 30, 40);
    EXPECT_EQ(platform.powerActions, std::vector<int>{4});
}

// "(N)" plays nothing. An empty Sound plays alert.wav from the program folder. A path plays that
// file.
TEST_F(SchedulerTest, SoundsPlayFromTheTaskOrTheDefault) {
    Task(1, L"1", L"VREMa");
    Task(2, L"1", L"VREMb");
    Task(3, L"1", L"VREMc");
    Put(L"Sound2", L"");
    Put(L"Sound3", L"D:\\ding.wav");
    Load();
    scheduler.RunStartTasks();
    EXPECT_EQ(platform.sounds,
              (std::vector<std::wstring>{L"C:\\Vellumpad\\alert.wav", L"D:\\ding.wav"}));
}

// At exit only reminder texts are shown, and the run action is skipped. The first call returns
// true, letting the exit go on, and kSilenceToday silences slot 1. On the second call slot 1 is
// silent, so slot 3's kEdit opens the editor and returns false, which stops the exit.
TEST_F(SchedulerTest, ExitTasksShowTheirTextAndMayCancelTheExit) {
    Task(1, L"b", L"VREMgoodbye");
    Task(2, L"b", L"VRUNC:\\x.exe");  // only texts run at exit
    Task(3, L"b", L"VREMedit me");
    Load();
    EXPECT_TRUE(store.exitTasksPresent());
    actions.results = {alert_result::kSilenceToday};
    EXPECT_TRUE(scheduler.RunExitTasks());
    EXPECT_EQ(actions.alerts.size(), 2u);
    EXPECT_TRUE(actions.alerts[0].request.offerDontShow);
    EXPECT_TRUE(store.IsSilencedToday(1));
    EXPECT_TRUE(actions.runs.empty());

    actions.results = {alert_result::kEdit};
    EXPECT_FALSE(scheduler.RunExitTasks());
    EXPECT_EQ(actions.edited, std::vector<int>{3});
}

// The pass at 18:00:00 does not count as having shown the exit task, so the exit ten seconds later
// still shows it.
TEST_F(SchedulerTest, ExitAlertsShowEvenRightAfterAPass) {
    Task(1, L"b", L"VREMbye");
    Load();
    clock.At(18, 0, 0);
    scheduler.CheckReminders(0);
    clock.At(18, 0, 10);
    scheduler.RunExitTasks();
    EXPECT_EQ(actions.alerts.size(), 1u);
}

// Each alert runs a nested pass that is dropped. So at 12:01 each of the two i1 tasks fires once,
// not again from inside the other's alert.
TEST_F(SchedulerTest, APassDuringAnOpenAlertIsDropped) {
    Task(1, L"i1", L"VREMa");
    Task(2, L"i1", L"VREMb");
    Load();
    int nested = 0;
    actions.onAlert = [&] {
        ++nested;
        scheduler.CheckReminders(0);  // the timer ticks while the alert is open
    };
    clock.At(12, 0);
    scheduler.CheckReminders(0);
    clock.At(12, 1);
    scheduler.CheckReminders(0);
    EXPECT_EQ(nested, 2);
    EXPECT_EQ(actions.alerts.size(), 2u);
}

// A start, missed or exit alert keeps the alert window open while the timer goes on. A task
// that falls due meanwhile is not shown, not counted as shown, and no power action goes ahead
// without its countdown: it waits for the first pass after the alert closed.
TEST_F(SchedulerTest, TasksDueWhileAnotherAlertIsOpenWaitForItToClose) {
    // The start alert opens at 11:59:30. The nested pass at 12:00:05 shows nothing and opens no
    // countdown, and the alert closes at 12:01:40. The 12:02 pass then catches up both 12:00
    // tasks, although their minute is over. The 12:02:20 pass does not repeat them.
    Task(1, L"1", L"VREMgood morning");
    Task(2, L"12:00", L"VREMnoon");
    Task(3, L"12:00", L"VDWN0");
    Load();
    clock.At(11, 59, 30);
    actions.onAlert = [&] {
        actions.onAlert = nullptr;
        clock.At(12, 0, 5);
        scheduler.CheckReminders(0);  // the timer ticks under the start alert
        EXPECT_TRUE(actions.countdowns.empty());
        EXPECT_EQ(actions.programEnds, 0);
        clock.At(12, 1, 40);
    };
    scheduler.RunStartTasks();
    ASSERT_EQ(actions.alerts.size(), 1u);
    EXPECT_EQ(actions.programEnds, 0);

    actions.results = {alert_result::kNone, alert_result::kCountdownCancelled};
    clock.At(12, 2, 0);
    scheduler.CheckReminders(0);
    ASSERT_EQ(actions.alerts.size(), 2u);
    EXPECT_EQ(actions.alerts[1].request.text, L"noon");
    EXPECT_EQ(actions.countdowns, std::vector<int>{0});
    EXPECT_EQ(actions.programEnds, 0);
    clock.At(12, 2, 20);
    scheduler.CheckReminders(0);  // once only
    EXPECT_EQ(actions.alerts.size(), 2u);
    EXPECT_EQ(actions.countdowns.size(), 1u);
}

// The last pass ran at 13:49:50, so the 13:50 minute never had a pass. The resume therefore
// includes that minute.
TEST_F(SchedulerTest, StandbyCatchesUpTheSuspendMinuteWhenItsPassHadNotRun) {
    Task(1, L"13:50", L"VREMat the suspend");
    Load();
    clock.At(13, 49, 50);
    scheduler.CheckReminders(0);
    clock.At(13, 50, 5);  // suspended before the pass of 13:50
    scheduler.OnSuspend();
    clock.At(14, 30, 0);
    scheduler.OnResume();
    ASSERT_EQ(actions.alerts.size(), 1u);
    EXPECT_EQ(actions.alerts[0].request.text, L"at the suspend");
}

// Forty slots cycle through malformed times, days, actions, missed states and sounds, including a
// text of over a million characters and numbers too large for an int. Slot 41 holds a valid 14:30
// reminder. It must still fire after every entry point has run, and no damaged power code may
// reach the platform or a countdown.
TEST_F(SchedulerTest, BadTasksNeverCrashAndNeverBlockTheOthers) {
    const std::wstring huge(1 << 20, L'h');
    const wchar_t* const times[] = {L"",      L"i", L"l", L"ixyz",     L"i99999999999999",
                                    L"99:99", L"1", L"b", L"\x01\x02", L"14:30:00",
                                    L"i-5",   L"l0"};
    const wchar_t* const days[] = {L"",
                                   L"1",
                                   L"ab-cd-efgh-x",
                                   L"99-99-9999-9|99-99-9999-9",
                                   L"xx-xx-xxxx-x|",
                                   L"04-23-2005-x",
                                   L"||||||||||||||||||||||||",
                                   L"04-23-xxxx-x|04-23-xxxx-x"};
    const std::wstring actionList[] = {L"",         L"V",           L"VREM",
                                       L"VXYZtext", L"VDWNx",       L"VDWN7",
                                       L"VLAD",     L"VLAD2",       L"VLAD\"\\\\?\\<>|",
                                       L"VRUN<",    L"VREM" + huge, L"VLAD99999999999999999999"};
    int slot = 1;
    for (size_t i = 0; i < 40; ++i, ++slot) {
        Task(slot, times[i % std::size(times)], actionList[i % std::size(actionList)],
             days[i % std::size(days)]);
        Put(SlotValueName(L"auftrVerp", slot), i % 3 == 0 ? L"10" : i % 3 == 1 ? L"10abcd" : L"1");
        Put(SlotValueName(L"Sound", slot), i % 2 ? L"" : L"\\\\?\\nowhere");
    }
    Task(slot, L"14:30", L"VREMstill here");
    Load();
    actions.runOutcome = {RunOutcome::Kind::NotFound, L""};
    scheduler.RunStartTasks();
    scheduler.ReportMissedReminders();
    clock.At(14, 30);
    const size_t before = actions.alerts.size();
    scheduler.CheckReminders(0);
    scheduler.OnSuspend();
    clock.Set(2005, 4, 24, 14, 31);
    scheduler.OnResume();
    scheduler.RunExitTasks();
    bool found = false;
    for (size_t i = before; i < actions.alerts.size(); ++i)
        found = found || actions.alerts[i].request.text == L"still here";
    EXPECT_TRUE(found);
    EXPECT_TRUE(platform.powerActions.empty());
    EXPECT_TRUE(actions.countdowns.empty());
}

}  // namespace
}  // namespace vp
