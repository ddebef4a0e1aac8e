// The receiver's address as the user types it, and the history of the last five addresses
// (values lIP, lIP1 .. lIP4, most recent first, empty strings for missing entries).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/settings_store.h"
#include "net/net_message.h"

namespace vp::net {

inline constexpr size_t kHistorySize = 5;

struct Address {
    std::wstring host;
    uint16_t port = 0;
};

// "host:port" when the text ends in ":" and digits, else the whole text on port 58178; a
// bracketed IPv6 address loses its brackets. Blanks around the text are dropped. Nothing
// (nullopt) for an empty host or a port outside 1..65535.
std::optional<Address> ParseAddress(std::wstring_view text);

// The stored history: the non-empty values in order.
std::vector<std::wstring> ReadAddressHistory(SettingsStore& store);
// Writes all five values, empty strings past the end of the list.
void WriteAddressHistory(SettingsStore& store, const std::vector<std::wstring>& history);

// The history after sending to `address`: it becomes the first entry; when it was in the list
// already (compared without case) the former first entry takes its old place, otherwise every
// entry moves down one and the sixth falls out.
std::vector<std::wstring> UpdateAddressHistory(std::vector<std::wstring> history,
                                               const std::wstring& address);

}  // namespace vp::net
