// The clock of the machine: local date and time, and the millisecond tick count.
#pragma once

#include "base/clock.h"

namespace vp {

class SystemClock : public Clock {
  public:
    LocalDateTime Now() const override;
    uint64_t TickCount() const override;
};

}  // namespace vp
