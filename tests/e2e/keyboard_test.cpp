// AltGr letters in the real vellumpad.exe, as a Polish (Programmers) typist meets them: AltGr
// arrives as Ctrl+Alt, and ą, ś, ó, ł and ń sit on A, S, O, L and N, the keys of Select all,
// Save, Open, the tree and New. They must type their letter and run no shortcut, in the note
// and in QuickText, in a window that was awake from the start and in one woken from sleep at
// its strip.
//
// The keys go through the system's input queue as the keyboard sends them: Ctrl and the right
// Alt held (AltGr), the letter's key down and up. Under Wine the X server's keymap turns keys
// into characters (the test display's is US), not the layout Windows would load, so the
// character the Polish layout makes of the chord is sent as the keyboard driver delivers such
// a character (a Unicode key, VK_PACKET). The program sees what a Windows machine with the
// Polish layout gives it: WM_KEYDOWN of the letter with Ctrl and Alt down, then WM_CHAR of the
// letter.
#include <windows.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/ui/main_window_ids.h"
#include "support/e2e_support.h"
#include "support/system_input.h"

namespace {

using namespace vp::e2e;

using vp::main_window::kIdQuickText, vp::main_window::kIdText1, vp::main_window::kIdTreeV;

constexpr const wchar_t* kMainClass = vp::main_window::kClassName;
constexpr wchar_t kStripClass[] = L"VellumpadWakeStrip";

struct AltGrLetter {
    WORD key;
    wchar_t letter;
    const char* shortcut;  // what Ctrl+key does
};

constexpr AltGrLetter kPolish[] = {
    {'A', L'\u0105', "Select all"},  // ą
    {'S', L'\u015B', "Save"},        // ś
    {'O', L'\u00F3', "Open"},        // ó
    {'L', L'\u0142', "the tree"},    // ł
    {'N', L'\u0144', "New"},         // ń
};

INPUT Key(WORD key, bool up, DWORD flags = 0) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.dwFlags = flags | (up ? KEYEVENTF_KEYUP : 0);
    return input;
}

INPUT Unicode(wchar_t letter, bool up) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wScan = letter;
    input.ki.dwFlags = KEYEVENTF_UNICODE | (up ? KEYEVENTF_KEYUP : 0);
    return input;
}

