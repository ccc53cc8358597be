#include "support/fake_clock.h"

namespace qox::test {

std::uint32_t FakeClock::tick_count() {
  ++tick_reads_;
  const std::uint32_t now = ticks_;
  ticks_ += ticks_per_read_;
  return now;
}

void FakeClock::advance_ms(std::int64_t ms) {
  const std::int64_t before_ticks = elapsed_ms_ * 182 / 10'000;
  elapsed_ms_ += ms;
  ticks_ += static_cast<std::uint32_t>(elapsed_ms_ * 182 / 10'000 - before_ticks);
  // Hundredths move with the milliseconds; keep the remainder so that many
  // small steps add up exactly.
  const std::int64_t hundredths = (elapsed_ms_ / 10) - ((elapsed_ms_ - ms) / 10);
  time_of_day_ = static_cast<std::int32_t>((time_of_day_ + hundredths) % kHundredthsPerDay);
}

}  // namespace qox::test
