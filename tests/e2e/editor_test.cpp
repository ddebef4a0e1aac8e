// The note's text box as the user meets it in the real vellumpad.exe: a lock kept from the
// last run makes the text read-only and greys what would change it in the context menu, and
// Ctrl+T on the last Zx note goes back to the main note.
#include <windows.h>
#include <ole2.h>
#include <shlobj.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "core/ui/main_window_ids.h"
#include "platform/handles.h"
#include "search/ui/search_dialog.h"
#include "support/clipboard_contents.h"
#include "support/drag_source.h"
#include "support/e2e_support.h"
#include "support/system_input.h"
#include "support/window_pump.h"
#include "tools/ui/text_from_screen_dialog.h"

namespace {

using namespace vp::e2e;

using vp::main_window::kIdText1, vp::main_window::kIdOption0, vp::main_window::kIdTxtZnot;

HWND OwnPopupMenu(const Program& program) {
    HWND found = nullptr;
    WaitFor(
        [&] {
            for (HWND window = FindWindowExW(nullptr, nullptr, L"#32768", nullptr); window;
                 window = FindWindowExW(nullptr, window, L"#32768", nullptr)) {
                DWORD pid = 0;
                GetWindowThreadProcessId(window, &pid);
                if (pid == program.id() && IsWindowVisible(window)) {
                    found = window;
                    return true;
                }
            }
            return false;
        },
        10000);
    return found;
}

void Focus(HWND main, HWND control) {
    SetForegroundWindow(main);
    PostMessageW(main, WM_NULL, 0, 0);
    WaitFor([&] { return GetForegroundWindow() == main; }, 5000);
    SendMessageTimeoutW(control, WM_SETFOCUS, 0, 0, SMTO_ABORTIFHUNG, 5000, nullptr);
}

using vp::test::DragClipboardTo;
using vp::test::PutOnClipboard;

POINT CentreOf(HWND window) {
    RECT box{};
    GetWindowRect(window, &box);
    return {(box.left + box.right) / 2, (box.top + box.bottom) / 2};
}

// The screen point of a character of an edit control.
POINT CharPoint(HWND edit, int index) {
    const LRESULT at = SendMessageW(edit, EM_POSFROMCHAR, index, 0);
    POINT point{static_cast<short>(LOWORD(at)) + 1, static_cast<short>(HIWORD(at)) + 4};
    ClientToScreen(edit, &point);
    return point;
}

// Waits while this thread's windows go on working: a drop target of the test serves the
// program's drag only while its thread takes messages.
void Rest(int milliseconds) {
    const DWORD until = GetTickCount() + static_cast<DWORD>(milliseconds);
    do {
        vp::test::Pump();
        Sleep(10);
    } while (static_cast<int>(until - GetTickCount()) > 0);
}

// A hand's drag: pressed at `from`, moved in steps to `to`, where it rests and lets go; with
// `ctrl` Ctrl goes down during the drag (before the press, Ctrl would make it a Ctrl+click).
void DragWithTheMouse(POINT from, POINT to, bool ctrl) {
    vp::test::SendMouseMove(from.x, from.y);
    Rest(200);
    vp::test::SendLeftButton(true);
    Rest(150);
    vp::test::MoveMouseInSteps(from, to, Rest);
    if (ctrl) vp::test::SendKey(VK_CONTROL, true);
    Rest(300);
    vp::test::SendLeftButton(false);
    Rest(300);
    if (ctrl) vp::test::SendKey(VK_CONTROL, false);
}

std::pair<DWORD, DWORD> SelectionOf(HWND edit) {
    DWORD start = 0, end = 0;
    SendMessageTimeoutW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                        reinterpret_cast<LPARAM>(&end), SMTO_ABORTIFHUNG, 5000, nullptr);
    return {start, end};
}

class EditorEndToEnd : public ::testing::Test {
  protected:
    void SetUp() override {
        EndRunningProgramAndClearStore();
        ASSERT_FALSE(ProgramRunning());
        notes_ = FreshTempFolder(L"vp-e2e-editor");
        WriteValue(L"f", L"ja");
        WriteValue(L"lVer", L"5.5.53");
        WriteValue(L"FldrSavNotZw", notes_);
        WriteValue(L"StartNoSleep", L"1");
        WriteValue(L"Leist", L"1");  // the bar without the tree
        WriteValue(L"zzK1", L"Work;5;");
        WriteValue(L"zzKMax", L"1");
        WriteValue(L"zzNot5", L"\tFive");
    }
    void TearDown() override { RegDeleteTreeW(HKEY_CURRENT_USER, kKey); }
    std::wstring notes_;
};

