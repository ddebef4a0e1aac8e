// The options dialog as the user meets it: opened from the running program's menu, a value
// changed on each page, OK; the store holds the new values and the program shows them at once;
// Cancel writes nothing; OK's checks stop at the first failure with the dialog still open.
#include <windows.h>

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "core/ui/main_window.h"
#include "options/ui/options_dialog.h"
#include "support/e2e_support.h"
#include "support/system_input.h"
#include "window/ui/wake_strip_window.h"

namespace vp::e2e {
namespace {

constexpr const wchar_t* kStripClass = win::WakeStripWindow::kClassName;

// A real double click (or a single one) of the left button at a point of the screen.
void ClickAt(POINT at, int times = 1) {
    test::SendMouseMove(at.x, at.y);
    Sleep(100);
    for (int i = 0; i < times; ++i) {
        INPUT input[2]{};
        input[0].type = input[1].type = INPUT_MOUSE;
        input[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
        input[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
        SendInput(2, input, sizeof(INPUT));
        Sleep(30);
    }
}

// The caret of the program's window thread: its window and its width in pixels.
std::pair<HWND, int> CaretOf(HWND window) {
    GUITHREADINFO info{};
    info.cbSize = sizeof(info);
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info)) return {nullptr, 0};
    return {info.hwndCaret, info.rcCaret.right - info.rcCaret.left};
}

// Every value of the settings key, to prove that nothing was written.
std::map<std::wstring, std::wstring> Snapshot() {
    std::map<std::wstring, std::wstring> values;
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return values;
    for (DWORD i = 0;; ++i) {
        wchar_t name[256];
        DWORD nameLength = 256, type = 0, size = 0;
        BYTE data[8192];
        size = sizeof(data);
        if (RegEnumValueW(key, i, name, &nameLength, nullptr, &type, data, &size) != ERROR_SUCCESS)
            break;
        // The start counter and the window's own state are not the dialog's.
        values[name] = std::wstring(reinterpret_cast<wchar_t*>(data), size / sizeof(wchar_t));
    }
    RegCloseKey(key);
    return values;
}

// The colour of the main window's own background, near its top left corner, as the screen
// shows it.
COLORREF FramePixel(HWND main) {
    RedrawWindow(main, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    Sleep(300);
    POINT corner{2, 2};
    ClientToScreen(main, &corner);
    HDC screen = GetDC(nullptr);
    const COLORREF pixel = GetPixel(screen, corner.x, corner.y);
    ReleaseDC(nullptr, screen);
    return pixel;
}

class OptionsDialogE2e : public ::testing::Test {
  protected:
    void SetUp() override {
        SetProcessDPIAware();
        EndRunningProgramAndClearStore();
        ASSERT_FALSE(ProgramRunning());
        notes_ = FreshTempFolder(L"vp-e2e-options-notes");
        WriteValue(L"f", L"ja");
        WriteValue(L"lVer", L"5.5.53");
        WriteValue(L"lang", L"400");
        WriteValue(L"FldrSavNotZw", notes_);
        WriteValue(L"StartNoSleep", L"1");
        WriteValue(L"Anim", L"0");
        WriteValue(L"f3pos", L"0");
        WriteValue(L"f3left", L"3000");
        WriteValue(L"f3l", L"3000");
        WriteValue(L"f3b", L"150");
        WriteValue(L"AufwArt", L"0");
        WriteValue(L"freqAutosave", L"3");
        WriteValue(L"clp", L"0");
        WriteValue(L"farbe0", L"255");  // red frame
        WriteValue(L"farbe1", L"8421376");
        WriteValue(L"farbe2", L"16777215");
        WriteValue(L"KeyLautKey", L"118");
        WriteValue(L"KeyLeisKey", L"117");
    }
    void TearDown() override {
        if (program_) {
            if (HWND main = program_->MainWindow()) PostMessageW(main, WM_COMMAND, kMenuExit, 0);
            program_->Ended(10000);
        }
        program_.reset();
        EndRunningProgramAndClearStore();
    }
    void Start() {
        program_ = std::make_unique<Program>();
        ASSERT_TRUE(program_->started());
        ASSERT_TRUE(WaitFor([&] { return program_->Window(L"Vellumpad.Form1", true) != nullptr; }));
    }
    HWND OpenDialog() {
        PostMessageW(program_->MainWindow(), WM_COMMAND, kMenuOptions, 0);
        HWND dialog = nullptr;
        WaitFor([&] {
            dialog = FindDialog(L"Options");
            return dialog != nullptr;
        });
        return dialog;
    }
    // A dialog of the program by its caption.
    HWND FindDialog(const std::wstring& caption) const {
        HWND found = nullptr;
        for (HWND window = FindWindowExW(nullptr, nullptr, L"#32770", nullptr); window;
             window = FindWindowExW(nullptr, window, L"#32770", nullptr)) {
            DWORD process = 0;
            GetWindowThreadProcessId(window, &process);
            if (process == program_->id() && IsWindowVisible(window) && TextOf(window) == caption) {
                found = window;
            }
        }
        return found;
    }
    // A message box of the program other than the given dialogs; its text.
    HWND WaitForMessageBox(HWND besides) const {
        HWND box = nullptr;
        WaitFor(
            [&] {
                for (HWND window = FindWindowExW(nullptr, nullptr, L"#32770", nullptr); window;
                     window = FindWindowExW(nullptr, window, L"#32770", nullptr)) {
                    DWORD process = 0;
                    GetWindowThreadProcessId(window, &process);
                    if (process == program_->id() && window != besides && IsWindowVisible(window)) {
                        box = window;
                        return true;
                    }
                }
                return false;
            },
            10000);
        return box;
    }
    // Closes a message box over the dialog; returns once the box's own loop has ended and the
    // dialog takes clicks again (a box only hidden still keeps its owner disabled).
    void CloseBox(HWND box, HWND owner) {
        PostMessageW(box, WM_COMMAND, IDOK, 0);
        WaitFor([&] { return !IsWindow(box) && IsWindowEnabled(owner); }, 5000);
    }
    static void Select(HWND dialog, int id, int index) {
        SendMessageW(GetDlgItem(dialog, id), CB_SETCURSEL, index, 0);
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
    }
    static void Type(HWND dialog, int id, const wchar_t* text) {
        SetWindowTextW(GetDlgItem(dialog, id), text);
    }
    static void Click(HWND dialog, int id) {
        SendMessageTimeoutW(GetDlgItem(dialog, id), BM_CLICK, 0, 0, SMTO_NORMAL, 500, nullptr);
    }
    // The next page through the tab strip, by its Right arrow key.
    static void NextPage(HWND dialog) {
        HWND strip = FindWindowExW(dialog, nullptr, L"Vellumpad.LightTab", nullptr);
        SendMessageW(strip, WM_KEYDOWN, VK_RIGHT, 0);
    }
    static bool Visible(HWND dialog, int id) {
        return IsWindowVisible(GetDlgItem(dialog, id)) != 0;
    }

    std::unique_ptr<Program> program_;
    std::wstring notes_;
};

TEST_F(OptionsDialogE2e, OkWritesEveryPageAndAppliesAtOnce) {
    Start();
    HWND dialog = OpenDialog();
    ASSERT_TRUE(dialog) << "no options dialog";
    // The controls show the store.
    EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_SaveClipboardOnExit), BST_UNCHECKED);
    EXPECT_EQ(TextOf(GetDlgItem(dialog, IDC_TxtAutosav)), L"3");
    EXPECT_EQ(TextOf(GetDlgItem(dialog, IDC_TxtLang)), L"3000");

