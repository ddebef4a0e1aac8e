#include "platform/fresh_pages.h"

#include <windows.h>

namespace vp::win {

void BringInPages(void* start, size_t bytes) {
    // Below this the heap hands out pages it already has, and the call costs more than it saves.
    constexpr size_t kWorthIt = 256 * 1024;
    if (bytes < kWorthIt) return;
    if (VirtualLock(start, bytes)) VirtualUnlock(start, bytes);
}

}  // namespace vp::win
