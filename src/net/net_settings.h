// Settings values of the network exchange (main key).
#pragma once

#include "core/settings_keys.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace vp::net {

inline constexpr std::wstring_view kRecvAutoValue =
    setting::kReceiveAtStart;  // "1": receive from start
// Largest message the receiver keeps, in megabytes; a peer sending more is cut off.
inline constexpr std::wstring_view kMaxMessageMbValue = L"NetMaxMB";
inline constexpr uint64_t kDefaultMaxMessageMb = 256;

// lIP, lIP1 .. lIP4
inline std::wstring HistoryValueName(size_t index) {
    return index == 0 ? std::wstring(L"lIP") : L"lIP" + std::to_wstring(index);
}

// The stored limit in bytes: the default when missing, not a number, zero or beyond 1 GB (a 32-bit
// process could not hold more).
uint64_t MaxMessageBytes(std::wstring_view storedMegabytes);

}  // namespace vp::net