TEST_F(EditorEndToEnd, StoredLockMakesTheTextReadOnlyAndGreysTheChangingEntries) {
    WriteValue(L"fLocked", L"1");
    Program program;
    HWND main = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (main = program.MainWindow()) && IsWindowVisible(main); }));
    HWND text = GetDlgItem(main, kIdText1);
    ASSERT_TRUE(WaitFor([&] { return (GetWindowLongPtrW(text, GWL_STYLE) & ES_READONLY) != 0; }))
        << "the lock of the last run was not restored";

    SendMessageTimeoutW(text, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"some text"),
                        SMTO_ABORTIFHUNG, 5000, nullptr);
    SendMessageTimeoutW(text, EM_SETSEL, 0, 4, SMTO_ABORTIFHUNG, 5000, nullptr);
    Focus(main, text);
    vp::test::PressKeys({VK_APPS});
    HWND popup = OwnPopupMenu(program);
    ASSERT_NE(popup, nullptr) << "the context-menu key opened no menu";
    // Cut is grey: its access key does nothing.
    vp::test::PressKeys({'T'});
    Sleep(500);
    // (Escape only to the menu: in the note it would put the window to sleep.)
    if (IsWindowVisible(popup)) vp::test::PressKeys({VK_ESCAPE});
    EXPECT_TRUE(WaitFor([&] { return !IsWindowVisible(popup); }, 5000));
    EXPECT_EQ(TextOf(text), L"some text") << "Cut ran on a locked text";

    // Font, Unit converter, Read aloud, Locked: the checked lock entry unlocks the text.
    Focus(main, text);
    vp::test::PressKeys({VK_APPS});
    ASSERT_NE(popup = OwnPopupMenu(program), nullptr);
    for (int i = 0; i < 4; ++i) vp::test::PressKeys({VK_DOWN});
    vp::test::PressKeys({VK_RETURN});
    ASSERT_TRUE(WaitFor([&] { return (GetWindowLongPtrW(text, GWL_STYLE) & ES_READONLY) == 0; }))
        << "the lock entry did not unlock the text";

    // Unlocked, Cut works on the selection.
    SendMessageTimeoutW(text, EM_SETSEL, 0, 4, SMTO_ABORTIFHUNG, 5000, nullptr);
    Focus(main, text);
    vp::test::PressKeys({VK_APPS});
    ASSERT_NE(popup = OwnPopupMenu(program), nullptr);
    vp::test::PressKeys({'T'});
    EXPECT_TRUE(WaitFor([&] { return TextOf(text) == L" text"; }, 5000)) << TextOf(text).c_str();
    if (IsWindowVisible(popup)) vp::test::PressKeys({VK_ESCAPE});
    TerminateProcess(program.process(), 0);
}

// Opens Text from screen through the note's context menu (Paste > Text from screen); the
// dialog's window, or null.
HWND OpenTextFromScreen(const Program& program, HWND main) {
    HWND text = GetDlgItem(main, kIdText1);
    Focus(main, text);
    vp::test::PressKeys({VK_APPS});
    if (!OwnPopupMenu(program)) return nullptr;
    // Font, Unit converter, Read aloud, Locked, Undo, Cut, Copy, Paste > From clipboard, Date
    // and time, Text from screen.
    for (int i = 0; i < 8; ++i) vp::test::PressKeys({VK_DOWN});
    vp::test::PressKeys({VK_RIGHT});
    for (int i = 0; i < 2; ++i) vp::test::PressKeys({VK_DOWN});
    vp::test::PressKeys({VK_RETURN});
    HWND grabber = nullptr;
    WaitFor([&] {
        grabber = FindWindowW(L"#32770", L"Insert");
        DWORD owner = 0;
        if (grabber) GetWindowThreadProcessId(grabber, &owner);
        return grabber && owner == program.id() && IsWindowVisible(grabber);
    });
    return grabber;
}

TEST_F(EditorEndToEnd, PasteMenuOpensTextFromScreen) {
    Program program;
    HWND main = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (main = program.MainWindow()) && IsWindowVisible(main); }));
    HWND grabber = OpenTextFromScreen(program, main);
    ASSERT_NE(grabber, nullptr) << "the entry did not open the text-from-screen dialog";
    if (const char* hold = std::getenv("VP_HOLD_MS")) Sleep(static_cast<DWORD>(std::atoi(hold)));
    PostMessageW(grabber, WM_CLOSE, 0, 0);
    EXPECT_TRUE(WaitFor([&] { return !IsWindow(grabber); }, 5000));
    TerminateProcess(program.process(), 0);
}

