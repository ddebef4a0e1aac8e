#include "platform/tcp_exchange.h"

#include <ws2tcpip.h>

#include <algorithm>
#include <cstdint>
#include <utility>

#include "base/guarded.h"
#include "platform/fresh_pages.h"
#include "platform/system_message.h"
#include "net/message_buffer.h"
#include "platform/handles.h"

namespace vp::win {

namespace {

// Reads and writes go in pieces of this size: large enough that a fast loopback peer is not
// held up by the calls, small enough that a cancel is seen at once.
constexpr size_t kPiece = 256 * 1024;
// After its last byte the sender waits this long for the receiver to close, which shows the
// receiver took the whole message.
constexpr DWORD kCloseWait = 15000;
// Progress is reported at most this often.
constexpr DWORD kProgressEvery = 200;

struct SocketTraits {
    using Handle = SOCKET;
    static Handle Invalid() { return INVALID_SOCKET; }
    static bool IsValid(Handle h) { return h != INVALID_SOCKET; }
    static void Close(Handle h) { closesocket(h); }
};
using UniqueSocket = UniqueHandle<SocketTraits>;

struct EventTraits {
    using Handle = WSAEVENT;
    static Handle Invalid() { return WSA_INVALID_EVENT; }
    static bool IsValid(Handle h) { return h != WSA_INVALID_EVENT; }
    static void Close(Handle h) { WSACloseEvent(h); }
};
using UniqueEvent = UniqueHandle<EventTraits>;

// Waits for the socket's event or the stop event; WAIT_OBJECT_0 is the stop.
DWORD WaitFor(HANDLE stop, WSAEVENT socketEvent, DWORD timeout) {
    HANDLE handles[2] = {stop, socketEvent};
    return WaitForMultipleObjects(2, handles, FALSE, timeout);
}

// Drops posted reports nobody will take, so their payloads are not lost.
template <typename Report>
void DropQueuedReports(HWND window, UINT message) {
    MSG queued;
    while (window && PeekMessageW(&queued, window, message, message, PM_REMOVE)) {
        delete reinterpret_cast<Report*>(queued.lParam);
    }
}

// A message's room: the address range for the whole limit is set aside once and made usable
// a step at a time as the message grows, so its bytes never move and each page is touched
// once, by the socket's own read. Memory for the limit is never committed up front.
class ReservedMemory : public net::MessageMemory {
  public:
    static constexpr size_t kStep = 1024 * 1024;
    explicit ReservedMemory(size_t maxBytes)
        : base_(static_cast<char*>(VirtualAlloc(nullptr, maxBytes, MEM_RESERVE, PAGE_NOACCESS))),
          reserved_(base_ ? maxBytes : 0) {}
    ~ReservedMemory() override {
        if (base_) VirtualFree(base_, 0, MEM_RELEASE);
    }
    ReservedMemory(const ReservedMemory&) = delete;
    ReservedMemory& operator=(const ReservedMemory&) = delete;
    bool reserved() const { return base_ != nullptr; }
    char* data() override { return base_; }
    bool Grow(size_t bytes) override {
        if (bytes <= committed_) return true;
        if (bytes > reserved_) return false;
        const size_t target = std::min(reserved_, (bytes + kStep - 1) / kStep * kStep);
        if (!VirtualAlloc(base_ + committed_, target - committed_, MEM_COMMIT, PAGE_READWRITE))
            return false;
        // The new step's pages come in by one call, not by a fault each during the reads.
        BringInPages(base_ + committed_, target - committed_);
        committed_ = target;
        return true;
    }

