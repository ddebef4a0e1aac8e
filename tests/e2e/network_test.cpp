// Texts and files from another computer: a plain socket client sends to the running program on
// TCP port 58178, as a Vellumpad on another computer would, and the user inserts or saves what
// came through the network window.
#include <winsock2.h>
#include <windows.h>
#include <psapi.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <string_view>
#include <thread>

#include "core/ui/main_window.h"
#include "net/ui/net_ids.h"
#include "core/ui/main_window_ids.h"
#include "support/e2e_support.h"
#include "support/system_input.h"
#include "support/tcp_client.h"

using vp::main_window::kIdText1;
namespace {

using namespace vp::e2e;
namespace net = vp::net;

constexpr uint16_t kPort = 58178;

SOCKET Connect() { return vp::test::ConnectToLoopback(kPort); }

// One connection: the pieces go out as TCP chunks of their own, then the client waits for the
// receiver to close.
void SendMessagePieces(const std::vector<std::string>& pieces) {
    ASSERT_TRUE(vp::test::SendPieces(kPort, pieces));
}

struct Search {
    const wchar_t* text;
    HWND found = nullptr;
};
BOOL CALLBACK FindEdit(HWND window, LPARAM param) {
    auto* search = reinterpret_cast<Search*>(param);
    wchar_t className[16] = {};
    GetClassNameW(window, className, 16);
    if (lstrcmpiW(className, L"Edit") == 0 && TextOf(window) == search->text) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}
HWND FindProposal(HWND dialog, const wchar_t* text) {
    Search search{text};
    EnumChildWindows(dialog, &FindEdit, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

class Network : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        WSADATA data;
        WSAStartup(MAKEWORD(2, 2), &data);
    }
    void SetUp() override {
        EndRunningProgramAndClearStore();
        ASSERT_FALSE(ProgramRunning()) << "an earlier instance is still running";
        notes_ = FreshTempFolder(L"vp-e2e-network");
        WriteValue(L"f", L"ja");
        WriteValue(L"lVer", L"5.5.53");
        WriteValue(L"lang", L"400");
        WriteValue(L"FldrSavNotZw", notes_);
        WriteValue(L"StartNoSleep", L"1");
        WriteValue(L"RecvAuto", L"1");
    }

    // Starts the program and waits until it listens.
    void Start() {
        program_ = std::make_unique<Program>();
        ASSERT_TRUE(program_->started());
        ASSERT_TRUE(WaitFor([&] {
            main_ = program_->MainWindow();
            return main_ && IsWindowVisible(main_);
        }));
        ASSERT_TRUE(WaitFor([] {
            SOCKET probe = Connect();
            if (probe == INVALID_SOCKET) return false;
            closesocket(probe);  // an empty connection: no message
            return true;
        }));
    }
    // Starts the program as it normally runs, asleep, and waits until it listens.
    void StartAsleep() {
        WriteValue(L"StartNoSleep", L"0");
        program_ = std::make_unique<Program>();
        ASSERT_TRUE(program_->started());
        ASSERT_TRUE(WaitFor([&] {
            main_ = program_->MainWindow();
            SOCKET probe = main_ ? Connect() : INVALID_SOCKET;
            if (probe == INVALID_SOCKET) return false;
            closesocket(probe);
            return true;
        }));
        ASSERT_TRUE(WaitFor([&] { return !IsWindowVisible(main_); })) << "it did not go to sleep";
    }
    HWND Form() const { return program_->Window(L"#32770", true); }
    HWND WaitForForm() {
        form_ = program_->WaitForWindow(L"#32770", 20000, true);
        return form_;
    }
    std::wstring Note() const { return TextOf(GetDlgItem(main_, kIdText1)); }
    std::wstring Item(int id) const { return TextOf(GetDlgItem(form_, id)); }

    std::wstring notes_;
    std::unique_ptr<Program> program_;
    HWND main_ = nullptr;
    HWND form_ = nullptr;  // the network window once it has shown
};

TEST_F(Network, TextsArriveWholeAndWaitForInsert) {
    Start();
    ASSERT_EQ(Form(), nullptr) << "receiving from the start keeps the window hidden";
    const std::wstring before = Note();

    // A text in one piece, then one in small chunks of which one begins with "#VP ".
    SendMessagePieces({"#VP Gr\xFC\xDF\x65 aus dem Netz"});
    HWND form = WaitForForm();
    ASSERT_TRUE(form) << "the window shows itself when a message arrives";
    SendMessagePieces({"#VP sec", "ond ", "#VP is data", " too"});
    ASSERT_TRUE(WaitFor([&] { return IsWindowEnabled(GetDlgItem(form, net::kIdInsert)); }));
    EXPECT_EQ(Item(net::kIdReceiveStatus), L"A text has been received over network! (127.0.0.1)");
    EXPECT_EQ(Item(net::kIdInsert), L"Insert text");
    Sleep(300);
    EXPECT_EQ(Note(), before) << "nothing is inserted without the user's click";

    Press(form, net::kIdInsert);
    ASSERT_TRUE(WaitFor([&] { return Note() != before; }));
    EXPECT_EQ(Note(), before + L"Grüße aus dem Netz\r\nsecond #VP is data too");
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(form, net::kIdInsert)));
    EXPECT_EQ(Item(net::kIdReceiveStatus), L"Text successfully inserted.");
}

