// Text from screen against a second process (screen_target_helper.cpp): its edit box, list box,
// list view and tree view read from outside; a browser pane read through the clipboard, one that
// copies late and one that never answers; the dialog's drop point and Insert; a target that dies
// during the read.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "core/text_catalogue.h"
#include "platform/handles.h"
#include "support/clipboard_contents.h"
#include "texts/text_ids.h"
#include "tools/ui/screen_text_reader.h"
#include "tools/ui/text_from_screen_dialog.h"

namespace vp::tools {
namespace {

class TargetProcess {
  public:
    explicit TargetProcess(const std::wstring& arguments = L"") {
        wchar_t path[MAX_PATH] = {};
        GetModuleFileNameW(nullptr, path, MAX_PATH);
        std::wstring command =
            L"\"" +
            (std::filesystem::path(path).parent_path() / L"vp_screen_target.exe").wstring() +
            L"\" " + arguments;
        STARTUPINFOW startup{};
        startup.cb = sizeof(startup);
        if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                            &startup, &process_))
            return;
        WaitForInputIdle(process_.hProcess, 20000);
        for (int i = 0; i < 400 && !window_; ++i) {
            HWND found = nullptr;
            while ((found = FindWindowExW(nullptr, found, L"VpScreenTarget", nullptr))) {
                DWORD owner = 0;
                GetWindowThreadProcessId(found, &owner);
                if (owner == process_.dwProcessId) window_ = found;
            }
            if (!window_) Sleep(50);
        }
    }
    ~TargetProcess() {
        if (!process_.hProcess) return;
        TerminateProcess(process_.hProcess, 0);
        WaitForSingleObject(process_.hProcess, 5000);
        CloseHandle(process_.hProcess);
        CloseHandle(process_.hThread);
    }
    HWND window() const { return window_; }
    HWND control(int id) const { return GetDlgItem(window_, id); }
    HANDLE process() const { return process_.hProcess; }
    ScreenTarget Target(int id) const {
        RECT rect{};
        GetWindowRect(control(id), &rect);
        return TargetAt({(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2});
    }

  private:
    PROCESS_INFORMATION process_{};
    HWND window_ = nullptr;
};

TEST(TextFromScreen, ReadsTheControlsOfAnotherProcess) {
    TargetProcess helper;
    ASSERT_NE(helper.window(), nullptr) << "the helper process did not show its window";

    const ScreenTarget edit = helper.Target(1);
    EXPECT_EQ(edit.window, helper.control(1));  // the deepest child under the point
    EXPECT_EQ(edit.processName, L"vp_screen_target.exe");
    const ScreenRead editRead = ReadScreenTarget(edit, ReadMethod::kByKind);
    EXPECT_EQ(editRead.text, L"An edit box's text");
    EXPECT_TRUE(editRead.plainText);

    EXPECT_EQ(ReadScreenTarget(helper.Target(2), ReadMethod::kByKind).text,
              L"First item\r\nSecond item\r\nThird item\r\n");
    EXPECT_EQ(ReadScreenTarget(helper.Target(3), ReadMethod::kByKind).text,
              L"a.txt\t12\tText\r\nb.png\t3400\tPicture\r\n");
    EXPECT_EQ(ReadScreenTarget(helper.Target(4), ReadMethod::kByKind).text,
              L"Root\r\nChild one\r\nChild two\r\nGrandchild\r\nSecond root\r\n");
    // The helper is still well after being read.
    EXPECT_EQ(WaitForSingleObject(helper.process(), 0), WAIT_TIMEOUT);
}

// The helper process and the user's clipboard before a browser pane is read through it: a
// text, a picture and a private format, owned by a window of this thread.
class BrowserPaneRead : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NE(helper.window(), nullptr) << "the helper process did not show its window";
        ASSERT_TRUE(test::FillClipboard(owner.get(), {{CF_UNICODETEXT, test::TextBytes(kUsersText)},
                                                      {CF_DIB, test::SmallPicture()},
                                                      {test::PrivateFormat(), kSecret}}));
    }

    // Everything SetUp put on the clipboard is there as it was.
    void ExpectUsersClipboard() const {
        EXPECT_EQ(test::ClipboardText(owner.get()), kUsersText);
        const auto picture = test::ClipboardFormat(owner.get(), CF_DIB);
        ASSERT_TRUE(picture);
        EXPECT_EQ(test::DibPixels(*picture), test::DibPixels(test::SmallPicture()));
        const auto back = test::ClipboardFormat(owner.get(), test::PrivateFormat());
        ASSERT_TRUE(back);
        EXPECT_EQ(
            test::Bytes(back->begin(), back->begin() + static_cast<ptrdiff_t>(kSecret.size())),
            kSecret);
    }

    static constexpr wchar_t kUsersText[] = L"The user's own text";
    const test::Bytes kSecret = {9, 8, 7, 0, 6};
    TargetProcess helper;
    win::UniqueWindow owner{
        CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr)};
};