    // General: keep the clipboard.
    ASSERT_TRUE(Visible(dialog, IDC_SaveClipboardOnExit));
    ASSERT_FALSE(Visible(dialog, IDC_CombLang));
    Click(dialog, IDC_SaveClipboardOnExit);
    // Interface: the window frame colour back to its default.
    NextPage(dialog);
    ASSERT_TRUE(Visible(dialog, IDC_Combo1));
    ASSERT_FALSE(Visible(dialog, IDC_SaveClipboardOnExit));
    Select(dialog, IDC_Combo1, 0);
    Click(dialog, IDC_Command3);
    // Sleep Mode: the strip at the left edge.
    NextPage(dialog);
    ASSERT_TRUE(Visible(dialog, IDC_CombPos));
    Select(dialog, IDC_CombPos, 1);
    Type(dialog, IDC_TxtPos, L"1500");
    // Misc: autosave every 7 minutes.
    NextPage(dialog);
    ASSERT_TRUE(Visible(dialog, IDC_TxtAutosav));
    Type(dialog, IDC_TxtAutosav, L"7");

    Click(dialog, IDOK);
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(dialog); }, 10000)) << "OK left the dialog open";
    EXPECT_EQ(ReadValue(L"clp"), L"1");
    EXPECT_EQ(ReadValue(L"farbe0"), L"12632256");
    EXPECT_EQ(ReadValue(L"f3pos"), L"1");
    EXPECT_EQ(ReadValue(L"freqAutosave"), L"7");
    EXPECT_EQ(ReadValue(L"f3l"), L"3000");
    EXPECT_EQ(ReadValue(L"AufwArt"), L"0");

    // The colour is on the screen at once: the frame's top left corner is grey, not red.
    HWND main = program_->MainWindow();
    EXPECT_EQ(FramePixel(main), RGB(192, 192, 192));

    // The strip goes to sleep at the left edge.
    PostMessageW(main, WM_COMMAND, kMenuSleep, 0);
    HWND strip = nullptr;
    ASSERT_TRUE(WaitFor([&] {
        strip = program_->Window(kStripClass, true);
        return strip != nullptr;
    })) << "no strip after going to sleep";
    RECT placed{};
    GetWindowRect(strip, &placed);
    EXPECT_EQ(placed.left, 0);
    EXPECT_GT(placed.top, 0);
}

