/*
 * Tests ReminderStore, which reads and writes the numbered reminder slots under kRemindKey. It
 * also handles the slot count ErAuftrGes, the interval clocks of tasks that need one, the per-day
 * silence list NotToday, and quickbar snapshot files in the program folder. One fixture builds
 * in-memory settings, a fixed clock, German locale names and in-memory files, and hands them to
 * the store. Values written with Put are therefore seen by the next LoadTasks, and values the
 * store writes are read back with Get. The last test checks the snapshot helpers on their own.
 */
#include "remind/reminder_store.h"

#include <gtest/gtest.h>

#include "core/memory_store.h"
#include "remind/quickbar_snapshot.h"
#include "remind_fixtures.h"

namespace vp {
namespace {

constexpr wchar_t kFolder[] = L"C:\\Program Files\\Vellumpad";

class ReminderStoreTest : public ::testing::Test {
  protected:
    ReminderStoreTest() {
        settings.CreateKey(kMainKey, RegRoot::CurrentUser);
        settings.CreateKey(kRemindKey, RegRoot::CurrentUser);
    }
    void Put(std::wstring_view name, std::wstring_view value) {
        settings.WriteValue(RegRoot::CurrentUser, kRemindKey, name, value);
    }
    RegRead Get(std::wstring_view name) {
        return settings.ReadValue(RegRoot::CurrentUser, kRemindKey, name);
    }
    // Writes all five values a slot needs. Datum "1" and Sound "(N)" are fixed, so each test
    // varies only name, time and action.
    void PutTask(int slot, const wchar_t* name, const wchar_t* time,
                 const wchar_t* action = L"VREMhi") {
        Put(SlotValueName(L"Name", slot), name);
        Put(SlotValueName(L"Zeit", slot), time);
        Put(SlotValueName(L"Datum", slot), L"1");
        Put(SlotValueName(L"Pfad", slot), action);
        Put(SlotValueName(L"Sound", slot), L"(N)");
    }

