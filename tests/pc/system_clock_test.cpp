/*
 * Checks that a new SystemClock starts its ticks near zero and gives the local time of day in
 * hundredths of a second.
 */
#include "pc/system_clock.h"

#include <gtest/gtest.h>

#include <ctime>

namespace qox {
namespace {

TEST(SystemClock, StartsAtLocalTimeOfDayWithTicksFromZero) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  const std::int32_t expected = ((local.tm_hour * 60 + local.tm_min) * 60 + local.tm_sec) * 100;

  SystemClock clock;
  EXPECT_LE(clock.tick_count(), 1u);
  const std::int32_t tod = clock.time_of_day();
  ASSERT_GE(tod, 0);
  ASSERT_LT(tod, kHundredthsPerDay);
  // Within two seconds of the wall clock, across midnight too.
  const std::int32_t apart = (tod - expected + kHundredthsPerDay) % kHundredthsPerDay;
  // A clock one second behind gives 8639900, which only the second bound accepts.
  EXPECT_TRUE(apart <= 200 || apart >= kHundredthsPerDay - 200) << tod << " vs " << expected;
}

}  // namespace
}  // namespace qox