TEST_F(OptionsDialogE2e, CancelWritesNothingAndPutsTheColoursBack) {
    Start();
    const auto before = Snapshot();
    HWND dialog = OpenDialog();
    ASSERT_TRUE(dialog);
    Click(dialog, IDC_SaveClipboardOnExit);
    NextPage(dialog);
    Select(dialog, IDC_Combo1, 0);
    Click(dialog, IDC_Command3);  // the running colour changes while the dialog is open
    Type(dialog, IDC_TxtAutosav, L"9");
    Click(dialog, IDCANCEL);
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(dialog); }, 10000));
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(FramePixel(program_->MainWindow()), RGB(255, 0, 0));
}

TEST_F(OptionsDialogE2e, ChecksStopInTheirOrderWithTheDialogOpen) {
    Start();
    HWND dialog = OpenDialog();
    ASSERT_TRUE(dialog);
    const auto before = Snapshot();
    // Everything wrong at once: each OK names the first fault left.
    Select(dialog, IDC_ComKeys1, 6);  // F6 for Down and for Up
    Select(dialog, IDC_ComKeys3, 6);
    Type(dialog, IDC_TxtAutosav, L"31");
    Type(dialog, IDC_TxtLang, L"5");
    Type(dialog, IDC_TxtHoch, L"4501");
    struct Step {
        int text;
        std::function<void()> mend;
    };
    const Step steps[] = {
        {758, [&] { Select(dialog, IDC_ComKeys3, 7); }},
        {845, [&] { Type(dialog, IDC_TxtAutosav, L"30"); }},
        {699, [&] { Type(dialog, IDC_TxtLang, L"6"); }},
        {700, [&] { Type(dialog, IDC_TxtHoch, L"4500"); }},
        {866, [&] {}},
    };
    // The last step: no way to wake up at all.
    for (const Step& step : steps) {
        if (step.text == 866) Click(dialog, IDC_ChkSchlWieA);
        PostMessageW(GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0);
        HWND box = WaitForMessageBox(dialog);
        ASSERT_TRUE(box) << "no message for " << step.text;
        const std::wstring text = BoxText(box);
        SCOPED_TRACE(step.text);
        static const std::map<int, std::wstring> words = {
            {758, L"two equal keys"},
            {845, L"Invalid autosave time"},
            {699, L"length of the Wake-Up line"},
            {700, L"thickness of the Wake-Up line"},
            {866, L"either to select the wake-up line or a hotkey"}};
        EXPECT_NE(text.find(words.at(step.text)), std::wstring::npos);
        CloseBox(box, dialog);
        EXPECT_TRUE(IsWindow(dialog) && IsWindowVisible(dialog)) << "the dialog closed";
        step.mend();
    }
    EXPECT_EQ(Snapshot(), before) << "a refused OK wrote to the store";
    Click(dialog, IDC_ChkSchlWieA);
    ASSERT_EQ(IsDlgButtonChecked(dialog, IDC_ChkSchlWieA), BST_CHECKED);
    Click(dialog, IDOK);
    if (!WaitFor([&] { return !IsWindow(dialog); }, 10000)) {
        HWND box = WaitForMessageBox(dialog);
        const std::wstring text = box ? BoxText(box) : L"none";
        ADD_FAILURE() << "OK left the dialog open; message: "
                      << std::string(text.begin(), text.end());
    }
    EXPECT_EQ(ReadValue(L"freqAutosave"), L"30");
    EXPECT_EQ(ReadValue(L"f3l"), L"6");
    EXPECT_EQ(ReadValue(L"f3b"), L"4500");
}