// A browser pane is asked to select all and copy; its text comes from the clipboard, and the
// user's clipboard is back as it was afterwards, also when the pane never answers.
TEST_F(BrowserPaneRead, ItsTextComesThroughTheClipboardAndTheUsersClipboardComesBack) {
    const ScreenTarget pane = helper.Target(6);
    ASSERT_EQ(pane.className, L"Internet Explorer_Server");
    const ScreenRead read = ReadScreenTarget(pane, ReadMethod::kByKind);
    EXPECT_EQ(read.text, L"Page heading\r\nA paragraph of the page.");
    EXPECT_FALSE(read.plainText);
    ExpectUsersClipboard();

    // A pane whose thread never looks at its messages: nothing, within the timeouts, and the
    // clipboard untouched.
    // The helper makes this pane on a thread of its own, which may still be starting.
    HWND hung = nullptr;
    for (const ULONGLONG until = GetTickCount64() + 10000; !hung && GetTickCount64() < until;
         Sleep(20)) {
        for (HWND found = nullptr;
             (found = FindWindowExW(nullptr, found, L"Internet Explorer_Server", L"Hung pane"));) {
            DWORD process = 0;
            GetWindowThreadProcessId(found, &process);
            if (process == GetProcessId(helper.process())) hung = found;
        }
    }
    ASSERT_NE(hung, nullptr);
    const DWORD sequence = GetClipboardSequenceNumber();
    const ULONGLONG start = GetTickCount64();
    ScreenTarget hungPane;
    hungPane.window = hung;
    hungPane.className = L"Internet Explorer_Server";
    EXPECT_EQ(ReadScreenTarget(hungPane, ReadMethod::kByKind).text, L"");
    EXPECT_LT(GetTickCount64() - start, 8000u);
    EXPECT_EQ(GetClipboardSequenceNumber(), sequence);
    ExpectUsersClipboard();
}

// A pane that carries out the copy only after the reading gave up on it: its late copy is
// undone, and the user's clipboard is back.
TEST_F(BrowserPaneRead, ALateCopyIsUndone) {
    const ScreenTarget late = helper.Target(7);
    ASSERT_EQ(late.className, L"Internet Explorer_Server");
    EXPECT_EQ(ReadScreenTarget(late, ReadMethod::kByKind).text, L"");

    // The clipboard's owner (this thread) is asked to let go when the pane empties it.
    const auto pumpUntil = [](const auto& done, int milliseconds) {
        for (const ULONGLONG until = GetTickCount64() + static_cast<ULONGLONG>(milliseconds);
             GetTickCount64() < until; Sleep(10)) {
            MSG message;
            while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
            if (done()) return true;
        }
        return false;
    };
    wchar_t title[32] = {};
    ASSERT_TRUE(pumpUntil(
        [&] {
            GetWindowTextW(helper.control(7), title, 32);
            return std::wstring(title) == L"Copied late";
        },
        10000))
        << "the pane never made its late copy";
    EXPECT_TRUE(pumpUntil([&] { return test::ClipboardText(owner.get()) == kUsersText; }, 3000))
        << "the clipboard holds: " << test::ClipboardText(owner.get()).c_str();
    ExpectUsersClipboard();
}

