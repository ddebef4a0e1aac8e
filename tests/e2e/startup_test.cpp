// Starts the real vellumpad.exe and drives it from outside, as another program on the user's
// machine would: through the registry, the command box and the windows it shows.
#include <windows.h>
#include <commctrl.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include "core/ui/main_window_ids.h"
#include "support/e2e_support.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace vp::e2e;

HWND NoteOf(HWND mainWindow) { return GetDlgItem(mainWindow, vp::main_window::kIdText1); }

class Startup : public ::testing::Test {
  protected:
    void SetUp() override {
        // The first start registers an autostart entry, so a new Wine session may have started
        // the program already: end it, and remove the entry, before each test.
        EndRunningProgramAndClearStore();
        ASSERT_FALSE(ProgramRunning()) << "an earlier instance is still running";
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
            if (HWND question = program.WaitForBox(3000)) Press(question, IDNO);
        }
        sender.join();
        ASSERT_TRUE(program.Ended(20000));
    }
    std::wstring notes_;
};

TEST_F(Startup, FirstStartWritesTheStoreOffersHelpAndExitsCleanly) {
    // The default notes folder is the prefix's own My Documents\Vellumpad (the test prefixes
    // have real user folders, not links to the Unix home): empty it, so an earlier run's side
    // notes or rescue file cannot show up here.
    wchar_t documents[MAX_PATH] = {};
    ASSERT_TRUE(SUCCEEDED(SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, 0, documents)));
    const std::wstring standard = FreshFolder(std::wstring(documents) + L"\\Vellumpad");
    Program program;
    ASSERT_TRUE(program.started());
    HWND question = program.WaitForBox();
    ASSERT_NE(nullptr, question) << "the help offer did not appear";
    EXPECT_NE(std::wstring::npos, BoxText(question).find(L"readme.txt"));

    EXPECT_EQ(L"ja", ReadValue(L"f"));
    EXPECT_EQ(L"5.5.53", ReadValue(L"lVer"));
    EXPECT_EQ(L"51", ReadValue(L"StdNotiz"));
    EXPECT_EQ(L"2", ReadValue(L"zzKMax"));
    EXPECT_NE(std::wstring::npos, ReadValue(L"zzK1").find(L";1;2;"));
    EXPECT_NE(std::wstring::npos, ReadValue(L"zzK2").find(L";3;4;"));
    EXPECT_EQ(L"3", ReadValue(L"freqAutosave"));
    const std::wstring folder = ReadValue(L"FldrSavNotZw");
    EXPECT_EQ(standard, folder);
    EXPECT_TRUE(GetFileAttributesW(folder.c_str()) & FILE_ATTRIBUTE_DIRECTORY) << folder;
    EXPECT_TRUE(FileExists(folder + L"\\quicktmp.004"));
    HWND box = CommandBox();
    ASSERT_TRUE(IsWindow(box));
    EXPECT_EQ(program.MainWindow(), GetAncestor(box, GA_ROOT));

    // "No" opens the help file in the main note.
    Press(question, IDNO);
    HWND main = program.MainWindow();
    ASSERT_TRUE(WaitFor([&] { return IsWindowVisible(main) != 0; }));
    EXPECT_TRUE(WaitFor([&] { return TextOf(NoteOf(main)).find(L"Vellumpad") == 0; }));
    EXPECT_TRUE(GetWindowLongW(main, GWL_EXSTYLE) & WS_EX_TOPMOST);
    // The first category is open, the second closed, though the first start stores "0".
    HWND tree = GetDlgItem(main, 101);
    const auto category = [tree](int index) {
        auto item = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0));
        for (int i = 0; i < index; ++i) {
            item = reinterpret_cast<HTREEITEM>(
                SendMessageW(tree, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(item)));
        }
        return reinterpret_cast<WPARAM>(item);
    };
    EXPECT_TRUE(SendMessageW(tree, TVM_GETITEMSTATE, category(1), TVIS_EXPANDED) & TVIS_EXPANDED);
    EXPECT_FALSE(SendMessageW(tree, TVM_GETITEMSTATE, category(2), TVIS_EXPANDED) & TVIS_EXPANDED);

    ExitThroughCommandBox(program);
    EXPECT_EQ(L"1", ReadValue(L"NodeCollapse"));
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
    // Dropping onto the tree is set up after the first paint: asleep, it is ready all the same.
    HWND tree = FindWindowExW(main, nullptr, WC_TREEVIEWW, nullptr);
    ASSERT_NE(nullptr, tree);
    EXPECT_TRUE(WaitFor([&] { return GetPropW(tree, L"OleDropTargetInterface") != nullptr; }))
        << "the tree takes no drops";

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
    EXPECT_NE(std::wstring::npos, BoxText(error).find(L"VDDE Communication Error"));
    EXPECT_FALSE(done) << "the sender waits until the message is answered";
    Press(error, IDOK);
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
    Press(question, IDCANCEL);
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

