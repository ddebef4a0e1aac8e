// Side notes as the user meets them in the real vellumpad.exe: chosen with the note buttons and
// the Zx number, written to their files when left, and kept encrypted behind a password.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>
#include <vector>

#include "../../quicktext/quick_text_window_ids.h"
#include "core/ui/main_window_ids.h"
#include "notes/ui/encryption_dialog.h"
#include "support/e2e_support.h"
#include "support/system_input.h"
#include "window/ui/wake_strip_window.h"

namespace {

using namespace vp::e2e;

// Control ids of the main window and of the encryption dialog.
using namespace vp::main_window;
using vp::EncryptionDialog;
constexpr int kOptionZx = kIdOption0 + 4;

// The texts of every node of a tree control in another process.
std::vector<std::wstring> TreeTexts(const Program& program, HWND tree) {
    std::vector<std::wstring> texts;
    HANDLE process = program.process();
    struct Remote {
        TVITEMW item;
        wchar_t text[260];
    };
    auto* remote = static_cast<Remote*>(
        VirtualAllocEx(process, nullptr, sizeof(Remote), MEM_COMMIT, PAGE_READWRITE));
    if (!remote) return texts;
    std::vector<HTREEITEM> pending;
    auto next = [&](HTREEITEM item, UINT code) {
        DWORD_PTR result = 0;
        SendMessageTimeoutW(tree, TVM_GETNEXTITEM, code, reinterpret_cast<LPARAM>(item),
                            SMTO_ABORTIFHUNG, 5000, &result);
        return reinterpret_cast<HTREEITEM>(result);
    };
    for (HTREEITEM item = next(nullptr, TVGN_ROOT); item || !pending.empty();) {
        if (!item) {
            item = pending.back();
            pending.pop_back();
            continue;
        }
        Remote local{};
        local.item.mask = TVIF_TEXT;
        local.item.hItem = item;
        local.item.pszText = remote->text;
        local.item.cchTextMax = 260;
        WriteProcessMemory(process, remote, &local, sizeof(local), nullptr);
        SendMessageTimeoutW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&remote->item),
                            SMTO_ABORTIFHUNG, 5000, nullptr);
        ReadProcessMemory(process, remote, &local, sizeof(local), nullptr);
        texts.emplace_back(local.text);
        if (HTREEITEM child = next(item, TVGN_CHILD)) pending.push_back(child);
        item = next(item, TVGN_NEXT);
    }
    VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    return texts;
}

::testing::AssertionResult HasNode(const std::vector<std::wstring>& texts,
                                   const std::wstring& text) {
    std::wstring all;
    for (const auto& node : texts) {
        if (node == text) return ::testing::AssertionSuccess();
        all += node + L" | ";
    }
    return ::testing::AssertionFailure() << "tree nodes: " << ::testing::PrintToString(all);
}

// The first visible dialog of the program that holds a control with the given id.
HWND WaitForDialogWith(const Program& program, int id, int milliseconds = 20000) {
    HWND found = nullptr;
    WaitFor(
        [&] {
            for (HWND window = FindWindowExW(nullptr, nullptr, L"#32770", nullptr); window;
                 window = FindWindowExW(nullptr, window, L"#32770", nullptr)) {
                DWORD pid = 0;
                GetWindowThreadProcessId(window, &pid);
                if (pid == program.id() && IsWindowVisible(window) && GetDlgItem(window, id)) {
                    found = window;
                    return true;
                }
            }
            return false;
        },
        milliseconds);
    return found;
}

void SetText(HWND control, const std::wstring& text) {
    SendMessageTimeoutW(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()),
                        SMTO_ABORTIFHUNG, 5000, nullptr);
}

void Click(HWND button) { PostMessageW(button, BM_CLICK, 0, 0); }