    MemoryStore settings;
    test::FixedClock clock{2005, 4, 23};
    FixedLocaleNames locale = FixedLocaleNames::German();
    test::MemoryFiles files;
    // Declared last because it is built from the members above, which are initialised first in
    // declaration order.
    ReminderStore store{settings, clock, locale, files, kFolder};
};

// Without ErAuftrGes, LoadTasks scans slots 1 to 50, keeps the highest used slot as the count and
// writes that count back. Slot 51 lies outside the scan, so FindSlotByName returns 0 for it. An
// empty key gives a count of 0, which is written as well.
TEST_F(ReminderStoreTest, WithoutCountReadsFiftySlotsAndStoresTheHighestUsed) {
    PutTask(12, L"twelve", L"12:00");
    PutTask(51, L"beyond", L"12:00");  // beyond the default count: not read
    store.LoadTasks();
    EXPECT_EQ(store.slotCount(), 12);
    EXPECT_EQ(store.Task(12).name, L"twelve");
    EXPECT_EQ(Get(L"ErAuftrGes").value, L"12");
    EXPECT_EQ(store.FindSlotByName(L"beyond"), 0);

    MemoryStore empty;
    empty.CreateKey(kRemindKey, RegRoot::CurrentUser);
    ReminderStore none(empty, clock, locale, files, kFolder);
    none.LoadTasks();
    EXPECT_EQ(none.slotCount(), 0);
    EXPECT_EQ(empty.ReadValue(RegRoot::CurrentUser, kRemindKey, L"ErAuftrGes").value, L"0");
}

// A stored count of 9 is only an upper bound. Slots 1, 3 and 4 stay free, and the count drops to
// 5, the last used slot, and is rewritten. "i90" gives one interval clock and "b" makes an exit
// task.
TEST_F(ReminderStoreTest, FreeSlotsStayAndTheCountShrinksToTheLastUsed) {
    Put(L"ErAuftrGes", L"9");
    PutTask(2, L"two", L"i90");
    PutTask(5, L"five", L"b");
    store.LoadTasks();
    ASSERT_EQ(store.slotCount(), 5);
    EXPECT_EQ(Get(L"ErAuftrGes").value, L"5");
    EXPECT_TRUE(store.Task(1).IsFree());
    EXPECT_TRUE(store.Task(3).IsFree());
    EXPECT_EQ(store.Task(2), (ReminderTask{L"two", L"i90", L"1", L"VREMhi", L"(N)"}));
    EXPECT_TRUE(store.exitTasksPresent());
    EXPECT_EQ(store.intervalClocks().size(), 1u);
    EXPECT_EQ(store.FirstFreeSlot(), 1);
    EXPECT_EQ(store.FindSlotByName(L"five"), 5);
}

// Each unreadable count falls back to the default scan and finds slot 7. A value too large for an
// int is capped rather than used, so slot 7 still sets the count.
TEST_F(ReminderStoreTest, CorruptCountsFallBackOrAreCapped) {
    for (const wchar_t* count : {L"", L"abc", L"-3", L"5x"}) {
        Put(L"ErAuftrGes", count);
        PutTask(7, L"seven", L"1");
        store.LoadTasks();
        EXPECT_EQ(store.slotCount(), 7) << std::wstring(count).size();
    }
    Put(L"ErAuftrGes", L"99999999999");
    store.LoadTasks();
    EXPECT_EQ(store.slotCount(), 7);
}

// The fresh store has no remind key, so SaveTasks must create it. The count is the highest slot,
// 3. Empty slot 2 writes no values at all. Only slot 3's "l15" needs a clock, so exactly one is
// created.
TEST_F(ReminderStoreTest, SaveWritesUsedSlotsOnlyAndCreatesTheKey) {
    MemoryStore fresh;
    ReminderStore saving(fresh, clock, locale, files, kFolder);
    saving.PutTask(1, {L"one", L"08:00", L"a", L"VLAD1", L""});
    saving.PutTask(2, {});
    saving.PutTask(3, {L"three", L"l15", L"04-23-2005-x", L"VDWN0", L"(N)"});
    saving.SaveTasks();
    auto read = [&](const wchar_t* name) {
        return fresh.ReadValue(RegRoot::CurrentUser, kRemindKey, name);
    };
    EXPECT_EQ(read(L"ErAuftrGes").value, L"3");
    EXPECT_EQ(read(L"Name3").value, L"three");
    EXPECT_EQ(read(L"Datum3").value, L"04-23-2005-x");
    EXPECT_TRUE(read(L"Name2").notFound);
    EXPECT_EQ(saving.intervalClocks().size(), 1u);
}

// Slots 1 and 3 own interval clocks 0 and 1 in slot order. Slot 2 has a plain time and no clock.
TEST_F(ReminderStoreTest, RemovingTheLastSlotLowersTheCountAMiddleSlotLeavesAGap) {
    PutTask(1, L"one", L"i5");
    PutTask(2, L"two", L"12:00");
    PutTask(3, L"three", L"l10");
    Put(L"auftrVerp2", L"10");
    store.LoadTasks();
    store.intervalClocks()[0] = LocalDateTime{2005, 4, 23, 10, 0};
    store.intervalClocks()[1] = LocalDateTime{2005, 4, 23, 11, 0};

    // Removing a middle slot deletes all its values, including its missed state auftrVerp2. The
    // count stays at 3, so later slot numbers do not shift.
    store.RemoveTask(2);
    EXPECT_EQ(store.slotCount(), 3);
    EXPECT_TRUE(store.Task(2).IsFree());
    for (const wchar_t* name : {L"Name2", L"Zeit2", L"Datum2", L"Pfad2", L"Sound2", L"auftrVerp2"})
        EXPECT_TRUE(Get(name).notFound) << name;
    EXPECT_EQ(store.intervalClocks().size(), 2u);  // a task without a clock leaves them alone

    // Removing the last slot lowers the count to 2 and drops clock 1. Slot 1's clock, set to
    // 10:00, stays.
    store.RemoveTask(3);  // second interval clock worked out from the slot
    EXPECT_EQ(store.slotCount(), 2);
    ASSERT_EQ(store.intervalClocks().size(), 1u);
    EXPECT_EQ(store.intervalClocks()[0]->hour, 10);

    store.SaveTasks();
    EXPECT_EQ(Get(L"ErAuftrGes").value, L"2");
    store.RemoveTask(1, 1);
    EXPECT_TRUE(store.intervalClocks().empty());
    store.RemoveTask(9);  // outside the table: nothing happens
}

// Only a VLAD path naming a quickbar.NNN file in the program folder counts as the task's own
// snapshot and is deleted with it. quickbar.txt in the same folder belongs to the user and is
// kept.
TEST_F(ReminderStoreTest, RemoveDeletesOnlyTheTasksOwnSnapshotFile) {
    const std::wstring snapshot = std::wstring(kFolder) + L"\\quickbar.004";
    const std::wstring userFile = std::wstring(kFolder) + L"\\quickbar.txt";
    files.files[snapshot] = "text";
    files.files[userFile] = "mine";
    PutTask(1, L"snap", L"1", (L"VLAD" + snapshot).c_str());
    PutTask(2, L"user", L"1", (L"VLAD" + userFile).c_str());
    store.LoadTasks();
    store.RemoveTask(1);
    store.RemoveTask(2);
    EXPECT_FALSE(files.Exists(snapshot));
    EXPECT_TRUE(files.Exists(userFile));
}

// NotToday holds a date in the locale's format, then slot numbers, each followed by ';'. A list
// dated another day counts as empty, so the first SilenceForToday rewrites the date and starts
// over with slot 3. Silencing 7 twice stores it once. Removing slot 3 takes it out of the list. On
// the next day the stored list no longer applies.
TEST_F(ReminderStoreTest, NotTodayWithYesterdaysDateIsEmpty) {
    Put(L"NotToday", L"22.04.2005;3;");
    PutTask(3, L"three", L"12:00");
    store.LoadTasks();
    EXPECT_FALSE(store.IsSilencedToday(3));
    store.SilenceForToday(3);
    EXPECT_EQ(Get(L"NotToday").value, L"23.04.2005;3;");
    store.SilenceForToday(7);
    store.SilenceForToday(7);
    EXPECT_EQ(Get(L"NotToday").value, L"23.04.2005;3;7;");
    EXPECT_TRUE(store.IsSilencedToday(3));
    EXPECT_TRUE(store.IsSilencedToday(7));
    EXPECT_FALSE(store.IsSilencedToday(33));

    store.RemoveTask(3);
    EXPECT_EQ(Get(L"NotToday").value, L"23.04.2005;7;");
    clock.Set(2005, 4, 24);
    EXPECT_FALSE(store.IsSilencedToday(7));
}

// Growing the count keeps the existing clocks and leaves the new ones empty. Setting the same
// count again does not call the initialiser. Setting 2 first counts one call, and the count stands
// at two once the clocks are cleared.
TEST_F(ReminderStoreTest, ClockCountKeepsValuesAndInitialisesIdlePollingOnChange) {
    int initialised = 0;
    store.SetIdlePollingInitialiser([&] { ++initialised; });
    store.SetClockCount(2);
    store.intervalClocks()[1] = LocalDateTime{2005, 4, 23, 9, 30};
    store.SetClockCount(2);
    EXPECT_EQ(initialised, 1);
    store.SetClockCount(3);
    EXPECT_EQ(store.intervalClocks()[1]->minute, 30);
    EXPECT_FALSE(store.intervalClocks()[2].has_value());
    store.SetClockCount(0);
    EXPECT_TRUE(store.intervalClocks().empty());
    EXPECT_EQ(initialised, 2);
}

// quickbar.000 already exists, so the first snapshot takes number 001. Its text goes through the
// codec, so the ä becomes a single byte. NamesQuickbarSnapshot ignores letter case in folder and
// name but rejects other folders. After the loop fills every number below kQuickbarSnapshotSlots,
// no free path is left.
TEST_F(ReminderStoreTest, QuickbarSnapshotTakesTheFirstFreeNumber) {
    test::Latin1Codec codec;
    files.files[std::wstring(kFolder) + L"\\quickbar.000"] = "";
    const auto path =
        WriteQuickbarSnapshot(files, codec, std::wstring(kFolder) + L"\\", L"Notiz \u00e4");
    ASSERT_TRUE(path);
    EXPECT_EQ(*path, std::wstring(kFolder) + L"\\quickbar.001");
    EXPECT_EQ(files.files[*path], "Notiz \xe4");
    EXPECT_TRUE(NamesQuickbarSnapshot(L"VLAD" + *path, kFolder));
    EXPECT_TRUE(NamesQuickbarSnapshot(L"VLADc:\\program files\\vellumpad\\QUICKBAR.001", kFolder));
    EXPECT_FALSE(NamesQuickbarSnapshot(L"VLADD:\\other\\quickbar.001", kFolder));
    for (int i = 2; i < kQuickbarSnapshotSlots; ++i)
        ASSERT_TRUE(WriteQuickbarSnapshot(files, codec, kFolder, L""));
    EXPECT_FALSE(FreeQuickbarSnapshotPath(files, kFolder));
}

}  // namespace
}  // namespace vp