bool Topmost(HWND window) { return (GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; }

// The exit questions take the window out of the topmost layer for a while; that must change
// neither the setting written at exit nor the window after a cancelled exit or the next wake.
TEST_F(Startup, AlwaysOnTopSurvivesACancelledExitAnExitAndTheNextWake) {
    PrepareStore(true);
    WriteValue(L"vor", L"1");
    {
        Program program;
        ASSERT_TRUE(WaitFor([&] { return IsWindow(CommandBox()); }));
        HWND main = program.MainWindow();
        ASSERT_TRUE(WaitFor([&] { return IsWindowVisible(main) != 0; }));
        HWND note = NoteOf(main);
        SendMessageW(note, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"keep me"));
        SendMessageW(note, EM_SETMODIFY, TRUE, 0);
        HWND box = CommandBox();
        std::thread sender([box] { Send(box, "yVP4/beend", 60000); });
        HWND question = program.WaitForBox(20000);
        ASSERT_NE(question, nullptr);
        Press(question, IDCANCEL);
        sender.join();
        EXPECT_FALSE(program.Ended(500));
        EXPECT_TRUE(WaitFor([&] { return Topmost(main); }, 3000)) << "not on top after Cancel";
        ExitThroughCommandBox(program);
    }
    EXPECT_EQ(L"1", ReadValue(L"vor"));

    WriteValue(L"StartNoSleep", L"0");
    Program program;
    ASSERT_TRUE(WaitFor([&] { return IsWindow(CommandBox()); }));
    HWND main = program.MainWindow();
    Sleep(500);
    ASSERT_FALSE(IsWindowVisible(main)) << "expected to sleep after start";
    const std::wstring file = notes_ + L"\\wake.txt";
    WriteFileBytes(file, "wake up");
    Program second(L"\"" + file + L"\"");
    EXPECT_TRUE(second.Ended(15000));
    ASSERT_TRUE(WaitFor([&] { return IsWindowVisible(main) != 0; }));
    EXPECT_TRUE(Topmost(main)) << "not on top after the wake";
    ExitThroughCommandBox(program);
    EXPECT_EQ(L"1", ReadValue(L"vor"));
}

// Exit writes the note font, the lock and the volume switch as the window holds them: what
// start-up read comes back unchanged, and what was missing is written from the window.
TEST_F(Startup, ExitWritesTheNoteFontLockAndVolumeSwitch) {
    PrepareStore(true);
    WriteValue(L"fNam", L"Courier New");
    WriteValue(L"fSize", L"12.5");
    WriteValue(L"fBold", L"1");
    WriteValue(L"fLocked", L"1");
    WriteValue(L"laut", L"1");
    {
        Program program;
        ASSERT_TRUE(WaitFor([&] { return IsWindow(CommandBox()); }));
        ExitThroughCommandBox(program);
    }
    EXPECT_EQ(L"Courier New", ReadValue(L"fNam"));
    EXPECT_EQ(L"12.5", ReadValue(L"fSize"));
    EXPECT_EQ(L"1", ReadValue(L"fBold"));
    EXPECT_EQ(L"0", ReadValue(L"fItal"));
    EXPECT_NE(L"<missing>", ReadValue(L"fChar"));
    EXPECT_EQ(L"1", ReadValue(L"fLocked"));
    EXPECT_EQ(L"1", ReadValue(L"laut"));
}

// The donation request at the 50th start speaks the chosen language, and "don't ask again"
// stops it for good.
TEST_F(Startup, DonationRequestSpeaksTheChosenLanguageAndCanBeDeclinedForGood) {
    PrepareStore(true);
    WriteValue(L"lang", L"1900");  // French
    WriteValue(L"gesStart", L"49");
    Program program;
    HWND box = program.WaitForBox(20000);
    ASSERT_NE(box, nullptr) << "no donation request";
    // The buttons get their captions once the box is up.
    std::wstring text;
    EXPECT_TRUE(WaitFor(
        [&] {
            text = BoxText(box);
            return text.find(L"Ne plus &demander") != std::wstring::npos;
        },
        5000))
        << text;
    EXPECT_NE(text.find(L"Vous avez maintenant d\u00e9marr\u00e9 Vellumpad 50 fois"),
              std::wstring::npos)
        << text;
    EXPECT_EQ(text.find(L"\\n"), std::wstring::npos) << "a line break shown as \\n";
    Press(box, IDCANCEL);
    ASSERT_TRUE(WaitFor([&] { return ReadValue(L"NoDonation") == L"1"; }, 10000));
    ExitThroughCommandBox(program);
}

}  // namespace
