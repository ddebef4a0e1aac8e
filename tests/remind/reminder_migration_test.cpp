/*
 * Tests the conversion of old reminder settings into the current form. MigrateLegacyDayCondition
 * and MigrateLegacyAction are checked on single values. MigrateLegacyReminders is then run on an
 * in-memory store to check three things: each legacy slot found under kMainKey is moved to
 * kRemindKey under new value names, its day and action are converted on the way, and the old
 * values are deleted. A second run must leave the moved values unchanged.
 */
#include "remind/reminder_migration.h"

#include <gtest/gtest.h>

#include "core/memory_store.h"

namespace vp {
namespace {

// Only a ten-character legacy date is changed. An all-digit date gains one "-x" suffix, while a
// date with x placeholders is written twice, joined by a bar. Short values, including the empty
// string, pass through untouched.
TEST(ReminderMigration, DayConditions) {
    EXPECT_EQ(MigrateLegacyDayCondition(L"a"), L"a");
    EXPECT_EQ(MigrateLegacyDayCondition(L"1"), L"1");
    EXPECT_EQ(MigrateLegacyDayCondition(L""), L"");
    EXPECT_EQ(MigrateLegacyDayCondition(L"04-23-2005"), L"04-23-2005-x");
    EXPECT_EQ(MigrateLegacyDayCondition(L"xx-23-xxxx"), L"xx-23-xxxx-x|xx-23-xxxx-x");
    EXPECT_EQ(MigrateLegacyDayCondition(L"04-23-xxxx"), L"04-23-xxxx-x|04-23-xxxx-x");
    // Other lengths are kept: a newer form goes on working.
    EXPECT_EQ(MigrateLegacyDayCondition(L"04-23-2005-x"), L"04-23-2005-x");
    EXPECT_EQ(MigrateLegacyDayCondition(L"junk"), L"junk");
}

// Empty or blank actions become empty. A legacy prefix, with or without a colon after it, is
// replaced by its V code and the rest is kept byte for byte, line breaks included. Anything
// without a known prefix is taken as a file to load and gets VLAD in front.
TEST(ReminderMigration, Actions) {
    EXPECT_EQ(MigrateLegacyAction(L""), L"");
    EXPECT_EQ(MigrateLegacyAction(L" "), L"");
    EXPECT_EQ(MigrateLegacyAction(L"ORVELPADREM:Zahnarzt\r\num 3"), L"VREMZahnarzt\r\num 3");
    EXPECT_EQ(MigrateLegacyAction(L"ORVELPADREM"), L"VREM");
    EXPECT_EQ(MigrateLegacyAction(L"ORVELPADDWN1"), L"VDWN1");
    EXPECT_EQ(MigrateLegacyAction(L"ORVELPADRUN:c:\\windows\\calc.exe"),
              L"VRUNc:\\windows\\calc.exe");
    EXPECT_EQ(MigrateLegacyAction(L"c:\\notes\\todo.txt"), L"VLADc:\\notes\\todo.txt");
    EXPECT_EQ(MigrateLegacyAction(L"1"), L"VLAD1");
}

// Slot 50 shows that high slot numbers are moved too. datum7 has no ErNam7, so a slot is moved
// only when its name value exists.
TEST(ReminderMigration, MovesEveryLegacySlotAndDeletesTheOldValues) {
    MemoryStore settings;
    settings.CreateKey(kMainKey, RegRoot::CurrentUser);
    auto put = [&](const wchar_t* name, const wchar_t* value) { settings.Set(name, value); };
    put(L"ErNam1", L"Zahnarzt");
    put(L"datum1", L"04-23-2005");
    put(L"zeit1", L"14:30");
    put(L"pfad1", L"ORVELPADREM:Zahnarzt!");
    put(L"erstart1", L"0");
    put(L"ErNam50", L"Backup");
    put(L"datum50", L"xx-01-xxxx");
    put(L"zeit50", L"1");
    put(L"pfad50", L"ORVELPADRUN:c:\\backup.bat");
    put(L"datum7", L"orphan");  // no ErNam7: left alone

    MigrateLegacyReminders(settings);

    auto remind = [&](const wchar_t* name) {
        return settings.ReadValue(RegRoot::CurrentUser, kRemindKey, name).value;
    };
    EXPECT_EQ(remind(L"Name1"), L"Zahnarzt");
    EXPECT_EQ(remind(L"Datum1"), L"04-23-2005-x");
    EXPECT_EQ(remind(L"Zeit1"), L"14:30");
    EXPECT_EQ(remind(L"Pfad1"), L"VREMZahnarzt!");
    EXPECT_EQ(remind(L"Name50"), L"Backup");
    EXPECT_EQ(remind(L"Datum50"), L"xx-01-xxxx-x|xx-01-xxxx-x");
    EXPECT_EQ(remind(L"Pfad50"), L"VRUNc:\\backup.bat");
    // erstart1 has no value to check under kRemindKey; it only has to be gone from kMainKey.
    for (const wchar_t* old :
         {L"ErNam1", L"datum1", L"zeit1", L"pfad1", L"erstart1", L"ErNam50", L"pfad50"})
        EXPECT_FALSE(settings.HasValue(RegRoot::CurrentUser, kMainKey, old)) << old;
    EXPECT_TRUE(settings.HasValue(RegRoot::CurrentUser, kMainKey, L"datum7"));
    EXPECT_FALSE(settings.HasValue(RegRoot::CurrentUser, kRemindKey, L"Name7"));

    // The old values were deleted by the first run, so Datum1 must not gain a second suffix.
    MigrateLegacyReminders(settings);  // a second run finds nothing left to move
    EXPECT_EQ(remind(L"Datum1"), L"04-23-2005-x");
}

}  // namespace
}  // namespace vp