// A real left click of the pointer in the middle of a window.
void ClickAtCentre(HWND window) {
    RECT bounds{};
    GetWindowRect(window, &bounds);
    SetCursorPos((bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2);
    INPUT clicks[2]{};
    clicks[0].type = clicks[1].type = INPUT_MOUSE;
    clicks[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    clicks[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(2, clicks, sizeof(INPUT));
}

// A real key press, to the window with the focus.
void PressKey(WORD key) {
    INPUT keys[2]{};
    keys[0].type = keys[1].type = INPUT_KEYBOARD;
    keys[0].ki.wVk = keys[1].ki.wVk = key;
    keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, keys, sizeof(INPUT));
}

// The control with the keyboard focus in another process's window.
HWND FocusOf(HWND window) {
    GUITHREADINFO info{};
    info.cbSize = sizeof(info);
    GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info);
    return info.hwndFocus;
}

class NotesEndToEnd : public ::testing::Test {
  protected:
    void SetUp() override {
        EndRunningProgramAndClearStore();
        ASSERT_FALSE(ProgramRunning()) << "an earlier instance is still running";
        notes_ = FreshTempFolder(L"vp-e2e-side-notes");
        // A store as a previous run leaves it, awake, with the note bar and the tree shown.
        WriteInstalledStart(notes_);
        WriteValue(L"StdNotiz", L"50");
    }
    void TearDown() override { RegDeleteTreeW(HKEY_CURRENT_USER, kKey); }

    std::wstring NoteFile(int note) const {
        wchar_t name[32] = {};
        swprintf(name, 32, L"\\quicktmp.%03d", note);
        return notes_ + name;
    }
    // Starts the program and waits for its window with the note bar.
    HWND Start(Program& program) {
        EXPECT_TRUE(program.started());
        HWND main = nullptr;
        WaitFor([&] { return (main = program.MainWindow()) && IsWindowVisible(main); });
        // And the start over: the work after the first paint keeps the program from its input
        // for a moment, and a synthetic drag sent meanwhile can reach it out of step.
        WaitForInputIdle(program.process(), 20000);
        return main;
    }
    void Exit(Program& program, bool answerNo) {
        HWND box = CommandBox();
        ASSERT_TRUE(IsWindow(box));
        std::thread sender([box] { Send(box, "yVP4/beend", 60000); });
        if (answerNo) {
            HWND question = program.WaitForBox(10000);
            EXPECT_NE(question, nullptr) << "the changed main note was not asked about";
            if (question) Press(question, IDNO);
        }
        sender.join();
        ASSERT_TRUE(program.Ended(20000));
    }
    // Types a password into the encryption dialog and confirms it.
    void GivePassword(const Program& program, const std::wstring& password) {
        HWND dialog = WaitForDialogWith(program, EncryptionDialog::IDC_TxtCodeHidden);
        ASSERT_NE(dialog, nullptr) << "no password dialog";
        SetText(GetDlgItem(dialog, EncryptionDialog::IDC_TxtCode), password);
        SetText(GetDlgItem(dialog, EncryptionDialog::IDC_TxtCodeHidden), password);
        Press(dialog, IDOK);
    }
    // The program as its user meets it at a later start: asleep at a wake strip along the top
    // edge, woken by the mouse touching the strip. Gives the main window, shown.
    HWND StartAsleepAndWake(Program& program) {
        RegDeleteKeyValueW(HKEY_CURRENT_USER, kKey, L"StartNoSleep");
        WriteValue(L"Anim", L"0");
        WriteValue(L"wachZoegerZ", L"0");
        WriteValue(L"f3pos", L"0");
        WriteValue(L"f3left", L"3000");
        WriteValue(L"f3l", L"3000");
        WriteValue(L"f3b", L"150");
        const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
        vp::test::SendMouseMove(GetSystemMetrics(SM_CXSCREEN) / 2, screenHeight - 20);
        EXPECT_TRUE(program.started());
        HWND strip = nullptr;
        const bool asleep = WaitFor([&] {
            strip = program.Window(vp::win::WakeStripWindow::kClassName, true);
            return strip && program.MainWindow() && !IsWindowVisible(program.MainWindow());
        });
        EXPECT_TRUE(asleep) << "the program did not sleep at start";
        if (!asleep) return nullptr;
        WaitForInputIdle(program.process(), 20000);
        RECT bounds{};
        GetWindowRect(strip, &bounds);
        vp::test::SendMouseMove((bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2);
        HWND main = program.MainWindow();
        EXPECT_TRUE(WaitFor([&] { return IsWindowVisible(main) != FALSE; }))
            << "the strip did not wake the program";
        vp::test::SendMouseMove(GetSystemMetrics(SM_CXSCREEN) / 2, screenHeight - 20);
        WaitForInputIdle(program.process(), 20000);
        return main;
    }
    // Started asleep and woken, with side note Zx shown: its text box, or nullptr.
    HWND WakeWithZxNote(Program& program, const wchar_t* note) {
        HWND main = StartAsleepAndWake(program);
        if (!main) return nullptr;
        SetText(GetDlgItem(main, kIdTxtZnot), note);
        Click(GetDlgItem(main, kOptionZx));
        return GetDlgItem(main, kIdText1);
    }
    std::wstring notes_;
};

// Text the system code page cannot hold, as people paste it every day.
const std::wstring kBeyondCodePage = L"Gr\u00fc\u00dfe \u2713 \u65e5\u672c \U0001F600";
const std::string kBeyondCodePageFile =
    "\xEF\xBB\xBFGr\xC3\xBC\xC3\x9F"
    "e \xE2\x9C\x93 \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x98\x80";

TEST_F(NotesEndToEnd, SideNoteKeepsEveryCharacterAcrossASwitchAndARestart) {
    WriteFileBytes(NoteFile(2), "caf\xE9");
    {
        Program program;
        HWND main = StartAsleepAndWake(program);
        ASSERT_NE(main, nullptr);
        HWND text = GetDlgItem(main, kIdText1);
        Click(GetDlgItem(main, kIdOption0 + 3));
        ASSERT_TRUE(WaitFor([&] { return TextOf(text).empty(); }));
        SetText(text, kBeyondCodePage);
        Click(GetDlgItem(main, kIdOption0 + 2));
        ASSERT_TRUE(WaitFor([&] { return TextOf(text) == L"caf\u00e9"; })) << "an ANSI note";
        EXPECT_EQ(ReadFileBytes(NoteFile(3)), kBeyondCodePageFile);
        Click(GetDlgItem(main, kIdOption0 + 3));
        EXPECT_TRUE(WaitFor([&] { return TextOf(text) == kBeyondCodePage; })) << "after a switch";
        Click(GetDlgItem(main, kIdOption0));
        ASSERT_TRUE(WaitFor([&] { return TextOf(text).empty(); }));
        Exit(program, false);
    }
    EXPECT_EQ(ReadFileBytes(NoteFile(2)), "caf\xE9") << "an ANSI note stays ANSI";
    Program program;
    HWND main = StartAsleepAndWake(program);
    ASSERT_NE(main, nullptr);
    HWND text = GetDlgItem(main, kIdText1);
    Click(GetDlgItem(main, kIdOption0 + 3));
    EXPECT_TRUE(WaitFor([&] { return TextOf(text) == kBeyondCodePage; })) << "after a restart";
    Exit(program, false);
}

TEST_F(NotesEndToEnd, LinkedUtf16FileKeepsItsEncodingAndMarkAfterAnEdit) {
    const std::wstring linked = FreshTempFolder(L"vp-e2e-linked") + L"\\list.txt";
    const std::string utf16Le("\xFF\xFEo\0l\0d\0", 8);
    WriteFileBytes(linked, utf16Le);
    WriteValue(L"zzNot6", linked + L"\tList_");
    Program program;
    HWND text = WakeWithZxNote(program, L"6");
    ASSERT_NE(text, nullptr);
    ASSERT_TRUE(WaitFor([&] { return TextOf(text) == L"old"; })) << TextOf(text);
    SetText(text, L"old \u2713");
    Click(GetDlgItem(GetParent(text), kIdOption0));
    ASSERT_TRUE(WaitFor([&] { return TextOf(text).empty(); }));
    EXPECT_EQ(ReadFileBytes(linked), std::string("\xFF\xFEo\0l\0d\0 \0\x13\x27", 12));
    Exit(program, false);
}

TEST_F(NotesEndToEnd, EncryptedSideNoteKeepsEveryCharacterAndRefusesACodeTheSystemCannotHold) {
    WriteValue(L"zzNot5", L"\tSecret@");
    {
        Program program;
        HWND text = WakeWithZxNote(program, L"5");
        ASSERT_NE(text, nullptr);
        ASSERT_TRUE(WaitFor([&] { return TextOf(text).empty(); }));
        SetText(text, kBeyondCodePage);
        Click(GetDlgItem(GetParent(text), kIdOption0));
        // A code with a character the code page cannot hold would be "?" in the key.
        GivePassword(program, L"pass \u2713");
        HWND refusal = nullptr;
        ASSERT_TRUE(WaitFor([&] {
            refusal = program.Window(L"#32770", true);
            return refusal && !GetDlgItem(refusal, EncryptionDialog::IDC_TxtCodeHidden);
        })) << "the code was not refused";
        EXPECT_NE(BoxText(refusal).find(L"cannot use in a code"), std::wstring::npos)
            << BoxText(refusal);
        Press(refusal, IDOK);
        GivePassword(program, L"right one");
        ASSERT_TRUE(WaitFor([&] { return TextOf(text).empty(); }));
        const std::string file = ReadFileBytes(NoteFile(5));
        EXPECT_EQ(file.rfind("VellumpadVcd3", 0), 0u);
        EXPECT_EQ(file.find("Gr"), std::string::npos) << "the note was written in plain text";
        Exit(program, false);
    }
    Program program;
    HWND text = WakeWithZxNote(program, L"5");
    ASSERT_NE(text, nullptr);
    GivePassword(program, L"right one");
    EXPECT_TRUE(WaitFor([&] { return TextOf(text) == kBeyondCodePage; })) << TextOf(text);
    Exit(program, false);
}

TEST_F(NotesEndToEnd, SideNotesAreWrittenWhenLeftAndTheZxNumberIsKept) {
    WriteFileBytes(NoteFile(4), "four");
    // What a write cut short by a crash leaves beside a note: removed at the next start.
    WriteFileBytes(NoteFile(4) + L".vp77-3.tmp", "fo");
    Program program;
    HWND main = Start(program);
    ASSERT_NE(main, nullptr);
    HWND text = GetDlgItem(main, kIdText1), zx = GetDlgItem(main, kIdTxtZnot);
    SetText(text, L"main text");
    SendMessageW(text, EM_SETMODIFY, TRUE, 0);

    // Z2 has no entry and no file: an empty note, written when it is left.
    Click(GetDlgItem(main, kIdOption0 + 2));
    ASSERT_TRUE(WaitFor([&] { return TextOf(text).empty(); }));
    SetText(text, L"second note");
    // A Zx number out of range reads as 4.
    SetText(zx, L"1234");
    Click(GetDlgItem(main, kOptionZx));
    ASSERT_TRUE(WaitFor([&] { return TextOf(text) == L"four"; }));
    EXPECT_EQ(TextOf(zx), L"4");
    EXPECT_EQ(ReadFileBytes(NoteFile(2)), "second note");

    SetText(text, L"four, changed");
    Click(GetDlgItem(main, kIdOption0));
    ASSERT_TRUE(WaitFor([&] { return TextOf(text) == L"main text"; }));
    EXPECT_EQ(ReadFileBytes(NoteFile(4)), "four, changed");

    Click(GetDlgItem(main, kOptionZx));
    ASSERT_TRUE(WaitFor([&] { return TextOf(text) == L"four, changed"; }));
    // The changed main note is asked about at exit; No drops it.
    Exit(program, true);
    EXPECT_EQ(ReadValue(L"sZnotl"), L"4");
    EXPECT_EQ(ReadValue(L"StdNotiz"), L"54");
    EXPECT_EQ(ReadFileBytes(NoteFile(4)), "four, changed");
    WIN32_FIND_DATAW found{};
    HANDLE leftover = FindFirstFileW((notes_ + L"\\*.tmp").c_str(), &found);
    EXPECT_EQ(leftover, INVALID_HANDLE_VALUE) << "a temporary file was left behind";
    if (leftover != INVALID_HANDLE_VALUE) FindClose(leftover);
}

TEST_F(NotesEndToEnd, EncryptedSideNoteIsLockedAfterRestartAndOpensOnlyWithItsPassword) {
    WriteValue(L"zzK1", L"Private;5;");
    WriteValue(L"zzKMax", L"1");
    WriteValue(L"NodeCollapse", L"1");
    WriteValue(L"zzNot5", L"\tSecret@");
    WriteFileBytes(NoteFile(5), "secret text");
    {
        Program program;
        HWND main = Start(program);
        ASSERT_NE(main, nullptr);
        HWND text = GetDlgItem(main, kIdText1);
        // A note marked encrypted whose file is still plain is shown as it is...
        SetText(GetDlgItem(main, kIdTxtZnot), L"5");
        Click(GetDlgItem(main, kOptionZx));
        ASSERT_TRUE(WaitFor([&] { return TextOf(text) == L"secret text"; }));
        // ... and written encrypted when it is left, after the password is given.
        Click(GetDlgItem(main, kIdOption0));
        GivePassword(program, L"right one");
        ASSERT_TRUE(WaitFor([&] { return TextOf(text).empty(); }));
        const std::string file = ReadFileBytes(NoteFile(5));
        EXPECT_EQ(file.rfind("VellumpadVcd3", 0), 0u);
        EXPECT_EQ(file.find("secret"), std::string::npos) << "the note was written in plain text";
        Exit(program, false);
    }
    const std::string encrypted = ReadFileBytes(NoteFile(5));

    Program program;
    HWND main = Start(program);
    ASSERT_NE(main, nullptr);
    HWND text = GetDlgItem(main, kIdText1), tree = GetDlgItem(main, kIdTreeV);
    EXPECT_TRUE(HasNode(TreeTexts(program, tree), L"Secret@")) << "not shown locked";

    // A wrong password: the text does not decrypt to a note; No keeps it closed.
    SetText(GetDlgItem(main, kIdTxtZnot), L"5");
    Click(GetDlgItem(main, kOptionZx));
    GivePassword(program, L"wrong");
    HWND question = nullptr;
    ASSERT_TRUE(WaitFor([&] {
        question = program.Window(L"#32770", true);
        return question && !GetDlgItem(question, EncryptionDialog::IDC_TxtCodeHidden) &&
               GetDlgItem(question, IDNO);
    }));
    Press(question, IDNO);
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(question) || !IsWindowVisible(question); }));
    EXPECT_TRUE(WaitFor([&] { return TextOf(text).empty(); }, 5000)) << TextOf(text);
    EXPECT_TRUE(HasNode(TreeTexts(program, tree), L"Secret@"));

    // The right password opens it and marks it unlocked.
    Click(GetDlgItem(main, kOptionZx));
    GivePassword(program, L"right one");
    ASSERT_TRUE(WaitFor([&] { return TextOf(text) == L"secret text"; }));
    EXPECT_TRUE(HasNode(TreeTexts(program, tree), L"Secret_"));
    EXPECT_EQ(ReadFileBytes(NoteFile(5)), encrypted) << "opening rewrote the file";
    Exit(program, false);
    EXPECT_EQ(ReadFileBytes(NoteFile(5)).find("secret"), std::string::npos);
}

