#pragma once
// The PC's clock on the host: the time of day starts at the local wall time
// when the clock is made and moves on with a monotonic clock, so that a
// change of the host's time cannot make it jump; the tick count is the time
// since then at 18.2 ticks a second.

#include <chrono>

#include "pc/clock.h"

namespace qox {

class SystemClock : public Clock {
 public:
  SystemClock();
  std::int32_t time_of_day() override;
  std::uint32_t tick_count() override;

 private:
  std::chrono::milliseconds elapsed() const;

  std::chrono::steady_clock::time_point start_;
  std::int32_t start_time_of_day_;  // hundredths since midnight
};

}  // namespace qox
