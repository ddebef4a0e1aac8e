// Reminder tasks as the user meets them: tasks written to the registry before the program
// starts, carried out by the real vellumpad.exe, answered through its windows.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

namespace {

constexpr wchar_t kKey[] = L"software\\orvel\\Vellumpad";
constexpr wchar_t kRemindKey[] = L"software\\orvel\\Vellumpad\\remind";
// Control ids of the alert window.
constexpr int kAlertText = 101, kAlertDontShow = 102, kAlertOk = IDOK;

std::wstring ExeFolder() {
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder = path;
    return folder.substr(0, folder.find_last_of(L'\\'));
}

std::wstring Read(const wchar_t* key, const wchar_t* name) {
    wchar_t buffer[2048] = {};
    DWORD size = sizeof(buffer);
    if (RegGetValueW(HKEY_CURRENT_USER, key, name, RRF_RT_REG_SZ, nullptr, buffer, &size) !=
        ERROR_SUCCESS)
        return L"<missing>";
    return buffer;
}

void Write(const wchar_t* key, const std::wstring& name, const std::wstring& value) {
    HKEY handle = nullptr;
    RegCreateKeyExW(HKEY_CURRENT_USER, key, 0, nullptr, 0, KEY_WRITE, nullptr, &handle, nullptr);
    RegSetValueExW(handle, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                   DWORD((value.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(handle);
}

bool WaitFor(const std::function<bool()>& condition, int milliseconds = 30000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (std::chrono::steady_clock::now() < end) {
        if (condition()) return true;
        Sleep(50);
    }
    return condition();
}

std::wstring TextOf(HWND window) {
    wchar_t buffer[4096] = {};
    SendMessageTimeoutW(window, WM_GETTEXT, 4096, reinterpret_cast<LPARAM>(buffer),
                        SMTO_ABORTIFHUNG, 5000, nullptr);
    return buffer;
}

class Program {
  public:
    Program() {
        std::wstring command = L"\"" + ExeFolder() + L"\\vellumpad.exe\"";
        STARTUPINFOW startup{};
        startup.cb = sizeof(startup);
        started_ = CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                  nullptr, &startup, &process_);
    }
    ~Program() {
        if (!started_) return;
        if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) {
            TerminateProcess(process_.hProcess, 1);
            WaitForSingleObject(process_.hProcess, 5000);
        }
        CloseHandle(process_.hThread);
        CloseHandle(process_.hProcess);
    }
    bool started() const { return started_; }
    // The first visible top-level window of a class that belongs to this process.
    HWND Window(const wchar_t* className) const {
        for (HWND window = FindWindowExW(nullptr, nullptr, className, nullptr); window;
             window = FindWindowExW(nullptr, window, className, nullptr)) {
            DWORD pid = 0;
            GetWindowThreadProcessId(window, &pid);
            if (pid == process_.dwProcessId && IsWindowVisible(window)) return window;
        }
        return nullptr;
    }
    HWND WaitForWindow(const wchar_t* className, int milliseconds = 30000) const {
        HWND window = nullptr;
        WaitFor([&] { return (window = Window(className)) != nullptr; }, milliseconds);
        return window;
    }

  private:
    PROCESS_INFORMATION process_{};
    bool started_ = false;
};

// The text of a message box: its children's texts joined.
std::wstring BoxText(HWND box) {
    std::wstring all;
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        all += TextOf(child) + L"|";
    return all;
}

void Click(HWND window, int id) {
    PostMessageW(window, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(window, id)));
}

bool ProgramRunning() {
    HANDLE mutex = OpenMutexW(SYNCHRONIZE, FALSE, L"Local\\Vellumpad.Running");
    if (!mutex) return false;
    CloseHandle(mutex);
    return true;
}

// Ends a running instance (one started by an autostart entry, say) through its command box.
void EndRunningProgram() {
    for (int attempt = 0; attempt < 100 && ProgramRunning(); ++attempt) {
        const std::wstring stored = Read(kKey, L"schonGestartet");
        HWND box =
            reinterpret_cast<HWND>(static_cast<UINT_PTR>(_wcstoui64(stored.c_str(), nullptr, 10)));
        if (box && IsWindow(box)) {
            DWORD_PTR result = 0;
            SendMessageTimeoutA(box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("yVP4/beend"),
                                SMTO_NORMAL, 5000, &result);
        }
        Sleep(200);
    }
}

class ReminderEndToEnd : public ::testing::Test {
  protected:
    void SetUp() override {
        EndRunningProgram();
        ASSERT_FALSE(ProgramRunning()) << "an earlier instance is still running";
        RegDeleteKeyValueW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Run",
                           L"Vellumpad");
        RegDeleteTreeW(HKEY_CURRENT_USER, kKey);
        wchar_t temp[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, temp);
        const std::wstring notes = std::wstring(temp) + L"vp-e2e-reminder-notes";
        CreateDirectoryW(notes.c_str(), nullptr);
        // A store as a previous run leaves it: no first-start questions, awake after start.
        Write(kKey, L"f", L"ja");
        Write(kKey, L"lVer", L"5.5.53");
        Write(kKey, L"FldrSavNotZw", notes);
        Write(kKey, L"StartNoSleep", L"1");
    }
    void TearDown() override { RegDeleteTreeW(HKEY_CURRENT_USER, kKey); }
    // One task in slot 1 that runs when the program starts.
    void StartTask(const std::wstring& action) {
        Write(kRemindKey, L"ErAuftrGes", L"1");
        Write(kRemindKey, L"Name1", L"Start task");
        Write(kRemindKey, L"Zeit1", L"1");
        Write(kRemindKey, L"Datum1", L"1");
        Write(kRemindKey, L"Pfad1", action);
        Write(kRemindKey, L"Sound1", L"(N)");
    }
};

TEST_F(ReminderEndToEnd, StartTaskShowsItsTextAndCanBeSilencedForToday) {
    StartTask(L"VREMWater the plants");
    Program program;
    ASSERT_TRUE(program.started());
    HWND alert = program.WaitForWindow(L"Vellumpad.Alert");
    ASSERT_NE(alert, nullptr) << "no alert window";
    EXPECT_EQ(TextOf(GetDlgItem(alert, kAlertText)), L"Water the plants");
    HWND check = GetDlgItem(alert, kAlertDontShow);
    EXPECT_EQ(TextOf(check), L"Don't show this reminder today again");
    ASSERT_TRUE(IsWindowVisible(check));
    SendMessageTimeoutW(check, BM_CLICK, 0, 0, SMTO_ABORTIFHUNG, 5000, nullptr);
    Click(alert, kAlertOk);
    ASSERT_TRUE(WaitFor([&] { return !IsWindowVisible(alert); }, 10000));
    // NotToday: today's short date, ";", then the slot and ";".
    ASSERT_TRUE(WaitFor([&] { return Read(kRemindKey, L"NotToday") != L"<missing>"; }, 5000));
    const std::wstring notToday = Read(kRemindKey, L"NotToday");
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
    Click(box, IDOK);
}

}  // namespace
