#include "disk/boot_sector.h"

#include <string_view>

namespace qox {

namespace {

constexpr std::string_view kOemName = "QOXFMT11";

// The boot program, loaded at 0000:7C00.
constexpr std::array<std::uint8_t, 54> kBootCode{
    0xFA,                                            // 40h cli
    0xB8, 0x30, 0x00, 0x8E, 0xD0, 0xBC, 0xFC, 0x00,  // 41h ss:sp := 0030:00FC
    0xFB,                                            // 49h sti
    0x0E, 0x1F,                                      // 4Ah ds := cs
    0xBB, 0x07, 0x00,                                // 4Ch page 0, colour 7
    0xBE, 0x76, 0x7C,                                // 4Fh si := the message
    0x90,                                            // 52h
    0x8A, 0x04, 0x46, 0x3C, 0x00, 0x74, 0x08,        // 53h next byte; 00h ends
    0xB4, 0x0E, 0x56, 0xCD, 0x10, 0x5E, 0xEB, 0xF1,  // 5Ah teletype it, loop
    0xB4, 0x01, 0xCD, 0x16, 0x74, 0x06,              // 62h no key waiting: 6Eh
    0xB4, 0x00, 0xCD, 0x16, 0xEB, 0xF4,              // 68h drop the key, loop
    0xB4, 0x00, 0xCD, 0x16,                          // 6Eh wait for a key
    0x33, 0xD2, 0xCD, 0x19,                          // 72h restart the bootstrap
};

constexpr std::string_view kBootMessage =
    "\r\nWARNING: THIS DISK CAN'T BOOT.\r\n\n"
    "To make it bootable use DOS command SYS <drive:>\r\n"
    "or format with DOS FORMAT <drive:> /S command.\r\n\n"
    "Change disk and strike any key .......\r\n\n\n";

static_assert(kBootCodeOffset + kBootCode.size() == kBootMessageOffset);
static_assert(kBootMessage.size() == 176);

constexpr void put_word(SectorImage& image, std::size_t offset, std::uint16_t value) {
  image[offset] = static_cast<std::uint8_t>(value & 0xFF);
  image[offset + 1] = static_cast<std::uint8_t>(value >> 8);
}

template <class Bytes>
constexpr void put_bytes(SectorImage& image, std::size_t offset, const Bytes& bytes) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    image[offset + i] = static_cast<std::uint8_t>(bytes[i]);
  }
}

constexpr SectorImage build_stored_image() {
  SectorImage image{};
  put_bytes(image, kBootJumpOffset, std::array<std::uint8_t, 3>{0xEB, 0x3E, 0x90});
  put_bytes(image, kBootOemOffset, kOemName);
  put_word(image, kBootBytesPerSectorOffset, kSectorSize);
  put_word(image, kBootReservedSectorsOffset, kReservedSectors);
  image[kBootFatCopiesOffset] = kFatCopies;
  put_word(image, kBootHeadsOffset, kHeads);
  // The hidden sectors and the 31 bytes after them stay zero: there is no
  // extended boot record.
  image[kBootPadNopOffset] = 0x90;
  put_bytes(image, kBootCodeOffset, kBootCode);
  // The 00h that ends the message and the rest up to the signature are
  // already zero.
  put_bytes(image, kBootMessageOffset, kBootMessage);
  put_word(image, kBootSignatureOffset, 0xAA55);
  patch_boot_sector(image, *media_row(1));
  return image;
}

constexpr SectorImage kStoredImage = build_stored_image();

}  // namespace

const SectorImage& boot_sector_template() { return kStoredImage; }

}  // namespace qox