// The toolbar control's "VPput", a real Enter in the quick-text box and its copy button: the
// note's selection is followed by the text, and the box is emptied (the toolbar hears "VPset"
// with nothing when it asks).
TEST_F(NotesEndToEnd, QuickTextGoesAfterTheSelectionAndTheBoxIsEmptied) {
    // Stands in for the toolbar control's command box (the program talks only to a box of that
    // id in a window of the control's class): the program answers by setting its text.
    WNDCLASSEXW controlClass{};
    controlClass.cbSize = sizeof(controlClass);
    controlClass.lpfnWndProc = DefWindowProcW;
    controlClass.hInstance = GetModuleHandleW(nullptr);
    controlClass.lpszClassName = vp::quicktext::kControlWindowClass;
    RegisterClassExW(&controlClass);
    HWND control = CreateWindowExW(0, vp::quicktext::kControlWindowClass, L"", WS_POPUP, 0, 0, 10,
                                   10, nullptr, nullptr, controlClass.hInstance, nullptr);
    ASSERT_NE(control, nullptr);
    HWND toolbar =
        CreateWindowExW(0, L"EDIT", L"", WS_CHILD, 0, 0, 10, 10, control,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(vp::quicktext::IDC_txtComm)),
                        nullptr, nullptr);
    ASSERT_NE(toolbar, nullptr);
    Program program;
    HWND main = Start(program);
    ASSERT_NE(main, nullptr);
    // Announced only now: this thread does not read messages while the program starts.
    WriteValue(L"hQuicktextQQ", std::to_wstring(reinterpret_cast<UINT_PTR>(toolbar)));
    HWND text = GetDlgItem(main, kIdText1), quick = GetDlgItem(main, kIdQuickText);
    SetText(text, L"hello world");
    SendMessageW(text, EM_SETSEL, 6, 11);
    ASSERT_TRUE(Send(CommandBox(), "VPput, again"));
    EXPECT_EQ(TextOf(text), L"hello world, again");
    EXPECT_EQ(TextOf(quick), L"");
    ASSERT_TRUE(Send(CommandBox(), "VPisRUN"));
    EXPECT_EQ(TextOf(toolbar), L"VPset");
    // The same text twice is put twice.
    ASSERT_TRUE(Send(CommandBox(), "VPput!"));
    ASSERT_TRUE(Send(CommandBox(), "VPput!"));
    EXPECT_EQ(TextOf(text), L"hello world, again!!");

    // Enter typed in the box: after the caret, nothing selected.
    SendMessageW(text, EM_SETSEL, 5, 5);
    SetText(quick, L" there");
    EXPECT_EQ(TextOf(toolbar), L"VPset there") << "a change in the box is the toolbar's too";
    // A real click and a real Enter where the box takes the focus. Under a full parallel run
    // the focus sometimes never reaches the box under Xvfb (no window manager hands it over);
    // the Enter then goes to the box as its key message, so the box's own handling is still
    // what is checked.
    ClickAtCentre(quick);
    if (WaitFor([&] { return FocusOf(main) == quick; }, 3000)) {
        PressKey(VK_RETURN);
    } else {
        PostMessageW(quick, WM_KEYDOWN, VK_RETURN, 1);
        PostMessageW(quick, WM_KEYUP, VK_RETURN, 0xC0000001);
    }
    EXPECT_TRUE(WaitFor([&] { return TextOf(text) == L"hello there world, again!!"; }, 5000))
        << TextOf(text);
    EXPECT_TRUE(WaitFor([&] { return TextOf(quick).empty(); }, 5000));
    // The user's own Enter emptied the box: the toolbar is told (a message sent to this
    // thread's window arrives only while the thread looks at its queue).
    EXPECT_TRUE(WaitFor(
        [&] {
            MSG message;
            PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);
            return TextOf(toolbar) == L"VPset";
        },
        5000));

    // The copy button does the same.
    SendMessageW(text, EM_SETSEL, 0, 5);
    SetText(quick, L"!");
    ClickAtCentre(GetDlgItem(main, kIdCopyQuickText));
    EXPECT_TRUE(WaitFor([&] { return TextOf(text) == L"hello! there world, again!!"; }, 5000))
        << TextOf(text);
    EXPECT_TRUE(WaitFor([&] { return TextOf(quick).empty(); }, 5000));
    // Gone before the exit: the program says "VPbye" to a toolbar, and this thread does not read
    // messages while it waits for the exit.
    DestroyWindow(toolbar);
    Exit(program, true);
}

