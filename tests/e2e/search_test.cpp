// Find through all notes as the user meets it in the real vellumpad.exe: Ctrl+F in the main
// note opens the search dialog, Find goes on to the side note holding the term, F3 finds the
// next hit, and a broken regular expression is answered with a message while the dialog stays.
#include <windows.h>

#include <gtest/gtest.h>

#include "core/ui/main_window_ids.h"
#include "search/ui/search_dialog.h"
#include "support/e2e_support.h"
#include "support/system_input.h"

using vp::main_window::kIdText1;
namespace {

using namespace vp::e2e;

constexpr int kTerm = vp::kIdSearchTerm, kAllNotes = vp::kIdAllNotes, kRegex = vp::kIdRegex;

HWND WaitForOwnDialog(const Program& program, bool withTerm, int milliseconds = 20000) {
    HWND found = nullptr;
    WaitFor(
        [&] {
            for (HWND window = FindWindowExW(nullptr, nullptr, L"#32770", nullptr); window;
                 window = FindWindowExW(nullptr, window, L"#32770", nullptr)) {
                DWORD pid = 0;
                GetWindowThreadProcessId(window, &pid);
                if (pid == program.id() && IsWindowVisible(window) &&
                    (GetDlgItem(window, kTerm) != nullptr) == withTerm) {
                    found = window;
                    return true;
                }
            }
            return false;
        },
        milliseconds);
    return found;
}

std::pair<DWORD, DWORD> Selection(HWND edit) {
    DWORD_PTR result = 0;
    SendMessageTimeoutW(edit, EM_GETSEL, 0, 0, SMTO_ABORTIFHUNG, 5000, &result);
    return {LOWORD(result), HIWORD(result)};
}

void SetText(HWND control, const std::wstring& text) {
    SendMessageTimeoutW(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()),
                        SMTO_ABORTIFHUNG, 5000, nullptr);
}

void Check(HWND dialog, int id, bool on) {
    SendMessageTimeoutW(GetDlgItem(dialog, id), BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0,
                        SMTO_ABORTIFHUNG, 5000, nullptr);
    // What a click tells the dialog: the next Find starts a new search.
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

class SearchEndToEnd : public ::testing::Test {
  protected:
    void SetUp() override {
        EndRunningProgramAndClearStore();
        ASSERT_FALSE(ProgramRunning());
        notes_ = FreshTempFolder(L"vp-e2e-search");
        WriteInstalledStart(notes_);
        WriteValue(L"zzK1", L"Work;5;7;");
        WriteValue(L"zzKMax", L"1");
        WriteValue(L"NodeCollapse", L"1");
        WriteValue(L"zzNot5", L"\tFive");
        WriteValue(L"zzNot7", L"\tSeven");
        WriteFileBytes(notes_ + L"\\quicktmp.005", "nothing here");
        WriteFileBytes(notes_ + L"\\quicktmp.007", "alpha Needle beta needle");
    }
    void TearDown() override { RegDeleteTreeW(HKEY_CURRENT_USER, kKey); }
    std::wstring notes_;
};

TEST_F(SearchEndToEnd, CtrlFFindsTheTermInASideNoteAndF3GoesOn) {
    Program program;
    HWND main = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (main = program.MainWindow()) && IsWindowVisible(main); }));
    HWND text = GetDlgItem(main, kIdText1);
    SetText(text, L"the main note");
    SetForegroundWindow(main);
    PostMessageW(main, WM_NULL, 0, 0);
    WaitFor([&] { return GetForegroundWindow() == main; }, 5000);
    SendMessageTimeoutW(text, WM_SETFOCUS, 0, 0, SMTO_ABORTIFHUNG, 5000, nullptr);
    vp::test::PressKeys({VK_CONTROL, 'F'});
    HWND dialog = WaitForOwnDialog(program, true);
    ASSERT_NE(dialog, nullptr) << "Ctrl+F opened no search dialog";

    SetText(GetDlgItem(dialog, kTerm), L"needle");
    Check(dialog, kAllNotes, true);
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
    ASSERT_TRUE(WaitFor([&] { return TextOf(text) == L"alpha Needle beta needle"; }))
        << "the search did not go on to note 7";
    ASSERT_TRUE(WaitFor([&] { return Selection(text) == std::make_pair(DWORD(6), DWORD(12)); }));

    // F3 in the dialog: the next hit in the same note.
    SetForegroundWindow(dialog);
    WaitFor([&] { return GetForegroundWindow() == dialog; }, 5000);
    vp::test::PressKeys({VK_F3});
    EXPECT_TRUE(WaitFor([&] { return Selection(text) == std::make_pair(DWORD(18), DWORD(24)); }))
        << Selection(text).first;

    // A broken regular expression: a message, and the dialog stays open.
    Check(dialog, kRegex, true);
    SetText(GetDlgItem(dialog, kTerm), L"[a-");
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
    HWND box = WaitForOwnDialog(program, false);
    ASSERT_NE(box, nullptr) << "no message for the broken pattern";
    const std::wstring message = BoxText(box);
    EXPECT_TRUE(message.find(L"Error: ") != std::wstring::npos ||
                message.find(L"Fehler: ") != std::wstring::npos);
    EXPECT_NE(message.find(L"[a-"), std::wstring::npos) << "the message does not show the pattern";
    Press(box, IDOK);
    EXPECT_TRUE(WaitFor([&] { return !IsWindow(box); }, 5000));
    EXPECT_TRUE(IsWindowVisible(dialog));
    // The search history and the option bits are kept when the dialog closes.
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL)));
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(dialog); }));
    EXPECT_EQ(ReadValue(L"MRUsuch0"), L"[a-");
    EXPECT_EQ(ReadValue(L"MRUsuch1"), L"needle");
    EXPECT_EQ(ReadValue(L"searchsetMRU"), L"6");
    TerminateProcess(program.process(), 0);
}

}  // namespace