TEST_F(OptionsDialogE2e, TransferClosesAsCancelAndOpensTheExportWizard) {
    Start();
    const auto before = Snapshot();
    HWND dialog = OpenDialog();
    ASSERT_TRUE(dialog);
    Click(dialog, IDC_SaveClipboardOnExit);  // changed, and dropped: the button closes as Cancel does
    PostMessageW(GetDlgItem(dialog, IDC_cmdTransfer), BM_CLICK, 0, 0);
    HWND wizard = nullptr;
    ASSERT_TRUE(WaitFor([&] {
        wizard = FindDialog(L"Transfer Vellumpad's data and settings to another computer");
        return wizard != nullptr;
    })) << "no export wizard";
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_EQ(Snapshot(), before);
    PostMessageW(wizard, WM_COMMAND, IDCANCEL, 0);
    EXPECT_TRUE(WaitFor([&] { return !IsWindow(wizard); }, 10000));
    // The options open again afterwards.
    EXPECT_TRUE(OpenDialog());
}

TEST_F(OptionsDialogE2e, CaretSizeAndAddressDoubleClickHoldWithoutARestart) {
    WriteValue(L"CaretSize", L"0");
    WriteValue(L"URLopenDblclick", L"0");
    // What the shell opens for a web address is recorded instead of a browser starting; the
    // shell reads the command from the machine-wide classes in this prefix.
    const std::wstring opened = FreshTempFolder(L"vp-e2e-options-opened") + L"\\opened.txt";
    const std::wstring key = L"Software\\Classes\\http\\shell\\open\\command";
    wchar_t oldCommand[1024] = {};
    DWORD size = sizeof(oldCommand);
    const bool hadCommand = RegGetValueW(HKEY_LOCAL_MACHINE, key.c_str(), nullptr, RRF_RT_REG_SZ,
                                         nullptr, oldCommand, &size) == ERROR_SUCCESS;
    const std::wstring record = L"cmd.exe /c echo %1>>\"" + opened + L"\"";
    ASSERT_EQ(RegSetKeyValueW(HKEY_LOCAL_MACHINE, key.c_str(), nullptr, REG_SZ, record.c_str(),
                              static_cast<DWORD>((record.size() + 1) * sizeof(wchar_t))),
              ERROR_SUCCESS);
    struct PutBack {
        std::wstring key, command;
        bool had;
        ~PutBack() {
            if (had)
                RegSetKeyValueW(HKEY_LOCAL_MACHINE, key.c_str(), nullptr, REG_SZ, command.c_str(),
                                static_cast<DWORD>((command.size() + 1) * sizeof(wchar_t)));
        }
    } putBack{key, oldCommand, hadCommand};

    Start();
    HWND main = program_->MainWindow();
    HWND note = GetDlgItem(main, vp::main_window::kIdText1);
    ASSERT_TRUE(note);
    SetWindowTextW(note, L"see http://127.0.0.1:9/page here");
    HWND dialog = OpenDialog();
    ASSERT_TRUE(dialog);
    Click(dialog, IDC_ChkURLopen);
    Select(dialog, IDC_ComCaret, 2);  // very large: 7 pixels wide
    Click(dialog, IDOK);
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(dialog); }, 10000));
    EXPECT_EQ(ReadValue(L"CaretSize"), L"2");
    EXPECT_EQ(ReadValue(L"URLopenDblclick"), L"1");

    // Back in the note, the caret has its new size.
    SetForegroundWindow(main);
    const LRESULT at = SendMessageW(note, EM_POSFROMCHAR, 8, 0);
    POINT word{static_cast<short>(LOWORD(at)) + 2, static_cast<short>(HIWORD(at)) + 4};
    ClientToScreen(note, &word);
    ClickAt(word);
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    EXPECT_TRUE(WaitFor([&] {
        return CaretOf(main) == std::pair{note, MulDiv(7, dpi, 96)};
    })) << "caret width "
        << CaretOf(main).second;

    // A double click on the address opens it (well after the click above: not a triple click).
    Sleep(1000);
    ClickAt(word, 2);
    EXPECT_TRUE(WaitFor(
        [&] {
            return FileExists(opened) &&
                   ReadFileBytes(opened).find("http://127.0.0.1:9/page") != std::string::npos;
        },
        15000))
        << "the double click opened: " << (FileExists(opened) ? ReadFileBytes(opened) : "nothing");
}

