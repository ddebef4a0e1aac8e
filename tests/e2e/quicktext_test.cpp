// The toolbar text control VPQuickText.dll as a user meets it: registered with regsvr32, created
// by qthost.exe through CoCreateInstance and hosted in place, talking to the real vellumpad.exe
// (and, where the program cannot be made to misbehave, to a stand-in main window that records
// every command it gets or stops answering).
#include <windows.h>
#include <objbase.h>
#include <oleauto.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "../../quicktext/quick_text_window_ids.h"
#include "core/ui/main_window_ids.h"
#include "support/e2e_support.h"

namespace {

using namespace vp::e2e;
using namespace vp::quicktext;

constexpr wchar_t kClassId[] = L"{097A7452-62E0-469E-9EB3-057357DE337F}";
constexpr wchar_t kTypeLibId[] = L"{C0CA78CC-5FBF-4854-9664-3AC8A4CC921D}";
constexpr wchar_t kInterfaceId[] = L"{5E31DF49-C20E-4B07-9F29-5C72B55864C7}";
constexpr wchar_t kProgId[] = L"VPQuickText.VPQtuicktxt";
constexpr wchar_t kNotRunning[] = L"Vellumpad is not running!";

std::wstring DllPath() { return ExeFolder() + L"\\VPQuickText.dll"; }

// Runs a program of the system folder and waits for it; its exit code, or -1.
DWORD RunAndWait(std::wstring command) {
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
        return static_cast<DWORD>(-1);
    }
    WaitForSingleObject(process.hProcess, 60000);
    DWORD code = static_cast<DWORD>(-1);
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return code;
}

DWORD Regsvr32(const wchar_t* options) {
    return RunAndWait(L"regsvr32.exe " + std::wstring(options) + L" \"" + DllPath() + L"\"");
}

// The default value of a key, "<missing>" when the key or value is not there.
std::wstring KeyDefault(HKEY root, const std::wstring& key, const wchar_t* name = nullptr) {
    wchar_t buffer[1024] = {};
    DWORD size = sizeof(buffer);
    if (RegGetValueW(root, key.c_str(), name, RRF_RT_REG_SZ, nullptr, buffer, &size) !=
        ERROR_SUCCESS) {
        return L"<missing>";
    }
    return buffer;
}

bool KeyExists(HKEY root, const std::wstring& key) {
    HKEY opened = nullptr;
    if (RegOpenKeyExW(root, key.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS) return false;
    RegCloseKey(opened);
    return true;
}

// One qthost.exe with the control in it.
class Host {
  public:
    Host() {
        std::wstring command = L"\"" + ExeFolder() + L"\\qthost.exe\"";
        STARTUPINFOW startup{};
        startup.cb = sizeof(startup);
        started_ = CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                  nullptr, &startup, &process_);
        if (!started_) return;
        WaitFor([&] { return (window_ = FindHostWindow()) != nullptr && Result() != 0; });
        control_ = FindWindowExW(window_, nullptr, kControlWindowClass, nullptr);
    }
    ~Host() {
        if (!started_) return;
        Close();
        CloseHandle(process_.hThread);
        CloseHandle(process_.hProcess);
    }
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    // 1 when the control was created and activated, else the failing HRESULT.
    INT_PTR Result() const {
        return reinterpret_cast<INT_PTR>(GetPropW(window_, L"VPQuickTextHost.Result"));
    }
    INT_PTR MouseMoves() const {
        return reinterpret_cast<INT_PTR>(GetPropW(window_, L"VPQuickTextHost.MouseMoves"));
    }
    HWND window() const { return window_; }
    HWND control() const { return control_; }
    HWND Child(int id) const { return GetDlgItem(control_, id); }
    HWND box() const { return Child(IDC_Text1); }
    HWND button() const { return Child(IDC_cmdVP); }
    HWND label() const { return Child(IDC_lblError); }
    HWND commandBox() const { return Child(IDC_txtComm); }
    bool ShowsBox() const { return IsWindowVisible(box()) && IsWindowVisible(button()); }
    std::wstring Status() const { return IsWindowVisible(label()) ? TextOf(label()) : L"<hidden>"; }
    // Characters typed into the box (at its caret), as the keyboard would deliver them.
    void Type(const std::wstring& text) const {
        for (wchar_t ch : text) PostMessageW(box(), WM_CHAR, ch, 1);
    }
    void PressEnter() const {
        PostMessageW(box(), WM_KEYDOWN, VK_RETURN, 1);
        PostMessageW(box(), WM_CHAR, L'\r', 1);
        PostMessageW(box(), WM_KEYUP, VK_RETURN, 0xC0000001);
    }
    // True when the host's window answers within the time.
    bool Answers(int milliseconds) const {
        DWORD_PTR result = 0;
        return SendMessageTimeoutW(window_, WM_NULL, 0, 0, SMTO_NORMAL, milliseconds, &result) != 0;
    }
    bool Close() {
        if (WaitForSingleObject(process_.hProcess, 0) == WAIT_OBJECT_0) return true;
        PostMessageW(window_, WM_CLOSE, 0, 0);
        if (WaitForSingleObject(process_.hProcess, 20000) == WAIT_OBJECT_0) return true;
        TerminateProcess(process_.hProcess, 1);
        WaitForSingleObject(process_.hProcess, 5000);
        return false;
    }

  private:
    HWND FindHostWindow() const {
        for (HWND window = FindWindowExW(nullptr, nullptr, L"VPQuickTextHost", nullptr); window;
             window = FindWindowExW(nullptr, window, L"VPQuickTextHost", nullptr)) {
            DWORD pid = 0;
            GetWindowThreadProcessId(window, &pid);
            if (pid == process_.dwProcessId) return window;
        }
        return nullptr;
    }

    PROCESS_INFORMATION process_{};
    bool started_ = false;
    HWND window_ = nullptr;
    HWND control_ = nullptr;
};

