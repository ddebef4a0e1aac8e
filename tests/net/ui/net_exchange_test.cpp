// The network window's send view against plain test listeners on the loopback: a text arrives
// as "#VP " and its bytes, the address goes into the history, a refused connection and a peer
// that never answers are reported without the window ever freezing.
#include "net/ui/net_exchange.h"

#include <gtest/gtest.h>
#include <ws2tcpip.h>

#include <atomic>
#include <thread>

#include "core/memory_store.h"
#include "net/ui/net_ids.h"
#include "support/cp1252_test_codec.h"
#include "support/layout_check.h"
#include "support/window_pump.h"

namespace vp::net {
namespace {

// Sizes the buffer one past the reported length for the terminating null that GetWindowTextW
// writes, then cuts it to the count the call returned, so the result never ends in a null and
// stays right even if the reported length was larger than the text.
std::wstring TextOf(HWND window) {
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(
        static_cast<size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

// Alternates between running the test's message loop and waiting up to 20 ms for new input, so the
// loop neither spins nor misses the window's work; gives up and returns false once `timeout` ms
// have passed with done() still false.
bool PumpUntil(const std::function<bool()>& done, DWORD timeout = 20000) {
    DWORD until = GetTickCount() + timeout;
    while (!done()) {
        // Signed difference so the deadline survives GetTickCount wrapping: with until = 0x10 and
        // a tick of 0xFFFFFFF0 the difference is 0x20, still positive, so the wait goes on.
        if (static_cast<int>(until - GetTickCount()) <= 0) return false;
        test::Pump();
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
    return true;
}

// A listener on the loopback; with accepting it takes one connection and keeps its bytes.
class Listener {
  public:
    // Reads the bound port back with getsockname, so port() is right whether the wanted port or a
    // system-chosen one was taken; a port of 0 always asks the system for a free one.
    Listener(uint16_t wanted, bool accepting) {
        socket_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(wanted);
        if (bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            address.sin_port = 0;  // taken: any free port will do
            bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        }
        // Without accepting, nothing ever takes a connection off the queue; the silent-peer test
        // fills this queue with pending connects so the window's own connect gets no answer.
        listen(socket_, accepting ? 1 : 0);
        int length = sizeof address;
        getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        if (!accepting) return;
        // Takes exactly one connection and appends every received piece until recv returns 0 when
        // the peer closes, or an error; closing the listening socket in the destructor makes a
        // still-waiting accept fail, so the thread also ends when no one connects.
        thread_ = std::thread([this] {
            SOCKET s = accept(socket_, nullptr, nullptr);
            char buffer[4096];
            int got;
            while ((got = recv(s, buffer, sizeof buffer, 0)) > 0) bytes_.append(buffer, got);
            closesocket(s);
            // Set last, after bytes_ is complete; done_ is atomic because the test thread polls
            // it, so bytes() read after done() is true sees every byte.
            done_ = true;
        });
    }
    // The socket is closed before joining, otherwise a thread still blocked in accept would keep
    // join waiting forever.
    ~Listener() {
        closesocket(socket_);
        if (thread_.joinable()) thread_.join();
    }
    uint16_t port() const { return port_; }
    bool done() const { return done_; }
    const std::string& bytes() const { return bytes_; }

  private:
    SOCKET socket_;
    uint16_t port_ = 0;
    std::thread thread_;
    std::string bytes_;
    std::atomic<bool> done_{false};
};

// Closes the next message box of this process that is not `form`, keeping its text.
class BoxCloser {
  public:
    // Watches for up to about 20 seconds, 1000 rounds of 20 ms, for a visible dialog-class window
    // of this process other than the form; it records each child's text followed by "|" and closes
    // only the first such box it finds.
    explicit BoxCloser(HWND form)
        : thread_([this, form] {
              for (int i = 0; i < 1000 && !text_.size(); ++i) {
                  for (HWND w = FindWindowExW(nullptr, nullptr, L"#32770", nullptr); w;
                       w = FindWindowExW(nullptr, w, L"#32770", nullptr)) {
                      DWORD process = 0;
                      GetWindowThreadProcessId(w, &process);
                      if (w == form || process != GetCurrentProcessId() || !IsWindowVisible(w))
                          continue;
                      for (HWND c = GetWindow(w, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
                          wchar_t buffer[512] = {};
                          GetWindowTextW(c, buffer, 512);
                          text_ += buffer;
                          text_ += L"|";
                      }
                      // Posted rather than sent: the box's message loop runs on the test thread,
                      // and this thread must not wait on it.
                      PostMessageW(w, WM_COMMAND, IDOK, 0);
                      return;
                  }
                  Sleep(20);
              }
          }) {}
    ~BoxCloser() {
        if (thread_.joinable()) thread_.join();
    }
    // Joins first so text_ is never read while the watcher still writes it; empty when no box
    // appeared in time.
    std::wstring Text() {
        if (thread_.joinable()) thread_.join();
        return text_;
    }

  private:
    std::wstring text_;
    std::thread thread_;
};

// The language is set to English so statuses and box texts can be compared with English literals,
// and the store's main key exists before the exchange is built on it.
class NetExchangeWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        texts_.SetLanguage(lang::kEnglish);
        store_.CreateKey(kMainKey, RegRoot::CurrentUser);
        exchange_ = std::make_unique<NetExchange>(texts_, store_, codec_, NetHost{});
    }
    HWND Form() const { return exchange_->form(); }
    HWND Item(int id) const { return GetDlgItem(Form(), id); }
    // Sent, not posted: the form handles the click as a real button's notification, with the
    // control's handle in lParam, before Click returns.
    void Click(int id) {
        SendMessageW(Form(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                     reinterpret_cast<LPARAM>(Item(id)));
    }
    void SendTo(const std::wstring& address) {
        SetWindowTextW(Item(kIdAddress), address.c_str());
        Click(kIdSend);
    }
    std::wstring Status() const { return TextOf(Item(kIdSendStatus)); }

    TextCatalogue texts_;
    MemoryStore store_;
    test::Cp1252TestCodec codec_;
    std::unique_ptr<NetExchange> exchange_;
};

TEST_F(NetExchangeWindow, BothModesShowAllTheirControls) {
    exchange_->OpenReceive();
    ASSERT_TRUE(Form());
    EXPECT_TRUE(IsWindowVisible(Item(kIdReceiveFrame)));
    EXPECT_FALSE(IsWindowVisible(Item(kIdSend)));
    test::ExpectControlsFit(Form());
    test::HoldForScreenshot();
    exchange_->OpenSend(L"text");
    EXPECT_FALSE(IsWindowVisible(Item(kIdReceiveFrame)));
    EXPECT_TRUE(IsWindowVisible(Item(kIdSend)));
    test::ExpectControlsFit(Form());
}

// The address shown at first comes from "lIP"; after a successful send the new address takes "lIP"
// and the previous one moves down to "lIP1".
TEST_F(NetExchangeWindow, SendsTheTextAndKeepsTheAddress) {
    store_.Set(L"lIP", L"old-pc");
    Listener listener(6000, true);
    exchange_->OpenSend(L"Grüße\r\nzweite Zeile");
    ASSERT_TRUE(Form());
    EXPECT_TRUE(IsWindowVisible(Form()));
    EXPECT_EQ(TextOf(Item(kIdAddress)), L"old-pc") << "the last address is chosen";
    EXPECT_FALSE(IsWindowVisible(Item(kIdReceiveFrame)));
    EXPECT_EQ(Status(), texts_.GetText(text::kActivateHint));

    const std::wstring address = L"127.0.0.1:" + std::to_wstring(listener.port());
    SendTo(address);
    // Checked before any pumping: the send has to run alongside the window's message loop, with
    // the button off until it ends.
    EXPECT_FALSE(IsWindowEnabled(Item(kIdSend))) << "no second send while one runs";
    ASSERT_TRUE(PumpUntil([&] { return Status() == L"Data successfully sent."; })) << Status();
    ASSERT_TRUE(PumpUntil([&] { return listener.done(); }));
    // The "e" is written as \x65 because "\xDFe" would read as a single hex escape; ü and ß arrive
    // as one CP1252 byte each, behind "#VP ".
    EXPECT_EQ(listener.bytes(), "#VP Gr\xFC\xDF\x65\r\nzweite Zeile");
    EXPECT_TRUE(IsWindowEnabled(Item(kIdSend)));
    EXPECT_EQ(store_.Get(L"lIP"), address);
    EXPECT_EQ(store_.Get(L"lIP1"), L"old-pc");
    test::HoldForScreenshot();
}

// A listener that is destroyed at once leaves a loopback port where nothing listens, so the
// connect is refused.
TEST_F(NetExchangeWindow, RefusedAndBadAddressesAreSaid) {
    uint16_t closedPort;
    {
        Listener gone(0, false);
        closedPort = gone.port();
    }
    exchange_->OpenSend(L"x");
    {
        // Scoped so the box is found, closed and its thread joined before the controls are checked
        // for being usable again.
        BoxCloser box(Form());
        SendTo(L"127.0.0.1:" + std::to_wstring(closedPort));
        ASSERT_TRUE(PumpUntil([&] { return Status() == L"Error sending"; })) << Status();
        EXPECT_NE(box.Text().find(L"Error sending: "), std::wstring::npos);
    }
    EXPECT_TRUE(IsWindowEnabled(Item(kIdSend)));
    EXPECT_TRUE(IsWindowEnabled(Item(kIdAddress)));

    // An empty address asks for a destination; port 70000 lies above 65535 and is refused with the
    // range message.
    for (const wchar_t* bad : {L"", L"host:70000"}) {
        BoxCloser box(Form());
        SendTo(bad);
        std::wstring said = box.Text();
        EXPECT_NE(said.find(*bad ? L"from 1 to 65535" : L"Please give the destination"),
                  std::wstring::npos)
            << said;
    }
}

TEST_F(NetExchangeWindow, PeerThatNeverAnswersLeavesTheWindowResponsiveAndCancels) {
    // A listener whose backlog is full: the next connect waits without an answer.
    Listener silent(0, false);
    // Three non-blocking connects that nothing accepts fill the silent listener's queue, so the
    // window's own connect stays pending.
    SOCKET filler[3];
    for (SOCKET& s : filler) {
        s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        u_long nonBlocking = 1;
        ioctlsocket(s, FIONBIO, &nonBlocking);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(silent.port());
        connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
    }
    exchange_->OpenSend(L"x");
    SendTo(L"127.0.0.1:" + std::to_wstring(silent.port()));
    // A predicate that is never true turns PumpUntil into a plain timed pump.
    PumpUntil([] { return false; }, 1500);
    EXPECT_EQ(Status(), L"Connecting...");
    DWORD_PTR answer = 0;
    DWORD before = GetTickCount();
    // The window answers at once while the connection is pending.
    std::thread asker(
        [&] { SendMessageTimeoutW(Form(), WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 1000, &answer); });
    // The form lives on this thread, so the other thread's message is only answered while this
    // loop pumps.
    PumpUntil([&] { return GetTickCount() - before > 200; });
    asker.join();
    // A blocked window would keep SendMessageTimeoutW waiting its full 1000 ms; an answer well
    // inside that shows the pending connect does not stall the window.
    EXPECT_LT(GetTickCount() - before, 1000u);

    Click(kIdCancel);
    EXPECT_EQ(Form(), nullptr) << "Cancel closes the send view when not receiving";
    PumpUntil([] { return false; }, 500);
    for (SOCKET s : filler) closesocket(s);
}

}  // namespace
}  // namespace vp::net