// The screen target helper (a second process with an edit box and browser panes); ended with
// the test.
class ScreenTargetProcess {
  public:
    ScreenTargetProcess() {
        STARTUPINFOW startup{};
        startup.cb = sizeof(startup);
        std::wstring command = L"\"" + ExeFolder() + L"\\vp_screen_target.exe\"";
        started_ = CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                  nullptr, &startup, &process_) != FALSE;
    }
    ~ScreenTargetProcess() {
        if (!started_) return;
        TerminateProcess(process_.hProcess, 0);
        WaitForSingleObject(process_.hProcess, 5000);
        CloseHandle(process_.hProcess);
        CloseHandle(process_.hThread);
    }
    // A shown top-level window of the helper, waited for; null when none came.
    HWND Window(const wchar_t* cls, const wchar_t* title) const {
        HWND window = nullptr;
        WaitFor([&] {
            for (HWND found = nullptr; (found = FindWindowExW(nullptr, found, cls, title));) {
                DWORD owner = 0;
                GetWindowThreadProcessId(found, &owner);
                if (owner == process_.dwProcessId && IsWindowVisible(found)) {
                    window = found;
                    return true;
                }
            }
            return false;
        });
        return window;
    }
    bool started() const { return started_; }

  private:
    PROCESS_INFORMATION process_{};
    bool started_ = false;
};

// The crosshair dragged with the real mouse onto another program's windows. The main window
// steps aside during the drag (unless Shift was held at the press) and comes back after it. An edit
// box gives its text; a browser pane gives the page's text through the clipboard, and the user's
// clipboard (text, picture and a private format) is back afterwards. Dropped on a pane whose
// program hangs, the dialog keeps answering while it waits, then shows nothing and leaves the
// clipboard alone.
TEST_F(EditorEndToEnd, TheCrosshairDraggedOntoAnotherProgramReadsItsText) {
    using namespace vp::test;
    namespace insert_ids = vp::tools::insert_ids;
    ScreenTargetProcess helper;
    ASSERT_TRUE(helper.started());
    HWND target = helper.Window(L"VpScreenTarget", nullptr);
    HWND hung = helper.Window(L"Internet Explorer_Server", L"Hung pane");
    ASSERT_TRUE(target && hung);
    HWND edit = GetDlgItem(target, 1), pane = GetDlgItem(target, 6);
    ASSERT_TRUE(edit && pane);

    vp::win::UniqueWindow owner(
        CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr));
    const Bytes secret = {1, 2, 3, 0, 4};
    ASSERT_TRUE(FillClipboard(owner.get(), {{CF_UNICODETEXT, TextBytes(L"Mine")},
                                            {CF_DIB, SmallPicture()},
                                            {PrivateFormat(), secret}}));

    Program program;
    HWND main = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (main = program.MainWindow()) && IsWindowVisible(main); }));
    HWND grabber = OpenTextFromScreen(program, main);
    ASSERT_NE(grabber, nullptr);
    // Out of the helper's way, as a user would move it.
    SetWindowPos(grabber, nullptr, 640, 440, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    Rest(300);
    HWND result = GetDlgItem(grabber, insert_ids::kText1);
    // The reading takes the point 6 pixels left of and 7 above the drop. The main window is
    // watched while the hand is still down.
    bool hiddenDuringTheDrag = false;
    const auto dropOn = [&](POINT point, bool shift = false) {
        const POINT from = CentreOf(GetDlgItem(grabber, insert_ids::kPicFind));
        const POINT to{point.x + 6, point.y + 7};
        SendMouseMove(from.x, from.y);
        Rest(200);
        if (shift) vp::test::SendKey(VK_SHIFT, true);
        vp::test::SendLeftButton(true);
        Rest(150);
        if (shift) vp::test::SendKey(VK_SHIFT, false);
        vp::test::MoveMouseInSteps(from, to, Rest);
        hiddenDuringTheDrag = !IsWindowVisible(main);
        vp::test::SendLeftButton(false);
        // The drag is over when the main window is back.
        EXPECT_TRUE(WaitFor([&] { return IsWindowVisible(main) != FALSE; }, 10000))
            << "the main window did not come back";
    };

    dropOn(CentreOf(edit));
    EXPECT_TRUE(WaitFor([&] { return TextOf(result) == L"An edit box's text"; }, 10000))
        << "the text box holds: " << TextOf(result).c_str();
    EXPECT_TRUE(hiddenDuringTheDrag) << "the main window stayed in the way";
    EXPECT_EQ(TextOf(GetDlgItem(grabber, insert_ids::kTxtClass)), L"Edit");

    // Shift held at the press keeps the main window in sight.
    dropOn(CentreOf(pane), true);
    EXPECT_FALSE(hiddenDuringTheDrag) << "Shift did not keep the main window";
    EXPECT_TRUE(WaitFor(
        [&] { return TextOf(result) == L"Page heading\r\nA paragraph of the page."; }, 10000))
        << "the text box holds: " << TextOf(result).c_str();
    EXPECT_EQ(ClipboardText(owner.get()), L"Mine");
    const auto picture = ClipboardFormat(owner.get(), CF_DIB);
    ASSERT_TRUE(picture);
    EXPECT_EQ(DibPixels(*picture), DibPixels(SmallPicture()));
    const auto back = ClipboardFormat(owner.get(), PrivateFormat());
    ASSERT_TRUE(back);
    EXPECT_EQ(Bytes(back->begin(), back->begin() + static_cast<ptrdiff_t>(secret.size())), secret);

    const DWORD sequence = GetClipboardSequenceNumber();
    RECT hungRect{};
    GetWindowRect(hung, &hungRect);
    dropOn({hungRect.left + 20, (hungRect.top + hungRect.bottom) / 2});
    // While the pane keeps it waiting, the dialog still answers at once.
    DWORD_PTR answer = 0;
    EXPECT_TRUE(SendMessageTimeoutW(grabber, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 300, &answer));
    EXPECT_TRUE(WaitFor(
        [&] {
            return TextOf(GetDlgItem(grabber, insert_ids::kTxtClass)) ==
                   L"Internet Explorer_Server";
        },
        5000));
    Rest(5000);  // past every timeout of the reading
    EXPECT_EQ(TextOf(result), L"");
    EXPECT_EQ(GetClipboardSequenceNumber(), sequence);
    EXPECT_EQ(ClipboardText(owner.get()), L"Mine");
    TerminateProcess(program.process(), 0);
}