// A stand-in for the main program on a thread of its own: a top-level window of the main
// program's class whose hidden edit child is published as the command box. It records every
// command, answers "VPisRUN" with "VPset" + its quick text as the program does, and can stop
// answering altogether.
class StandInMainProgram {
  public:
    explicit StandInMainProgram(std::wstring quickText) : quickText_(std::move(quickText)) {
        thread_ = std::thread([this] { Run(); });
        WaitFor([&] { return box_ != nullptr; });
        WriteValue(L"schonGestartet", std::to_wstring(reinterpret_cast<UINT_PTR>(box_.load())));
    }
    ~StandInMainProgram() {
        hang_ = false;
        PostMessageW(window_, WM_CLOSE, 0, 0);
        thread_.join();
    }
    std::vector<std::wstring> Received() {
        std::lock_guard<std::mutex> lock(mutex_);
        return received_;
    }
    void Clear() {
        std::lock_guard<std::mutex> lock(mutex_);
        received_.clear();
    }
    // The program's thread stops taking messages for the given time.
    void Hang(int milliseconds) {
        hang_ = true;
        PostMessageW(window_, WM_APP, static_cast<WPARAM>(milliseconds), 0);
    }
    // Sends a command to the control's box, as the program does.
    void SendToControl(const std::string& command) { Send(ToolbarBox(), command); }

