/*
 * Both readings rest on one steady elapsed time since construction; the wall clock is read once,
 * in the constructor, to give time_of_day() its starting point.
 */
#include "pc/system_clock.h"

#include <ctime>

namespace qox {
namespace {

std::int32_t local_time_of_day() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  const auto since_second =
      now - std::chrono::system_clock::from_time_t(seconds);  // the part below a second
  const auto hundredths = std::chrono::duration_cast<std::chrono::milliseconds>(since_second) / 10;
  // 01:02:03.45 gives ((1 * 60 + 2) * 60 + 3) * 100 + 45 = 372345.
  return ((local.tm_hour * 60 + local.tm_min) * 60 + local.tm_sec) * 100 +
         static_cast<std::int32_t>(hundredths.count());
}

}  // namespace

SystemClock::SystemClock()
    : start_(std::chrono::steady_clock::now()), start_time_of_day_(local_time_of_day()) {}

std::chrono::milliseconds SystemClock::elapsed() const {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                               start_);
}

std::int32_t SystemClock::time_of_day() {
  const std::int64_t hundredths = start_time_of_day_ + elapsed().count() / 10;
  // The sum keeps growing past midnight; the remainder starts the day again from 0.
  return static_cast<std::int32_t>(hundredths % kHundredthsPerDay);
}

// Multiplying before dividing keeps the fraction: 54 ms gives 0, 55 ms gives 1.
std::uint32_t SystemClock::tick_count() {
  // 18.2 ticks a second: 182 ticks every 10000 ms.
  return static_cast<std::uint32_t>(elapsed().count() * 182 / 10'000);
}

}  // namespace qox