TEST_F(Network, FileOfTwentyMegabytesArrivesByteForByte) {
    Start();
    std::string data(20 * 1024 * 1024, '\0');
    std::mt19937 random(20);
    for (char& byte : data) byte = static_cast<char>(random());
    std::thread peer([&] { SendMessagePieces({"#VF C:\\Users\\ann\\..\\big data.bin|", data}); });
    HWND form = WaitForForm();
    peer.join();
    ASSERT_TRUE(form);
    ASSERT_TRUE(WaitFor([&] { return IsWindowEnabled(GetDlgItem(form, net::kIdInsert)); }));
    EXPECT_EQ(Item(net::kIdInsert), L"Save received file");
    EXPECT_EQ(Item(net::kIdReceiveStatus), L"A file has been received over network! (127.0.0.1)");

    // The save dialog proposes only the file name; the user picks the place.
    Press(form, net::kIdInsert);
    HWND save = nullptr;
    ASSERT_TRUE(WaitFor([&] {
        save = program_->Window(L"#32770", true);
        return save && save != form && TextOf(save) == L"Save received file";
    }));
    // The file name box holds the proposal.
    HWND name = FindProposal(save, L"big data.bin");
    ASSERT_TRUE(name) << "no box proposes the file name";
    const std::wstring target = notes_ + L"\\saved.bin";
    SendMessageW(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(target.c_str()));
    PostMessageW(save, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(WaitFor([&] { return FileExists(target) && !IsWindow(save); }));
    EXPECT_TRUE(ReadFileBytes(target) == data) << "the file arrives byte for byte";
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(form, net::kIdInsert)));
}

TEST_F(Network, BadInputIsDroppedAndMemoryStaysBounded) {
    WriteValue(L"NetMaxMB", L"4");
    Start();
    const std::wstring before = Note();

    // Opened and closed with nothing sent, and bytes without a prefix: nothing happens.
    SendMessagePieces({});
    SendMessagePieces({"hello, no prefix"});
    Sleep(500);
    EXPECT_EQ(Form(), nullptr);

    // An endless stream is cut at the limit, with the reason in the receive status.
    PROCESS_MEMORY_COUNTERS memory{};
    GetProcessMemoryInfo(program_->process(), &memory, sizeof memory);
    const SIZE_T startBytes = memory.PagefileUsage;
    std::thread flood([] { vp::test::SendEndlessText(kPort, 1 << 20, 200u << 20); });
    flood.join();
    HWND form = WaitForForm();
    ASSERT_TRUE(form);
    ASSERT_TRUE(WaitFor([&] {
        return Item(net::kIdReceiveStatus).find(L"4 MB") != std::wstring::npos;
    })) << Item(net::kIdReceiveStatus);
    GetProcessMemoryInfo(program_->process(), &memory, sizeof memory);
    EXPECT_LT(memory.PeakPagefileUsage, startBytes + (64u << 20)) << "memory bounded";
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(form, net::kIdInsert)));

    // A file message without "|": all of it is data, with no proposed name.
    SendMessagePieces({"#VF no bar here"});
    ASSERT_TRUE(WaitFor([&] { return IsWindowEnabled(GetDlgItem(form, net::kIdInsert)); }));
    EXPECT_EQ(Item(net::kIdInsert), L"Save received file");
    EXPECT_EQ(Note(), before) << "nothing inserted on its own";
    EXPECT_TRUE(program_->process() && WaitForSingleObject(program_->process(), 0) == WAIT_TIMEOUT)
        << "still running";
}

