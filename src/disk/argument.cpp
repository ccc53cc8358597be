#include "disk/argument.h"

#include <cmath>

namespace qox {

std::uint8_t argument_byte(const Value& value) {
  if (!is_number(value)) return 0;
  // Wrapping in floating point first keeps the conversion to an integer
  // defined for every double, however large.
  double wrapped = std::fmod(std::trunc(std::get<double>(value)), 65536.0);
  if (std::isnan(wrapped)) return 0;
  if (wrapped < 0) wrapped += 65536.0;
  return static_cast<std::uint8_t>(static_cast<std::uint32_t>(wrapped) & 0xFF);
}

}  // namespace qox