// The note bar's reminder button opens the reminder list with a new task started in it.
TEST_F(NotesEndToEnd, ReminderButtonOpensTheListOnANewTask) {
    Program program;
    HWND main = Start(program);
    ASSERT_NE(main, nullptr);
    HWND button = GetDlgItem(main, kIdReminderButton);
    ASSERT_TRUE(WaitFor([&] { return IsWindowEnabled(button) != FALSE; }, 10000));
    ClickAtCentre(button);
    HWND list = program.WaitForWindow(L"Vellumpad.erStart", 10000, true);
    ASSERT_NE(list, nullptr) << "no reminder list";
    HWND wizard = program.WaitForWindow(L"Vellumpad.FrmErWiz", 10000, true);
    ASSERT_NE(wizard, nullptr) << "no new task started";
    PostMessageW(wizard, WM_CLOSE, 0, 0);
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(wizard); }, 10000));
    PostMessageW(list, WM_CLOSE, 0, 0);
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(list); }, 10000));
    Exit(program, false);
}

// The Zx number box and its neighbours live in the note bar: with the bar hidden they do not
// lie over the tree, and the "B" button brings them back with the bar while the Zx note shows.
TEST_F(NotesEndToEnd, ZxControlsHideWithTheNoteBar) {
    WriteValue(L"Leist", L"2");  // the tree without the bar
    WriteValue(L"StdNotiz", L"75");
    WriteValue(L"zzNot5", L"\tFive_");
    Program program;
    HWND main = Start(program);
    ASSERT_NE(main, nullptr);
    HWND zx = GetDlgItem(main, kIdTxtZnot), scroll = GetDlgItem(main, kIdScrlZnot);
    ASSERT_TRUE(WaitFor([&] { return TextOf(zx) == L"5"; }, 10000));
    EXPECT_FALSE(IsWindowVisible(zx));
    EXPECT_FALSE(IsWindowVisible(scroll));
    Click(GetDlgItem(main, kIdBarButton));
    EXPECT_TRUE(WaitFor([&] { return IsWindowVisible(zx) && IsWindowVisible(scroll); }, 5000));
    Click(GetDlgItem(main, kIdBarButton));
    EXPECT_TRUE(WaitFor([&] { return !IsWindowVisible(zx) && !IsWindowVisible(scroll); }, 5000));
    Exit(program, false);
}

