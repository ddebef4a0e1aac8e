/*
 * Tests the reminder wizard's saving of tasks and its page helpers. The saving tests use a
 * ReminderStore built on an in-memory settings store, in-memory files and a clock fixed at 23
 * April 2005. AddOrReplaceTask takes slot -1 for a new task or a slot number to replace, plus the
 * previously used snapshot path. Results are checked through the returned SavedTask, the settings
 * values and the file map. The page helpers for time, interval, action and day, and the list
 * helpers IsExpired and EntryName, are pure functions checked on their own.
 */
#include "remind/wizard_model.h"

#include <gtest/gtest.h>

#include "core/memory_store.h"
#include "remind/reminder_list_model.h"
#include "remind_fixtures.h"

namespace vp {
namespace {

constexpr wchar_t kFolder[] = L"C:\\Vellumpad";

class WizardModelTest : public ::testing::Test {
  protected:
    // The key is created and ErAuftrGes written before LoadTasks runs, so each test begins from a
    // loaded store with no tasks.
    WizardModelTest() {
        settings.CreateKey(kRemindKey, RegRoot::CurrentUser);
        settings.WriteValue(RegRoot::CurrentUser, kRemindKey, L"ErAuftrGes", L"0");
        store.LoadTasks();
    }
    std::wstring Get(std::wstring_view name) {
        return settings.ReadValue(RegRoot::CurrentUser, kRemindKey, name).value;
    }
    // Defaults give a text reminder ("VREMx") at 12:00 on day "1" with the missed flag off, so
    // tests pass only what they vary.
    TaskDraft Draft(const wchar_t* name, const wchar_t* day = L"1", bool missed = false,
                    const wchar_t* action = L"VREMx") {
        return TaskDraft{name, day, L"12:00", action, L"(N)", missed};
    }

