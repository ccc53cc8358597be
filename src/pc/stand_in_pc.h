#pragma once
// The stand-in PC: BIOS diskette services over image files, a fixed disk,
// DOS's removable answer, the diskette parameter table, the BIOS video
// operations on the video memory and the BIOS tick count.
//
// BIOS drive n is DOS drive n + 1. A diskette drive answers DOS removable (0)
// and get disk type 1; the fixed disk answers fixed (1) and type 3; a number
// with no drive answers DOS error 0Fh (invalid drive) and type 0. The disk
// operations on the fixed disk fail with 01h, on a number with no drive with
// 80h: this PC formats diskettes only.

#include <array>
#include <memory>

#include "disk/disk_services.h"
#include "pc/clock.h"
#include "pc/display.h"
#include "pc/file_ops.h"
#include "pc/image_drive.h"
#include "pc/machine_options.h"
#include "pc/video_memory.h"

namespace qox {

class StandInPc : public DiskServices {
 public:
  // display, when given, is asked to show the picture before every pause and
  // after every format track. The images are reached through the OS.
  StandInPc(const MachineConfig& config, VideoMemory& video, Clock& clock,
            Display* display = nullptr);
  // The same, with the images reached through file_ops, which must outlive
  // the PC.
  StandInPc(const MachineConfig& config, VideoMemory& video, Clock& clock, Display* display,
            FileOps& file_ops);
  ~StandInPc() override;

  // DiskServices: see disk/disk_services.h.
  void reset_disk_system(std::uint8_t drive) override;
  DiskStatus read_sectors(std::uint8_t drive, std::uint8_t cylinder, std::uint8_t head,
                          std::uint8_t sector,
                          std::span<std::uint8_t, kSectorSize> buffer) override;
  DiskStatus write_sectors(std::uint8_t drive, std::uint8_t cylinder, std::uint8_t head,
                           std::uint8_t sector,
                           std::span<const std::uint8_t, kSectorSize> buffer) override;
  // After the track, the display is brought up to date and, with a track
  // time set, the call takes that long.
  DiskStatus format_track(std::uint8_t drive, std::uint8_t cylinder, std::uint8_t head,
                          std::span<const AddressField> fields) override;
  void get_drive_parameters(std::uint8_t drive) override;
  std::uint8_t get_disk_type(std::uint8_t drive, std::uint8_t al) override;
  void set_media_type_for_format(std::uint8_t drive, std::uint16_t media_word) override;
  std::uint16_t is_drive_removable(std::uint8_t dos_drive) override;
  // 11 bytes: AF 02 25 02 12 1B FF 6C F6 0F 08; byte 8 is the fill byte of
  // format track.
  std::span<std::uint8_t, kParameterTableSize> diskette_parameter_table() override;
  void write_char_and_attribute(std::uint8_t ch, std::uint8_t attr,
                                std::uint16_t count) override;
  void set_cursor_position(std::uint8_t row, std::uint8_t col) override;
  // The display is brought up to date first: the tick count is read while
  // the system pauses.
  std::uint16_t read_clock_tick_count() override;
  DiskStatus commit(std::uint8_t drive) override;

 private:
  static constexpr int kDriveNumbers = 27;  // BIOS drives 0..26
  static constexpr std::size_t kFillByte = 8;

  struct Slot {
    bool present = false;
    std::unique_ptr<ImageDrive> diskette;  // set for a diskette drive
    // A drive without a diskette drive's image is the fixed disk.
    bool fixed() const { return present && !diskette; }
  };

  // Sets up the drives of config, their images reached through file_ops.
  void add_drives(const MachineConfig& config, FileOps& file_ops);
  const Slot* slot(std::uint8_t drive) const;
  // The failure of a disk operation on a drive that has no diskette.
  DiskStatus not_a_diskette(std::uint8_t drive) const;

  FileOps os_file_ops_;
  VideoMemory& video_;
  Clock& clock_;
  Display* display_;
  int track_time_ms_;
  // The tick count of the last read, so that a pause shows the picture only
  // when the count moves.
  bool ticks_read_ = false;
  std::uint16_t last_ticks_ = 0;
  std::array<Slot, kDriveNumbers> slots_;
  std::array<std::uint8_t, kParameterTableSize> parameter_table_{
      0xAF, 0x02, 0x25, 0x02, 0x12, 0x1B, 0xFF, 0x6C, 0xF6, 0x0F, 0x08};
};

}  // namespace qox
