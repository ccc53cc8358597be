#pragma once
// The BIOS and DOS services the disk engine rests on, and nothing more: the
// engine reaches drives, DOS, screen and clock only through this interface.
// The stand-in PC implements it over image files; tests implement it with a
// fake that records every call.

#include <cstddef>
#include <cstdint>
#include <span>

namespace qox {

inline constexpr std::size_t kSectorSize = 512;
inline constexpr std::size_t kParameterTableSize = 11;

// What a BIOS diskette service hands back: the failure (carry) flag, the
// status byte (AH) and the low result byte (AL).
struct DiskStatus {
  bool failed = false;
  std::uint8_t status = 0;
  std::uint8_t low = 0;
};

// The diskette status bytes (AH) of a failed BIOS diskette service.
namespace bios_status {
inline constexpr std::uint8_t kBadCommand = 0x01;
inline constexpr std::uint8_t kAddressMarkNotFound = 0x02;
inline constexpr std::uint8_t kWriteProtected = 0x03;
inline constexpr std::uint8_t kSectorNotFound = 0x04;
inline constexpr std::uint8_t kDmaOverrun = 0x08;
inline constexpr std::uint8_t kDmaBoundary = 0x09;  // DMA across a 64K boundary
inline constexpr std::uint8_t kCrcError = 0x10;
inline constexpr std::uint8_t kControllerFailure = 0x20;
inline constexpr std::uint8_t kSeekFailure = 0x40;
inline constexpr std::uint8_t kTimeOut = 0x80;  // drive not ready
}  // namespace bios_status

// One entry of the address-field list given to format track.
struct AddressField {
  std::uint8_t cylinder = 0;
  std::uint8_t head = 0;
  std::uint8_t sector = 0;
  std::uint8_t size_code = 2;  // 2: 512 bytes
};

class DiskServices {
 public:
  virtual ~DiskServices() = default;

  // INT 13h AH=00h. Its result is never read.
  virtual void reset_disk_system(std::uint8_t drive) = 0;
  // INT 13h AH=02h, one sector into buffer.
  virtual DiskStatus read_sectors(std::uint8_t drive, std::uint8_t cylinder, std::uint8_t head,
                                  std::uint8_t sector,
                                  std::span<std::uint8_t, kSectorSize> buffer) = 0;
  // INT 13h AH=03h, one sector from buffer.
  virtual DiskStatus write_sectors(std::uint8_t drive, std::uint8_t cylinder, std::uint8_t head,
                                   std::uint8_t sector,
                                   std::span<const std::uint8_t, kSectorSize> buffer) = 0;
  // INT 13h AH=05h; the count is fields.size().
  virtual DiskStatus format_track(std::uint8_t drive, std::uint8_t cylinder, std::uint8_t head,
                                  std::span<const AddressField> fields) = 0;
  // INT 13h AH=08h; every result is discarded.
  virtual void get_drive_parameters(std::uint8_t drive) = 0;
  // INT 13h AH=15h with AL preset to al; returns AL on return.
  virtual std::uint8_t get_disk_type(std::uint8_t drive, std::uint8_t al) = 0;
  // INT 13h AH=18h; the result is discarded.
  virtual void set_media_type_for_format(std::uint8_t drive, std::uint16_t media_word) = 0;
  // INT 21h AX=4408h: 0 removable, 1 fixed, else a DOS error code.
  virtual std::uint16_t is_drive_removable(std::uint8_t dos_drive) = 0;
  // The diskette parameter table behind the interrupt-1Eh vector.
  virtual std::span<std::uint8_t, kParameterTableSize> diskette_parameter_table() = 0;

  // INT 10h AH=09h on page 0: count cells from the cursor on; the cursor stays.
  virtual void write_char_and_attribute(std::uint8_t ch, std::uint8_t attr,
                                        std::uint16_t count) = 0;
  // INT 10h AH=02h on page 0.
  virtual void set_cursor_position(std::uint8_t row, std::uint8_t col) = 0;
  // INT 1Ah AH=00h: the low 16 bits of the tick count.
  virtual std::uint16_t read_clock_tick_count() = 0;

  // Not a PC service: a host that buffers writes makes everything written to
  // the drive so far durable and lets go of the diskette. The engine calls it
  // once at the end of every call that wrote; a failure means data may be
  // lost and is reported like a failed write.
  virtual DiskStatus commit(std::uint8_t drive) = 0;
};

// The disk call with retry: make the call; on failure reset the disk system
// for the drive and call again, at most three calls in all. The result is
// that of the last call made.
template <class Call>
DiskStatus disk_call_with_retry(DiskServices& services, std::uint8_t drive, Call&& call) {
  DiskStatus result = call();
  for (int attempt = 2; attempt <= 3 && result.failed; ++attempt) {
    services.reset_disk_system(drive);
    result = call();
  }
  return result;
}

}  // namespace qox