TEST_F(EditorEndToEnd, CtrlTOnZx99ShowsTheMainNoteAndResetsTheNumber) {
    Program program;
    HWND main = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (main = program.MainWindow()) && IsWindowVisible(main); }));
    HWND text = GetDlgItem(main, kIdText1);
    HWND zx = GetDlgItem(main, kIdTxtZnot);
    SendMessageTimeoutW(text, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"main"), SMTO_ABORTIFHUNG,
                        5000, nullptr);
    SendMessageTimeoutW(zx, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"99"), SMTO_ABORTIFHUNG, 5000,
                        nullptr);
    PostMessageW(GetDlgItem(main, kIdOption0 + 4), BM_CLICK, 0, 0);
    ASSERT_TRUE(WaitFor([&] { return TextOf(text) != L"main"; })) << "Zx 99 was not shown";
    Focus(main, text);
    vp::test::PressKeys({VK_CONTROL, 'T'});
    EXPECT_TRUE(WaitFor([&] { return TextOf(text) == L"main"; })) << "the main note was not shown";
    EXPECT_EQ(TextOf(zx), L"4");
    EXPECT_EQ(SendMessageW(GetDlgItem(main, kIdOption0), BM_GETCHECK, 0, 0), BST_CHECKED);
    TerminateProcess(program.process(), 0);
}