// A peer sending one large text after another, none inserted: what waits stays within one
// message's limit, the rest is refused with the reason, and the program goes on.
TEST_F(Network, LargeTextsPilingUpAreRefusedPastTheLimit) {
    WriteValue(L"NetMaxMB", L"32");
    Start();
    PROCESS_MEMORY_COUNTERS memory{};
    GetProcessMemoryInfo(program_->process(), &memory, sizeof memory);
    const SIZE_T startBytes = memory.PagefileUsage;

    const std::string text = "#VP " + std::string(24u << 20, 'x');
    SendMessagePieces({text});
    HWND form = WaitForForm();
    ASSERT_TRUE(form);
    ASSERT_TRUE(WaitFor([&] { return IsWindowEnabled(GetDlgItem(form, net::kIdInsert)); }));
    EXPECT_EQ(Item(net::kIdReceiveStatus), L"A text has been received over network! (127.0.0.1)");
    // The receiver cuts these off once they pass what is left of the limit; a send that
    // stalls fails the test instead of holding it.
    for (int i = 0; i < 4; ++i) {
        SOCKET s = Connect();
        ASSERT_NE(s, INVALID_SOCKET) << "text " << i;
        const DWORD wait = 30000;
        for (int option : {SO_SNDTIMEO, SO_RCVTIMEO})
            setsockopt(s, SOL_SOCKET, option, reinterpret_cast<const char*>(&wait), sizeof wait);
        vp::test::SendAll(s, text);
        shutdown(s, SD_SEND);
        char ignored;
        EXPECT_LE(recv(s, &ignored, 1, 0), 0) << "text " << i;
        closesocket(s);
    }
    ASSERT_TRUE(WaitFor([&] {
        return Item(net::kIdReceiveStatus).find(L"32 MB") != std::wstring::npos;
    })) << Item(net::kIdReceiveStatus);

    GetProcessMemoryInfo(program_->process(), &memory, sizeof memory);
    const SIZE_T grown = memory.PagefileUsage > startBytes ? memory.PagefileUsage - startBytes : 0;
    std::printf("private bytes grew by %zu MB for five texts of 24 MB\n", grown >> 20);
    // One text waits, decoded (two bytes a character); five would take 240 MB.
    EXPECT_LT(grown, SIZE_T(100) << 20) << "the texts piled up";
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(form, net::kIdInsert))) << "the first still waits";
    EXPECT_EQ(WaitForSingleObject(program_->process(), 0), DWORD(WAIT_TIMEOUT)) << "still running";
}

// A text arrives while the program sleeps, its normal state: "Insert text" puts it into the
// note, which is not hidden (only the window is).
TEST_F(Network, InsertWorksWhileTheProgramSleeps) {
    StartAsleep();
    if (HasFatalFailure()) return;
    const std::wstring before = Note();

    SendMessagePieces({"#VP while asleep"});
    HWND form = WaitForForm();
    ASSERT_TRUE(form);
    ASSERT_TRUE(WaitFor([&] { return IsWindowEnabled(GetDlgItem(form, net::kIdInsert)); }));
    EXPECT_FALSE(IsWindowVisible(main_)) << "the text woke the window";
    Press(form, net::kIdInsert);
    EXPECT_TRUE(WaitFor([&] { return Note() == before + L"while asleep"; })) << Note();
    EXPECT_EQ(Item(net::kIdReceiveStatus), L"Text successfully inserted.");
}

// The UTF-8 bytes of a text, as the system converts them.
std::string Utf8(std::wstring_view text) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), size,
                        nullptr, nullptr);
    return bytes;
}
// Characters the system code page (Western) cannot hold, beside some it can.
constexpr std::wstring_view kBeyondAnsi = L"Grüße ✓ 日本 😀";
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// A sending copy puts a text the code page cannot hold after the prefix as UTF-8 behind its
// byte-order mark: the sleeping receiver inserts it whole, not as "?" or as the mark's bytes.
TEST_F(Network, TextBeyondTheCodePageArrivesWhole) {
    StartAsleep();
    if (HasFatalFailure()) return;
    const std::wstring before = Note();

    SendMessagePieces({"#VP " + std::string(kUtf8Mark) + Utf8(kBeyondAnsi)});
    HWND form = WaitForForm();
    ASSERT_TRUE(form);
    ASSERT_TRUE(WaitFor([&] { return IsWindowEnabled(GetDlgItem(form, net::kIdInsert)); }));
    Press(form, net::kIdInsert);
    ASSERT_TRUE(WaitFor([&] { return Note() != before; }));
    EXPECT_EQ(Note(), before + std::wstring(kBeyondAnsi));
}

