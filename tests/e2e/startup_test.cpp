// Starts the real vellumpad.exe and drives it from outside, as another program on the user's
// machine would: through the registry, the command box and the windows it shows.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr wchar_t kKey[] = L"software\\orvel\\Vellumpad";

std::wstring Folder(const std::wstring& path) { return path.substr(0, path.find_last_of(L'\\')); }

std::wstring ExeFolder() {
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    return Folder(path);
}

std::wstring ReadValue(const wchar_t* name) {
    wchar_t buffer[2048] = {};
    DWORD size = sizeof(buffer);
    if (RegGetValueW(HKEY_CURRENT_USER, kKey, name, RRF_RT_REG_SZ, nullptr, buffer, &size) !=
        ERROR_SUCCESS) {
        return L"<missing>";
    }
    return buffer;
}

void WriteValue(const wchar_t* name, const std::wstring& value) {
    HKEY key = nullptr;
    RegCreateKeyExW(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr);
    RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                   DWORD((value.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
}

bool WaitFor(const std::function<bool()>& condition, int milliseconds = 20000) {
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

void WriteFileBytes(const std::wstring& path, const std::string& bytes) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    WriteFile(file, bytes.data(), DWORD(bytes.size()), &written, nullptr);
    CloseHandle(file);
}

bool FileExists(const std::wstring& path) {
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// One started vellumpad.exe.
class Program {
  public:
    explicit Program(const std::wstring& arguments = L"") {
        std::wstring command = L"\"" + ExeFolder() + L"\\vellumpad.exe\"";
        if (!arguments.empty()) command += L" " + arguments;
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
    bool Ended(int milliseconds) {
        return WaitForSingleObject(process_.hProcess, milliseconds) == WAIT_OBJECT_0;
    }
    // The first top-level window of a class that belongs to this process.
    HWND Window(const wchar_t* className) const {
        for (HWND window = FindWindowExW(nullptr, nullptr, nullptr, nullptr); window;
             window = FindWindowExW(nullptr, window, nullptr, nullptr)) {
            DWORD pid = 0;
            GetWindowThreadProcessId(window, &pid);
            wchar_t cls[64] = {};
            GetClassNameW(window, cls, 64);
            if (pid == process_.dwProcessId && lstrcmpW(cls, className) == 0 &&
                (lstrcmpW(className, L"#32770") != 0 || IsWindowVisible(window))) {
                return window;
            }
        }
        return nullptr;
    }
    HWND MainWindow() const { return Window(L"Vellumpad.Form1"); }
    HWND WaitForBox(int milliseconds = 20000) const {
        HWND box = nullptr;
        WaitFor([&] { return (box = Window(L"#32770")) != nullptr; }, milliseconds);
        return box;
    }
    // The text of a message box (its static prompt).
    static std::wstring BoxText(HWND box) {
        std::wstring all;
        for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            all += TextOf(child) + L"|";
        }
        return all;
    }
    static void Press(HWND box, int id) {
        PostMessageW(box, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(box, id)));
    }

  private:
    PROCESS_INFORMATION process_{};
    bool started_ = false;
};

HWND CommandBox() {
    const std::wstring stored = ReadValue(L"schonGestartet");
    return reinterpret_cast<HWND>(static_cast<UINT_PTR>(_wcstoui64(stored.c_str(), nullptr, 10)));
}

// Sends a command as the other programs do: an ANSI WM_SETTEXT. False when it did not return in
// time (the program is showing a box).
bool Send(HWND box, const std::string& text, int timeout = 10000) {
    DWORD_PTR result = 0;
    return SendMessageTimeoutA(box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()),
                               SMTO_NORMAL, timeout, &result) != 0;
}

HWND NoteOf(HWND mainWindow) {
    // The note is the multi-line edit control of the main window.
    for (HWND child = GetWindow(mainWindow, GW_CHILD); child;
         child = GetWindow(child, GW_HWNDNEXT)) {
        wchar_t cls[32] = {};
        GetClassNameW(child, cls, 32);
        if (lstrcmpiW(cls, L"Edit") == 0 && (GetWindowLongW(child, GWL_STYLE) & ES_MULTILINE)) {
            return child;
        }
    }
    return nullptr;
}

bool ProgramRunning() {
    HANDLE mutex = OpenMutexW(SYNCHRONIZE, FALSE, L"Local\\Vellumpad.Running");
    if (!mutex) return false;
    CloseHandle(mutex);
    return true;
}

class Startup : public ::testing::Test {
  protected:
    void SetUp() override {
        // The first start registers an autostart entry, so a new Wine session may have started
        // the program already: end it, and remove the entry, before each test.
        for (int attempt = 0; attempt < 100 && ProgramRunning(); ++attempt) {
            if (HWND running = CommandBox(); running && IsWindow(running)) {
                Send(running, "yVP4/beend", 5000);
            }
            Sleep(200);
        }
        ASSERT_FALSE(ProgramRunning()) << "an earlier instance is still running";
        RegDeleteKeyValueW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Run",
                           L"Vellumpad");
        RegDeleteTreeW(HKEY_CURRENT_USER, kKey);
        wchar_t temp[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, temp);
        notes_ = std::wstring(temp) + L"vp-e2e-notes";
        CreateDirectoryW(notes_.c_str(), nullptr);
        DeleteFileW((notes_ + L"\\quicktmp.$$$").c_str());
    }
    // A store as a previous run leaves it, with the private notes folder.
    void PrepareStore(bool noSleep) {
        WriteValue(L"f", L"ja");
        WriteValue(L"lVer", L"5.5.53");
        WriteValue(L"FldrSavNotZw", notes_);
        WriteValue(L"Clk", L"1");
        if (noSleep) WriteValue(L"StartNoSleep", L"1");
    }
    void ExitThroughCommandBox(Program& program) {
        HWND box = CommandBox();
        ASSERT_TRUE(IsWindow(box));
        std::thread sender([box] { Send(box, "yVP4/beend", 60000); });
        // An unsaved note is asked about; answer No.
        if (!program.Ended(1500)) {
            if (HWND question = program.WaitForBox(3000)) Program::Press(question, IDNO);
        }
        sender.join();
        ASSERT_TRUE(program.Ended(20000));
    }
    std::wstring notes_;
};

