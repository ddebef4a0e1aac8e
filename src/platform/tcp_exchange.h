// The sockets of the network exchange, each on a worker thread of its own that reports to a
// window by PostMessage, so a slow or dead peer never holds up the window.
//
// TcpReceiver listens on a port; every connection is read to its end as one message (bounded
// by a limit), parsed on the worker and posted whole. TcpSender resolves a host, connects and
// sends one message, then closes; it reports each stage and can be cancelled at any moment.
//
// A posted report is a heap object the window takes with TakeReport(lParam); reports of a
// receiver or sender that has been stopped are dropped by their owner.
#pragma once

#include <winsock2.h>
#include <windows.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

#include "base/ansi_codec.h"
#include "net/net_message.h"
#include "platform/handles.h"

namespace vp::win {

// Starts Winsock 2.2 for the object's lifetime.
class WinsockSession {
  public:
    WinsockSession();
    ~WinsockSession();
    WinsockSession(const WinsockSession&) = delete;
    WinsockSession& operator=(const WinsockSession&) = delete;
    int error() const { return error_; }  // 0 when Winsock is there

  private:
    int error_ = 0;
};

// Another program listens on the port. Windows reports WSAEACCES instead of WSAEADDRINUSE when
// one of the two sockets holds the port exclusively.
inline bool IsPortTaken(int error) { return error == WSAEADDRINUSE || error == WSAEACCES; }

// A socket error, a system error or a lookup error as the system words it, or its number.
std::wstring SocketErrorDescription(int code);

struct ReceiveReport {
    enum class Kind {
        Message,    // a whole message: `message`
        NoMessage,  // the connection brought nothing, or bytes without a prefix: ignored
        TooLarge,   // past the limit: the connection was dropped
        BrokenOff,  // reset, failed or silent too long before its end: dropped
    };
    Kind kind = Kind::NoMessage;
    net::ReceivedMessage message;
    int error = 0;        // BrokenOff: the socket error (WSAETIMEDOUT for a silent peer)
    std::wstring sender;  // the peer's address, as "192.168.1.5"; empty when unknown
};

class TcpReceiver {
  public:
    // Reports go to `window` as `message` with the report in lParam.
    TcpReceiver(HWND window, UINT message, const AnsiCodec& codec);
    ~TcpReceiver();  // stops
    TcpReceiver(const TcpReceiver&) = delete;
    TcpReceiver& operator=(const TcpReceiver&) = delete;

    // Binds and listens on the GUI thread (that never waits), then accepts on the worker.
    // Returns 0 or the socket error (IsPortTaken when another program has the port).
    int Start(uint16_t port, uint64_t limitBytes);
    // Ends listening and any connection being read; waits for the worker, which never blocks.
    void Stop();
    bool active() const { return worker_.joinable(); }
    // The port actually listened on (useful with port 0 in tests).
    uint16_t port() const { return port_; }
    // How long a connection may stay silent before it is dropped.
    void SetIdleTimeout(DWORD milliseconds) { idleTimeout_ = milliseconds; }
    // How long one connection may take in all: a peer that trickles a byte now and then
    // must not hold the receiver, and the senders waiting behind it, for ever.
    void SetConnectionDeadline(DWORD milliseconds) { connectionDeadline_ = milliseconds; }
    // What the window keeps waiting from earlier messages: the limit counts over all of it, so
    // a new message may only take what is left.
    void SetWaitingBytes(uint64_t bytes) { waitingBytes_ = bytes; }

    // Takes ownership of a posted report; null when it belongs to an earlier Start.
    std::unique_ptr<ReceiveReport> TakeReport(WPARAM wParam, LPARAM lParam) const;

  private:
    void Run(SOCKET listener, uint64_t limit, unsigned generation);
    void ReadConnection(SOCKET connection, const std::wstring& sender, uint64_t limit,
                        unsigned generation);
    void Post(std::unique_ptr<ReceiveReport> report, const std::wstring& sender,
              unsigned generation);

    HWND window_;
    UINT message_;
    const AnsiCodec& codec_;
    HANDLE stop_ = nullptr;
    std::thread worker_;
    uint16_t port_ = 0;
    unsigned generation_ = 0;
    DWORD idleTimeout_ = 120000;
    DWORD connectionDeadline_ = 15 * 60000;  // a full message over a slow line fits
    std::atomic<uint64_t> waitingBytes_ = 0;
};

struct SendReport {
    enum class Kind { Connected, Progress, Sent, Failed };
    Kind kind = Kind::Failed;
    uint64_t sent = 0, total = 0;  // Progress
    int error = 0;                 // Failed: a socket, lookup or file error
};

class TcpSender {
  public:
    TcpSender(HWND window, UINT message) : window_(window), message_(message) {}
    ~TcpSender();  // cancels
    TcpSender(const TcpSender&) = delete;
    TcpSender& operator=(const TcpSender&) = delete;

    // Sends `head` and then, when `filePath` is not empty, the file's bytes, read as they go.
    // A send in progress is cancelled first.
    void Send(std::wstring host, uint16_t port, std::string head, std::wstring filePath = {});
    // Stops at once: the worker is left to end by itself (a name lookup cannot be broken off)
    // and nothing more it reports is taken.
    void Cancel();
    bool busy() const { return job_ != nullptr; }
    void SetConnectTimeout(DWORD milliseconds) { connectTimeout_ = milliseconds; }

    // Takes ownership of a posted report; null when it belongs to a cancelled send. After Sent
    // or Failed the sender is idle again.
    std::unique_ptr<SendReport> TakeReport(WPARAM wParam, LPARAM lParam);

  private:
    struct Job;
    static void Run(std::shared_ptr<Job> job);

    HWND window_;
    UINT message_;
    std::shared_ptr<Job> job_;
    unsigned generation_ = 0;
    DWORD connectTimeout_ = 30000;
};

}  // namespace vp::win
