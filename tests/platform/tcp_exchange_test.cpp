// The network exchange's sockets against plain blocking Winsock peers on the loopback.
#include "platform/tcp_exchange.h"

#include <gtest/gtest.h>
#include <ws2tcpip.h>

#include <atomic>
#include <fstream>
#include <random>
#include <thread>

#include "support/cp1252_test_codec.h"
#include "support/tcp_client.h"

namespace vp::win {
namespace {

// Two ids from the WM_APP range keep receiver reports apart from sender reports in the same queue.
constexpr UINT kReceived = WM_APP + 1, kSendReport = WM_APP + 2;

// Reports are posted to a message-only window and fetched by peeking this thread's queue, so no
// message loop is needed. The winsock_ member starts Winsock before SetUp runs.
class TcpExchange : public ::testing::Test {
  protected:
    void SetUp() override {
        // Zero means Winsock started.
        ASSERT_EQ(winsock_.error(), 0);
        // The HWND_MESSAGE parent makes a window that only receives messages.
        window_ = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr,
                                  nullptr);
        ASSERT_TRUE(window_);
    }
    void TearDown() override { DestroyWindow(window_); }

    // Waits for the next posted message of the given id; false after the timeout.
    bool WaitForPost(UINT id, MSG& posted, DWORD timeout = 20000) {
        // Tick arithmetic is unsigned, and the signed cast keeps the wait right across a counter
        // wrap. For example, with until = 0x10 and now = 0xFFFFFFF0, the difference is 32, which
        // is still positive.
        DWORD until = GetTickCount() + timeout;
        while (static_cast<int>(until - GetTickCount()) > 0) {
            // Filtering on id..id removes only that message; posts with the other id stay queued.
            if (PeekMessageW(&posted, window_, id, id, PM_REMOVE)) return true;
            // Sleeps up to 20 ms or until a new post arrives.
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_POSTMESSAGE);
        }
        return false;
    }
    std::unique_ptr<ReceiveReport> NextReceived(TcpReceiver& receiver) {
        MSG posted;
        if (!WaitForPost(kReceived, posted)) return nullptr;
        // The report is handed back through the message's wParam and lParam, and the test then
        // owns it.
        return receiver.TakeReport(posted.wParam, posted.lParam);
    }
    std::unique_ptr<SendReport> NextSendReport(TcpSender& sender, DWORD timeout = 20000) {
        MSG posted;
        // Progress reports are skipped, and each further wait gets the full timeout again.
        while (WaitForPost(kSendReport, posted, timeout)) {
            auto report = sender.TakeReport(posted.wParam, posted.lParam);
            if (report && report->kind != SendReport::Kind::Progress) return report;
        }
        return nullptr;
    }

    WinsockSession winsock_;
    test::Cp1252TestCodec codec_;
    HWND window_ = nullptr;
};

using test::ConnectToLoopback;

// One message per connection, in pieces that each arrive as a chunk of their own.
void SendPieces(uint16_t port, const std::vector<std::string>& pieces) {
    // An ASSERT failure returns from this helper only, but is still recorded for the test.
    ASSERT_TRUE(test::SendPieces(port, pieces));
}

TEST_F(TcpExchange, ReceivesOneMessagePerConnectionWhateverTheChunks) {
    TcpReceiver receiver(window_, kReceived, codec_);
    // Port 0 lets the system pick a free port; port() reports it.
    ASSERT_EQ(receiver.Start(0, 1 << 20), 0);

    // A later chunk beginning with "#VP " is data of the same message.
    SendPieces(receiver.port(), {"#VP first", " part\r\n", "#VP still the first", "\xE4"});
    auto report = NextReceived(receiver);
    ASSERT_TRUE(report);
    EXPECT_EQ(report->kind, ReceiveReport::Kind::Message);
    EXPECT_FALSE(report->message.isFile);
    // Only the leading "#VP " is stripped; the later one stays part of the text.
    EXPECT_EQ(report->message.text, L"first part\r\n#VP still the firstä");

    // Listening goes on: the next connections are messages of their own.
    SendPieces(receiver.port(), {"#VF C:\\x\\a.bin|", std::string("\0\1#VF |", 7)});
    // An empty connection and one without a prefix each give NoMessage, after the file message.
    SendPieces(receiver.port(), {});
    SendPieces(receiver.port(), {"no prefix"});
    report = NextReceived(receiver);
    ASSERT_TRUE(report);
    ASSERT_EQ(report->kind, ReceiveReport::Kind::Message);
    EXPECT_EQ(report->message.senderPath, L"C:\\x\\a.bin");
    EXPECT_EQ(report->message.fileBytes, std::string("\0\1#VF |", 7));
    for (int i = 0; i < 2; ++i) {
        report = NextReceived(receiver);
        ASSERT_TRUE(report);
        EXPECT_EQ(report->kind, ReceiveReport::Kind::NoMessage);
    }
}