// The splitter beside the tree, with real double clicks and drags: a double click hides the
// tree with the bar 75 twips wide at the left edge, another brings it back as wide as it was;
// dragged to the left edge the tree hides and the bar waits there 90 twips wide; dragged out,
// the tree follows.
TEST_F(NotesEndToEnd, SplitterHidesAndShowsTheTree) {
    Program program;
    HWND main = Start(program);
    ASSERT_NE(main, nullptr);
    HWND tree = GetDlgItem(main, kIdTreeV);
    HWND splitter = FindWindowExW(main, nullptr, L"Vellumpad.TreeSep", nullptr);
    ASSERT_NE(splitter, nullptr);
    ASSERT_TRUE(IsWindowVisible(tree));
    const HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    // The content area starts 15 twips into the window; the bar's edges are rounded apart.
    const auto pixels = [dpi](int twips) { return MulDiv(twips, dpi, 1440); };
    const auto inClient = [main](HWND window) {
        RECT bounds{};
        GetWindowRect(window, &bounds);
        MapWindowPoints(nullptr, main, reinterpret_cast<POINT*>(&bounds), 2);
        return bounds;
    };
    const auto middle = [](HWND window) {
        RECT bounds{};
        GetWindowRect(window, &bounds);
        return POINT{(bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2};
    };
    const auto buttons = [](std::initializer_list<DWORD> flags) {
        std::vector<INPUT> inputs;
        for (DWORD flag : flags) {
            INPUT input{};
            input.type = INPUT_MOUSE;
            input.mi.dwFlags = flag;
            inputs.push_back(input);
        }
        SendInput(UINT(inputs.size()), inputs.data(), sizeof(INPUT));
    };
    const auto splitterHasMouse = [&] {
        GUITHREADINFO info{};
        info.cbSize = sizeof(info);
        GetGUIThreadInfo(GetWindowThreadProcessId(splitter, nullptr), &info);
        return info.hwndCapture == splitter;
    };
    const auto drag = [&](int toScreenX) {
        const POINT from = middle(splitter);
        // Moves go to the splitter only once it has taken the mouse on the press. On a loaded
        // display a press can be lost before it arrives: press again, as a user would.
        for (int attempt = 0; attempt < 3; ++attempt) {
            vp::test::SendMouseMove(from.x, from.y);
            Sleep(60);
            buttons({MOUSEEVENTF_LEFTDOWN});
            if (WaitFor(splitterHasMouse, 3000)) break;
            buttons({MOUSEEVENTF_LEFTUP});
            Sleep(GetDoubleClickTime() + 300);  // the next press is not a double click
        }
        ASSERT_TRUE(splitterHasMouse()) << "the splitter never took the mouse";
        for (int step = 1; step <= 4; ++step) {
            Sleep(60);
            vp::test::SendMouseMove(from.x + (toScreenX - from.x) * step / 4, from.y);
        }
        Sleep(60);
        buttons({MOUSEEVENTF_LEFTUP});
    };
    const auto doubleClick = [&] {
        const POINT at = middle(splitter);
        vp::test::SendMouseMove(at.x, at.y);
        Sleep(60);
        buttons(
            {MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP});
    };
    const int treeWidth = inClient(tree).right - inClient(tree).left;
    const auto settle = [] { Sleep(GetDoubleClickTime() + 300); };  // no click joins the next

    // Each state is waited for: the program may still be at an earlier input.
    const auto barAt = [&](int left, int right) {
        return [&, left, right] {
            const RECT bar = inClient(splitter);
            return bar.left == left && bar.right == right;
        };
    };
    doubleClick();
    EXPECT_TRUE(WaitFor(barAt(pixels(15), pixels(15 + 75)), 5000)) << "double click";
    EXPECT_FALSE(IsWindowVisible(tree));
    settle();
    doubleClick();
    ASSERT_TRUE(WaitFor([&] { return IsWindowVisible(tree) != FALSE; }, 5000));
    EXPECT_NEAR(inClient(tree).right - inClient(tree).left, treeWidth, 1)
        << "not its previous width";
    settle();

    // Synthetic drags on a loaded X display sometimes lose their moves between the press and
    // the release; a user whose drag did not take drags again. The target is worked out anew
    // from where the bar is, and the end state must still be reached by a drag.
    const auto dragUntil = [&](const std::function<int()>& target,
                               const std::function<bool()>& reached) {
        for (int attempt = 0; attempt < 2; ++attempt) {
            drag(target());
            if (WaitFor(reached, 5000)) return true;
            settle();
        }
        return false;
    };
    RECT mainBounds{};
    GetWindowRect(main, &mainBounds);
    // The bar follows the pointer while the button is down; the tree goes with the release, so
    // a drag whose release was lost is dragged again too.
    const auto barAtEdge = barAt(pixels(15), pixels(15 + 90));
    EXPECT_TRUE(dragUntil([&] { return int(mainBounds.left + 1); },  // past the left edge
                          [&] { return barAtEdge() && !IsWindowVisible(tree); }))
        << "dragged away";
    EXPECT_TRUE(barAtEdge()) << "the bar is not at the edge";
    EXPECT_FALSE(IsWindowVisible(tree)) << "the tree stayed";
    settle();

    // Dragged out 600 twips: the tree shows that wide, the bar right of it.
    EXPECT_TRUE(dragUntil(
        [&] { return int(middle(splitter).x + pixels(15 + 600) - inClient(splitter).left); },
        [&] { return std::abs(inClient(splitter).left - pixels(615)) <= 2; }))
        << inClient(splitter).left << " for " << pixels(615);
    EXPECT_TRUE(IsWindowVisible(tree));
    EXPECT_NEAR(inClient(tree).right, inClient(splitter).left, 2);
    Exit(program, false);
}

}  // namespace