// AltGr+key typing `letter`: Ctrl, then the right Alt (an extended key), the key: the key-down
// the program must not take for a shortcut. The letter the layout makes of it follows as a
// Unicode key once the modifiers are up (Wine adds Alt's context bit to a Unicode key's
// character while Alt is held, so inside the chord it would arrive as another letter), and
// then the key is let go.
void TypeAltGr(WORD key, wchar_t letter) {
    std::vector<INPUT> inputs = {
        Key(VK_LCONTROL, false),
        Key(VK_RMENU, false, KEYEVENTF_EXTENDEDKEY),
        Key(key, false),
        Key(VK_RMENU, true, KEYEVENTF_EXTENDEDKEY),
        Key(VK_LCONTROL, true),
        Unicode(letter, false),
        Unicode(letter, true),
        Key(key, true),
    };
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

// The text's characters as hexadecimal codes, for a failure message.
std::string Codes(const std::wstring& text) {
    std::string codes;
    char code[8];
    for (wchar_t c : text) {
        snprintf(code, sizeof(code), "%04X ", static_cast<unsigned>(c));
        codes += code;
    }
    return codes;
}

HWND GetFocusOf(HWND main) {
    GUITHREADINFO info{};
    info.cbSize = sizeof(info);
    GetGUIThreadInfo(GetWindowThreadProcessId(main, nullptr), &info);
    return info.hwndFocus;
}

// The program in front and the keyboard's focus in `box` (sharing the program's input state
// for the call, as only the focused thread may move its focus).
bool FocusBox(HWND main, HWND box) {
    SetForegroundWindow(main);
    PostMessageW(main, WM_NULL, 0, 0);
    WaitFor([&] { return GetForegroundWindow() == main; }, 5000);
    const DWORD programThread = GetWindowThreadProcessId(main, nullptr);
    AttachThreadInput(GetCurrentThreadId(), programThread, TRUE);
    SetFocus(box);
    AttachThreadInput(GetCurrentThreadId(), programThread, FALSE);
    return WaitFor([&] { return GetFocusOf(main) == box; }, 5000);
}

void SetText(HWND box, const wchar_t* text) {
    SendMessageTimeoutW(box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG,
                        5000, nullptr);
    SendMessageTimeoutW(box, EM_SETSEL, 0x7FFFFFFF, 0x7FFFFFFF, SMTO_ABORTIFHUNG, 5000, nullptr);
}

// Visible top-level windows of the program other than its main window and its strip: a Save
// As or Open dialog, a question, a side note's prompt.
struct OtherWindowSearch {
    DWORD id;
    int count;
};

BOOL CALLBACK CountOtherWindow(HWND window, LPARAM data) {
    auto& search = *reinterpret_cast<OtherWindowSearch*>(data);
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    if (pid != search.id || !IsWindowVisible(window)) return TRUE;
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    if (std::wstring(name) != kMainClass && std::wstring(name) != kStripClass) ++search.count;
    return TRUE;
}

int OtherWindows(const Program& program) {
    OtherWindowSearch search{program.id(), 0};
    EnumWindows(&CountOtherWindow, reinterpret_cast<LPARAM>(&search));
    return search.count;
}

class AltGrTyping : public ::testing::Test {
  protected:
    void SetUp() override {
        EndRunningProgramAndClearStore();
        ASSERT_FALSE(ProgramRunning());
        notes_ = FreshTempFolder(L"vp-e2e-keyboard");
        WriteValue(L"f", L"ja");
        WriteValue(L"lVer", L"5.5.53");
        WriteValue(L"FldrSavNotZw", notes_);
        WriteValue(L"Anim", L"0");
        WriteValue(L"wachZoegerZ", L"0");
        WriteValue(L"Leist", L"1");  // the bar without the tree
        WriteValue(L"f3pos", L"0");  // the strip at the top, from x 3000 twips
        WriteValue(L"f3left", L"3000");
        WriteValue(L"f3l", L"3000");
        WriteValue(L"f3b", L"150");
        WriteValue(L"zzK1", L"Work;5;");
        WriteValue(L"zzKMax", L"1");
        WriteValue(L"zzNot5", L"\tFive");
    }
    void TearDown() override {
        vp::test::SendMouseMove(GetSystemMetrics(SM_CXSCREEN) / 2,
                                GetSystemMetrics(SM_CYSCREEN) - 20);
        RegDeleteTreeW(HKEY_CURRENT_USER, kKey);
    }

    // Types every Polish AltGr letter into `box` after "keep" and checks that the letters are
    // there and no shortcut ran.
    void TypeLettersInto(const Program& program, HWND main, HWND box) {
        HWND tree = GetDlgItem(main, kIdTreeV);
        const bool treeShown = IsWindowVisible(tree) != FALSE;
        SetText(box, L"keep");
        ASSERT_TRUE(FocusBox(main, box)) << "no focus";
        SendMessageTimeoutW(box, EM_SETSEL, 4, 4, SMTO_ABORTIFHUNG, 5000, nullptr);
        std::wstring expected = L"keep";
        for (const AltGrLetter& l : kPolish) {
            SCOPED_TRACE(l.shortcut);
            TypeAltGr(l.key, l.letter);
            expected += l.letter;
            EXPECT_TRUE(WaitFor([&] { return TextOf(box) == expected; }, 5000))
                << "typed " << Codes(TextOf(box)) << ", expected " << Codes(expected);
            // A shortcut would have opened a dialog, toggled the tree or emptied the box.
            Sleep(300);
            EXPECT_EQ(OtherWindows(program), 0) << "AltGr ran " << l.shortcut;
            EXPECT_EQ(IsWindowVisible(tree) != FALSE, treeShown) << "AltGr toggled the tree";
            if (OtherWindows(program) != 0) break;
        }
        EXPECT_EQ(ReadValue(L"zzNot6"), L"<missing>") << "AltGr+N made a side note";
        EXPECT_FALSE(FileExists(notes_ + L"\\quicktmp.006"));
    }
    std::wstring notes_;
};

TEST_F(AltGrTyping, PolishLettersTypeInTheNoteAndQuickTextAndRunNoShortcut) {
    WriteValue(L"StartNoSleep", L"1");
    Program program;
    HWND main = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (main = program.MainWindow()) && IsWindowVisible(main); }));
    WaitForInputIdle(program.process(), 20000);
    {
        SCOPED_TRACE("the note");
        TypeLettersInto(program, main, GetDlgItem(main, kIdText1));
    }
    {
        SCOPED_TRACE("QuickText");
        TypeLettersInto(program, main, GetDlgItem(main, kIdQuickText));
    }
    // The plain Ctrl keys still are shortcuts: Ctrl+A selects the whole note.
    HWND text = GetDlgItem(main, kIdText1);
    SetText(text, L"all of it");
    ASSERT_TRUE(FocusBox(main, text));
    vp::test::PressKeys({VK_CONTROL, 'A'});
    EXPECT_TRUE(WaitFor(
        [&] {
            DWORD start = 1, end = 0;
            SendMessageTimeoutW(text, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                                reinterpret_cast<LPARAM>(&end), SMTO_ABORTIFHUNG, 5000, nullptr);
            return start == 0 && end == 9;
        },
        5000))
        << "Ctrl+A no longer selects all";
    TerminateProcess(program.process(), 0);
}

// The program starts asleep, as it does after a later start, and the mouse on the strip wakes
// it: the note the user then types in takes the AltGr letters as letters too.
TEST_F(AltGrTyping, PolishLettersTypeInTheNoteOfAWindowWokenFromSleep) {
    SetProcessDPIAware();
    Program program;
    HWND strip = nullptr;
    ASSERT_TRUE(WaitFor([&] {
        return program.MainWindow() && (strip = program.Window(kStripClass, true)) &&
               !program.Window(kMainClass, true);
    })) << "the program did not go to sleep at its strip";
    WaitForInputIdle(program.process(), 20000);
    RECT bounds{};
    GetWindowRect(strip, &bounds);
    vp::test::SendMouseMove((bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2);
    HWND main = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (main = program.Window(kMainClass, true)) != nullptr; },
                        10000))
        << "the strip did not wake the window";
    vp::test::SendMouseMove(GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2);
    WaitForInputIdle(program.process(), 20000);
    TypeLettersInto(program, main, GetDlgItem(main, kIdText1));
    TerminateProcess(program.process(), 0);
}

}  // namespace
