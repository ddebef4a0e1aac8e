/*
 * Turns the stored megabyte text into a byte limit, falling back to the default on any bad value.
 */
#include "net/net_settings.h"

namespace vp::net {

uint64_t MaxMessageBytes(std::wstring_view storedMegabytes) {
    constexpr uint64_t kMegabyte = 1024 * 1024, kMostMegabytes = 1024;
    uint64_t megabytes = 0;
    for (wchar_t ch : storedMegabytes) {
        // Checked before each digit is added, so a long number stops early instead of overflowing.
        if (ch < L'0' || ch > L'9' || megabytes > kMostMegabytes)
            return kDefaultMaxMessageMb * kMegabyte;
        megabytes = megabytes * 10 + static_cast<uint64_t>(ch - L'0');
    }
    if (megabytes == 0 || megabytes > kMostMegabytes) megabytes = kDefaultMaxMessageMb;
    return megabytes * kMegabyte;
}

}  // namespace vp::net
