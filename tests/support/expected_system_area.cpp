/*
 * Builds the sectors a test expects at the start of a formatted diskette. A size type picks a row
 * of kSizes, content_of sorts a logical sector into boot sector, first sector of a FAT copy or
 * zeros, and expected_sector turns that into 512 bytes. Callers walk the logical sectors below
 * first_data_sector.
 */
#include "support/expected_system_area.h"

#include <algorithm>
#include <iterator>
#include <string_view>

namespace qox::test {

namespace {

constexpr std::size_t kReservedSectors = 1;
constexpr std::size_t kFatCopies = 2;

// The boot program at 40h, byte for byte.
constexpr std::uint8_t kBootCode[] = {
    0xFA,                                            // 40h
    0xB8, 0x30, 0x00, 0x8E, 0xD0, 0xBC, 0xFC, 0x00,  // 41h
    0xFB,                                            // 49h
    0x0E, 0x1F,                                      // 4Ah
    0xBB, 0x07, 0x00,                                // 4Ch
    0xBE, 0x76, 0x7C,                                // 4Fh
    0x90,                                            // 52h
    0x8A, 0x04, 0x46, 0x3C, 0x00, 0x74, 0x08,        // 53h
    0xB4, 0x0E, 0x56, 0xCD, 0x10, 0x5E, 0xEB, 0xF1,  // 5Ah
    0xB4, 0x01, 0xCD, 0x16, 0x74, 0x06,              // 62h
    0xB4, 0x00, 0xCD, 0x16, 0xEB, 0xF4,              // 68h
    0xB4, 0x00, 0xCD, 0x16,                          // 6Eh
    0x33, 0xD2, 0xCD, 0x19,                          // 72h
};
// 40h + 54 = 76h, so the code ends exactly where the message starts.
static_assert(sizeof kBootCode == 54);

// The message the boot program shows, at 76h.
constexpr std::string_view kBootMessage =
    "\r\nWARNING: THIS DISK CAN'T BOOT.\r\n\n"
    "To make it bootable use DOS command SYS <drive:>\r\n"
    "or format with DOS FORMAT <drive:> /S command.\r\n\n"
    "Change disk and strike any key .......\r\n\n\n";
// 76h + 176 = 126h, well short of the signature at 1FEh.
static_assert(kBootMessage.size() == 176);

// Stores the low byte first, as the BPB needs: 720 is 02D0h and becomes D0h, 02h.
void put16(Sector& sector, std::size_t offset, std::uint16_t value) {
  sector[offset] = static_cast<std::uint8_t>(value & 0xFF);
  sector[offset + 1] = static_cast<std::uint8_t>(value >> 8);
}

}  // namespace

// Type 1 reads kSizes[0], so the rows must stay in order of size type. The index is not checked.
const SizeFacts& size_facts(int size_type) { return kSizes[size_type - 1]; }

// Type 1 gives 1 + 2 * 2 + 7 = 12, type 4 gives 1 + 2 * 9 + 14 = 33.
std::size_t first_data_sector(const SizeFacts& size) {
  return kReservedSectors + kFatCopies * size.sectors_per_fat + size.root_directory_sectors;
}

// For type 4, with 9 sectors per FAT, the heads are sectors 1 and 10. A number past the system
// area also yields kZero, so the caller must keep to the limit.
Content content_of(const SizeFacts& size, std::size_t logical) {
  if (logical == 0) return Content::kBoot;
  for (std::size_t fat = 0; fat < kFatCopies; ++fat) {
    if (logical == kReservedSectors + fat * size.sectors_per_fat) return Content::kFatHead;
  }
  return Content::kZero;
}

Sector expected_boot_sector(int size_type) {
  const SizeFacts& size = size_facts(size_type);
  // Zero-filled first: fields not set below, and the byte after the message, rely on it.
  Sector s{};
  s[0x00] = 0xEB;  // jump over the BPB to 40h
  // The jump counts from the byte after its two, so 2 + 3Eh = 40h.
  s[0x01] = 0x3E;
  s[0x02] = 0x90;
  // Exactly 8 characters, filling 03h to 0Ah up to the next field.
  const std::string_view oem = "QOXFMT11";
  std::copy(oem.begin(), oem.end(), s.begin() + 0x03);
  put16(s, 0x0B, 512);
  s[0x0D] = size.sectors_per_cluster;
  put16(s, 0x0E, kReservedSectors);
  s[0x10] = kFatCopies;
  put16(s, 0x11, size.root_entries);
  put16(s, 0x13, size.total_sectors);
  s[0x15] = size.media_descriptor;
  put16(s, 0x16, size.sectors_per_fat);
  put16(s, 0x18, size.sectors_per_track);
  put16(s, 0x1A, 2);  // heads
  s[0x3F] = 0x90;
  std::copy(std::begin(kBootCode), std::end(kBootCode), s.begin() + 0x40);
  std::copy(kBootMessage.begin(), kBootMessage.end(), s.begin() + 0x76);
  s[0x1FE] = 0x55;
  s[0x1FF] = 0xAA;
  return s;
}

// The three bytes hold the first two 12-bit entries: F9h, FFh, FFh reads as FF9h and FFFh.
Sector expected_fat_head(std::uint8_t media_descriptor) {
  Sector s{};
  s[0] = media_descriptor;
  s[1] = 0xFF;
  s[2] = 0xFF;
  return s;
}

Sector expected_sector(const SizeFacts& size, Content content) {
  switch (content) {
    case Content::kBoot:
      return expected_boot_sector(size.size_type);
    case Content::kFatHead:
      return expected_fat_head(size.media_descriptor);
    case Content::kZero:
      break;
  }
  return Sector{};
}

}  // namespace qox::test