// A UTF-8 and a UTF-16 file opened from the command line show their text, and Ctrl+S after an
// edit writes them back in the encoding they came in.
TEST_F(EditorEndToEnd, UnicodeFilesAreSavedInTheirOwnEncoding) {
    struct Case {
        const char* name;
        std::string before, after;
        std::wstring shown;
    };
    const Case cases[] = {
        {"utf-8", "caf\xC3\xA9 \xE4\xB8\xAD", "caf\xC3\xA9 \xE4\xB8\xADx", L"caf\u00e9 \u4e2d"},
        {"utf-16", std::string("\xFF\xFE\x2D\x4E\xE9\0", 6),
         std::string("\xFF\xFE\x2D\x4E\xE9\0x\0", 8), L"\u4e2d\u00e9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::wstring file = notes_ + L"\\unicode.txt";
        WriteFileBytes(file, c.before);
        Program program(L"\"" + file + L"\"");
        HWND main = nullptr;
        ASSERT_TRUE(
            WaitFor([&] { return (main = program.MainWindow()) && IsWindowVisible(main); }));
        HWND text = GetDlgItem(main, kIdText1);
        ASSERT_TRUE(WaitFor([&] { return TextOf(text) == c.shown; })) << TextOf(text).size();
        SendMessageTimeoutW(text, EM_SETSEL, 100, 100, SMTO_ABORTIFHUNG, 5000, nullptr);
        Focus(main, text);
        vp::test::PressKeys({'X'});
        ASSERT_TRUE(WaitFor([&] { return TextOf(text) == c.shown + L"x"; }));
        vp::test::PressKeys({VK_CONTROL, 'S'});
        EXPECT_TRUE(WaitFor([&] { return ReadFileBytes(file) == c.after; }))
            << "the file was not written back in its encoding";
        TerminateProcess(program.process(), 0);
        WaitFor([&] { return !ProgramRunning(); }, 10000);
    }
}

// Files and text dragged from another program onto the note and onto the window around it.
TEST_F(EditorEndToEnd, DroppedFilesAndTextGoIntoTheNote) {
    ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
    const std::wstring file = notes_ + L"\\dropped.txt";
    WriteFileBytes(file, "first\r\nsecond");
    Program program;
    HWND main = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (main = program.MainWindow()) && IsWindowVisible(main); }));
    HWND text = GetDlgItem(main, kIdText1);

    // The program takes drops once its first paint is done: the first drag may come too early.
    const std::wstring files = file + L'\0' + L'\0';
    std::string drop(sizeof(DROPFILES), '\0');
    auto* head = reinterpret_cast<DROPFILES*>(drop.data());
    head->pFiles = sizeof(DROPFILES);
    head->fWide = TRUE;
    drop.append(reinterpret_cast<const char*>(files.c_str()), files.size() * sizeof(wchar_t));
    PutOnClipboard(CF_HDROP, drop.data(), drop.size());
    EXPECT_TRUE(WaitFor([&] { return DragClipboardTo(CentreOf(text)) == DROPEFFECT_COPY; }, 10000))
        << "the file drop was refused";
    EXPECT_TRUE(WaitFor([&] { return TextOf(text) == L"first\r\nsecond"; }, 5000))
        << "the dropped file did not become the main note";

    const std::wstring words = L"dropped words";
    PutOnClipboard(CF_UNICODETEXT, words.c_str(), (words.size() + 1) * sizeof(wchar_t));
    EXPECT_EQ(DragClipboardTo(CentreOf(text)), static_cast<DWORD>(DROPEFFECT_COPY));
    EXPECT_TRUE(WaitFor([&] { return TextOf(text) == L"first\r\nsecond dropped words"; }, 5000))
        << "text dropped on the note is appended after a space";
    // On the window's own area above the note (its title label).
    RECT note{};
    GetWindowRect(text, &note);
    RECT window{};
    GetWindowRect(main, &window);
    ASSERT_GT(note.top - window.top, 4);
    EXPECT_EQ(DragClipboardTo({(note.left + note.right) / 2, window.top + 3}),
              static_cast<DWORD>(DROPEFFECT_COPY));
    EXPECT_TRUE(
        WaitFor([&] { return TextOf(text).ends_with(L"dropped words dropped words"); }, 5000))
        << "text dropped on the window is appended too";
    TerminateProcess(program.process(), 0);
    OleUninitialize();
}

