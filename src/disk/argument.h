#pragma once
// How every engine function reads one of its arguments.

#include <cstdint>

#include "value.h"

namespace qox {

// The low 8 bits of the argument read as a 16-bit integer: a text reads as
// 0; a number is truncated toward zero and wrapped modulo 65536, so 256
// reads as 0, 282 as 26 and -1 as 255. A number that is not finite reads
// as 0.
std::uint8_t argument_byte(const Value& value);

}  // namespace qox