TEST_F(Startup, FirstStartWritesTheStoreOffersHelpAndExitsCleanly) {
    Program program;
    ASSERT_TRUE(program.started());
    HWND question = program.WaitForBox();
    ASSERT_NE(nullptr, question) << "the help offer did not appear";
    EXPECT_NE(std::wstring::npos, Program::BoxText(question).find(L"readme.txt"));

    EXPECT_EQ(L"ja", ReadValue(L"f"));
    EXPECT_EQ(L"5.5.53", ReadValue(L"lVer"));
    EXPECT_EQ(L"51", ReadValue(L"StdNotiz"));
    EXPECT_EQ(L"2", ReadValue(L"zzKMax"));
    EXPECT_NE(std::wstring::npos, ReadValue(L"zzK1").find(L";1;2;"));
    EXPECT_NE(std::wstring::npos, ReadValue(L"zzK2").find(L";3;4;"));
    EXPECT_EQ(L"3", ReadValue(L"freqAutosave"));
    const std::wstring folder = ReadValue(L"FldrSavNotZw");
    EXPECT_TRUE(GetFileAttributesW(folder.c_str()) & FILE_ATTRIBUTE_DIRECTORY) << folder;
    EXPECT_TRUE(FileExists(folder + L"\\quicktmp.004"));
    HWND box = CommandBox();
    ASSERT_TRUE(IsWindow(box));
    EXPECT_EQ(program.MainWindow(), GetAncestor(box, GA_ROOT));

    // "No" opens the help file in the main note.
    Program::Press(question, IDNO);
    HWND main = program.MainWindow();
    ASSERT_TRUE(WaitFor([&] { return IsWindowVisible(main) != 0; }));
    EXPECT_TRUE(WaitFor([&] { return TextOf(NoteOf(main)).find(L"Vellumpad") == 0; }));
    EXPECT_TRUE(GetWindowLongW(main, GWL_EXSTYLE) & WS_EX_TOPMOST);

    ExitThroughCommandBox(program);
    EXPECT_EQ(L"0", ReadValue(L"schonGestartet"));
    EXPECT_NE(L"<missing>", ReadValue(L"gesZeit"));
    EXPECT_NE(L"<missing>", ReadValue(L"width"));
}

TEST_F(Startup, LaterStartSleepsAndASecondStartHandsOverItsCommandLine) {
    PrepareStore(false);
    WriteValue(L"gesZeit", L"-7");
    WriteValue(L"gesStart", L"5");
    Program first;
    ASSERT_TRUE(WaitFor([&] { return IsWindow(CommandBox()); }));
    HWND main = first.MainWindow();
    Sleep(500);
    EXPECT_FALSE(IsWindowVisible(main)) << "a later start without command line goes to sleep";
    EXPECT_EQ(L"6", ReadValue(L"gesStart"));

    const std::wstring file = notes_ + L"\\a b.txt";
    WriteFileBytes(file, "shopping list\r\nmilk");
    Program second(L"/openmaximized /nonbar \"" + file + L"\"");
    ASSERT_TRUE(second.started());
    EXPECT_TRUE(second.Ended(15000)) << "the second start must end at once";

    ASSERT_TRUE(WaitFor([&] { return IsWindowVisible(main) != 0; }));
    EXPECT_TRUE(WaitFor([&] { return TextOf(NoteOf(main)) == L"shopping list\r\nmilk"; }));
    EXPECT_TRUE(IsZoomed(main));
    // The command box was emptied after the command.
    EXPECT_EQ(L"", TextOf(CommandBox()));

    ExitThroughCommandBox(first);
    EXPECT_EQ(L"0", ReadValue(L"schonGestartet"));
    EXPECT_EQ(L"7", ReadValue(L"gesZeit").substr(0, 1));  // |-7| + minutes of the run
}

