#pragma once
// Result codes the full and the quick format share.

#include <cstdint>

namespace qox {

inline constexpr std::int16_t kFormatDone = 0;
inline constexpr std::int16_t kFormatBadDrive = -1;
inline constexpr std::int16_t kFormatBadSize = -2;
inline constexpr std::int16_t kFormatBadArgumentCount = -3;
inline constexpr std::int16_t kFormatWriteFailed = -5;
inline constexpr std::int16_t kFormatFixedDrive = -6;

}  // namespace qox
