/*
 * Tests the reminder list window and the reminder wizard against in-memory settings seeded with
 * two tasks and two zzNot values. Each test arms a driver that reads and clicks the modal window,
 * and then checks the task store and the stored values once ShowModal returns. Wizard tests follow
 * the page order through step(), including the jump to the detailed-day page and back. Note
 * snapshots are written to the in-memory files, so they can be counted.
 */
#include <gtest/gtest.h>

#include <windows.h>
// after windows.h
#include <commctrl.h>

#include "../remind_fixtures.h"
#include "core/memory_store.h"
#include "modal_driver.h"
#include "remind/ui/reminder_list.h"
#include "remind/ui/reminder_wizard.h"

namespace vp {
namespace {

constexpr wchar_t kFolder[] = L"C:\\Vellumpad";

// Reads every list box string in order, each into a 256-character buffer.
std::vector<std::wstring> ListItems(HWND list) {
    std::vector<std::wstring> items;
    const LRESULT count = SendMessageW(list, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        wchar_t text[256] = {};
        SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
        items.push_back(text);
    }
    return items;
}

void SetText(HWND window, int id, const wchar_t* text) { SetDlgItemTextW(window, id, text); }

class ReminderWindowsTest : public ::testing::Test {
  protected:
    // Task 1 is dated one day before the clock's day, so the list marks it expired. Task 2 is the
    // daily interval task "i90".
    ReminderWindowsTest() {
        texts.SetLanguage(lang::kEnglish);
        settings.CreateKey(kMainKey, RegRoot::CurrentUser);
        settings.CreateKey(kRemindKey, RegRoot::CurrentUser);
        settings.Set(L"zzNot1", L"1\tShopping");
        settings.Set(L"zzNot2", L"2\tIdeas");
        Put(1, L"Dentist", L"04-22-2005-x", L"14:30", L"VREMDentist at 3");
        Put(2, L"Coffee", L"1", L"i90", L"VREMCoffee break");
        // Tasks are loaded only after the values are written, so the store sees both of them.
        store.LoadTasks();
    }
    void Put(int slot, const wchar_t* name, const wchar_t* day, const wchar_t* time,
             const wchar_t* action) {
        for (auto [field, value] : {std::pair{L"Name", name},
                                    {L"Datum", day},
                                    {L"Zeit", time},
                                    {L"Pfad", action},
                                    {L"Sound", L"(N)"}})
            settings.WriteValue(RegRoot::CurrentUser, kRemindKey, SlotValueName(field, slot),
                                value);
    }
    std::wstring Get(std::wstring_view name) {
        return settings.ReadValue(RegRoot::CurrentUser, kRemindKey, name).value;
    }
    // The last callback supplies the note text that the wizard snapshots when its action page is
    // left.
    WizardEnvironment Environment() {
        return WizardEnvironment{store, settings, texts,
                                 clock, locale,   files,
                                 codec, messages, [] { return std::wstring(L"the current note"); }};
    }

    MemoryStore settings;
    TextCatalogue texts;
    test::FixedClock clock{2005, 4, 23, 9, 15};
    FixedLocaleNames locale = FixedLocaleNames::English();
    test::MemoryFiles files;
    test::Latin1Codec codec;
    RecordingMessages messages;
    // Declared after the objects it is built from, so they are constructed before it.
    ReminderStore store{settings, clock, locale, files, kFolder};
};

TEST_F(ReminderWindowsTest, ListMarksExpiredTasksDeletesAndSavesOnClose) {
    ReminderListWindow list(Environment());
    bool closedHook = false;
    list.onClosed = [&] { closedHook = true; };
    test::DriveWhenShown(ReminderListWindow::kClassName, [&](HWND window) {
        HWND box = GetDlgItem(window, ReminderListWindow::kIdList);
        // The expired task is listed with a suffix appended to its name.
        EXPECT_EQ(ListItems(box), (std::vector<std::wstring>{L"Dentist (Expired!)", L"Coffee"}));
        // Edit stays disabled until a task is selected.
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(window, ReminderListWindow::kIdEdit)));
        SendMessageW(box, LB_SETCURSEL, 0, 0);
        // LB_SETCURSEL does not notify the parent, so LBN_SELCHANGE is sent by hand to enable the
        // buttons.
        SendMessageW(window, WM_COMMAND, MAKEWPARAM(ReminderListWindow::kIdList, LBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(box));
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(window, ReminderListWindow::kIdDelete)));
        test::Click(window, ReminderListWindow::kIdDelete);  // found by name without the mark
        EXPECT_EQ(ListItems(box), std::vector<std::wstring>{L"Coffee"});
        // Closed with the window's close gesture: saves like OK.
        SendMessageW(window, WM_CLOSE, 0, 0);
    });
    list.ShowModal(nullptr);
    EXPECT_TRUE(closedHook);
    // After closing, slot 1 is free and Name1 is empty. ErAuftrGes stays "2", and Coffee keeps
    // slot 2.
    EXPECT_TRUE(store.Task(1).IsFree());
    EXPECT_EQ(Get(L"Name1"), L"");
    EXPECT_EQ(Get(L"ErAuftrGes"), L"2");
    EXPECT_EQ(Get(L"Name2"), L"Coffee");
}