TEST_F(Startup, StartCommandLinesOpenMaximizeAndHideTheTree) {
    PrepareStore(false);
    const std::wstring file = notes_ + L"\\start file.txt";
    WriteFileBytes(file, "from the command line");
    Program program(L"/openmaximized /nonbar \"" + file + L"\"");
    ASSERT_TRUE(WaitFor([&] { return IsWindow(CommandBox()); }));
    HWND main = program.MainWindow();
    ASSERT_TRUE(WaitFor([&] { return IsWindowVisible(main) != 0; }));
    EXPECT_TRUE(IsZoomed(main));
    EXPECT_TRUE(WaitFor([&] { return TextOf(NoteOf(main)) == L"from the command line"; }));
    ExitThroughCommandBox(program);
    EXPECT_EQ(L"0", ReadValue(L"Leist").substr(0, 1)) << "the tree was hidden (mode 0)";
}

TEST_F(Startup, UnknownTextGivesCommunicationErrorAndGarbageIsSurvived) {
    PrepareStore(true);
    Program program;
    ASSERT_TRUE(WaitFor([&] { return IsWindow(CommandBox()); }));
    HWND box = CommandBox();

    std::atomic<bool> done{false};
    std::thread sender([&] {
        Send(box, "Hello", 60000);
        done = true;
    });
    HWND error = program.WaitForBox();
    ASSERT_NE(nullptr, error);
    EXPECT_NE(std::wstring::npos, Program::BoxText(error).find(L"VDDE Communication Error"));
    EXPECT_FALSE(done) << "the sender waits until the message is answered";
    Program::Press(error, IDOK);
    sender.join();

    // Texts the protocol ignores show nothing and leave the program running.
    const std::string ignored[] = {"yy",
                                   "yVP4",
                                   "y",
                                   "yVP",
                                   "VPnothing",
                                   "VP",
                                   "VPbye",
                                   "VPset",
                                   "VPsetsome text",
                                   "yVP40",
                                   "yVP4 ",
                                   std::string(5000, 'y'),
                                   "VP" + std::string(3000, '\xff')};
    for (const auto& text : ignored) {
        EXPECT_TRUE(Send(box, text, 5000)) << text.substr(0, 20);
        EXPECT_EQ(nullptr, program.Window(L"#32770")) << text.substr(0, 20);
    }
    EXPECT_FALSE(program.Ended(0));
    ExitThroughCommandBox(program);
}

TEST_F(Startup, StaleHandleFromACrashedRunIsReplaced) {
    PrepareStore(true);
    // A handle left by a run that did not end cleanly, now naming some other window.
    HWND other = CreateWindowExW(0, L"EDIT", L"other", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                 nullptr, nullptr);
    WriteValue(L"schonGestartet", std::to_wstring(reinterpret_cast<UINT_PTR>(other)));
    Program program;
    ASSERT_TRUE(WaitFor([&] { return IsWindow(CommandBox()) && CommandBox() != other; }));
    HWND main = program.MainWindow();
    EXPECT_TRUE(WaitFor([&] { return IsWindowVisible(main) != 0; }));
    EXPECT_EQ(L"other", TextOf(other)) << "nothing was sent to the stale handle";
    ExitThroughCommandBox(program);
    DestroyWindow(other);
}

TEST_F(Startup, MissingNotesFolderAsksAndCancelEndsTheProgram) {
    PrepareStore(true);
    WriteValue(L"FldrSavNotZw", notes_ + L"\\does\\not\\exist");
    Program program;
    HWND question = program.WaitForBox();
    ASSERT_NE(nullptr, question);
    Program::Press(question, IDCANCEL);
    EXPECT_TRUE(program.Ended(20000));
    EXPECT_FALSE(IsWindowVisible(program.MainWindow()));
}

TEST_F(Startup, UnsavedNoteIsKeptWhenWindowsEndsAndRestoredNextTime) {
    PrepareStore(true);
    {
        Program program;
        ASSERT_TRUE(WaitFor([&] { return IsWindow(CommandBox()); }));
        HWND main = program.MainWindow();
        ASSERT_TRUE(WaitFor([&] { return IsWindowVisible(main) != 0; }));
        HWND note = NoteOf(main);
        SendMessageW(note, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"do not lose me"));
        SendMessageW(note, EM_SETMODIFY, TRUE, 0);
        DWORD_PTR allowed = 0;
        SendMessageTimeoutW(main, WM_QUERYENDSESSION, 0, 0, SMTO_NORMAL, 20000, &allowed);
        EXPECT_TRUE(allowed);
        EXPECT_TRUE(program.Ended(20000));
    }
    ASSERT_TRUE(FileExists(notes_ + L"\\quicktmp.$$$"));
    Program next;
    ASSERT_TRUE(WaitFor([&] { return IsWindow(CommandBox()); }));
    HWND main = next.MainWindow();
    EXPECT_TRUE(WaitFor([&] { return TextOf(NoteOf(main)) == L"do not lose me"; }));
    // Exit with No: the rescue file goes.
    ExitThroughCommandBox(next);
    EXPECT_FALSE(FileExists(notes_ + L"\\quicktmp.$$$"));
}

}  // namespace
