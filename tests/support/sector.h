#pragma once
// The bytes of one 512-byte sector, as the tests hold them.

#include <array>
#include <cstdint>

#include "disk/disk_services.h"

namespace qox::test {

using Sector = std::array<std::uint8_t, kSectorSize>;

}  // namespace qox::test