// With DDtext1 on, a press inside the selection may start dragging it: a plain click there must
// still only put the caret where it was clicked, also when the hand moves a pixel or two.
TEST_F(EditorEndToEnd, APlainClickInsideTheSelectionStillPlacesTheCaret) {
    WriteValue(L"DDtext1", L"1");
    Program program;
    HWND main = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (main = program.MainWindow()) && IsWindowVisible(main); }));
    HWND text = GetDlgItem(main, kIdText1);
    SendMessageTimeoutW(text, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"alpha beta gamma"),
                        SMTO_ABORTIFHUNG, 5000, nullptr);
    Focus(main, text);
    const POINT from = CharPoint(text, 2);
    for (const int jitter : {0, 1, 2}) {
        SCOPED_TRACE(jitter);
        SendMessageTimeoutW(text, EM_SETSEL, 0, 6, SMTO_ABORTIFHUNG, 5000, nullptr);
        vp::test::SendMouseMove(from.x, from.y);
        Sleep(200);
        vp::test::SendLeftButton(true);
        Sleep(100);
        if (jitter) {
            vp::test::SendMouseMove(from.x + jitter, from.y + jitter);
            Sleep(100);
        }
        vp::test::SendLeftButton(false);
        EXPECT_TRUE(WaitFor(
            [&] {
                return SelectionOf(text) == std::pair<DWORD, DWORD>{2, 2};
            },
            5000))
            << SelectionOf(text).first << "-" << SelectionOf(text).second;
        EXPECT_EQ(TextOf(text), L"alpha beta gamma");
        // Apart in time, so that the next click is not a double click.
        Sleep(GetDoubleClickTime() + 100);
    }
    TerminateProcess(program.process(), 0);
}

// The selection dragged with the mouse to another place of the note moves there; with Ctrl held
// at the drop it is copied. The dropped text is selected, and one Ctrl+Z takes it all back.
// Dropped back inside itself, nothing moves and the caret is placed there.
TEST_F(EditorEndToEnd, DraggingTheSelectionMovesItOrCopiesItWithCtrl) {
    WriteValue(L"DDtext1", L"1");
    Program program;
    HWND main = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (main = program.MainWindow()) && IsWindowVisible(main); }));
    HWND text = GetDlgItem(main, kIdText1);
    constexpr int kPastTheEnd = -1, kTitle = -2;
    struct Case {
        const char* name;
        std::pair<DWORD, DWORD> dragged;
        int to;  // the character where it is dropped
        bool ctrl;
        const wchar_t* after;
        std::pair<DWORD, DWORD> selected;
    };
    const Case cases[] = {
        {"to the end", {0, 6}, kPastTheEnd, false, L"beta gammaalpha ", {10, 16}},
        {"copied to the end", {0, 6}, kPastTheEnd, true, L"alpha beta gammaalpha ", {16, 22}},
        {"to the start", {11, 16}, 0, false, L"gammaalpha beta ", {0, 5}},
        // Let go inside itself: given up, and the caret goes there as after a click.
        {"back onto itself", {0, 6}, 4, false, L"alpha beta gamma", {4, 4}},
        // The window takes other programs' text, but not the note's own.
        {"onto the title", {0, 6}, kTitle, false, L"alpha beta gamma", {0, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SendMessageTimeoutW(text, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"alpha beta gamma"),
                            SMTO_ABORTIFHUNG, 5000, nullptr);
        SendMessageTimeoutW(text, EM_SETSEL, c.dragged.first, c.dragged.second, SMTO_ABORTIFHUNG,
                            5000, nullptr);
        Focus(main, text);
        POINT to = CharPoint(text, c.to < 0 ? 15 : c.to);
        if (c.to == kPastTheEnd) to.x += 30;  // beyond the last character, on its line
        if (c.to == kTitle) {
            RECT window{};
            GetWindowRect(main, &window);
            to.y = window.top + 3;
        }
        DragWithTheMouse(CharPoint(text, static_cast<int>(c.dragged.first) + 2), to, c.ctrl);
        EXPECT_TRUE(WaitFor([&] { return TextOf(text) == c.after; }, 5000)) << TextOf(text).c_str();
        EXPECT_EQ(SelectionOf(text), c.selected);
        vp::test::PressKeys({VK_CONTROL, 'Z'});
        EXPECT_TRUE(WaitFor([&] { return TextOf(text) == L"alpha beta gamma"; }, 5000))
            << "after undo: " << TextOf(text).c_str();
        Sleep(GetDoubleClickTime() + 100);
    }
    TerminateProcess(program.process(), 0);
}

