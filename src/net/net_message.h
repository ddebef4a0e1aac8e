// The messages Vellumpad computers send each other over TCP: one message per connection, from
// its first byte to the close, sender to receiver only.
//   text: "#VP " and the text in the system ANSI code page
//   file: "#VF ", the sender's full path in the ANSI code page, "|", the file's bytes
// A text or path the code page cannot hold goes as UTF-8 after its byte-order mark instead, so
// that nothing arrives as "?"; a receiver reads the mark.
// There is no length field and no terminator: the end of the connection ends the message.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/ansi_codec.h"
#include "net/message_bytes.h"

namespace vp::net {

inline constexpr uint16_t kReceivePort = 58178;
inline constexpr std::string_view kTextPrefix = "#VP ";
inline constexpr std::string_view kFilePrefix = "#VF ";
// A "|" further in than this is file data, not the end of a path: no path the sender's system
// can hold is longer, and a malformed message must not turn megabytes of data into a name.
inline constexpr size_t kMaxPathBytes = 32767 * 2;

std::string BuildTextMessage(const AnsiCodec& codec, std::wstring_view text);
// Everything of a file message before the file's bytes, which the sender appends as they are.
std::string BuildFileMessageHead(const AnsiCodec& codec, std::wstring_view fullPath);

struct ReceivedMessage {
    bool isFile = false;
    std::wstring text;        // a text message, decoded
    MessageBytes fileBytes;   // a file message's data, byte for byte, as it was received
    std::wstring senderPath;  // a file message's path as the sender named it; may be empty
};

// One whole message as a connection carried it. Bytes that do not begin with either prefix,
// and a connection that carried nothing, are no message. A file message whose "|" is missing
// or comes before the path's second character keeps all its bytes, prefix included, as data
// and names no path. A file's data stays where it was received.
std::optional<ReceivedMessage> ParseMessage(const AnsiCodec& codec, MessageBytes bytes);
inline std::optional<ReceivedMessage> ParseMessage(const AnsiCodec& codec, std::string bytes) {
    return ParseMessage(codec, MessageBytes(std::move(bytes)));
}

// The name the save dialog proposes for a received file: only the last part of the sender's
// path, with the characters a Windows file name cannot hold replaced by "_"; names the system
// reserves (CON, NUL, COM1 ...) and names of dots alone propose nothing. Never a folder.
std::wstring ProposedFileName(std::wstring_view senderPath);

}  // namespace vp::net
