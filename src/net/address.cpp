/*
 * Turns a typed address into an Address: "host", "host:port" or "[v6]:port", with kReceivePort
 * when no port is given. It also keeps a history of at most kHistorySize addresses in the settings
 * store, the most recent first.
 */
#include "net/address.h"

#include <algorithm>
#include <cwctype>

#include "net/net_message.h"
#include "net/net_settings.h"

namespace vp::net {

namespace {

std::wstring_view Trimmed(std::wstring_view text) {
    while (!text.empty() && std::iswspace(text.front())) text.remove_prefix(1);
    while (!text.empty() && std::iswspace(text.back())) text.remove_suffix(1);
    return text;
}

bool SameWithoutCase(std::wstring_view a, std::wstring_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](wchar_t x, wchar_t y) { return std::towlower(x) == std::towlower(y); });
}

}  // namespace

std::optional<Address> ParseAddress(std::wstring_view text) {
    text = Trimmed(text);
    Address address{std::wstring(text), kReceivePort};
    size_t colon = text.rfind(L':');
    std::wstring_view digits =
        colon == std::wstring_view::npos ? std::wstring_view{} : text.substr(colon + 1);
    bool hasPort = !digits.empty() && std::all_of(digits.begin(), digits.end(), [](wchar_t ch) {
        return ch >= L'0' && ch <= L'9';
    });
    // "::1" alone is an address, not host ":" on port 1; "[::1]:6000" has a port.
    if (hasPort && text.find(L':') != colon && !text.starts_with(L'[')) hasPort = false;
    if (hasPort) {
        // More than five digits is refused before summing, so the sum cannot overflow; port 0 and
        // anything above 65535 are refused too.
        if (digits.size() > 5) return std::nullopt;
        unsigned port = 0;
        for (wchar_t ch : digits) port = port * 10 + static_cast<unsigned>(ch - L'0');
        if (port == 0 || port > 65535) return std::nullopt;
        address.port = static_cast<uint16_t>(port);
        address.host = std::wstring(Trimmed(text.substr(0, colon)));
    }
    // Brackets are stripped with or without a port, so "[::1]" gives host "::1".
    if (address.host.size() >= 2 && address.host.front() == L'[' && address.host.back() == L']') {
        address.host = address.host.substr(1, address.host.size() - 2);
    }
    if (address.host.empty()) return std::nullopt;
    return address;
}

std::vector<std::wstring> ReadAddressHistory(SettingsStore& store) {
    std::vector<std::wstring> history;
    for (size_t i = 0; i < kHistorySize; ++i) {
        std::wstring value = store.Get(HistoryValueName(i));
        // Empty values are skipped, so a gap in the stored history closes up.
        if (!value.empty()) history.push_back(std::move(value));
    }
    return history;
}

void WriteAddressHistory(SettingsStore& store, const std::vector<std::wstring>& history) {
    for (size_t i = 0; i < kHistorySize; ++i) {
        // Every slot is written, so slots beyond the list are cleared in the store.
        store.Set(HistoryValueName(i), i < history.size() ? history[i] : std::wstring());
    }
}

std::vector<std::wstring> UpdateAddressHistory(std::vector<std::wstring> history,
                                               const std::wstring& address) {
    if (!history.empty() && history.front() == address) return history;
    auto known = std::find_if(history.begin(), history.end(), [&](const std::wstring& entry) {
        return SameWithoutCase(entry, address);
    });
    // A match in another case is swapped with the front, and the new spelling goes first. For
    // example, [a, B, c] with "b" gives [b, a, c].
    if (known != history.end()) {
        *known = history.front();
        history.front() = address;
    } else {
        history.insert(history.begin(), address);
        // A new address goes first, and the oldest one drops off past kHistorySize.
        if (history.size() > kHistorySize) history.resize(kHistorySize);
    }
    return history;
}

}  // namespace vp::net