// Another program's window that takes dropped text, as an editor does: moved without Ctrl,
// copied with it.
class TextTakingWindow : public IDropTarget {
  public:
    explicit TextTakingWindow(RECT at) {
        WNDCLASSW kind{};
        kind.lpfnWndProc = DefWindowProcW;
        kind.hInstance = GetModuleHandleW(nullptr);
        kind.lpszClassName = L"VpTestTextTaker";
        kind.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        kind.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        RegisterClassW(&kind);
        window_ =
            CreateWindowExW(WS_EX_TOPMOST, kind.lpszClassName, L"taker",
                            WS_POPUP | WS_BORDER | WS_VISIBLE, at.left, at.top, at.right - at.left,
                            at.bottom - at.top, nullptr, nullptr, kind.hInstance, nullptr);
        registered_ = window_ && SUCCEEDED(RegisterDragDrop(window_, this));
    }
    ~TextTakingWindow() {
        if (registered_) RevokeDragDrop(window_);
        if (window_) DestroyWindow(window_);
    }
    bool ready() const { return registered_; }
    HWND hwnd() const { return window_; }
    const std::wstring& taken() const { return taken_; }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
        if (!IsEqualIID(id, IID_IUnknown) && !IsEqualIID(id, IID_IDropTarget)) {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        *object = this;
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE DragEnter(IDataObject*, DWORD keys, POINTL, DWORD* effect) override {
        *effect = Chosen(keys, *effect);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE DragOver(DWORD keys, POINTL, DWORD* effect) override {
        *effect = Chosen(keys, *effect);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE DragLeave() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD keys, POINTL, DWORD* effect) override {
        FORMATETC format{CF_UNICODETEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
        STGMEDIUM medium{};
        if (FAILED(data->GetData(&format, &medium))) {
            *effect = DROPEFFECT_NONE;
            return S_OK;
        }
        taken_ = static_cast<const wchar_t*>(GlobalLock(medium.hGlobal));
        GlobalUnlock(medium.hGlobal);
        ReleaseStgMedium(&medium);
        offered_ = *effect;
        *effect = Chosen(keys, *effect);
        return S_OK;
    }
    DWORD offered() const { return offered_; }

  private:
    static DWORD Chosen(DWORD keys, DWORD offered) {
        const DWORD wanted = (keys & MK_CONTROL) ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
        return (offered & wanted) ? wanted : offered & DROPEFFECT_COPY;
    }
    DWORD offered_ = DROPEFFECT_NONE;
    HWND window_ = nullptr;
    bool registered_ = false;
    std::wstring taken_;
};

// The selection dragged out onto another program's window: that program gets the text, and a
// move takes it out of the note, while a copy (Ctrl) leaves it there. A locked note offers only
// a copy.
TEST_F(EditorEndToEnd, TextDraggedOutGoesToTheOtherProgramMovedOrCopied) {
    WriteValue(L"DDtext1", L"1");
    ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
    struct Case {
        const char* name;
        bool locked, ctrl;
        const wchar_t* left;
        DWORD offered;
    };
    constexpr DWORD kBoth = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    const Case cases[] = {
        {"moved", false, false, L"beta gamma", kBoth},
        {"copied", false, true, L"alpha beta gamma", kBoth},
        {"from a locked note", true, false, L"alpha beta gamma", DROPEFFECT_COPY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteValue(L"fLocked", c.locked ? L"1" : L"0");
        Program program;
        HWND main = nullptr;
        ASSERT_TRUE(
            WaitFor([&] { return (main = program.MainWindow()) && IsWindowVisible(main); }));
        HWND text = GetDlgItem(main, kIdText1);
        RECT window{};
        GetWindowRect(main, &window);
        // Beside the program's window, where the screen has room.
        const int left = window.right + 240 < GetSystemMetrics(SM_CXSCREEN) ? window.right + 20
                                                                            : window.left - 220;
        ASSERT_GE(left, 0) << "no room beside the program's window";
        TextTakingWindow taker({left, window.top, left + 200, window.top + 150});
        ASSERT_TRUE(taker.ready());
        SendMessageTimeoutW(text, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"alpha beta gamma"),
                            SMTO_ABORTIFHUNG, 5000, nullptr);
        SendMessageTimeoutW(text, EM_SETSEL, 0, 6, SMTO_ABORTIFHUNG, 5000, nullptr);
        Focus(main, text);
        DragWithTheMouse(CharPoint(text, 2), CentreOf(taker.hwnd()), c.ctrl);
        EXPECT_TRUE(WaitFor(
            [&] {
                vp::test::Pump();
                return taker.taken() == L"alpha ";
            },
            5000))
            << "taken: " << taker.taken().c_str();
        EXPECT_EQ(taker.offered(), c.offered);
        EXPECT_TRUE(WaitFor([&] { return TextOf(text) == c.left; }, 5000)) << TextOf(text).c_str();
        TerminateProcess(program.process(), 0);
        WaitFor([&] { return !ProgramRunning(); }, 10000);
    }
    OleUninitialize();
}

// Ctrl+P in the note, and passed on from the tree: the print dialog, or without a printer the
// print error message; the program goes on either way.
TEST_F(EditorEndToEnd, CtrlPOpensThePrintDialogOrSaysWhyNot) {
    WriteValue(L"Leist", L"2");  // the bar and the tree
    Program program;
    HWND main = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (main = program.MainWindow()) && IsWindowVisible(main); }));
    HWND text = GetDlgItem(main, kIdText1);
    SendMessageTimeoutW(text, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"to print"),
                        SMTO_ABORTIFHUNG, 5000, nullptr);
    HWND tree = FindWindowExW(main, nullptr, L"SysTreeView32", nullptr);
    for (HWND from : {text, tree}) {
        if (!from) {
            ADD_FAILURE() << "the tree is not shown";
            continue;
        }
        Focus(main, from);
        if (from == tree) {
            // The keys go where the real focus is: a click on the tree's empty lower part.
            RECT box{};
            GetWindowRect(tree, &box);
            vp::test::SendMouseMove(box.left + 8, box.bottom - 8);
            Sleep(100);
            vp::test::SendLeftButton(true);
            vp::test::SendLeftButton(false);
            Sleep(300);
        }
        vp::test::PressKeys({VK_CONTROL, 'P'});
        HWND box = program.WaitForBox(10000);
        ASSERT_NE(box, nullptr) << "Ctrl+P showed nothing";
        const std::wstring title = TextOf(box);
        const std::wstring words = BoxText(box);
        if (words.find(L"Print error: ") != std::wstring::npos) {
            Press(box, IDOK);
        } else {
            EXPECT_EQ(title, L"Print") << "neither the print dialog nor its error";
            Press(box, IDCANCEL);
        }
        EXPECT_TRUE(WaitFor([&] { return !IsWindow(box); }, 5000));
        Sleep(1000);
        EXPECT_EQ(program.Window(L"#32770", true), nullptr) << "a second box followed the first";
        EXPECT_TRUE(ProgramRunning());
    }
    TerminateProcess(program.process(), 0);
}