  private:
    static HWND ToolbarBox() {
        return reinterpret_cast<HWND>(
            static_cast<UINT_PTR>(std::wcstoull(ReadValue(L"hQuicktextQQ").c_str(), nullptr, 10)));
    }
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        auto* self =
            reinterpret_cast<StandInMainProgram*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        if (self && message == WM_COMMAND && HIWORD(wParam) == EN_CHANGE) {
            self->OnCommand();
            return 0;
        }
        if (self && message == WM_APP) {
            const auto end = GetTickCount64() + wParam;
            while (self->hang_ && GetTickCount64() < end) Sleep(20);
            return 0;
        }
        if (message == WM_CLOSE) {
            DestroyWindow(window);
            PostQuitMessage(0);
            return 0;
        }
        return DefWindowProcW(window, message, wParam, lParam);
    }
    void OnCommand() {
        wchar_t text[4096] = {};
        GetWindowTextW(box_, text, 4096);
        if (!text[0]) return;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            received_.push_back(text);
        }
        SetWindowTextW(box_, L"");
        if (std::wstring(text) == L"VPisRUN") {
            std::string reply = "VPset";
            for (wchar_t ch : quickText_) reply += static_cast<char>(ch);
            Send(ToolbarBox(), reply);
        }
    }
    void Run() {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof(windowClass);
        windowClass.lpfnWndProc = Proc;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"Vellumpad.Form1";
        RegisterClassExW(&windowClass);
        window_ = CreateWindowExW(0, L"Vellumpad.Form1", L"stand-in", WS_POPUP, 0, 0, 10, 10,
                                  nullptr, nullptr, windowClass.hInstance, nullptr);
        SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        box_ = CreateWindowExW(0, L"EDIT", L"", WS_CHILD, 0, 0, 10, 10, window_, nullptr,
                               windowClass.hInstance, nullptr);
        MSG message{};
        while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
        UnregisterClassW(L"Vellumpad.Form1", windowClass.hInstance);
    }

    std::wstring quickText_;
    std::thread thread_;
    std::atomic<HWND> window_{nullptr};
    std::atomic<HWND> box_{nullptr};
    std::atomic<bool> hang_{false};
    std::mutex mutex_;
    std::vector<std::wstring> received_;
};

// The main program's quick-text box (control id 105 of its main window).
HWND QuickTextBoxOf(HWND mainWindow) { return GetDlgItem(mainWindow, 105); }

HWND NoteOf(HWND mainWindow) { return GetDlgItem(mainWindow, vp::main_window::kIdText1); }

class QuickText : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ASSERT_EQ(0u, Regsvr32(L"/s")) << "registering the control"; }
    void SetUp() override {
        EndRunningProgramAndClearStore();
        ASSERT_FALSE(ProgramRunning());
        wchar_t temp[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, temp);
        notes_ = FreshFolder(std::wstring(temp) + L"vp-e2e-quicktext");
        WriteValue(L"f", L"ja");
        WriteValue(L"lVer", L"5.5.53");
        WriteValue(L"lang", L"400");
        WriteValue(L"FldrSavNotZw", notes_);
    }
    void EndProgram(Program& program) {
        std::thread sender([] { Send(CommandBox(), "yVP4/beend", 60000); });
        if (!program.Ended(1500)) {
            if (HWND question = program.WaitForBox(3000)) Press(question, IDNO);
        }
        sender.join();
        ASSERT_TRUE(program.Ended(20000));
    }
    std::wstring notes_;
};

TEST(QuickTextRegistration, Regsvr32RegistersPerUserAndRemovesEveryKeyItWrote) {
    const std::wstring classes = L"Software\\Classes\\";
    const std::wstring clsid = classes + L"CLSID\\" + kClassId;
    // The per-machine part is there exactly when regsvr32 runs elevated, as under Wine.
    std::vector<HKEY> roots{HKEY_CURRENT_USER};
    HANDLE token = nullptr;
    TOKEN_ELEVATION elevation{};
    DWORD size = 0;
    if (OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) {
        GetTokenInformation(token, TokenElevation, &elevation, sizeof(elevation), &size);
        CloseHandle(token);
    }
    if (elevation.TokenIsElevated) roots.push_back(HKEY_LOCAL_MACHINE);

    ASSERT_EQ(0u, Regsvr32(L"/s"));
    for (HKEY root : roots) {
        EXPECT_EQ(DllPath(), KeyDefault(root, clsid + L"\\InprocServer32"));
        EXPECT_EQ(L"Apartment", KeyDefault(root, clsid + L"\\InprocServer32", L"ThreadingModel"));
        EXPECT_EQ(kProgId, KeyDefault(root, clsid + L"\\ProgID"));
        EXPECT_TRUE(KeyExists(root, clsid + L"\\Control"));
        EXPECT_EQ(kClassId, KeyDefault(root, classes + kProgId + L"\\CLSID"));
        EXPECT_EQ(DllPath(), KeyDefault(root, classes + L"TypeLib\\" + kTypeLibId + L"\\1.0\\0\\" +
                                                  (sizeof(void*) == 8 ? L"win64" : L"win32")));
        EXPECT_EQ(kTypeLibId,
                  KeyDefault(root, classes + L"Interface\\" + kInterfaceId + L"\\TypeLib"));
    }
    // The registered type library loads and describes the control's class.
    ITypeLib* library = nullptr;
    ASSERT_EQ(S_OK, LoadTypeLibEx(DllPath().c_str(), REGKIND_NONE, &library));
    CLSID id{};
    CLSIDFromString(kClassId, &id);
    ITypeInfo* info = nullptr;
    EXPECT_EQ(S_OK, library->GetTypeInfoOfGuid(id, &info));
    if (info) info->Release();
    library->Release();

    ASSERT_EQ(0u, Regsvr32(L"/u /s"));
    for (HKEY root : roots) {
        for (const std::wstring& key :
             {clsid, classes + kProgId, classes + L"TypeLib\\" + kTypeLibId,
              classes + L"Interface\\" + kInterfaceId}) {
            EXPECT_FALSE(KeyExists(root, key)) << key;
        }
    }
    // Unregistered, the control cannot be created.
    CoInitialize(nullptr);
    IUnknown* object = nullptr;
    EXPECT_EQ(REGDB_E_CLASSNOTREG, CoCreateInstance(id, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                                    reinterpret_cast<void**>(&object)));
    CoUninitialize();
    // Registered again for the other tests of this program.
    EXPECT_EQ(0u, Regsvr32(L"/s"));
}

