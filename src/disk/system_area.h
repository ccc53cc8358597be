#pragma once
// The writers of a FAT12 system area on cylinder 0: boot sector, both FAT
// copies, the root directory. Every sector is one write sectors request
// through the disk call with retry; a writer stops at the first write whose
// third attempt fails and reports false. Nothing is read back.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "disk/disk_services.h"
#include "disk/media_table.h"

namespace qox {

// The FAT head sector is its first 512 bytes, the zero sector the 512 bytes
// from byte 3 on; only the first three bytes are ever set.
inline constexpr std::size_t kFatBufferSize = kSectorSize + 3;
using FatBuffer = std::array<std::uint8_t, kFatBufferSize>;

// Patches image for the size and writes it to head 0, sector 1.
bool write_boot_sector(DiskServices& services, std::uint8_t drive, const MediaRow& row,
                       std::span<std::uint8_t, kSectorSize> image);

// Sets the FAT head (media descriptor, FFh, FFh) in fat_buffer, then writes
// both FAT copies: for each copy its head sector, then zero sectors, in
// ascending order from head 0 sector 2, going on to head 1.
bool write_fats(DiskServices& services, std::uint8_t drive, const MediaRow& row,
                FatBuffer& fat_buffer);

// Writes zero sectors (from fat_buffer) over the whole root directory, the
// sectors right after the second FAT copy.
bool write_root_directory(DiskServices& services, std::uint8_t drive, const MediaRow& row,
                          const FatBuffer& fat_buffer);

}  // namespace qox
