#pragma once
// What a formatted diskette holds at its start, written down by the tests
// from the published media table, boot sector layout and boot program,
// independently of the code under test: the four size types, the boot
// sector of each, the FAT head sector, and which logical sectors of the
// system area carry what.

#include <cstddef>
#include <cstdint>
#include <ostream>

#include "support/sector.h"

namespace qox::test {

// One row of the media table.
struct SizeFacts {
  int size_type;
  std::uint8_t highest_cylinder;
  std::uint8_t sectors_per_track;
  std::uint16_t media_word;
  std::uint8_t media_descriptor;
  std::uint8_t sectors_per_cluster;
  std::uint16_t root_entries;
  std::uint8_t root_directory_sectors;
  std::uint8_t sectors_per_fat;
  std::uint16_t total_sectors;
};

inline void PrintTo(const SizeFacts& size, std::ostream* os) { *os << "size " << size.size_type; }

// The four rows, size types 1 to 4.
inline constexpr SizeFacts kSizes[] = {
    {1, 39, 9, 0x2709, 0xFD, 2, 112, 7, 2, 720},
    {2, 79, 9, 0x4F09, 0xF9, 2, 112, 7, 3, 1440},
    {3, 79, 15, 0x4F0F, 0xF9, 1, 224, 14, 7, 2400},
    {4, 79, 18, 0x4F12, 0xF0, 1, 224, 14, 9, 2880},
};

// The row of a size type (1 to 4).
const SizeFacts& size_facts(int size_type);

// What a sector of the system area carries.
enum class Content { kBoot, kFatHead, kZero };

// The logical sectors 0 .. first_data_sector - 1 form the system area: the
// boot sector, the two FAT copies, the root directory.
std::size_t first_data_sector(const SizeFacts& size);
// What logical sector `logical` of the system area carries.
Content content_of(const SizeFacts& size, std::size_t logical);

// The 512-byte boot sector a full format of the size writes.
Sector expected_boot_sector(int size_type);
// The first FAT sector of a copy: descriptor, FFh, FFh, zeros.
Sector expected_fat_head(std::uint8_t media_descriptor);
// The bytes of a system-area sector of the size that carries content.
Sector expected_sector(const SizeFacts& size, Content content);

}  // namespace qox::test
