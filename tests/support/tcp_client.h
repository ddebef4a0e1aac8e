// A plain blocking Winsock client on the loopback, as a Vellumpad on another computer (or any
// other program) talks to a receiver: for the tests of the network exchange.
#pragma once

#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vp::test {

// A connected socket, or INVALID_SOCKET. With `from` ("127.0.0.2": any loopback address) the
// connection comes from that address, as from another computer.
inline SOCKET ConnectToLoopback(uint16_t port, const char* from = nullptr) {
    SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (from) {
        sockaddr_in local{};
        local.sin_family = AF_INET;
        if (inet_pton(AF_INET, from, &local.sin_addr) != 1 ||
            bind(s, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) {
            closesocket(s);
            return INVALID_SOCKET;
        }
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    if (connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        closesocket(s);
        return INVALID_SOCKET;
    }
    return s;
}

inline bool SendAll(SOCKET s, std::string_view bytes) {
    while (!bytes.empty()) {
        const int n = send(s, bytes.data(), static_cast<int>(bytes.size()), 0);
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// One connection carrying the pieces, each a TCP chunk of its own (no coalescing, a pause
// after each). With waitForClose the client then ends its side and waits until the receiver
// closes, which a receiver does once it has the whole message. False when it could not
// connect or a send failed. `from` as for ConnectToLoopback.
inline bool SendPieces(uint16_t port, const std::vector<std::string>& pieces,
                       bool waitForClose = true, const char* from = nullptr) {
    SOCKET s = ConnectToLoopback(port, from);
    if (s == INVALID_SOCKET) return false;
    BOOL noDelay = TRUE;
    setsockopt(s, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&noDelay),
               sizeof noDelay);
    bool sent = true;
    for (const std::string& piece : pieces) {
        sent = sent && SendAll(s, piece);
        if (pieces.size() > 1) Sleep(40);
    }
    if (waitForClose) {
        shutdown(s, SD_SEND);
        char ignored;
        recv(s, &ignored, 1, 0);
    }
    closesocket(s);
    return sent;
}

// A peer that never stops: "#VP " and then pieces of `piece` bytes until the receiver drops
// the connection or `most` bytes are out. Returns how many bytes went out.
inline size_t SendEndlessText(uint16_t port, size_t piece, size_t most) {
    SOCKET s = ConnectToLoopback(port);
    if (s == INVALID_SOCKET) return 0;
    const std::string chunk = "#VP " + std::string(piece, 'x');
    size_t total = 0;
    while (total < most) {
        const int n = send(s, chunk.data(), static_cast<int>(chunk.size()), 0);
        if (n <= 0) break;
        total += static_cast<size_t>(n);
    }
    closesocket(s);
    return total;
}

}  // namespace vp::test
