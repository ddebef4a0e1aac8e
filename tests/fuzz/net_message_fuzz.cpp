// Whatever a peer sends is outside input: any bytes, cut into any pieces, are assembled within
// the limit, and a file message keeps its data exactly and proposes a plain file name.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/cp1252_codec.h"
#include "net/message_buffer.h"
#include "net/net_message.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    // The first byte picks the piece size, the second the limit.
    const size_t piece = 1 + data[0] % 64;
    const size_t limit = 8 + data[1] * 4;
    std::string_view bytes(reinterpret_cast<const char*>(data + 2), size - 2);

    vp::net::MessageBuffer buffer(limit);
    std::string_view rest = bytes;
    while (!rest.empty()) {
        auto room = buffer.Room(piece);
        if (room.empty()) break;
        size_t n = room.size() < rest.size() ? room.size() : rest.size();
        std::copy_n(rest.data(), n, room.data());
        rest.remove_prefix(n);
        if (!buffer.Commit(n)) break;
    }
    if (buffer.size() > limit + 1) __builtin_trap();
    const bool over = buffer.overLimit();
    const std::string message(buffer.Take().view());
    if (over != (bytes.size() > limit)) __builtin_trap();
    if (!over && message != bytes) __builtin_trap();

    static const vp::Cp1252Codec codec;
    auto parsed = vp::net::ParseMessage(codec, message);
    if (!parsed || !parsed->isFile) return 0;
    if (!std::string_view(message).ends_with(parsed->fileBytes.view())) __builtin_trap();
    std::wstring name = vp::net::ProposedFileName(parsed->senderPath);
    if (name.find_first_of(L"\\/:|?*<>\"") != std::wstring::npos) __builtin_trap();
    return 0;
}
