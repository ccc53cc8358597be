#pragma once
// The four diskette sizes the engine formats, one row per size type (1..4).
// Bytes per sector (512), reserved sectors (1), FAT copies (2), heads (2)
// and hidden sectors (0) are the same for every row.

#include <array>
#include <cstdint>

namespace qox {

struct MediaRow {
  std::uint8_t cylinders;
  std::uint8_t highest_cylinder;
  std::uint8_t sectors_per_track;
  std::uint16_t media_word;  // given to set media type for format
  std::uint8_t media_descriptor;
  std::uint8_t sectors_per_cluster;
  std::uint16_t root_entries;
  std::uint8_t root_directory_sectors;
  std::uint8_t sectors_per_fat;
  std::uint16_t total_sectors;
};

inline constexpr std::uint8_t kHeads = 2;
inline constexpr std::uint16_t kReservedSectors = 1;
inline constexpr std::uint8_t kFatCopies = 2;

// The media word is the highest cylinder (high byte) over the sectors per
// track (low byte); the two extra cylinder bits are 0 for all four sizes.
inline constexpr std::array<MediaRow, 4> kMediaTable{{
    // cyl high spt  media   desc  spc root rootsec spf total
    {40, 39, 9, 0x2709, 0xFD, 2, 112, 7, 2, 720},     // 1: 5.25-inch 360K
    {80, 79, 9, 0x4F09, 0xF9, 2, 112, 7, 3, 1440},    // 2: 3.5-inch 720K
    {80, 79, 15, 0x4F0F, 0xF9, 1, 224, 14, 7, 2400},  // 3: 5.25-inch 1.2M
    {80, 79, 18, 0x4F12, 0xF0, 1, 224, 14, 9, 2880},  // 4: 3.5-inch 1.44M
}};

// The row of size type 1..4, or nullptr for any other value.
constexpr const MediaRow* media_row(std::uint8_t size_type) {
  if (size_type < 1 || size_type > kMediaTable.size()) return nullptr;
  return &kMediaTable[size_type - 1];
}

// The size type (1..4) whose row has this total sector count, or 0.
constexpr std::uint8_t size_type_of_total_sectors(std::uint16_t total_sectors) {
  for (std::size_t i = 0; i < kMediaTable.size(); ++i) {
    if (kMediaTable[i].total_sectors == total_sectors) return static_cast<std::uint8_t>(i + 1);
  }
  return 0;
}

}  // namespace qox