TEST_F(TcpExchange, EndlessStreamIsCutAtTheLimit) {
    TcpReceiver receiver(window_, kReceived, codec_);
    ASSERT_EQ(receiver.Start(0, 1 << 20), 0);
    // Stops when the receiver drops the connection; 64 MB would mean it never did.
    std::thread flood(
        [port = receiver.port()] { test::SendEndlessText(port, 65536, size_t{64} << 20); });
    auto report = NextReceived(receiver);
    // Joined before the checks, so a failed ASSERT cannot leave the thread running.
    flood.join();
    ASSERT_TRUE(report);
    EXPECT_EQ(report->kind, ReceiveReport::Kind::TooLarge);

    // Still listening after the drop.
    SendPieces(receiver.port(), {"#VP after"});
    report = NextReceived(receiver);
    ASSERT_TRUE(report);
    EXPECT_EQ(report->message.text, L"after");
}

TEST_F(TcpExchange, SilentPeerIsDroppedAndStopEndsAWaitingConnection) {
    TcpReceiver receiver(window_, kReceived, codec_);
    receiver.SetIdleTimeout(300);
    ASSERT_EQ(receiver.Start(0, 1 << 20), 0);
    SOCKET silent = ConnectToLoopback(receiver.port());
    // A partial message followed by silence must end in BrokenOff with WSAETIMEDOUT.
    send(silent, "#VP half", 8, 0);
    auto report = NextReceived(receiver);
    ASSERT_TRUE(report);
    EXPECT_EQ(report->kind, ReceiveReport::Kind::BrokenOff);
    EXPECT_EQ(report->error, WSAETIMEDOUT);
    closesocket(silent);

    // INFINITE turns the silence limit off, so only Stop can end the next waiting connection, and
    // it must do so within 2 s.
    receiver.SetIdleTimeout(INFINITE);
    ASSERT_EQ(receiver.Start(0, 1 << 20), 0);
    silent = ConnectToLoopback(receiver.port());
    Sleep(100);
    DWORD before = GetTickCount();
    receiver.Stop();
    EXPECT_LT(GetTickCount() - before, 2000u);
    closesocket(silent);
}

// A peer that keeps sending a byte now and then, never silent long enough to be dropped for
// silence, is dropped at the connection's deadline, and the sender behind it is served.
TEST_F(TcpExchange, ATricklingPeerIsDroppedAtTheDeadline) {
    TcpReceiver receiver(window_, kReceived, codec_);
    // The trickle sends every 200 ms, well under the 1000 ms silence limit, so only the 1500 ms
    // deadline can drop it.
    receiver.SetIdleTimeout(1000);
    receiver.SetConnectionDeadline(1500);
    ASSERT_EQ(receiver.Start(0, 1 << 20), 0);
    SOCKET trickling = ConnectToLoopback(receiver.port());
    ASSERT_NE(trickling, INVALID_SOCKET);
    std::atomic<bool> stop = false;
    std::thread trickle([&] {
        send(trickling, "#VP ", 4, 0);
        while (!stop && send(trickling, "x", 1, 0) == 1) Sleep(200);
    });
    // This sender connects while the trickling peer is still being served.
    std::thread next([&] { SendPieces(receiver.port(), {"#VP next"}); });
    const DWORD before = GetTickCount();
    auto first = NextReceived(receiver);
    const DWORD took = GetTickCount() - before;
    auto second = NextReceived(receiver);
    stop = true;
    trickle.join();
    next.join();
    closesocket(trickling);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->kind, ReceiveReport::Kind::BrokenOff);
    EXPECT_EQ(first->error, WSAETIMEDOUT);
    EXPECT_LT(took, 5000u);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->kind, ReceiveReport::Kind::Message);
    EXPECT_EQ(second->message.text, L"next");
}

TEST_F(TcpExchange, TakenPortIsReported) {
    TcpReceiver first(window_, kReceived, codec_);
    ASSERT_EQ(first.Start(0, 1024), 0);
    TcpReceiver second(window_, kReceived, codec_);
    EXPECT_TRUE(IsPortTaken(second.Start(first.port(), 1024)));
    EXPECT_FALSE(second.active());
}

// A plain listener that takes one connection and keeps what it brought.
class TestListener {
  public:
    TestListener() {
        // Binding the loopback address to port 0 lets the system choose the port, which
        // getsockname then reads back.
        listener_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(listener_, 1);
        int length = sizeof address;
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        // Accepts a single connection and keeps reading until the peer closes or an error occurs.
        thread_ = std::thread([this] {
            SOCKET s = accept(listener_, nullptr, nullptr);
            char buffer[65536];
            int got;
            while ((got = recv(s, buffer, sizeof buffer, 0)) > 0) bytes_.append(buffer, got);
            closesocket(s);
        });
    }
    ~TestListener() {
        // Closing the listening socket wakes an accept that is still waiting, so the join cannot
        // hang.
        closesocket(listener_);
        if (thread_.joinable()) thread_.join();
    }
    uint16_t port() const { return port_; }
    // Joins the thread, so it returns only after the peer has closed. It can be called only once.
    const std::string& Bytes() {
        thread_.join();
        return bytes_;
    }

