#pragma once
// The PC's clock as the system reads it: the time of day and the BIOS tick
// count. The stand-in PC derives both from a monotonic clock; tests step a
// clock of their own by hand.

#include <cstdint>

namespace qox {

inline constexpr std::int32_t kHundredthsPerDay = 8'640'000;

class Clock {
 public:
  virtual ~Clock() = default;
  // Time of day in hundredths of a second since midnight, 0 .. 8'639'999.
  virtual std::int32_t time_of_day() = 0;
  // The BIOS tick count, 18.2 ticks a second.
  virtual std::uint32_t tick_count() = 0;
};

}  // namespace qox