TEST_F(QuickText, FollowsTheRealProgramFromStartToEnd) {
    // The control comes first: the program is not running.
    WriteValue(L"schonGestartet", L"0");
    WriteFileBytes(notes_ + L"\\QuickText.dat", "quick start");
    Host host;
    ASSERT_EQ(1, host.Result());
    ASSERT_TRUE(host.control());
    EXPECT_EQ(kNotRunning, host.Status());
    EXPECT_FALSE(IsWindowVisible(host.box()));
    EXPECT_EQ(std::to_wstring(reinterpret_cast<UINT_PTR>(host.commandBox())),
              ReadValue(L"hQuicktextQQ"));

    // The program starts (and goes to sleep): its "VPset" shows the box with its quick text.
    Program program;
    ASSERT_TRUE(WaitFor([&] { return host.ShowsBox(); })) << "no VPset from the program";
    EXPECT_EQ(L"<hidden>", host.Status());
    EXPECT_EQ(L"quick start", TextOf(host.box()));
    HWND main = program.MainWindow();
    ASSERT_TRUE(main);
    HWND quick = QuickTextBoxOf(main);
    ASSERT_TRUE(quick);

    // Typing in the control changes the program's quick-text box.
    host.Type(L"!");
    ASSERT_TRUE(WaitFor([&] { return TextOf(host.box()).size() == 12; }));
    EXPECT_TRUE(WaitFor([&] { return TextOf(quick) == TextOf(host.box()); })) << TextOf(quick);
    EXPECT_NE(std::wstring::npos, TextOf(quick).find(L'!'));
    // A change in the program comes back.
    SetWindowTextW(quick, L"from the program");
    EXPECT_TRUE(WaitFor([&] { return TextOf(host.box()) == L"from the program"; }));

    // The button wakes the sleeping program.
    EXPECT_FALSE(IsWindowVisible(main));
    PostMessageW(host.button(), BM_CLICK, 0, 0);
    EXPECT_TRUE(WaitFor([&] { return IsWindowVisible(main) != 0; })) << "VPwake did not wake it";

    // Enter puts the text into the note.
    SetWindowTextW(host.box(), L"into the note");
    ASSERT_TRUE(WaitFor([&] { return TextOf(quick) == L"into the note"; }));
    host.PressEnter();
    EXPECT_TRUE(WaitFor([&] {
        return TextOf(NoteOf(main)).find(L"into the note") != std::wstring::npos;
    })) << TextOf(NoteOf(main));
    EXPECT_EQ(L"into the note", TextOf(host.box())) << "Enter is consumed, the text stays";

    // Mouse moves over the control reach the host.
    const INT_PTR moves = host.MouseMoves();
    PostMessageW(host.box(), WM_MOUSEMOVE, 0, MAKELPARAM(3, 3));
    PostMessageW(host.control(), WM_MOUSEMOVE, 0, MAKELPARAM(1, 1));
    EXPECT_TRUE(WaitFor([&] { return host.MouseMoves() >= moves + 2; }));

    // The program ends: the control hides the box and waits again.
    EndProgram(program);
    EXPECT_TRUE(WaitFor([&] { return host.Status() == kNotRunning; })) << host.Status();
    EXPECT_FALSE(IsWindowVisible(host.box()));

    // Closing the control withdraws its handle.
    EXPECT_TRUE(host.Close());
    EXPECT_EQ(L"", ReadValue(L"hQuicktextQQ"));
}

