#pragma once
// The boot sector a full format writes: a FAT12 boot sector whose program
// only prints a message, waits for a key and restarts the bootstrap.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "disk/disk_services.h"
#include "disk/media_table.h"

namespace qox {

using SectorImage = std::array<std::uint8_t, kSectorSize>;

// Byte offsets of the image's fields (multi-byte fields little-endian).
inline constexpr std::size_t kBootJumpOffset = 0x00;            // 3: EB 3E 90
inline constexpr std::size_t kBootOemOffset = 0x03;             // 8: "QOXFMT11"
inline constexpr std::size_t kBootBytesPerSectorOffset = 0x0B;  // 2
inline constexpr std::size_t kBootSectorsPerClusterOffset = 0x0D;
inline constexpr std::size_t kBootReservedSectorsOffset = 0x0E;  // 2
inline constexpr std::size_t kBootFatCopiesOffset = 0x10;
inline constexpr std::size_t kBootRootEntriesOffset = 0x11;   // 2
inline constexpr std::size_t kBootTotalSectorsOffset = 0x13;  // 2
inline constexpr std::size_t kBootMediaDescriptorOffset = 0x15;
inline constexpr std::size_t kBootSectorsPerFatOffset = 0x16;    // 2
inline constexpr std::size_t kBootSectorsPerTrackOffset = 0x18;  // 2
inline constexpr std::size_t kBootHeadsOffset = 0x1A;            // 2
inline constexpr std::size_t kBootHiddenSectorsOffset = 0x1C;    // 4, then 31 zero bytes
inline constexpr std::size_t kBootPadNopOffset = 0x3F;           // 90h
inline constexpr std::size_t kBootCodeOffset = 0x40;             // 54 bytes
inline constexpr std::size_t kBootMessageOffset = 0x76;          // 176 bytes, then 00h
inline constexpr std::size_t kBootSignatureOffset = 0x1FE;       // 55h AAh

// Writes the size's values into the patched fields: sectors per cluster,
// both bytes of total sectors, the media descriptor and the low bytes of
// root entries, sectors per FAT and sectors per track. The high bytes of
// those three fields are left as they are (0 in the stored image).
constexpr void patch_boot_sector(std::span<std::uint8_t, kSectorSize> image,
                                 const MediaRow& row) {
  image[kBootSectorsPerClusterOffset] = row.sectors_per_cluster;
  image[kBootRootEntriesOffset] = static_cast<std::uint8_t>(row.root_entries & 0xFF);
  image[kBootTotalSectorsOffset] = static_cast<std::uint8_t>(row.total_sectors & 0xFF);
  image[kBootTotalSectorsOffset + 1] = static_cast<std::uint8_t>(row.total_sectors >> 8);
  image[kBootMediaDescriptorOffset] = row.media_descriptor;
  image[kBootSectorsPerFatOffset] = row.sectors_per_fat;
  image[kBootSectorsPerTrackOffset] = row.sectors_per_track;
}

// The image as stored: the values of size type 1 (360K).
const SectorImage& boot_sector_template();

}  // namespace qox