// The program can end while the list is open (an exit command, the strip's Exit, Windows
// ending the session): its owner goes, the list with it, and the changes must still be saved.
TEST_F(ReminderWindowsTest, ListIsSavedWhenItsOwnerIsDestroyedUnderIt) {
    // A hidden popup serves as the list's owner, so that the test can destroy it while the list is
    // open.
    HWND owner = CreateWindowExW(0, L"STATIC", L"owner", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                 nullptr, nullptr);
    ASSERT_TRUE(owner);
    ReminderListWindow list(Environment());
    test::DriveWhenShown(ReminderListWindow::kClassName, [&](HWND) {
        // What the wizard leaves behind: a task the list keeps until it is saved.
        ASSERT_TRUE(store.PutTask(3, ReminderTask{L"Call", L"08:00", L"1", L"VREMCall", L"(N)"}));
        // Destroying the owner also destroys the owned list while ShowModal is still running. The
        // values for slot 3 must be written anyway.
        DestroyWindow(owner);
    });
    list.ShowModal(owner);
    EXPECT_EQ(Get(L"Name3"), L"Call");
    EXPECT_EQ(Get(L"ErAuftrGes"), L"3");
}

// The snapshot of the current note is written when the action page is left; going back and
// on again rewrites the same file, and a cancelled wizard leaves none behind.
TEST_F(ReminderWindowsTest, WizardKeepsOneSnapshotFileAndNoneWhenCancelled) {
    // Counts the in-memory files whose path contains "\quickbar.".
    auto snapshots = [&] {
        int count = 0;
        for (const auto& [path, bytes] : files.files)
            count += path.find(L"\\quickbar.") != std::wstring::npos;
        return count;
    };
    for (bool save : {false, true}) {
        SCOPED_TRACE(save ? "saved" : "cancelled");
        ReminderWizard wizard(Environment());
        test::DriveWhenShown(ReminderWizard::kClassName, [&](HWND window) {
            SetText(window, ReminderWizard::kIdName, L"Look again");
            // Three Nexts lead from the name page to step 3, the action page. There the date
            // option and combo entry 4 are chosen, and the Next that leaves the page writes the
            // snapshot.
            for (int step = 0; step < 3; ++step) test::Click(window, ReminderWizard::kIdNext);
            ASSERT_EQ(wizard.step(), 3);
            test::Click(window, ReminderWizard::kIdOptDat);
            SendDlgItemMessageW(window, ReminderWizard::kIdCombDat, CB_SETCURSEL, 4, 0);
            test::Click(window, ReminderWizard::kIdNext);
            ASSERT_EQ(wizard.step(), 4);
            // Back and then Next leaves the action page a second time. The count must stay at 1,
            // because the same file is rewritten.
            test::Click(window, ReminderWizard::kIdBack);
            test::Click(window, ReminderWizard::kIdNext);
            ASSERT_EQ(wizard.step(), 4);
            EXPECT_EQ(snapshots(), 1) << "Back and Next wrote a second snapshot";
            test::Click(window, save ? ReminderWizard::kIdNext : ReminderWizard::kIdCancel);
        });
        // ShowModal with -1 starts a new task and returns true only when the wizard is finished
        // rather than cancelled. The cancelled pass must leave no snapshot.
        EXPECT_EQ(wizard.ShowModal(nullptr, -1), save);
        EXPECT_EQ(snapshots(), save ? 1 : 0);
    }
    // The saved pass stored task 3 with a "VLAD" action. Its remainder is the path of the snapshot
    // file, which exists in files.
    EXPECT_EQ(store.Task(3).action.substr(0, 4), L"VLAD");
    EXPECT_EQ(files.files.count(store.Task(3).action.substr(4)), 1u);
}