  private:
    char* base_;
    size_t reserved_;
    size_t committed_ = 0;
};

std::unique_ptr<net::MessageMemory> MakeMessageMemory(uint64_t maxBytes) {
    // A 32-bit process may not find that much address space in one piece: the growing block
    // still works there.
    if (maxBytes <= SIZE_MAX) {
        auto reserved = std::make_unique<ReservedMemory>(static_cast<size_t>(maxBytes));
        if (reserved->reserved()) return reserved;
    }
    return net::MakeGrowingMemory(maxBytes);
}

// The peer's address without its port, as the user would type it to send back.
std::wstring AddressText(const sockaddr_storage& peer, int length) {
    sockaddr_storage address = peer;
    if (address.ss_family == AF_INET) reinterpret_cast<sockaddr_in&>(address).sin_port = 0;
    if (address.ss_family == AF_INET6) reinterpret_cast<sockaddr_in6&>(address).sin6_port = 0;
    wchar_t text[INET6_ADDRSTRLEN + 32] = {};
    DWORD size = static_cast<DWORD>(std::size(text));
    if (WSAAddressToStringW(reinterpret_cast<sockaddr*>(&address), static_cast<DWORD>(length),
                            nullptr, text, &size) != 0)
        return {};
    return text;
}

template <typename Report>
void PostReport(HWND window, UINT message, unsigned generation, std::unique_ptr<Report> report) {
    if (PostMessageW(window, message, generation, reinterpret_cast<LPARAM>(report.get()))) {
        report.release();
    }
}

}  // namespace

WinsockSession::WinsockSession() {
    WSADATA data;
    error_ = WSAStartup(MAKEWORD(2, 2), &data);
}

WinsockSession::~WinsockSession() {
    if (error_ == 0) WSACleanup();
}

std::wstring SocketErrorDescription(int code) {
    const std::wstring text = SystemMessageWithoutStop(static_cast<DWORD>(code));
    const std::wstring number = L"(" + std::to_wstring(code) + L")";
    return text.empty() ? number : text + L" " + number;
}

// ---- receiving -------------------------------------------------------------------------------

TcpReceiver::TcpReceiver(HWND window, UINT message, const AnsiCodec& codec)
    : window_(window), message_(message), codec_(codec) {}

TcpReceiver::~TcpReceiver() { Stop(); }

int TcpReceiver::Start(uint16_t port, uint64_t limitBytes) {
    Stop();
    UniqueSocket listener(
        WSASocketW(AF_INET, SOCK_STREAM, IPPROTO_TCP, nullptr, 0, WSA_FLAG_OVERLAPPED));
    if (!listener) return WSAGetLastError();
    // No other program may take the port over while we listen on it.
    BOOL exclusive = TRUE;
    setsockopt(listener.get(), SOL_SOCKET, SO_EXCLUSIVEADDRUSE,
               reinterpret_cast<const char*>(&exclusive), sizeof exclusive);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    address.sin_port = htons(port);
    if (bind(listener.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(listener.get(), SOMAXCONN) != 0) {
        return WSAGetLastError();
    }
    int length = sizeof address;
    getsockname(listener.get(), reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);

    stop_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (!stop_) return static_cast<int>(GetLastError());
    unsigned generation = ++generation_;
    worker_ = std::thread([this, socket = listener.release(), limitBytes, generation] {
        // Nothing may leave the thread: that would end the program with the user's edits.
        Guarded("network: receiver", [&] { Run(socket, limitBytes, generation); });
    });
    return 0;
}

void TcpReceiver::Stop() {
    if (worker_.joinable()) {
        SetEvent(stop_);
        worker_.join();
    }
    if (stop_) CloseHandle(std::exchange(stop_, nullptr));
    ++generation_;
    DropQueuedReports<ReceiveReport>(window_, message_);
}

std::unique_ptr<ReceiveReport> TcpReceiver::TakeReport(WPARAM wParam, LPARAM lParam) const {
    std::unique_ptr<ReceiveReport> report(reinterpret_cast<ReceiveReport*>(lParam));
    if (wParam != generation_) return nullptr;
    return report;
}

void TcpReceiver::Post(std::unique_ptr<ReceiveReport> report, const std::wstring& sender,
                       unsigned generation) {
    report->sender = sender;
    PostReport(window_, message_, generation, std::move(report));
}

void TcpReceiver::Run(SOCKET listenerSocket, uint64_t limit, unsigned generation) {
    UniqueSocket listener(listenerSocket);
    UniqueEvent accepting(WSACreateEvent());
    if (!accepting || WSAEventSelect(listener.get(), accepting.get(), FD_ACCEPT) != 0) return;
    while (WaitFor(stop_, accepting.get(), INFINITE) == WAIT_OBJECT_0 + 1) {
        WSANETWORKEVENTS events;
        WSAEnumNetworkEvents(listener.get(), accepting.get(), &events);
        // One connection at a time; the others wait in the backlog until this one has ended.
        for (;;) {
            sockaddr_storage peer{};
            int peerLength = sizeof peer;
            UniqueSocket connection(
                accept(listener.get(), reinterpret_cast<sockaddr*>(&peer), &peerLength));
            if (!connection) break;
            const std::wstring sender = AddressText(peer, peerLength);
            // What earlier messages keep waiting counts against the limit.
            const uint64_t waiting = waitingBytes_.load();
            const uint64_t room = waiting < limit ? limit - waiting : 0;
            // A message the memory cannot hold (its bytes, or its text once decoded) is refused
            // like one past the limit; the receiver and the program go on.
            Guarded(
                "network: receive",
                [&] { ReadConnection(connection.get(), sender, room, generation); },
                [&](std::string_view) {
                    auto refused = std::make_unique<ReceiveReport>();
                    refused->kind = ReceiveReport::Kind::TooLarge;
                    Post(std::move(refused), sender, generation);
                });
            if (WaitForSingleObject(stop_, 0) == WAIT_OBJECT_0) return;
        }
    }
}

void TcpReceiver::ReadConnection(SOCKET connection, const std::wstring& sender, uint64_t limit,
                                 unsigned generation) {
    // The accepted socket inherits the listener's event selection; it is read with overlapped
    // reads instead, which wait for data as cheaply as blocking ones and can still be stopped.
    WSAEventSelect(connection, nullptr, 0);
    u_long nonBlocking = 0;
    ioctlsocket(connection, FIONBIO, &nonBlocking);
    UniqueEvent done(WSACreateEvent());
    if (!done) return;

    auto report = std::make_unique<ReceiveReport>();
    auto endWith = [&](ReceiveReport::Kind kind, int error) {
        report->kind = kind;
        report->error = error;
        Post(std::move(report), sender, generation);
    };
    net::MessageBuffer buffer(limit, MakeMessageMemory);
    const ULONGLONG deadline = GetTickCount64() + connectionDeadline_;
    for (;;) {
        std::span<char> room = buffer.Room(kPiece);
        if (room.empty()) return endWith(ReceiveReport::Kind::BrokenOff, WSAENOBUFS);
        WSABUF piece{static_cast<ULONG>(room.size()), room.data()};
        WSAOVERLAPPED overlapped{};
        overlapped.hEvent = done.get();
        DWORD got = 0, flags = 0;
        if (WSARecv(connection, &piece, 1, &got, &flags, &overlapped, nullptr) != 0) {
            int error = WSAGetLastError();
            if (error != WSA_IO_PENDING) return endWith(ReceiveReport::Kind::BrokenOff, error);
            const ULONGLONG now = GetTickCount64();
            const DWORD left = now < deadline ? static_cast<DWORD>(deadline - now) : 0;
            DWORD woke = WaitFor(stop_, done.get(), std::min(idleTimeout_, left));
            if (woke != WAIT_OBJECT_0 + 1) {
                // The read must be over before its buffer goes away.
                CancelIo(reinterpret_cast<HANDLE>(connection));
                WSAGetOverlappedResult(connection, &overlapped, &got, TRUE, &flags);
                if (woke == WAIT_OBJECT_0) return;
                return endWith(ReceiveReport::Kind::BrokenOff, WSAETIMEDOUT);
            }
            if (!WSAGetOverlappedResult(connection, &overlapped, &got, FALSE, &flags)) {
                return endWith(ReceiveReport::Kind::BrokenOff, WSAGetLastError());
            }
        }
        if (got == 0) {
            // The peer closed: the message is complete.
            if (auto message = net::ParseMessage(codec_, buffer.Take())) {
                report->message = std::move(*message);
                return endWith(ReceiveReport::Kind::Message, 0);
            }
            return endWith(ReceiveReport::Kind::NoMessage, 0);
        }
        if (!buffer.Commit(got)) return endWith(ReceiveReport::Kind::TooLarge, 0);
    }
}

// ---- sending ---------------------------------------------------------------------------------

struct TcpSender::Job {
    HWND window = nullptr;
    UINT message = 0;
    unsigned generation = 0;
    std::wstring host;
    uint16_t port = 0;
    std::string head;
    std::wstring filePath;
    DWORD connectTimeout = 0;
    UniqueHandle<KernelHandleTraits> cancel{CreateEventW(nullptr, TRUE, FALSE, nullptr)};

    bool cancelled() const { return WaitForSingleObject(cancel.get(), 0) == WAIT_OBJECT_0; }
    void Report(SendReport::Kind kind, int error = 0, uint64_t sent = 0, uint64_t total = 0) const {
        if (cancelled()) return;
        auto report = std::make_unique<SendReport>();
        report->kind = kind;
        report->error = error;
        report->sent = sent;
        report->total = total;
        PostReport(window, message, generation, std::move(report));
    }
};

TcpSender::~TcpSender() {
    Cancel();
    DropQueuedReports<SendReport>(window_, message_);
}

void TcpSender::Send(std::wstring host, uint16_t port, std::string head, std::wstring filePath) {
    Cancel();
    auto job = std::make_shared<Job>();
    job->window = window_;
    job->message = message_;
    job->generation = ++generation_;
    job->host = std::move(host);
    job->port = port;
    job->head = std::move(head);
    job->filePath = std::move(filePath);
    job->connectTimeout = connectTimeout_;
    job_ = job;
    std::thread([job] { Run(job); }).detach();
}

void TcpSender::Cancel() {
    if (job_) SetEvent(job_->cancel.get());
    job_.reset();
    ++generation_;
}

std::unique_ptr<SendReport> TcpSender::TakeReport(WPARAM wParam, LPARAM lParam) {
    std::unique_ptr<SendReport> report(reinterpret_cast<SendReport*>(lParam));
    if (!job_ || wParam != generation_) return nullptr;
    if (report->kind == SendReport::Kind::Sent || report->kind == SendReport::Kind::Failed) {
        job_.reset();
    }
    return report;
}

namespace {

// Connects to the first address of the host that answers. Returns the socket, associated with
// `event` for FD_WRITE and FD_CLOSE, or sets `error`.
UniqueSocket Connect(const std::wstring& host, uint16_t port, WSAEVENT event, HANDLE cancel,
                     DWORD timeout, int& error) {
    ADDRINFOW hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_protocol = IPPROTO_TCP;
    ADDRINFOW* found = nullptr;
    error = GetAddrInfoW(host.c_str(), std::to_wstring(port).c_str(), &hints, &found);
    if (error != 0) return {};
    std::unique_ptr<ADDRINFOW, decltype(&FreeAddrInfoW)> addresses(found, &FreeAddrInfoW);
    error = WSAEHOSTUNREACH;
    for (ADDRINFOW* address = found; address; address = address->ai_next) {
        UniqueSocket socket(WSASocketW(address->ai_family, address->ai_socktype,
                                       address->ai_protocol, nullptr, 0, 0));
        if (!socket ||
            WSAEventSelect(socket.get(), event, FD_CONNECT | FD_READ | FD_WRITE | FD_CLOSE) != 0) {
            error = WSAGetLastError();
            continue;
        }
        WSAResetEvent(event);  // a signal of the previous address's socket means nothing here
        if (connect(socket.get(), address->ai_addr, static_cast<int>(address->ai_addrlen)) == 0) {
            return socket;
        }
        error = WSAGetLastError();
        if (error != WSAEWOULDBLOCK) continue;
        DWORD woke = WaitFor(cancel, event, timeout);
        if (woke == WAIT_OBJECT_0) return {};
        if (woke == WAIT_TIMEOUT) {
            error = WSAETIMEDOUT;
            continue;
        }
        WSANETWORKEVENTS events;
        WSAEnumNetworkEvents(socket.get(), event, &events);
        if (!(events.lNetworkEvents & FD_CONNECT)) {
            error = WSAETIMEDOUT;
            continue;
        }
        error = events.iErrorCode[FD_CONNECT_BIT];
        if (error == 0) return socket;
    }
    return {};
}

// Sends all bytes, waiting for room as the peer reads. 0 or the socket error; -1 cancelled.
int SendAll(SOCKET socket, WSAEVENT event, HANDLE cancel, std::string_view bytes) {
    while (!bytes.empty()) {
        int piece = static_cast<int>(std::min(bytes.size(), kPiece));
        int sent = send(socket, bytes.data(), piece, 0);
        if (sent > 0) {
            bytes.remove_prefix(static_cast<size_t>(sent));
            continue;
        }
        int error = WSAGetLastError();
        if (error != WSAEWOULDBLOCK) return error;
        // A peer that takes nothing for this long is gone.
        DWORD woke = WaitFor(cancel, event, 120000);
        if (woke == WAIT_OBJECT_0) return -1;
        if (woke == WAIT_TIMEOUT) return WSAETIMEDOUT;
        WSANETWORKEVENTS events;
        WSAEnumNetworkEvents(socket, event, &events);
        if ((events.lNetworkEvents & FD_CLOSE) && events.iErrorCode[FD_CLOSE_BIT] != 0) {
            return events.iErrorCode[FD_CLOSE_BIT];
        }
    }
    return 0;
}

}  // namespace

void TcpSender::Run(std::shared_ptr<Job> job) {
    using Kind = SendReport::Kind;
    UniqueHandle<KernelHandleTraits> file;
    uint64_t fileSize = 0;
    if (!job->filePath.empty()) {
        file.reset(CreateFileW(job->filePath.c_str(), GENERIC_READ,
                               FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                               FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
        LARGE_INTEGER size{};
        if (!file || !GetFileSizeEx(file.get(), &size)) {
            job->Report(Kind::Failed, static_cast<int>(GetLastError()));
            return;
        }
        fileSize = static_cast<uint64_t>(size.QuadPart);
    }

    UniqueEvent event(WSACreateEvent());
    int error = 0;
    UniqueSocket socket =
        Connect(job->host, job->port, event.get(), job->cancel.get(), job->connectTimeout, error);
    if (job->cancelled()) return;
    if (!socket) {
        job->Report(Kind::Failed, error);
        return;
    }
    job->Report(Kind::Connected);

    const uint64_t total = job->head.size() + fileSize;
    error = SendAll(socket.get(), event.get(), job->cancel.get(), job->head);
    uint64_t sent = job->head.size();
    DWORD lastProgress = GetTickCount();
    std::string piece(file ? kPiece : 0, '\0');
    while (error == 0 && file && sent < total) {
        DWORD read = 0;
        if (!ReadFile(file.get(), piece.data(), static_cast<DWORD>(piece.size()), &read, nullptr)) {
            error = static_cast<int>(GetLastError());
            break;
        }
        if (read == 0) break;  // the file became shorter: what it holds now has been sent
        error = SendAll(socket.get(), event.get(), job->cancel.get(), {piece.data(), read});
        sent += read;
        if (GetTickCount() - lastProgress >= kProgressEvery) {
            lastProgress = GetTickCount();
            job->Report(Kind::Progress, 0, sent, total);
        }
    }
    if (error == -1) return;
    if (error != 0) {
        job->Report(Kind::Failed, error);
        return;
    }

    // The end of the connection ends the message. The receiver closes in turn once it has
    // taken everything; a reset instead means it dropped the message.
    shutdown(socket.get(), SD_SEND);
    DWORD deadline = GetTickCount() + kCloseWait;
    for (;;) {
        char discard[512];
        int got = recv(socket.get(), discard, sizeof discard, 0);
        if (got == 0) break;
        if (got < 0) {
            int readError = WSAGetLastError();
            if (readError != WSAEWOULDBLOCK) {
                job->Report(Kind::Failed, readError);
                return;
            }
            DWORD now = GetTickCount();
            if (static_cast<int>(deadline - now) <= 0) break;
            DWORD woke = WaitFor(job->cancel.get(), event.get(), deadline - now);
            if (woke == WAIT_OBJECT_0) return;
            WSANETWORKEVENTS events;
            WSAEnumNetworkEvents(socket.get(), event.get(), &events);
            if ((events.lNetworkEvents & FD_CLOSE) && events.iErrorCode[FD_CLOSE_BIT] != 0) {
                job->Report(Kind::Failed, events.iErrorCode[FD_CLOSE_BIT]);
                return;
            }
        }
    }
    job->Report(Kind::Sent, 0, sent, total);
}

}  // namespace vp::win
