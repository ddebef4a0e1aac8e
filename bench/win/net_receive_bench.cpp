// Receiving: 100 MB sent over the loopback as one file message, taken in by the program's
// receiver (read whole within the limit, parsed, posted to a window) against a plain socket
// copy of the same bytes into a buffer of the right size, in this run.
#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <thread>

#include "platform/tcp_exchange.h"
#include "platform/win_ansi_codec.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr UINT kReceived = WM_APP + 1;
constexpr size_t kSize = 100 * 1024 * 1024;

SOCKET ConnectTo(uint16_t port) {
    SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
    return s;
}

// The peer: a plain blocking send of the whole message, then close.
std::thread SendAll(uint16_t port, const std::string& message) {
    return std::thread([port, &message] {
        SOCKET s = ConnectTo(port);
        size_t done = 0;
        while (done < message.size()) {
            int n = send(s, message.data() + done,
                         static_cast<int>(std::min<size_t>(message.size() - done, 1 << 20)), 0);
            if (n <= 0) break;
            done += static_cast<size_t>(n);
        }
        closesocket(s);
    });
}

// freshMemory: the buffer is allocated inside the timing, as a receiver that does not know the
// size beforehand must; otherwise it is allocated and touched before.
double RawCopy(const std::string& message, bool freshMemory) {
    SOCKET listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
    listen(listener, 1);
    int length = sizeof address;
    getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    std::unique_ptr<char[]> into;
    if (!freshMemory) into = std::make_unique<char[]>(message.size());
    const auto start = Clock::now();
    if (freshMemory) into.reset(new char[message.size()]);
    std::thread peer = SendAll(ntohs(address.sin_port), message);
    SOCKET s = accept(listener, nullptr, nullptr);
    size_t got = 0;
    int n;
    while ((n = recv(s, into.get() + got,
                     static_cast<int>(std::min<size_t>(message.size() - got, 1 << 18)), 0)) > 0) {
        got += static_cast<size_t>(n);
    }
    const auto end = Clock::now();
    peer.join();
    closesocket(s);
    closesocket(listener);
    if (got != message.size()) std::printf("raw copy got %zu bytes\n", got);
    return std::chrono::duration<double, std::milli>(end - start).count();
}

double Receiver(HWND window, const std::string& message) {
    vp::win::WinAnsiCodec codec;
    vp::win::TcpReceiver receiver(window, kReceived, codec);
    receiver.Start(0, 256ull * 1024 * 1024);
    const auto start = Clock::now();
    std::thread peer = SendAll(receiver.port(), message);
    MSG posted;
    while (!PeekMessageW(&posted, window, kReceived, kReceived, PM_REMOVE)) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, INFINITE, QS_POSTMESSAGE);
    }
    auto report = receiver.TakeReport(posted.wParam, posted.lParam);
    const auto end = Clock::now();
    peer.join();
    if (!report || report->message.fileBytes.size() != kSize) std::printf("receiver lost bytes\n");
    return std::chrono::duration<double, std::milli>(end - start).count();
}

}  // namespace

int main() {
    vp::win::WinsockSession winsock;
    HWND window =
        CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    std::string message = "#VF C:\\bench\\data.bin|";
    message.resize(message.size() + kSize);
    std::mt19937 random(3);
    for (size_t i = message.size() - kSize; i < message.size(); ++i) {
        message[i] = static_cast<char>(random());
    }
    // Best of three: the figure least disturbed by other work on the machine.
    double raw = 1e9, rawFresh = 1e9, ours = 1e9;
    for (int round = 0; round < 3; ++round) {
        raw = std::min(raw, RawCopy(message, false));
        rawFresh = std::min(rawFresh, RawCopy(message, true));
        ours = std::min(ours, Receiver(window, message));
    }
    std::printf("network receive: 100 MB file message over the loopback, best of 3\n");
    std::printf("%-40s %9.1f ms   %-34s %9.1f ms   ratio %6.2f\n",
                "receiver (whole message, parsed)", ours, "raw socket copy", raw, raw / ours);
    std::printf("%-40s %9.1f ms   %-34s %9.1f ms   ratio %6.2f\n",
                "receiver (whole message, parsed)", ours, "raw copy into new memory", rawFresh,
                rawFresh / ours);
    std::printf("throughput: receiver %.0f MB/s, raw %.0f MB/s (goal: at least 0.5 of raw)\n",
                100000.0 / ours, 100000.0 / raw);
    DestroyWindow(window);
    return 0;
}
