// The end of a run as Windows ends it (log-off, shutdown) against the program's own Exit: the
// clipboard kept over the restart, and nothing kept when the user exits.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>

#include "support/e2e_support.h"

namespace {

using namespace vp::e2e;

// Fixture that runs the real program against a fresh notes folder and reads and writes the
// clipboard itself, so the test can see what survives the end of a run.
class Shutdown : public ::testing::Test {
  protected:
    void SetUp() override {
        EndRunningProgramAndClearStore();
        ASSERT_FALSE(ProgramRunning()) << "an earlier instance is still running";
        notes_ = FreshTempFolder(L"vp-e2e-shutdown");
        // A message-only window, never shown, that opens the clipboard for this process; PutText
        // and ClipboardText both need it, so it lives from SetUp to TearDown.
        owner_ = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr,
                                 nullptr);
        ASSERT_TRUE(owner_);
        WriteValue(L"f", L"ja");
        WriteValue(L"lVer", L"5.5.53");
        WriteValue(L"FldrSavNotZw", notes_);
        WriteValue(L"StartNoSleep", L"1");
        WriteValue(L"clp", L"1");
    }
    void TearDown() override {
        // Empties the clipboard so the copied text does not carry over into later tests.
        PutText(L"");
        DestroyWindow(owner_);
    }

    void PutText(const std::wstring& text) {
        // The program may hold the clipboard at the same moment, so opening is retried for up to
        // five seconds.
        ASSERT_TRUE(WaitFor([&] { return OpenClipboard(owner_) != FALSE; }, 5000));
        EmptyClipboard();
        if (!text.empty()) {
            // The size includes the terminating zero: "ab" is 3 wide characters, 6 bytes.
            const size_t bytes = (text.size() + 1) * sizeof(wchar_t);
            HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes);
            std::memcpy(GlobalLock(block), text.c_str(), bytes);
            GlobalUnlock(block);
            // Once SetClipboardData takes the block, the system owns it, so it is not freed here.
            SetClipboardData(CF_UNICODETEXT, block);
        }
        CloseClipboard();
    }
    std::wstring ClipboardText() {
        std::wstring text = L"<none>";
        if (!OpenClipboard(owner_)) return L"<busy>";
        if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
            text = static_cast<const wchar_t*>(GlobalLock(data));
            GlobalUnlock(data);
        }
        CloseClipboard();
        return text;
    }
    HWND StartAndWaitForWindow(Program& program) {
        EXPECT_TRUE(program.started());
        HWND main = nullptr;
        EXPECT_TRUE(WaitFor([&] {
            main = program.MainWindow();
            // Also waits for the command box, because the test later ends the program through it.
            return main && IsWindowVisible(main) && IsWindow(CommandBox());
        }));
        return main;
    }
    std::wstring TextFile() const { return notes_ + L"\\vclptemp.$$$"; }

    std::wstring notes_;
    HWND owner_ = nullptr;
};

TEST_F(Shutdown, WindowsEndingKeepsTheClipboardAndTheNextStartPutsItBack) {
    const std::wstring copied = L"Copied before log-off: Grüße \u0141\u00F3d\u017A";
    {
        Program program;
        HWND main = StartAndWaitForWindow(program);
        ASSERT_TRUE(main);
        PutText(copied);
        // Windows asks every program whether the session may end.
        DWORD_PTR agreed = 0;
        // The query goes from another thread with a 30-second timeout, so a program that never
        // answers cannot hang the test; agreed gets the reply.
        std::thread windows([&] {
            SendMessageTimeoutW(main, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, SMTO_NORMAL, 30000,
                                &agreed);
        });
        windows.join();
        EXPECT_EQ(TRUE, agreed);
        ASSERT_TRUE(program.Ended(20000));
    }
    EXPECT_TRUE(FileExists(TextFile()));

    PutText(L"");  // the new session starts with an empty clipboard
    Program next;
    ASSERT_TRUE(StartAndWaitForWindow(next));
    // The next start reads the kept text back and removes the file.
    EXPECT_TRUE(WaitFor([&] { return !FileExists(TextFile()); }));
    EXPECT_EQ(copied, ClipboardText());

    std::thread sender([] { Send(CommandBox(), "yVP4/beend", 60000); });
    sender.join();
    ASSERT_TRUE(next.Ended(20000));
    EXPECT_FALSE(FileExists(TextFile())) << "the program's own Exit keeps nothing";
    EXPECT_EQ(copied, ClipboardText());
}

}  // namespace