TEST(TextFromScreen, ATargetThatDiesDuringTheReadEndsIt) {
    TargetProcess helper(L"big");
    ASSERT_NE(helper.window(), nullptr);
    const ScreenTarget big = helper.Target(5);
    ASSERT_EQ(big.className, L"ListBox");
    std::thread killer([&] {
        Sleep(30);
        TerminateProcess(helper.process(), 0);
    });
    const ScreenRead read = ReadScreenTarget(big, ReadMethod::kByKind);
    killer.join();
    // Whatever was read before the end, line by line; never more than there was.
    EXPECT_LT(read.text.size(), 30000u * 13u);
    if (!read.text.empty()) {
        EXPECT_EQ(read.text.rfind(L"Line 0\r\n", 0), 0u);
    }
    // A window that is gone reads as nothing.
    WaitForSingleObject(helper.process(), 5000);
    EXPECT_EQ(ReadScreenTarget(big, ReadMethod::kByKind).text, L"");
    EXPECT_EQ(ReadScreenTarget(big, ReadMethod::kAccessibility).text, L"");
}

TEST(TextFromScreen, DialogReadsTheDropPointAndInserts) {
    TargetProcess helper;
    ASSERT_NE(helper.window(), nullptr);
    TextCatalogue texts;
    texts.SetLanguage(lang::kEnglish);
    std::wstring inserted, status;
    TextFromScreenHost host;
    host.insert = [&](const std::wstring& text) { inserted = text; };
    host.status = [&](const std::wstring& text) { status = text; };
    TextFromScreenDialog dialog(texts, host);
    dialog.onOpen = [&](TextFromScreenDialog& open) {
        RECT list{};
        GetWindowRect(helper.control(2), &list);
        open.ReadAt({list.left + 20, list.top + 20});
        EXPECT_EQ(open.target(), helper.control(2));
        // The reading runs beside the dialog, which keeps answering meanwhile.
        MSG message;
        for (const ULONGLONG until = GetTickCount64() + 10000;
             open.reading() && GetTickCount64() < until;) {
            while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
            Sleep(5);
        }
        EXPECT_FALSE(open.reading());
        wchar_t text[256] = {};
        GetWindowTextW(open.Control(insert_ids::kText1), text, 256);
        EXPECT_EQ(std::wstring(text), L"First item\r\nSecond item\r\nThird item\r\n");
        GetWindowTextW(open.Control(insert_ids::kTxtClass), text, 256);
        EXPECT_EQ(std::wstring(text), L"ListBox");
        if (const char* hold = std::getenv("VP_HOLD_MS")) {
            SendMessageW(open.hwnd(), WM_COMMAND, insert_ids::kCmdAdvanced, 0);
            ShowWindow(open.hwnd(), SW_SHOW);
            const DWORD until = GetTickCount() + static_cast<DWORD>(std::atoi(hold));
            MSG message;
            while (GetTickCount() < until) {
                while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
                Sleep(10);
            }
        }
        SendDlgItemMessageW(open.hwnd(), insert_ids::kCmdIns, BM_CLICK, 0, 0);
        GetWindowTextW(open.Control(insert_ids::kText1), text, 256);
        EXPECT_EQ(std::wstring(text), L"");  // emptied; the dialog stays open
        SendMessageW(open.hwnd(), WM_COMMAND, IDCANCEL, 0);
    };
    dialog.Run(nullptr);
    EXPECT_EQ(inserted, L"First item\r\nSecond item\r\nThird item\r\n");
    EXPECT_EQ(status, texts.GetText(kTextTextSuccessfullyInserted));
}

}  // namespace
}  // namespace vp::tools