void HoldForLooking() {
    if (const char* hold = std::getenv("VP_HOLD_MS")) Sleep(static_cast<DWORD>(std::atoi(hold)));
}

// The note's context menu opens the search dialog in replace mode, the toolbar's run button in
// run mode: each shows its own fields.
TEST_F(EditorEndToEnd, ReplaceFromTheMenuAndTheRunBoxShowTheirOwnFields) {
    Program program;
    HWND main = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (main = program.MainWindow()) && IsWindowVisible(main); }));
    HWND text = GetDlgItem(main, kIdText1);
    SendMessageTimeoutW(text, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"one two three"),
                        SMTO_ABORTIFHUNG, 5000, nullptr);
    Focus(main, text);
    vp::test::PressKeys({VK_APPS});
    ASSERT_NE(OwnPopupMenu(program), nullptr);
    HoldForLooking();
    // Font, Unit converter, Read aloud, Locked, Undo, Cut, Copy, Paste, Delete, Select all,
    // Find, Replace.
    for (int i = 0; i < 12; ++i) vp::test::PressKeys({VK_DOWN});
    vp::test::PressKeys({VK_RETURN});
    HWND dialog = program.WaitForWindow(L"#32770", 10000, true);
    ASSERT_NE(dialog, nullptr) << "Replace opened no dialog";
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(dialog, vp::kIdReplacement)));
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(dialog, vp::kIdSearchTerm)));
    HoldForLooking();
    Press(dialog, IDCANCEL);
    ASSERT_TRUE(WaitFor([&] { return !IsWindowVisible(dialog); }, 5000));

    HWND run = nullptr;
    for (HWND child = FindWindowExW(main, nullptr, L"Button", nullptr); child;
         child = FindWindowExW(main, child, L"Button", nullptr)) {
        if (TextOf(child) == L"\x25B6") run = child;
    }
    ASSERT_NE(run, nullptr);
    PostMessageW(run, BM_CLICK, 0, 0);
    ASSERT_TRUE(WaitFor([&] {
        dialog = program.Window(L"#32770", true);
        return dialog && TextOf(dialog) == L"Run";
    })) << "the run button opened no run box";
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, vp::kIdReplacement)));
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(dialog, vp::kIdSearchTerm)));
    HoldForLooking();
    Press(dialog, IDCANCEL);
    TerminateProcess(program.process(), 0);
}

}  // namespace