TEST_F(ReminderWindowsTest, WizardCreatesATaskStepByStep) {
    ReminderWizard wizard(Environment());
    test::DriveWhenShown(ReminderWizard::kClassName, [&](HWND window) {
        // A new task starts with the default name, and the caption follows the name box as it
        // changes.
        EXPECT_EQ(test::ItemText(window, ReminderWizard::kIdName), L"New Reminder Task");
        SetText(window, ReminderWizard::kIdName, L"Coffee");
        wchar_t caption[128] = {};
        GetWindowTextW(window, caption, 128);
        EXPECT_STREQ(caption, L"Reminder: Coffee");
        test::Click(window, ReminderWizard::kIdNext);
        EXPECT_EQ(wizard.step(), 1);
        // The month calendar starts on today; pick 30 April 2005.
        HWND calendar = GetDlgItem(window, ReminderWizard::kIdCalendar);
        ASSERT_NE(calendar, nullptr);
        SYSTEMTIME day{};
        day.wYear = 2005, day.wMonth = 4, day.wDay = 30;
        MonthCal_SetCurSel(calendar, &day);
        // Hold keeps the page on screen only when VP_HOLD_MS is set. Otherwise it returns at once.
        test::Hold();
        test::Click(window, ReminderWizard::kIdNext);
        EXPECT_EQ(wizard.step(), 2);
        // The time box starts at the clock's 09:15. The typed "1430" is stored below as "14:30".
        EXPECT_EQ(test::ItemText(window, ReminderWizard::kIdZeit), L"09:15");
        SetText(window, ReminderWizard::kIdZeit, L"1430");
        test::Hold();
        test::Click(window, ReminderWizard::kIdNext);
        EXPECT_EQ(wizard.step(), 3);
        // A new task's text starts as its name.
        EXPECT_EQ(test::ItemText(window, ReminderWizard::kIdTxtText), L"Coffee");
        SetText(window, ReminderWizard::kIdTxtText, L"Time for coffee");
        test::Hold();
        test::Click(window, ReminderWizard::kIdNext);
        EXPECT_EQ(wizard.step(), 4);
        EXPECT_TRUE(IsWindowVisible(GetDlgItem(window, ReminderWizard::kIdChkVerpasst)));
        // Ticking the missed-day box leads to auftrVerp3 being stored as "10".
        test::Click(window, ReminderWizard::kIdChkVerpasst);
        test::Hold();
        test::Click(window, ReminderWizard::kIdNext);
    });
    ASSERT_TRUE(wizard.ShowModal(nullptr, -1));
    // The name clashes with task 2: the new task is "Coffee(2)" in the first free slot.
    EXPECT_EQ(store.slotCount(), 3);
    const ReminderTask& task = store.Task(3);
    EXPECT_EQ(task.name, L"Coffee(2)");
    EXPECT_EQ(task.day, L"04-30-2005-x");
    EXPECT_EQ(task.time, L"14:30");
    EXPECT_EQ(task.action, L"VREMTime for coffee");
    // The task gets the program folder's alert.wav as its sound, not the "(N)" that the seeded
    // tasks use.
    EXPECT_EQ(task.sound, L"C:\\Vellumpad\\alert.wav");
    EXPECT_EQ(Get(L"auftrVerp3"), L"10");
}