  private:
    SOCKET listener_;
    uint16_t port_ = 0;
    std::thread thread_;
    std::string bytes_;
};

TEST_F(TcpExchange, SenderDeliversHeadAndFileThenCloses) {
    std::string data(3 * 1024 * 1024 + 17, '\0');
    std::mt19937 random(5);
    for (char& byte : data) byte = static_cast<char>(random());
    const wchar_t* path = L"tcp_send_test.bin";
    std::ofstream(path, std::ios::binary)
        .write(data.data(), static_cast<std::streamsize>(data.size()));

    TestListener listener;
    TcpSender sender(window_, kSendReport);
    // The head goes out first and then the file's bytes, and the listener must receive exactly
    // their concatenation.
    sender.Send(L"127.0.0.1", listener.port(), "#VF C:\\a.bin|", path);
    // Send returns before the transfer is done.
    EXPECT_TRUE(sender.busy());
    auto report = NextSendReport(sender);
    ASSERT_TRUE(report);
    EXPECT_EQ(report->kind, SendReport::Kind::Connected);
    report = NextSendReport(sender);
    ASSERT_TRUE(report);
    EXPECT_EQ(report->kind, SendReport::Kind::Sent);
    EXPECT_FALSE(sender.busy());
    EXPECT_TRUE(listener.Bytes() == "#VF C:\\a.bin|" + data);
    DeleteFileW(path);
}

TEST_F(TcpExchange, SenderToOwnReceiverByHostName) {
    TcpReceiver receiver(window_, kReceived, codec_);
    ASSERT_EQ(receiver.Start(0, 1 << 20), 0);
    TcpSender sender(window_, kSendReport);
    // The receiver is reached through the host name, and the text is encoded with the same codec
    // the receiver uses.
    sender.Send(L"localhost", receiver.port(), net::BuildTextMessage(codec_, L"über"));
    auto report = NextSendReport(sender);
    ASSERT_TRUE(report);
    EXPECT_EQ(report->kind, SendReport::Kind::Connected);
    report = NextSendReport(sender);
    ASSERT_TRUE(report);
    EXPECT_EQ(report->kind, SendReport::Kind::Sent);
    auto received = NextReceived(receiver);
    ASSERT_TRUE(received);
    EXPECT_EQ(received->message.text, L"über");
}

TEST_F(TcpExchange, SenderFailuresAreReported) {
    // Nobody listens on a port just freed.
    uint16_t freePort;
    {
        TestListener gone;
        freePort = gone.port();
        // The poke gives the accept thread its one connection, so the thread ends, and the
        // destructor frees the port.
        SOCKET poke = ConnectToLoopback(freePort);
        closesocket(poke);
    }
    TcpSender sender(window_, kSendReport);
    sender.Send(L"127.0.0.1", freePort, "#VP x");
    auto report = NextSendReport(sender);
    ASSERT_TRUE(report);
    EXPECT_EQ(report->kind, SendReport::Kind::Failed);
    EXPECT_EQ(report->error, WSAECONNREFUSED);

    // Names under .invalid never resolve.
    sender.Send(L"no-such-host.invalid", 6000, "#VP x");
    report = NextSendReport(sender);
    ASSERT_TRUE(report);
    EXPECT_EQ(report->kind, SendReport::Kind::Failed);
    EXPECT_NE(report->error, 0);

    // The missing file is reported with its Win32 error code.
    sender.Send(L"127.0.0.1", 6000, "#VF x|", L"Z:\\no\\such\\file.bin");
    report = NextSendReport(sender);
    ASSERT_TRUE(report);
    EXPECT_EQ(report->error, ERROR_PATH_NOT_FOUND);
}

TEST_F(TcpExchange, CancelIsImmediateAndSilences) {
    TcpSender sender(window_, kSendReport);
    // With no connect timeout, only Cancel can end the hanging connect.
    sender.SetConnectTimeout(INFINITE);
    DWORD before = GetTickCount();
    // Unroutable: the connect hangs (or fails) without a peer.
    sender.Send(L"10.255.255.1", 6000, "#VP x");
    sender.Cancel();
    EXPECT_LT(GetTickCount() - before, 200u);
    EXPECT_FALSE(sender.busy());
    // After Cancel, no report may arrive within 500 ms.
    EXPECT_FALSE(NextSendReport(sender, 500));
}

TEST(SocketErrorDescription, NamesTheNumber) {
    std::wstring text = SocketErrorDescription(WSAECONNREFUSED);
    // The description must include the error number in parentheses.
    EXPECT_NE(text.find(L"(10061)"), std::wstring::npos) << text;
}

}  // namespace
}  // namespace vp::win