TEST_F(QuickText, ControlStartedAfterTheProgramAsksForItsText) {
    WriteFileBytes(notes_ + L"\\QuickText.dat", "already there");
    WriteValue(L"StartNoSleep", L"1");
    Program program;
    ASSERT_TRUE(WaitFor([&] { return IsWindow(CommandBox()); }));
    Host host;
    ASSERT_EQ(1, host.Result());
    EXPECT_TRUE(WaitFor([&] { return host.ShowsBox(); }));
    EXPECT_EQ(L"already there", TextOf(host.box()));

    // A second control, in another process, stays inactive and leaves the first one's handle.
    const std::wstring first = ReadValue(L"hQuicktextQQ");
    {
        Host second;
        ASSERT_EQ(1, second.Result());
        EXPECT_EQ(L"Another Vellumpad Quickbar is already running. Maximum one is possible!",
                  second.Status());
        EXPECT_FALSE(IsWindowVisible(second.box()));
        EXPECT_EQ(first, ReadValue(L"hQuicktextQQ"));
        EXPECT_TRUE(second.Close());
        EXPECT_EQ(first, ReadValue(L"hQuicktextQQ")) << "the inactive control withdrew it";
    }
    // The first control still talks to the program.
    host.Type(L"?");
    HWND quick = QuickTextBoxOf(program.MainWindow());
    ASSERT_TRUE(WaitFor([&] { return TextOf(host.box()).size() == 14; }));
    EXPECT_TRUE(WaitFor([&] { return TextOf(quick) == TextOf(host.box()); })) << TextOf(quick);
    EndProgram(program);
}

TEST_F(QuickText, SendsExactlyTheProtocolsCommandsWithoutEcho) {
    StandInMainProgram main(L"stand-in text");
    Host host;
    ASSERT_EQ(1, host.Result());
    ASSERT_TRUE(WaitFor([&] { return host.ShowsBox(); }));
    EXPECT_EQ(L"stand-in text", TextOf(host.box()));
    EXPECT_EQ(std::vector<std::wstring>{L"VPisRUN"}, main.Received());

    main.Clear();
    main.SendToControl("VPsetfrom main");
    EXPECT_TRUE(WaitFor([&] { return TextOf(host.box()) == L"from main"; }));
    main.SendToControl("VPsetfrom main");  // the same command again is taken again
    host.Type(L"x");
    host.PressEnter();
    PostMessageW(host.button(), BM_CLICK, 0, 0);
    EXPECT_TRUE(WaitFor([&] { return main.Received().size() >= 3; }));
    Sleep(300);
    const std::wstring typed = TextOf(host.box());  // "from main" with the x at the caret
    EXPECT_EQ(10u, typed.size());
    EXPECT_EQ((std::vector<std::wstring>{L"VPset" + typed, L"VPput" + typed, L"VPwake"}),
              main.Received())
        << "texts from the main program are not sent back";

    main.Clear();
    EXPECT_TRUE(host.Close());
    EXPECT_EQ(std::vector<std::wstring>{L"VPbye"}, main.Received());
    EXPECT_EQ(L"", ReadValue(L"hQuicktextQQ"));
}

