/*
 * Tests the service's own timer window end to end. A daily task is seeded into in-memory settings,
 * and the fixed clock is moved past the task's time. The window is then sent a standby suspend and
 * resume pair, and later a check-timer tick. Before each step that should raise an alert, a driver
 * is armed to record the alert text and click OK.
 */
#include "remind/ui/reminder_service.h"

#include <gtest/gtest.h>

#include "../remind_fixtures.h"
#include "core/memory_store.h"
#include "modal_driver.h"

namespace vp {
namespace {

class ReminderServiceTest : public ::testing::Test {
  protected:
    // Task 1 fires every day at 14:10, shows "Tea time" and has no sound.
    ReminderServiceTest() {
        texts.SetLanguage(lang::kEnglish);
        settings.CreateKey(kRemindKey, RegRoot::CurrentUser);
        for (auto [name, value] : {std::pair{L"Name1", L"Tea"},
                                   {L"Zeit1", L"14:10"},
                                   {L"Datum1", L"1"},
                                   {L"Pfad1", L"VREMTea time"},
                                   {L"Sound1", L"(N)"}})
            settings.WriteValue(RegRoot::CurrentUser, kRemindKey, name, value);
    }
    MemoryStore settings;
    TextCatalogue texts;
    RecordingMessages messages;
    // The clock starts at 13:50, before the task's time.
    test::FixedClock clock{2005, 4, 23, 13, 50};
    test::MemoryFiles files;
    test::Latin1Codec codec;
    ReminderService service{ReminderService::Environment{
        settings, texts, messages, clock, files, codec, L"C:\\Vellumpad", {}, {}, {}}};
};

TEST_F(ReminderServiceTest, ItsOwnWindowChecksOnTheTimerAndCatchesUpAfterStandby) {
    service.Load();
    ASSERT_TRUE(service.StartOwnTimer());
    HWND window = FindWindowW(ReminderService::kTimerClassName, nullptr);
    ASSERT_NE(window, nullptr);

    // Standby from 13:50 to 14:40 over the task's time: the alert comes after the resume.
    SendMessageW(window, WM_POWERBROADCAST, PBT_APMSUSPEND, 0);
    clock.Set(2005, 4, 23, 14, 40);
    std::wstring shown;
    test::DriveWhenShown(AlertWindow::kClassName, [&](HWND alert) {
        shown = test::ItemText(alert, AlertWindow::kIdText);
        test::Click(alert, AlertWindow::kIdOk);
    });
    // The resume check runs inside SendMessageW, including the modal alert, so shown is already
    // filled in when the call returns.
    SendMessageW(window, WM_POWERBROADCAST, PBT_APMRESUMEAUTOMATIC, 0);
    EXPECT_EQ(shown, L"Tea time");

    // The 20-second timer runs a check pass: at 14:10 the next day the task fires again.
    shown.clear();
    clock.Set(2005, 4, 24, 14, 10);
    test::DriveWhenShown(AlertWindow::kClassName, [&](HWND alert) {
        shown = test::ItemText(alert, AlertWindow::kIdText);
        test::Click(alert, AlertWindow::kIdOk);
    });
    // WM_TIMER is sent directly, so the test needs no 20-second wait.
    SendMessageW(window, WM_TIMER, ReminderService::kCheckTimer, 0);
    EXPECT_EQ(shown, L"Tea time");
}

}  // namespace
}  // namespace vp