// Texts from two computers reach the sleeping program before the user inserts them: each
// sender's texts go into the note as a block of their own under a line with its address.
TEST_F(Network, TextsFromTwoSendersAreInsertedAsABlockEach) {
    StartAsleep();
    if (HasFatalFailure()) return;
    const std::wstring before = Note();

    ASSERT_TRUE(vp::test::SendPieces(kPort, {"#VP first from one"}, true, "127.0.0.1"));
    HWND form = WaitForForm();
    ASSERT_TRUE(form);
    ASSERT_TRUE(vp::test::SendPieces(kPort, {"#VP from two"}, true, "127.0.0.2"));
    ASSERT_TRUE(WaitFor([&] {
        return Item(net::kIdReceiveStatus) == L"A text has been received over network! (127.0.0.2)";
    })) << Item(net::kIdReceiveStatus);
    ASSERT_TRUE(vp::test::SendPieces(kPort, {"#VP second from one"}, true, "127.0.0.1"));
    ASSERT_TRUE(WaitFor([&] {
        return Item(net::kIdReceiveStatus) == L"A text has been received over network! (127.0.0.1)";
    })) << Item(net::kIdReceiveStatus);
    EXPECT_EQ(Note(), before) << "nothing is inserted without the user's click";
    EXPECT_FALSE(IsWindowVisible(main_)) << "the texts woke the window";

    Press(form, net::kIdInsert);
    EXPECT_TRUE(WaitFor([&] { return Note() != before; }));
    EXPECT_EQ(Note(), before +
                          L"Text from 127.0.0.1:\r\nfirst from one\r\nsecond from one\r\n\r\n"
                          L"Text from 127.0.0.2:\r\nfrom two");
    EXPECT_EQ(Item(net::kIdReceiveStatus), L"Text successfully inserted.");
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(form, net::kIdInsert)));
}

TEST_F(Network, ToolsMenuOpensReceiveModeWhichActivatesAndHides) {
    WriteValue(L"RecvAuto", L"0");
    program_ = std::make_unique<Program>();
    ASSERT_TRUE(WaitFor([&] {
        main_ = program_->MainWindow();
        return main_ && IsWindowVisible(main_);
    }));
    SOCKET probe = Connect();
    EXPECT_EQ(probe, INVALID_SOCKET) << "not listening before the user asks";
    closesocket(probe);

    PostMessageW(main_, WM_COMMAND, vp::kMenuReceive, 0);  // Tools: Receive text or files ...
    HWND form = WaitForForm();
    ASSERT_TRUE(form);
    EXPECT_EQ(Item(net::kIdHeading), L"Receive texts or files from another computer");
    EXPECT_EQ(Item(net::kIdReceiveStatus), L"Receiving is not active.");
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(form, net::kIdDeactivate)));

    Press(form, net::kIdActivate);
    ASSERT_TRUE(WaitFor([&] { return IsWindowEnabled(GetDlgItem(form, net::kIdDeactivate)); }));
    EXPECT_EQ(Item(net::kIdReceiveStatus), L"Receiving is active on port 58178.");
    PostMessageW(GetDlgItem(form, net::kIdAutoActivate), BM_CLICK, 0, 0);
    ASSERT_TRUE(WaitFor([] { return ReadValue(L"RecvAuto") == L"1"; }));

    // Hidden while receiving: listening goes on and a message brings the window back.
    Press(form, net::kIdHide);
    ASSERT_TRUE(WaitFor([&] { return !IsWindowVisible(form); }));
    SendMessagePieces({"#VP back"});
    ASSERT_TRUE(WaitFor([&] { return IsWindowVisible(form); }));
    EXPECT_TRUE(
        WaitFor([&] { return IsWindowEnabled(GetDlgItem(form, net::kIdInsert)) != FALSE; }));
}

TEST_F(Network, ALockedNoteKeepsTheTextWaiting) {
    Start();
    HWND note = GetDlgItem(main_, kIdText1);
    const std::wstring before = Note();
    // Locked: the note box is read-only, as the note's lock leaves it.
    SendMessageW(note, EM_SETREADONLY, TRUE, 0);
    SendMessagePieces({"#VP waiting"});
    HWND form = WaitForForm();
    ASSERT_TRUE(form);
    ASSERT_TRUE(WaitFor([&] { return IsWindowEnabled(GetDlgItem(form, net::kIdInsert)); }));
    Press(form, net::kIdInsert);
    Sleep(500);
    EXPECT_EQ(Note(), before) << "a locked note took the text";
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(form, net::kIdInsert))) << "the text is still waiting";
    EXPECT_EQ(Item(net::kIdReceiveStatus), L"A text has been received over network! (127.0.0.1)");

    // Unlocked, the same click inserts it.
    SendMessageW(note, EM_SETREADONLY, FALSE, 0);
    Press(form, net::kIdInsert);
    EXPECT_TRUE(WaitFor([&] { return Note() == before + L"waiting"; })) << Note();
    EXPECT_EQ(Item(net::kIdReceiveStatus), L"Text successfully inserted.");
}