TEST_F(OptionsDialogE2e, AnotherLanguageAsksForARestartInThatLanguageAndHoldsAfterIt) {
    Start();
    HWND dialog = OpenDialog();
    ASSERT_TRUE(dialog);
    Select(dialog, IDC_CombLang, 0);  // Deutsch
    PostMessageW(GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0);
    HWND box = WaitForMessageBox(dialog);
    ASSERT_TRUE(box) << "no restart message";
    EXPECT_NE(BoxText(box).find(L"Bitte starten Sie Vellumpad neu"), std::wstring::npos);
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(dialog); }, 10000));
    EXPECT_EQ(ReadValue(L"lang"), L"0");

    // After the restart the program speaks German.
    PostMessageW(program_->MainWindow(), WM_COMMAND, kMenuExit, 0);
    ASSERT_TRUE(program_->Ended(10000));
    Start();
    PostMessageW(program_->MainWindow(), WM_COMMAND, kMenuOptions, 0);
    HWND german = nullptr;
    EXPECT_TRUE(WaitFor([&] { return (german = FindDialog(L"Optionen")) != nullptr; }));
    // Choosing the language already running asks nothing.
    if (german) {
        Click(german, IDOK);
        EXPECT_TRUE(WaitFor([&] { return !IsWindow(german); }, 10000))
            << "OK with the same language did not close the dialog";
    }
}

}  // namespace
}  // namespace vp::e2e
