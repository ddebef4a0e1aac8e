/*
 * Reads the local wall-clock time and a 64-bit millisecond tick count, which does not wrap like
 * GetTickCount.
 */
#include "platform/system_clock.h"

#include <windows.h>

namespace vp {

LocalDateTime SystemClock::Now() const {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    return LocalDateTime{now.wYear,   now.wMonth,  now.wDay,      now.wHour,
                         now.wMinute, now.wSecond, now.wDayOfWeek};
}

uint64_t SystemClock::TickCount() const { return GetTickCount64(); }

}  // namespace vp