    MemoryStore settings;
    // The missed-state and expiry expectations depend on this date.
    test::FixedClock clock{2005, 4, 23};
    FixedLocaleNames locale = FixedLocaleNames::English();
    test::MemoryFiles files;
    ReminderStore store{settings, clock, locale, files, kFolder};
};

TEST_F(WizardModelTest, NewTasksTakeTheFirstFreeSlotAndUniqueNames) {
    // Each clash appends "(2)" to the proposed name: the third "Backup" finds "Backup(2)" taken
    // and becomes "Backup(2)(2)".
    EXPECT_EQ(AddOrReplaceTask(store, files, -1, Draft(L"Backup"), L"", clock.Now()).slot, 1);
    const SavedTask second = AddOrReplaceTask(store, files, -1, Draft(L"Backup"), L"", clock.Now());
    EXPECT_EQ(second.name, L"Backup(2)");
    const SavedTask third = AddOrReplaceTask(store, files, -1, Draft(L"Backup"), L"", clock.Now());
    EXPECT_EQ(third.name, L"Backup(2)(2)");
    // Removing slot 1 frees both the slot and the name "Backup".
    store.RemoveTask(1);
    // "Backup" is free again; the freed first slot is reused.
    const SavedTask fourth = AddOrReplaceTask(store, files, -1, Draft(L"Backup"), L"", clock.Now());
    EXPECT_EQ(fourth.slot, 1);
    EXPECT_EQ(fourth.name, L"Backup");
    // Renaming a task to another task's name makes it unique too.
    EXPECT_EQ(AddOrReplaceTask(store, files, 2, Draft(L"Backup"), L"", clock.Now()).name,
              L"Backup(2)");
}

TEST_F(WizardModelTest, MissedStateIsWrittenAtOnce) {
    // Task a is a single date with missed on, b and c are yearly ranges with missed on, and d is a
    // single date with missed off.
    AddOrReplaceTask(store, files, -1, Draft(L"a", L"04-30-2005-x", true), L"", clock.Now());
    AddOrReplaceTask(store, files, -1, Draft(L"b", L"12-24-xxxx-x|12-24-xxxx-x", true), L"",
                     clock.Now());
    AddOrReplaceTask(store, files, -1, Draft(L"c", L"03-14-xxxx-x|03-14-xxxx-x", true), L"",
                     clock.Now());
    AddOrReplaceTask(store, files, -1, Draft(L"d", L"04-30-2005-x", false), L"", clock.Now());
    // Values start with "1" when missed is set and "0" otherwise. Yearly ranges also carry a year:
    // 24 Dec is still after 23 Apr 2005 and gets 2004, while 14 Mar has passed and gets 2005.
    EXPECT_EQ(Get(L"auftrVerp1"), L"10");
    EXPECT_EQ(Get(L"auftrVerp2"), L"102004");  // this year's occurrence still to come
    EXPECT_EQ(Get(L"auftrVerp3"), L"102005");
    EXPECT_EQ(Get(L"auftrVerp4"), L"00");
}

TEST_F(WizardModelTest, ChangingASnapshotTaskToTextDeletesTheSnapshotFile) {
    const std::wstring snapshot = L"C:\\Vellumpad\\quickbar.003";
    files.files[snapshot] = "text";
    AddOrReplaceTask(store, files, -1, Draft(L"s", L"1", false, (L"VLAD" + snapshot).c_str()), L"",
                     clock.Now());
    // The action still names the snapshot, so passing it as the old path keeps the file.
    AddOrReplaceTask(store, files, 1, Draft(L"s", L"1", false, (L"VLAD" + snapshot).c_str()),
                     snapshot, clock.Now());
    EXPECT_TRUE(files.Exists(snapshot));
    // The default draft switches to a text action, so the old snapshot inside kFolder is removed.
    AddOrReplaceTask(store, files, 1, Draft(L"s"), snapshot, clock.Now());
    EXPECT_FALSE(files.Exists(snapshot));
    // A user's file that only looks alike is never deleted.
    files.files[L"D:\\quickbar.003"] = "mine";
    // The same file name outside kFolder survives the same change.
    AddOrReplaceTask(store, files, 1, Draft(L"s"), L"D:\\quickbar.003", clock.Now());
    EXPECT_TRUE(files.Exists(L"D:\\quickbar.003"));
}

TEST(WizardPages, TimeIntervalAndActionRules) {
    // A one-digit hour is padded and four digits without a colon are accepted. Hour 24, minute 60
    // and a one-digit minute are rejected.
    EXPECT_EQ(NormaliseTime(L"9:30"), L"09:30");
    EXPECT_EQ(NormaliseTime(L"0930"), L"09:30");
    EXPECT_EQ(NormaliseTime(L"23:59"), L"23:59");
    EXPECT_FALSE(NormaliseTime(L"24:00"));
    EXPECT_FALSE(NormaliseTime(L"12:60"));
    EXPECT_FALSE(NormaliseTime(L"1:2"));
    bool invalid = false;
    // Empty falls back to "90" and "0" is raised to "1", neither setting invalid. Only the
    // six-digit value sets the flag.
    EXPECT_EQ(FixIntervalBox(L"", &invalid), L"90");
    EXPECT_EQ(FixIntervalBox(L"0", &invalid), L"1");
    EXPECT_FALSE(invalid);
    EXPECT_EQ(FixIntervalBox(L"123456", &invalid), L"90");
    EXPECT_TRUE(invalid);

    // Each action string survives LoadActionPage followed by ActionString unchanged.
    for (const wchar_t* action : {L"VREMhello\r\nworld", L"VRUNc:\\a b\\x.exe<-q", L"VRUNc:\\x.exe",
                                  L"VDWN3", L"VLAD1", L"VLAD6", L"VLAD217", L"VLADc:\\x.txt"})
        EXPECT_EQ(ActionString(LoadActionPage(action)), action);
    ActionPage run;
    run.choice = ActionChoice::Run;
    run.target = L"www.example.com";
    EXPECT_EQ(ActionString(run), L"VRUNhttp://www.example.com");

    EXPECT_EQ(CertainDayCondition(2005, 4, 23), L"04-23-2005-x");
    // 30 February is not a real day, so no condition is produced.
    EXPECT_FALSE(CertainDayCondition(2005, 2, 30));
    EXPECT_EQ(LoadSimpleDay(L"04-23-2005", test::Date(2005, 1, 1)).choice, DayChoice::CertainDay);
}

TEST(ReminderList, ExpiryMarks) {
    const LocalDateTime today = test::Date(2005, 4, 23);
    // A single date expires only once it lies before today. Ranges expire when their to-year or
    // month has passed. Plain day numbers, empty text and unparsable text never expire.
    EXPECT_TRUE(IsExpired(L"04-22-2005-x", today));
    EXPECT_FALSE(IsExpired(L"04-23-2005-x", today));
    EXPECT_FALSE(IsExpired(L"1", today));
    EXPECT_FALSE(IsExpired(L"", today));
    EXPECT_TRUE(IsExpired(L"xx-xx-2003-x|xx-xx-2004-x", today));  // to-year in the past
    EXPECT_FALSE(IsExpired(L"xx-xx-2003-x|xx-xx-2005-x", today));
    EXPECT_TRUE(IsExpired(L"03-xx-2005-x|03-xx-2005-x", today));  // March is over
    EXPECT_FALSE(IsExpired(L"04-xx-2005-x|04-xx-2005-x", today));
    EXPECT_FALSE(IsExpired(L"xx-23-xxxx-x", today));
    EXPECT_FALSE(IsExpired(L"garbage", today));
    // The suffix is stripped only when present; a name without it comes back as is.
    EXPECT_EQ(EntryName(L"Dentist (Expired!)", L" (Expired!)"), L"Dentist");
    EXPECT_EQ(EntryName(L"Dentist", L" (Expired!)"), L"Dentist");
}

}  // namespace
}  // namespace vp