TEST_F(Network, TakenPortIsReported) {
    SOCKET taken = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    address.sin_port = htons(kPort);
    ASSERT_EQ(bind(taken, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(taken, 1), 0);

    program_ = std::make_unique<Program>();
    HWND box = nullptr;
    ASSERT_TRUE(WaitFor([&] {
        for (HWND w = FindWindowExW(nullptr, nullptr, L"#32770", nullptr); w;
             w = FindWindowExW(nullptr, w, L"#32770", nullptr)) {
            if (IsWindowVisible(w) && BoxText(w).find(L"already in use") != std::wstring::npos) {
                box = w;
                return true;
            }
        }
        return false;
    }));
    EXPECT_NE(
        BoxText(box).find(L"The port for the reception of texts via a network is already in use!"),
        std::wstring::npos);
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    // The receive window stays, with Activate ready for another try.
    HWND form = nullptr;
    ASSERT_TRUE(WaitFor([&] {
        form = program_->Window(L"#32770", true);
        return form && form != box && GetDlgItem(form, net::kIdActivate);
    }));
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(form, net::kIdActivate)));
    closesocket(taken);
}

// The note's context menu, Copy text > to other computer: the send window opens with the
// selection, and Send delivers exactly that selection to a listener at "host:port"; characters
// the code page cannot hold go as UTF-8 behind the mark, none of them as "?".
TEST_F(Network, NoteMenuSendsTheSelectionToAnotherComputer) {
    WriteValue(L"RecvAuto", L"0");
    SOCKET listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(listener, 1), 0);
    int length = sizeof address;
    getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    std::string received;
    std::thread peer([&] {
        // Bounded waits: a send that never comes fails the test instead of hanging it.
        fd_set ready;
        FD_ZERO(&ready);
        FD_SET(listener, &ready);
        timeval wait{30, 0};
        if (select(0, &ready, nullptr, nullptr, &wait) != 1) return;
        SOCKET s = accept(listener, nullptr, nullptr);
        DWORD readTimeout = 10000;
        setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&readTimeout),
                   sizeof readTimeout);
        char piece[4096];
        int n;
        while (s != INVALID_SOCKET && (n = recv(s, piece, sizeof piece, 0)) > 0) {
            received.append(piece, static_cast<size_t>(n));
        }
        closesocket(s);
    });

    program_ = std::make_unique<Program>();
    ASSERT_TRUE(WaitFor([&] {
        main_ = program_->MainWindow();
        return main_ && IsWindowVisible(main_);
    }));
    HWND note = GetDlgItem(main_, kIdText1);
    const std::wstring noteText = L"keep this, " + std::wstring(kBeyondAnsi);
    SendMessageTimeoutW(note, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(noteText.c_str()),
                        SMTO_ABORTIFHUNG, 5000, nullptr);
    SendMessageW(note, EM_SETSEL, 11, -1);  // all but "keep this, "
    SetForegroundWindow(main_);
    WaitFor([&] { return GetForegroundWindow() == main_; }, 5000);
    SendMessageTimeoutW(note, WM_SETFOCUS, 0, 0, SMTO_ABORTIFHUNG, 5000, nullptr);
    // The menu's last entry is Copy text; its submenu's last entry is "to other computer".
    vp::test::PressKeys({VK_APPS});
    ASSERT_TRUE(WaitFor([&] { return program_->Window(L"#32768", true) != nullptr; }));
    vp::test::PressKeys({VK_UP});
    vp::test::PressKeys({VK_RIGHT});
    vp::test::PressKeys({VK_UP});
    vp::test::PressKeys({VK_RETURN});
    HWND form = WaitForForm();
    ASSERT_TRUE(form) << "the entry did not open the send window";
    ASSERT_TRUE(WaitFor([&] { return IsWindowVisible(form) != FALSE; }));
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(form, net::kIdSend)));

    const std::wstring target = L"127.0.0.1:" + std::to_wstring(ntohs(address.sin_port));
    SendMessageW(GetDlgItem(form, net::kIdAddress), WM_SETTEXT, 0,
                 reinterpret_cast<LPARAM>(target.c_str()));
    Press(form, net::kIdSend);
    peer.join();
    closesocket(listener);
    EXPECT_EQ(received, "#VP " + std::string(kUtf8Mark) + Utf8(kBeyondAnsi));
}

}  // namespace