TEST_F(ReminderWindowsTest, WizardEditsAnIntervalTaskIntoARunTask) {
    ReminderWizard wizard(Environment());
    test::DriveWhenShown(ReminderWizard::kClassName, [&](HWND window) {
        // Passing slot 2 loads Coffee, so the pages open with its every-day and 90 interval
        // values.
        EXPECT_EQ(test::ItemText(window, ReminderWizard::kIdName), L"Coffee");
        test::Click(window, ReminderWizard::kIdNext);
        EXPECT_EQ(IsDlgButtonChecked(window, ReminderWizard::kIdEveryDay), BST_CHECKED);
        test::Click(window, ReminderWizard::kIdNext);
        EXPECT_EQ(IsDlgButtonChecked(window, ReminderWizard::kIdOptInt), BST_CHECKED);
        EXPECT_EQ(test::ItemText(window, ReminderWizard::kIdTxtInt), L"90");
        // Back from the time page returns to step 1. Two Nexts then reach the action page again.
        test::Click(window, ReminderWizard::kIdBack);
        EXPECT_EQ(wizard.step(), 1);
        test::Click(window, ReminderWizard::kIdNext);
        test::Click(window, ReminderWizard::kIdNext);
        // CheckRadioButton does not notify the window, so the option's WM_COMMAND is sent by hand
        // to switch the action page to the start fields.
        CheckRadioButton(window, ReminderWizard::kIdOptText, ReminderWizard::kIdOptEnd,
                         ReminderWizard::kIdOptStart);
        SendMessageW(window, WM_COMMAND, ReminderWizard::kIdOptStart, 0);
        SetText(window, ReminderWizard::kIdTxtStart, L"C:\\Program Files\\Brew\\brew.exe");
        SetText(window, ReminderWizard::kIdTxtStartP, L"--strong");
        test::Hold();
        test::Click(window, ReminderWizard::kIdNext);
        // Every day: no missed day to tell.
        EXPECT_FALSE(IsWindowVisible(GetDlgItem(window, ReminderWizard::kIdChkVerpasst)));
        test::Click(window, ReminderWizard::kIdNext);
    });
    ASSERT_TRUE(wizard.ShowModal(nullptr, 2));
    EXPECT_EQ(store.Task(2).name, L"Coffee");
    // The every-day choice is saved as "a", not the "1" the task was loaded with. The interval
    // stays "i90".
    EXPECT_EQ(store.Task(2).day, L"a");
    EXPECT_EQ(store.Task(2).time, L"i90");
    // A run action stores the program path and its parameters joined by '<' after the "VRUN"
    // prefix.
    EXPECT_EQ(store.Task(2).action, L"VRUNC:\\Program Files\\Brew\\brew.exe<--strong");
}

TEST_F(ReminderWindowsTest, DetailedDaysGoBackToTheSimpleDayPage) {
    ReminderWizard wizard(Environment());
    test::DriveWhenShown(ReminderWizard::kClassName, [&](HWND window) {
        test::Click(window, ReminderWizard::kIdNext);
        // Choosing the detailed option makes Next jump to step 15. Next from that page with
        // nothing ticked goes on to step 2, and Back from step 2 returns to step 1, not to 15.
        CheckRadioButton(window, ReminderWizard::kIdCertainDay, ReminderWizard::kIdDetailed,
                         ReminderWizard::kIdDetailed);
        test::Click(window, ReminderWizard::kIdNext);
        EXPECT_EQ(wizard.step(), 15);
        test::Hold();
        test::Click(window, ReminderWizard::kIdNext);  // nothing ticked: every day
        EXPECT_EQ(wizard.step(), 2);
        test::Click(window, ReminderWizard::kIdBack);
        EXPECT_EQ(wizard.step(), 1);
        EXPECT_TRUE(IsWindowVisible(GetDlgItem(window, ReminderWizard::kIdDetailed)));
        test::Click(window, ReminderWizard::kIdCancel);
    });
    EXPECT_FALSE(wizard.ShowModal(nullptr, -1));
    // The cancel leaves the store at its two seeded slots.
    EXPECT_EQ(store.slotCount(), 2);  // cancelled: nothing stored
}

}  // namespace
}  // namespace vp
