// Reminder tasks as the user meets them: tasks written to the registry before the program
// starts, carried out by the real vellumpad.exe, answered through its windows.
#include <windows.h>

#include <gtest/gtest.h>

#include "notes/note_cipher.h"
#include "core/ui/main_window_ids.h"
#include "notes/ui/encryption_dialog.h"
#include "remind/ui/alert_window.h"
#include "support/e2e_support.h"

#include <chrono>
#include <functional>
#include <string>
#include <thread>

using vp::main_window::kIdText1;
using vp::main_window::kIdTxtZnot;
namespace {

using namespace vp::e2e;

constexpr wchar_t kRemindKey[] = L"software\\orvel\\Vellumpad\\remind";
// Control ids of the alert window.
constexpr int kAlertText = vp::AlertWindow::kIdText, kAlertDontShow = vp::AlertWindow::kIdDontShow,
              kAlertOk = vp::AlertWindow::kIdOk;

class ReminderEndToEnd : public ::testing::Test {
  protected:
    void SetUp() override {
        EndRunningProgramAndClearStore();
        ASSERT_FALSE(ProgramRunning()) << "an earlier instance is still running";
        wchar_t temp[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, temp);
        notes_ = std::wstring(temp) + L"vp-e2e-reminder-notes";
        CreateDirectoryW(notes_.c_str(), nullptr);
        // A store as a previous run leaves it: no first-start questions, awake after start.
        WriteValue(kKey, L"f", L"ja");
        WriteValue(kKey, L"lVer", L"5.5.53");
        WriteValue(kKey, L"FldrSavNotZw", notes_);
        WriteValue(kKey, L"StartNoSleep", L"1");
    }
    void TearDown() override { RegDeleteTreeW(HKEY_CURRENT_USER, kKey); }
    // One task in slot 1 that runs when the program starts.
    void StartTask(const std::wstring& action) {
        WriteValue(kRemindKey, L"ErAuftrGes", L"1");
        WriteValue(kRemindKey, L"Name1", L"Start task");
        WriteValue(kRemindKey, L"Zeit1", L"1");
        WriteValue(kRemindKey, L"Datum1", L"1");
        WriteValue(kRemindKey, L"Pfad1", action);
        WriteValue(kRemindKey, L"Sound1", L"(N)");
    }
    std::wstring notes_;
};

TEST_F(ReminderEndToEnd, StartTaskShowsItsTextAndCanBeSilencedForToday) {
    StartTask(L"VREMWater the plants");
    Program program;
    ASSERT_TRUE(program.started());
    HWND alert = program.WaitForWindow(L"Vellumpad.Alert", 20000, true);
    ASSERT_NE(alert, nullptr) << "no alert window";
    EXPECT_EQ(TextOf(GetDlgItem(alert, kAlertText)), L"Water the plants");
    HWND check = GetDlgItem(alert, kAlertDontShow);
    EXPECT_EQ(TextOf(check), L"Don't show this reminder today again");
    ASSERT_TRUE(IsWindowVisible(check));
    SendMessageTimeoutW(check, BM_CLICK, 0, 0, SMTO_ABORTIFHUNG, 5000, nullptr);
    Press(alert, kAlertOk);
    ASSERT_TRUE(WaitFor([&] { return !IsWindowVisible(alert); }, 10000));
    // NotToday: today's short date, ";", then the slot and ";".
    ASSERT_TRUE(WaitFor([&] { return ReadValue(kRemindKey, L"NotToday") != L"<missing>"; }, 5000));
    const std::wstring notToday = ReadValue(kRemindKey, L"NotToday");
    EXPECT_GE(notToday.size(), 4u) << notToday;
    EXPECT_EQ(notToday.substr(notToday.size() - 3), L";1;") << notToday;
    EXPECT_EQ(notToday.find(L";"), notToday.size() - 3) << notToday;
}

TEST_F(ReminderEndToEnd, RunTaskForAMissingProgramNamesTheFile) {
    StartTask(L"VRUNC:\\nowhere at all\\missing tool.exe<--now");
    Program program;
    ASSERT_TRUE(program.started());
    HWND box = program.WaitForWindow(L"#32770");
    ASSERT_NE(box, nullptr) << "no message box";
    EXPECT_NE(BoxText(box).find(L"Error: File not found! C:\\nowhere at all\\missing tool.exe"),
              std::wstring::npos)
        << BoxText(box);
    Press(box, IDOK);
}

TEST_F(ReminderEndToEnd, LoadTaskShowsTheSideNoteItNames) {
    // "2" followed by the note number: side note 5 through the Zx number.
    WriteFileBytes(notes_ + L"\\quicktmp.005", "note five");
    StartTask(L"VLAD25");
    Program program;
    ASSERT_TRUE(program.started());
    HWND main = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (main = program.MainWindow()) && IsWindowVisible(main); }));
    EXPECT_TRUE(WaitFor([&] { return TextOf(GetDlgItem(main, kIdText1)) == L"note five"; }))
        << TextOf(GetDlgItem(main, kIdText1));
    EXPECT_EQ(TextOf(GetDlgItem(main, kIdTxtZnot)), L"5");
}

