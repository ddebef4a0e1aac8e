#include "platform/system_random.h"

#include <windows.h>
#include <ntsecapi.h>

#include <limits>

namespace vp::win {

// RtlGenRandom (advapi32) draws from the system's CSPRNG and exists on every Windows version
// this program runs on, from the 9x family's successors on.
bool SystemRandom::Fill(std::span<uint8_t> buffer) {
    std::size_t done = 0;
    while (done < buffer.size()) {
        const ULONG chunk = static_cast<ULONG>(
            std::min<std::size_t>(buffer.size() - done, std::numeric_limits<ULONG>::max()));
        if (!RtlGenRandom(buffer.data() + done, chunk)) return false;
        done += chunk;
    }
    return true;
}

}  // namespace vp::win
