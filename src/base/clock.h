// Time as portable code sees it: the local date and time and a millisecond tick count.
#pragma once

#include <cstdint>

namespace vp {

struct LocalDateTime {
    int year = 2000, month = 1, day = 1;  // month 1..12, day 1..31
    int hour = 0, minute = 0, second = 0;
    int dayOfWeek = 6;  // 0 Sunday .. 6 Saturday, as Windows counts
};

class Clock {
  public:
    virtual ~Clock() = default;
    virtual LocalDateTime Now() const = 0;
    virtual uint64_t TickCount() const = 0;  // milliseconds since an arbitrary start
};

}  // namespace vp
