// The small tools' windows under Wine: the own-programs dialog editing and storing its list,
// the task manager listing and killing a helper process after its question, the screen ruler
// measuring a dragged path, the volume hotkeys acting through a fake library, and vpvolvi.dll
// loaded by its exports.
#include <windows.h>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "core/memory_store.h"
#include "core/text_catalogue.h"
#include "support/layout_check.h"
#include "texts/text_ids.h"
#include "tools/ui/own_programs_dialog.h"
#include "tools/ui/quick_volume_window.h"
#include "tools/ui/screen_ruler_window.h"
#include "tools/process_list.h"
#include "tools/ui/task_manager_dialog.h"

namespace vp::tools {
namespace {

// Runs this thread's message loop for about the given time, dispatching everything queued,
// including the thread timer that answers message boxes. The do-while makes at least one pass, so
// a time of 0 still empties the queue once. Each pass sleeps 5 ms between peeks.
void PumpFor(int milliseconds) {
    const DWORD until = GetTickCount() + static_cast<DWORD>(milliseconds);
    MSG message;
    do {
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        Sleep(5);
    } while (GetTickCount() < until);
}

std::wstring TextOf(HWND window) {
    // The length plus one leaves room for the terminating null that GetWindowTextW writes. The
    // string is then cut to the count of characters actually copied.
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(window, text.data(), int(text.size()))));
    return text;
}

// Message boxes of this thread (those with the box's text control) are read and answered from
// a thread timer, which the box's own loop runs. The tools' own dialogs are left alone.
std::vector<std::wstring> g_boxes;
int g_answer = IDOK;             // the answer to every box
std::vector<int> g_nextAnswers;  // answers before that, in order
// Takes one enumerated window and answers it only if it is a visible dialog-class window that has
// a control with id 0xFFFF. Returning FALSE stops the enumeration after one box, so each timer
// tick answers at most one box. Queued answers in g_nextAnswers are used first, front to back,
// then g_answer. For example, with queue {IDYES, IDNO}, the first box gets Yes, the second No, and
// a third gets g_answer.
BOOL CALLBACK AnswerOneBox(HWND window, LPARAM) {
    wchar_t cls[32] = {};
    GetClassNameW(window, cls, 32);
    HWND text = GetDlgItem(window, 0xFFFF);
    if (std::wstring(cls) != L"#32770" || !IsWindowVisible(window) || !text) return TRUE;
    g_boxes.push_back(TextOf(text));
    int answer = g_answer;
    if (!g_nextAnswers.empty()) {
        answer = g_nextAnswers.front();
        g_nextAnswers.erase(g_nextAnswers.begin());
    }
    // Posting the answer as a WM_COMMAND with the button's id ends the box as if that button were
    // pressed. Posting rather than sending lets the box's own modal loop handle it.
    PostMessageW(window, WM_COMMAND, answer, 0);
    return FALSE;
}
void CALLBACK AnswerBox(HWND, UINT, UINT_PTR, DWORD) {
    // A thread timer has no window, so it fires in whichever loop of this thread dispatches
    // messages. That includes the modal loop of a message box or dialog that the test is blocked
    // in.
    EnumThreadWindows(GetCurrentThreadId(), &AnswerOneBox, 0);
}

class SmallTools : public ::testing::Test {
  protected:
    // Resets the shared box record and answers for each test, then starts the 50 ms answering
    // timer. TearDown kills the timer so it never fires after the test.
    void SetUp() override {
        texts_.SetLanguage(lang::kEnglish);
        g_boxes.clear();
        g_answer = IDOK;
        g_nextAnswers.clear();
        timer_ = SetTimer(nullptr, 0, 50, &AnswerBox);
    }
    void TearDown() override { KillTimer(nullptr, timer_); }
    static void Click(HWND dialog, int id) { SendDlgItemMessageW(dialog, id, BM_CLICK, 0, 0); }
    // Only when VP_HOLD_MS is set, pumps messages for that many milliseconds so the windows can be
    // watched. If the value is not a number, atoi gives 0, which still makes one pumping pass.
    static void Hold() {
        if (const char* hold = std::getenv("VP_HOLD_MS")) PumpFor(std::atoi(hold));
    }
    TextCatalogue texts_;
    UINT_PTR timer_ = 0;
};