TEST_F(QuickText, AHungMainProgramNeverFreezesTheHost) {
    StandInMainProgram main(L"");
    Host host;
    ASSERT_TRUE(WaitFor([&] { return host.ShowsBox(); }));
    main.Clear();
    main.Hang(60000);
    const auto start = std::chrono::steady_clock::now();
    host.Type(L"abc");
    host.PressEnter();
    // Every key sends to the hung program; each send gives up after its timeout (at once, once
    // the system counts the program as hung), so the host takes all the keys long before the
    // program answers again.
    EXPECT_TRUE(WaitFor([&] { return TextOf(host.box()) == L"abc"; }, 40000)) << TextOf(host.box());
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_LT(waited, std::chrono::seconds(20));
    EXPECT_TRUE(host.ShowsBox()) << "a hung program is not taken for an ended one";
    EXPECT_TRUE(main.Received().empty()) << "the program is still hung";
}

TEST_F(QuickText, BadOrStaleSettingsLeaveTheControlWaiting) {
    // A window of another program where schonGestartet points: it must never get a command.
    HWND foreign = CreateWindowExW(0, L"EDIT", L"untouched", WS_POPUP, 0, 0, 10, 10, nullptr,
                                   nullptr, nullptr, nullptr);
    ASSERT_TRUE(foreign);
    struct Case {
        const wchar_t* installed;
        const wchar_t* lang;
        std::wstring mainBox;
        const wchar_t* status;
    } cases[] = {
        {L"ja", L"400", std::to_wstring(reinterpret_cast<UINT_PTR>(foreign)), kNotRunning},
        {L"ja", L"400", L"garbage", kNotRunning},
        {L"ja", L"0", L"0", L"Vellumpad läuft nicht!"},
        {L"<delete>", L"1900", L"0",
         L"Vellumpad n'est pas installé. Veuillez l'installer de nouveau."},
    };
    for (const auto& c : cases) {
        if (std::wstring(c.installed) == L"<delete>") {
            RegDeleteKeyValueW(HKEY_CURRENT_USER, kKey, L"f");
        } else {
            WriteValue(L"f", c.installed);
        }
        WriteValue(L"lang", c.lang);
        WriteValue(L"schonGestartet", c.mainBox);
        WriteValue(L"hQuicktextQQ", L"before");
        Host host;
        ASSERT_EQ(1, host.Result()) << c.mainBox;
        EXPECT_EQ(c.status, host.Status()) << c.mainBox;
        EXPECT_FALSE(IsWindowVisible(host.box()));
        // Pumped while waiting, so that a command sent to the foreign box would arrive.
        MSG message{};
        for (int i = 0; i < 10; ++i) {
            while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
            Sleep(30);
        }
        EXPECT_EQ(L"untouched", TextOf(foreign));
        const bool installed = std::wstring(c.installed) == L"ja";
        EXPECT_EQ(installed, ReadValue(L"hQuicktextQQ") != L"before") << c.installed;
    }
    DestroyWindow(foreign);
}

// The other way round: hQuicktextQQ names a window that is no toolbar control (left behind, or
// brought from another computer by an old export). The program sends it nothing.
TEST_F(QuickText, TheProgramSendsNothingToAForeignToolbarHandle) {
    HWND foreign = CreateWindowExW(0, L"EDIT", L"untouched", WS_POPUP, 0, 0, 10, 10, nullptr,
                                   nullptr, nullptr, nullptr);
    ASSERT_TRUE(foreign);
    WriteFileBytes(notes_ + L"\\QuickText.dat", "quick");
    WriteValue(L"StartNoSleep", L"1");
    WriteValue(L"hQuicktextQQ", std::to_wstring(reinterpret_cast<UINT_PTR>(foreign)));
    Program program;
    // Pumped while waiting, so that a command sent to the foreign box would arrive.
    MSG message{};
    WaitFor([&] {
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
        return IsWindow(CommandBox()) && IsWindowVisible(program.MainWindow());
    });
    ASSERT_TRUE(IsWindow(CommandBox()));
    for (int i = 0; i < 30; ++i) {
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
        Sleep(30);
    }
    EXPECT_EQ(L"untouched", TextOf(foreign));
    EndProgram(program);
    DestroyWindow(foreign);
}

}  // namespace
