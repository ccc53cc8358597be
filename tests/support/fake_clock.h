#pragma once
// A clock stepped by hand: time stands still unless a test (or the scripted
// keyboard, while it "waits") advances it.

#include <cstdint>

#include "pc/clock.h"

namespace qox::test {

class FakeClock : public Clock {
 public:
  std::int32_t time_of_day() override { return time_of_day_; }
  std::uint32_t tick_count() override;

  // Sets the time of day in hundredths since midnight.
  void set_time_of_day(std::int32_t hundredths) { time_of_day_ = hundredths; }
  // Moves time on, wrapping at midnight; the tick count follows at 18.2 Hz.
  void advance_ms(std::int64_t ms);
  // The tick count advances by this many ticks at each tick_count() read
  // (0: it only moves with advance_ms).
  void set_ticks_per_read(std::uint32_t ticks) { ticks_per_read_ = ticks; }
  void set_tick_count(std::uint32_t ticks) { ticks_ = ticks; }

  int tick_reads() const { return tick_reads_; }

 private:
  std::int32_t time_of_day_ = 12 * 360'000;
  std::int64_t elapsed_ms_ = 0;
  std::uint32_t ticks_ = 0;
  std::uint32_t ticks_per_read_ = 0;
  int tick_reads_ = 0;
};

}  // namespace qox::test