TEST_F(SmallTools, OwnProgramsDialogChecksTargetsAndStoresTheList) {
    namespace ids = progs_ids;
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / L"vp own programs";
    std::filesystem::create_directories(folder);
    const std::wstring tool = (folder / L"my tool.exe").wstring();
    // Writing two bytes creates the file, so this path passes the existence check while
    // missing.exe does not.
    std::ofstream(folder / L"my tool.exe") << "MZ";

    MemoryStore store;
    OwnPrograms programs;
    OwnProgramsDialog dialog(texts_, programs, store);
    dialog.onOpen = [&](OwnProgramsDialog& open) {
        HWND window = open.hwnd();
        EXPECT_FALSE(IsWindowEnabled(open.Control(ids::kKnBearb)));  // nothing selected yet
        Click(window, ids::kKnNeu);
        EXPECT_TRUE(open.editAreaOpen());
        SetWindowTextW(open.Control(ids::kTxtNam), L"Notes");
        SetWindowTextW(open.Control(ids::kText1), (folder / L"missing.exe").c_str());
        // The first save fails on the missing file. The test expects exactly one box with the
        // not-found text.
        Click(window, ids::kCommand4);
        ASSERT_EQ(g_boxes.size(), 1u);
        EXPECT_EQ(g_boxes[0], texts_.GetText(kTextFileDoesNotExist));  // "File does not exist!"
        EXPECT_TRUE(open.editAreaOpen());  // the edit area stays for a correction

        SetWindowTextW(open.Control(ids::kText1), tool.c_str());
        SetWindowTextW(open.Control(ids::kTxtPar), L"\"C:\\my notes\\a.txt\" -x");
        Click(window, ids::kCommand4);
        EXPECT_FALSE(open.editAreaOpen());

        // An internet address is not checked, and gets its scheme; an empty name is the target.
        Click(window, ids::kKnNeu);
        SetWindowTextW(open.Control(ids::kText1), L"www.example.org");
        Click(window, ids::kCommand4);
        // The second entry has no name. The expected stored value shows that the name takes the
        // target.
        EXPECT_EQ(SendMessageW(open.Control(ids::kList1), LB_GETCOUNT, 0, 0), 2);

        // The second moves up; OK stores.
        SendMessageW(open.Control(ids::kList1), LB_SETCURSEL, 1, 0);
        // Setting the selection with LB_SETCURSEL sends no LBN_SELCHANGE, so the test sends the
        // notification itself. This lets the dialog update its Up and Down buttons.
        SendMessageW(window, WM_COMMAND, MAKEWPARAM(ids::kList1, LBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(open.Control(ids::kList1)));
        EXPECT_FALSE(IsWindowEnabled(open.Control(ids::kCmdDown)));  // the last line
        Click(window, ids::kCmdUp);
        Hold();
        Click(window, ids::kKnOk);
    };
    EXPECT_TRUE(dialog.Run(nullptr));
    // Still only the one box from the missing file. Moving the entries and storing them raised
    // none.
    EXPECT_EQ(g_boxes.size(), 1u);
    auto value = [&](const wchar_t* name) {
        return store.ReadValue(RegRoot::CurrentUser, kProgKey, name).value;
    };
    // Stored values have the form name<target<parameters. After the move, the web entry is slot 0
    // and its empty parameters leave a trailing separator.
    EXPECT_EQ(value(L"0"), L"http://www.example.org<http://www.example.org<");
    EXPECT_EQ(value(L"1"), L"Notes<" + tool + L"<\"C:\\my notes\\a.txt\" -x");
    // Unused slots are written as well: slot 2 reads empty and slot 9 is present.
    EXPECT_EQ(value(L"2"), L"");
    EXPECT_FALSE(store.ReadValue(RegRoot::CurrentUser, kProgKey, L"9").notFound);
    std::filesystem::remove_all(folder);
}

TEST_F(SmallTools, OwnProgramDialogRefusesAnEleventhEntry) {
    MemoryStore store;
    OwnPrograms programs;
    // Every slot is filled, so New must refuse with a box and leave the edit area closed.
    for (int i = 0; i < kOwnProgramSlots; ++i) programs.Add(L"P<calc.exe<");
    OwnProgramsDialog dialog(texts_, programs, store);
    dialog.onOpen = [&](OwnProgramsDialog& open) {
        Click(open.hwnd(), progs_ids::kKnNeu);
        EXPECT_FALSE(open.editAreaOpen());
        Click(open.hwnd(), IDCANCEL);
    };
    // Cancel makes Run return false, and nothing reaches the store.
    EXPECT_FALSE(dialog.Run(nullptr));
    ASSERT_EQ(g_boxes.size(), 1u);
    EXPECT_EQ(g_boxes[0], texts_.GetText(kTextNoMoreProgramsPossiblePlease));
    EXPECT_EQ(store.ReadValue(RegRoot::CurrentUser, kProgKey, L"0").value, L"");  // not stored
}

TEST_F(SmallTools, StartingAMissingProgramReportsTheShellsFailure) {
    // The program string follows the target<parameters form. The folder does not exist, so
    // starting fails.
    EXPECT_FALSE(StartOwnProgram(nullptr, L"C:\\no such folder\\none.exe<-a", texts_));
    ASSERT_EQ(g_boxes.size(), 1u);
    // rfind at position 0 is a prefix test: the box begins with the error text. The next check
    // requires more text after it.
    EXPECT_EQ(g_boxes[0].rfind(texts_.GetText(kTextError), 0), 0u) << g_boxes[0];
    EXPECT_GT(g_boxes[0].size(), texts_.GetText(kTextError).size());  // and why
}

struct Helper {
    PROCESS_INFORMATION process{};
    bool Start() {
        // The command sits in a writable array because CreateProcessW may write into its
        // command-line buffer.
        wchar_t command[] = L"C:\\windows\\system32\\notepad.exe";
        STARTUPINFOW startup{};
        startup.cb = sizeof(startup);
        return CreateProcessW(nullptr, command, nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                              &startup, &process) != FALSE;
    }
    // Ends the helper if it is still running and closes both handles. The exit code 0 used here
    // differs from the 1 the task manager is expected to use.
    ~Helper() {
        if (process.hProcess) {
            TerminateProcess(process.hProcess, 0);
            CloseHandle(process.hProcess);
            CloseHandle(process.hThread);
        }
    }
};

TEST_F(SmallTools, TaskManagerListsAHelperAndKillsItAfterTheQuestion) {
    Helper helper;
    ASSERT_TRUE(helper.Start());
    // Waits up to 10 s until the helper is idle and waiting for input, before the dialog lists
    // processes.
    WaitForInputIdle(helper.process.hProcess, 10000);
    TaskManagerDialog dialog(texts_, {});
    dialog.onOpen = [&](TaskManagerDialog& open) {
        HWND list = open.Control(task_ids::kList);
        // Sorted by the padded id; our own process is in it.
        const auto lines = static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
        EXPECT_GT(lines, 1);
        ASSERT_TRUE(open.SelectProcess(helper.process.dwProcessId));
        const LRESULT line = SendMessageW(list, LB_GETCURSEL, 0, 0);
        std::wstring text(512, L'\0');
        text.resize(static_cast<size_t>(SendMessageW(list, LB_GETTEXT, line, (LPARAM)text.data())));
        // Each list line carries the image path after a tab.
        EXPECT_NE(text.find(L"\tC:\\windows\\system32\\notepad.exe"), std::wstring::npos) << text;

        g_answer = IDNO;  // No: nothing happens
        Click(open.hwnd(), task_ids::kKill);
        // With the No answer, the helper must still be running 300 ms after the click.
        EXPECT_EQ(WaitForSingleObject(helper.process.hProcess, 300), WAIT_TIMEOUT);
        g_answer = IDYES;
        // The helper is selected again before the second kill rather than relying on the earlier
        // selection.
        ASSERT_TRUE(open.SelectProcess(helper.process.dwProcessId));
        Click(open.hwnd(), task_ids::kKill);
        Hold();
        Click(open.hwnd(), IDCANCEL);
    };
    dialog.Run(nullptr);
    EXPECT_EQ(WaitForSingleObject(helper.process.hProcess, 5000), WAIT_OBJECT_0);
    DWORD code = 0;
    GetExitCodeProcess(helper.process.hProcess, &code);
    // Exit code 1 tells the dialog's kill apart from the helper destructor's TerminateProcess with
    // 0.
    EXPECT_EQ(code, 1u);
    // The two boxes are the questions from the two clicks. The second one names the image.
    ASSERT_EQ(g_boxes.size(), 2u);
    EXPECT_NE(g_boxes[1].find(L"notepad.exe"), std::wstring::npos) << g_boxes[1];
}

TEST_F(SmallTools, TaskManagerAsksTwiceForCriticalProcessesAndNeverKillsItself) {
    bool exited = false;
    TaskManagerHost host;
    host.exitProgram = [&] { exited = true; };
    TaskManagerDialog dialog(texts_, host);
    dialog.onOpen = [&](TaskManagerDialog& open) {
        // A system process (Wine runs its own services.exe): Yes to the first question, No to
        // the second leaves it running.
        HWND list = open.Control(task_ids::kList);
        const auto lines = static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
        int services = -1;
        for (int line = 0; line < lines && services < 0; ++line) {
            std::wstring text(1024, L'\0');
            text.resize(static_cast<size_t>(
                SendMessageW(list, LB_GETTEXT, line, reinterpret_cast<LPARAM>(text.data()))));
            // Compares the upper-cased file name of each line's image, so the letter case of the
            // list text does not matter.
            if (ImageFileName(ImageOfLine(text)) == L"SERVICES.EXE") services = line;
        }
        ASSERT_GE(services, 0) << "no services.exe in the list";
        // The item data of a line holds its process id, which is used below to check that the
        // process is still alive.
        const auto servicesId = static_cast<DWORD>(SendMessageW(list, LB_GETITEMDATA, services, 0));
        SendMessageW(list, LB_SETCURSEL, services, 0);
        // Yes to the first question and No to the second. Both boxes must appear, and the process
        // must survive.
        g_nextAnswers = {IDYES, IDNO};
        Click(open.hwnd(), task_ids::kKill);
        ASSERT_EQ(g_boxes.size(), 2u);
        EXPECT_NE(g_boxes[1].find(L"services.exe"), std::wstring::npos) << g_boxes[1];
        EXPECT_NE(g_boxes[1], g_boxes[0]);
        // Opened with SYNCHRONIZE only, enough to wait on it. A timeout after 200 ms means the
        // process is still there.
        HANDLE stillThere = OpenProcess(SYNCHRONIZE, FALSE, servicesId);
        ASSERT_NE(stillThere, nullptr);
        EXPECT_EQ(WaitForSingleObject(stillThere, 200), WAIT_TIMEOUT);
        CloseHandle(stillThere);
        g_boxes.clear();

        // Killing the own process goes through a single special question. No leaves exitProgram
        // uncalled.
        ASSERT_TRUE(open.SelectProcess(GetCurrentProcessId()));
        g_answer = IDNO;
        Click(open.hwnd(), task_ids::kKill);
        ASSERT_EQ(g_boxes.size(), 1u);
        EXPECT_EQ(g_boxes[0],
                  texts_.GetText(kTextDoYouReallyWantToEnd));  // our own line: the special question
        EXPECT_FALSE(exited);
        g_answer = IDYES;
        // With Yes, the host's exitProgram runs instead of a kill, so the test process survives to
        // check exited.
        Click(open.hwnd(), task_ids::kKill);  // Yes ends the program its own way
    };
    dialog.Run(nullptr);
    EXPECT_TRUE(exited);
}

TEST_F(SmallTools, ScreenRulerMeasuresADraggedPath) {
    int hidden = 0, restored = 0;
    ScreenRulerHost host;
    host.hideMainWindow = [&] { ++hidden; };
    host.restoreMainWindow = [&] { ++restored; };
    host.decimalSeparator = L",";
    ScreenRulerWindow ruler(texts_, host);
    ASSERT_TRUE(ruler.Open());
    PumpFor(100);
    Hold();
    const RECT pencil = ruler.PencilOnScreen();
    // Mouse messages carry client coordinates, so screen points are converted to the ruler window
    // before packing into LPARAM.
    auto clientOf = [&](POINT screen) {
        ScreenToClient(ruler.hwnd(), &screen);
        return MAKELPARAM(screen.x, screen.y);
    };
    // Pressing 5 px inside the pencil starts measuring and hides the main window once.
    const POINT start{pencil.left + 5, pencil.top + 5};
    SetCursorPos(start.x, start.y);
    SendMessageW(ruler.hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, clientOf(start));
    EXPECT_TRUE(ruler.measuring());
    EXPECT_EQ(hidden, 1);
    SetCursorPos(100, 300);
    SendMessageW(ruler.hwnd(), WM_KEYDOWN, VK_CONTROL, 0);
    // Bit 30 of lParam marks a key that was already down. The test expects this auto-repeat to add
    // no corner.
    SendMessageW(ruler.hwnd(), WM_KEYDOWN, VK_CONTROL, 1 << 30);  // auto-repeat: no corner
    EXPECT_TRUE(IsWindowVisible(ruler.overlay()));
    SetCursorPos(200, 300);
    SendMessageW(ruler.hwnd(), WM_MOUSEMOVE, MK_LBUTTON, clientOf({200, 300}));
    SendMessageW(ruler.hwnd(), WM_KEYDOWN, VK_CONTROL, 0);
    SendMessageW(ruler.hwnd(), WM_LBUTTONUP, 0, clientOf({200, 300}));
    EXPECT_FALSE(ruler.measuring());
    EXPECT_FALSE(IsWindowVisible(ruler.overlay()));  // the rubber band is gone
    EXPECT_EQ(restored, 1);
    // The expected 101 matches the span from x=100 to x=200 counted inclusively.
    EXPECT_EQ(TextOf(ruler.Control(ruler_ids::kPixels)), L"101");
    // The centimetres of 101 pixels at the monitor's DPI.
    const int dpi = ui::Dpi::System().value();
    // At 96 DPI, 101 * 1440 / 96 = 1515, and 1515 / 567 ≈ 2.672. With the comma separator this
    // shows as "2,67", the case checked below.
    EXPECT_EQ(TextOf(ruler.Control(ruler_ids::kCentimetres)),
              RulerNumber(101.0 * 1440.0 / dpi / 567.0, L","));
    if (dpi == 96) {
        EXPECT_EQ(TextOf(ruler.Control(ruler_ids::kCentimetres)), L"2,67");
    }
    EXPECT_EQ(TextOf(ruler.Control(ruler_ids::kLabel1)), texts_.GetText(kTextDragThePencilToThe));
}

TEST_F(SmallTools, ScreenRulerShowsBothInstructionsWhole) {
    // Each language builds its own window, checks fit, shows the second instruction by pressing
    // and adding a corner, then destroys the window before the next language.
    for (int language : {lang::kEnglish, lang::kGerman}) {
        SCOPED_TRACE(language);
        texts_.SetLanguage(language);
        ScreenRulerWindow ruler(texts_, {});
        ASSERT_TRUE(ruler.Open());
        PumpFor(100);
        vp::test::ExpectControlsFit(ruler.hwnd());
        vp::test::ExpectLabelsFit(ruler.hwnd());  // the first instruction
        // The second, longer one shows while measuring, after the first corner.
        const RECT pencil = ruler.PencilOnScreen();
        POINT start{pencil.left + 5, pencil.top + 5};
        SetCursorPos(start.x, start.y);
        ScreenToClient(ruler.hwnd(), &start);
        SendMessageW(ruler.hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(start.x, start.y));
        SendMessageW(ruler.hwnd(), WM_KEYDOWN, VK_CONTROL, 0);
        ASSERT_EQ(TextOf(ruler.Control(ruler_ids::kLabel1)),
                  texts_.GetText(kTextMoveTheMouseToThe));
        vp::test::ExpectLabelsFit(ruler.hwnd());
        SendMessageW(ruler.hwnd(), WM_LBUTTONUP, 0, MAKELPARAM(start.x, start.y));
        ruler.Destroy();
    }
    texts_.SetLanguage(lang::kEnglish);
}

// Stands in for the volume library. The level moves in steps of 0.02 clamped to [0, 1], and only a
// mute value of 1 sets muted.
class FakeLibrary : public VolumeLibrary {
  public:
    int GetMute() override { return muted ? 1 : 0; }
    void SetMute(int mute) override { muted = mute == 1; }
    void VolumeStepDown() override { level = std::max(0.0f, level - 0.02f); }
    void VolumeStepUp() override { level = std::min(1.0f, level + 0.02f); }
    void SetMasterVolume(float value) override { level = value; }
    float GetMasterVolume() override { return level; }
    float level = 0.5f;
    bool muted = false;
};

TEST_F(SmallTools, VolumeKeysActThroughTheLibraryAndShowTheBar) {
    FakeLibrary library;
    bool louderDown = false, paused = false;
    QuickVolumeHost host;
    // -32768 sets only the top bit of the 16-bit state, the way a held key reads. Only key 118
    // while louderDown is held reports down.
    host.keyState = [&](int vk) -> int16_t { return vk == 118 && louderDown ? -32768 : 0; };
    host.paused = [&] { return paused; };
    QuickVolumeWindow window(library, host);
    ASSERT_TRUE(window.Load({{117, 0, 118, 0}, true}));
    EXPECT_FALSE(IsWindowVisible(window.hwnd()));  // loaded hidden
    PumpFor(200);
    EXPECT_FLOAT_EQ(library.level, 0.5f);

    louderDown = true;  // held: a step every 30 ms
    PumpFor(200);
    louderDown = false;
    // At least three steps are needed: 0.5 + 3 * 0.02 = 0.56.
    EXPECT_GT(library.level, 0.55f);
    EXPECT_TRUE(IsWindowVisible(window.hwnd()));
    // The bar's volume is the level as a whole percentage, rounded.
    EXPECT_EQ(window.state().volume, static_cast<int>(std::lround(library.level * 100)));
    Hold();
    PumpFor(1200);  // 800 ms after the last action the bar hides
    EXPECT_FALSE(IsWindowVisible(window.hwnd()));

    // While paused reports true, a held key must leave the level unchanged.
    paused = true;  // a reminder alert: the keys rest
    louderDown = true;
    const float before = library.level;
    PumpFor(200);
    EXPECT_FLOAT_EQ(library.level, before);
}

TEST_F(SmallTools, VolumeLibraryExportsItsRoutines) {
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    // The library is looked up in the folder of the test executable.
    const std::wstring dll = (std::filesystem::path(path).parent_path() / L"vpvolvi.dll").wstring();
    HMODULE module = LoadLibraryW(dll.c_str());
    ASSERT_NE(module, nullptr) << "vpvolvi.dll beside the test";
    // Each of the six routines must be exported under its plain name.
    for (const char* name : {"GetMute", "SetMute", "VolumeStepDown", "VolumeStepUp",
                             "SetMasterVolume", "GetMasterVolume"})
        EXPECT_NE(GetProcAddress(module, name), nullptr) << name;
    VolumeLibraryDll library(dll);
    ASSERT_TRUE(library.loaded());
    // Without a playback device every routine fails quietly; with one the level follows.
    library.SetMasterVolume(0.25f);
    const float level = library.GetMasterVolume();
    // A level of 0 is read as having no playback device, so the near-0.25 check runs only when a
    // level comes back.
    if (level != 0.0f) {
        EXPECT_NEAR(level, 0.25f, 0.02f);
    }
    library.SetMute(1);
    library.SetMute(0);
    // After muting and unmuting, the state must read unmuted.
    EXPECT_EQ(library.GetMute(), 0);
    FreeLibrary(module);
}

}  // namespace
}  // namespace vp::tools