// An encrypted file: the task's New, then the password dialog, then the text in the main note;
// and the window stays awake after start-up although the store asks for sleep.
TEST_F(ReminderEndToEnd, LoadTaskOpensAnEncryptedFileIntoTheMainNote) {
    WriteValue(kKey, L"StartNoSleep", L"0");
    const std::wstring file = notes_ + L"\\letter.vcd";
    WriteFileBytes(file, vp::BuildFormat1File("Dear diary", 7));
    StartTask(L"VLAD" + file);
    Program program;
    ASSERT_TRUE(program.started());
    // A format-1 file asks for its number in the number box; the word boxes stay hidden.
    constexpr int kNumberBox = vp::EncryptionDialog::IDC_TxtCodeNum,
                  kWordBox = vp::EncryptionDialog::IDC_TxtCode;
    HWND dialog = nullptr;
    ASSERT_TRUE(WaitFor([&] {
        dialog = program.Window(L"#32770", true);
        return dialog && IsWindowVisible(GetDlgItem(dialog, kNumberBox));
    })) << "no password dialog with the number box";
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, kWordBox)));
    SetWindowTextW(GetDlgItem(dialog, kNumberBox), L"7");
    Press(dialog, IDOK);
    HWND main = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (main = program.MainWindow()) && IsWindowVisible(main); }));
    EXPECT_TRUE(WaitFor([&] { return TextOf(GetDlgItem(main, kIdText1)) == L"Dear diary"; }))
        << TextOf(GetDlgItem(main, kIdText1));
    std::this_thread::sleep_for(std::chrono::seconds(2));
    EXPECT_TRUE(IsWindowVisible(main)) << "start-up put the window to sleep over the note";
}

// While one alert is open, a pass that wants another gets "busy": the text reminder due then
// is shown once the first is closed, and a shut-down due then waits for its countdown instead
// of going ahead without one.
TEST_F(ReminderEndToEnd, ABusyAlertNeitherShutsDownNorDropsAReminder) {
    // Two minutes ahead: the program is up and its start alert open long before.
    SYSTEMTIME now{};
    GetLocalTime(&now);
    const auto minuteText = [&](int ahead) {
        const int minutes = (now.wHour * 60 + now.wMinute + ahead) % (24 * 60);
        wchar_t text[8] = {};
        swprintf(text, 8, L"%02d:%02d", minutes / 60, minutes % 60);
        return std::wstring(text);
    };
    const std::wstring due = minuteText(2);
    StartTask(L"VREMFirst");
    WriteValue(kRemindKey, L"ErAuftrGes", L"3");
    WriteValue(kRemindKey, L"Name2", L"Text at a time");
    WriteValue(kRemindKey, L"Zeit2", due);
    WriteValue(kRemindKey, L"Datum2", L"1");
    WriteValue(kRemindKey, L"Pfad2", L"VREMSecond");
    WriteValue(kRemindKey, L"Sound2", L"(N)");
    // A shut-down starts its countdown one minute early: in the same pass as the text.
    WriteValue(kRemindKey, L"Name3", L"Shut down");
    WriteValue(kRemindKey, L"Zeit3", minuteText(3));
    WriteValue(kRemindKey, L"Datum3", L"1");
    WriteValue(kRemindKey, L"Pfad3", L"VDWN0");
    WriteValue(kRemindKey, L"Sound3", L"(N)");

    Program program;
    ASSERT_TRUE(program.started());
    const auto alertWith = [&](const std::wstring& prefix) -> HWND {
        HWND alert = program.Window(L"Vellumpad.Alert", true);
        return alert && TextOf(GetDlgItem(alert, kAlertText)).rfind(prefix, 0) == 0 ? alert
                                                                                    : nullptr;
    };
    HWND first = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (first = alertWith(L"First")) != nullptr; }))
        << "no start alert";

    // The passes run every 20 seconds: 25 seconds into the due minute one has run.
    const auto reached = [&] {
        SYSTEMTIME clock{};
        GetLocalTime(&clock);
        wchar_t text[8] = {};
        swprintf(text, 8, L"%02d:%02d", clock.wHour, clock.wMinute);
        return (text == due && clock.wSecond >= 25) || text == minuteText(3);
    };
    ASSERT_TRUE(WaitFor(reached, 200000));
    EXPECT_FALSE(program.Ended(0)) << "the program ended: a shut-down went ahead without its "
                                      "countdown";
    EXPECT_EQ(program.Window(L"Vellumpad.Alert", true), first) << "a second alert beside the first";
    EXPECT_EQ(TextOf(GetDlgItem(first, kAlertText)), L"First");

    // Closed: the next pass shows what waited, the text first, then the countdown.
    Press(first, kAlertOk);
    HWND second = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (second = alertWith(L"Second")) != nullptr; }, 60000))
        << "the text reminder was dropped";
    Press(second, kAlertOk);
    HWND countdown = nullptr;
    ASSERT_TRUE(WaitFor(
        [&] {
            countdown = program.Window(L"Vellumpad.Alert", true);
            return countdown &&
                   TextOf(GetDlgItem(countdown, kAlertText)).find(L" sec!") != std::wstring::npos;
        },
        60000))
        << "no countdown for the shut-down";
    Press(countdown, IDCANCEL);
    ASSERT_TRUE(
        WaitFor([&] { return !IsWindow(countdown) || !IsWindowVisible(countdown); }, 10000));
    EXPECT_FALSE(program.Ended(3000)) << "the cancelled shut-down ended the program";
}

}  // namespace
