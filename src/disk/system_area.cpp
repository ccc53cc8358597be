#include "disk/system_area.h"

#include "disk/boot_sector.h"

namespace qox {

namespace {

using SectorBytes = std::span<const std::uint8_t, kSectorSize>;

// Writes one sector of cylinder 0 given as a logical sector number (head
// times sectors per track plus sector minus 1): the system area of every
// size fits in the two tracks of cylinder 0.
bool write_logical(DiskServices& services, std::uint8_t drive, const MediaRow& row,
                   unsigned logical, SectorBytes data) {
  const auto head = static_cast<std::uint8_t>(logical / row.sectors_per_track);
  const auto sector = static_cast<std::uint8_t>(logical % row.sectors_per_track + 1);
  const DiskStatus status = disk_call_with_retry(services, drive, [&] {
    return services.write_sectors(drive, 0, head, sector, data);
  });
  return !status.failed;
}

SectorBytes fat_head_sector(const FatBuffer& buffer) { return SectorBytes(buffer.data(), kSectorSize); }
SectorBytes zero_sector(const FatBuffer& buffer) { return SectorBytes(buffer.data() + 3, kSectorSize); }

}  // namespace

bool write_boot_sector(DiskServices& services, std::uint8_t drive, const MediaRow& row,
                       std::span<std::uint8_t, kSectorSize> image) {
  patch_boot_sector(image, row);
  return write_logical(services, drive, row, 0, image);
}

bool write_fats(DiskServices& services, std::uint8_t drive, const MediaRow& row,
                FatBuffer& fat_buffer) {
  // FAT12 entries of clusters 0 and 1: the media descriptor, then all ones.
  fat_buffer[0] = row.media_descriptor;
  fat_buffer[1] = 0xFF;
  fat_buffer[2] = 0xFF;
  const unsigned fat_sectors = kFatCopies * row.sectors_per_fat;
  for (unsigned i = 0; i < fat_sectors; ++i) {
    const bool copy_head = i % row.sectors_per_fat == 0;
    const SectorBytes data = copy_head ? fat_head_sector(fat_buffer) : zero_sector(fat_buffer);
    if (!write_logical(services, drive, row, kReservedSectors + i, data)) return false;
  }
  return true;
}

bool write_root_directory(DiskServices& services, std::uint8_t drive, const MediaRow& row,
                          const FatBuffer& fat_buffer) {
  const unsigned first = kReservedSectors + kFatCopies * row.sectors_per_fat;
  for (unsigned i = 0; i < row.root_directory_sectors; ++i) {
    if (!write_logical(services, drive, row, first + i, zero_sector(fat_buffer))) return false;
  }
  return true;
}

}  // namespace qox
