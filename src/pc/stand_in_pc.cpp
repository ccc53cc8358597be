#include "pc/stand_in_pc.h"

#include <chrono>
#include <csignal>
#include <thread>

namespace qox {
namespace {

constexpr std::uint16_t kRemovable = 0;
constexpr std::uint16_t kFixed = 1;
constexpr std::uint16_t kInvalidDrive = 0x0F;

constexpr std::uint8_t kNoDrive = 0;
constexpr std::uint8_t kDisketteDrive = 1;
constexpr std::uint8_t kFixedDisk = 3;

}  // namespace

// Not a delegating constructor: that would bind file_ops to os_file_ops_
// before the member exists, which UBSan's type check rejects.
StandInPc::StandInPc(const MachineConfig& config, VideoMemory& video, Clock& clock,
                     Display* display)
    : video_(video), clock_(clock), display_(display), track_time_ms_(config.track_time_ms) {
  add_drives(config, os_file_ops_);
}

StandInPc::StandInPc(const MachineConfig& config, VideoMemory& video, Clock& clock,
                     Display* display, FileOps& file_ops)
    : video_(video), clock_(clock), display_(display), track_time_ms_(config.track_time_ms) {
  add_drives(config, file_ops);
}

void StandInPc::add_drives(const MachineConfig& config, FileOps& file_ops) {
  // An image that outgrows the host's file-size limit would otherwise end
  // the program by signal; ignored, the write fails with EFBIG and the drive
  // reports it like any failed write.
  std::signal(SIGXFSZ, SIG_IGN);
  for (const DriveSpec& drive : config.drives) {
    if (drive.bios_number < 0 || drive.bios_number >= kDriveNumbers) continue;
    Slot& s = slots_[drive.bios_number];
    s.present = true;
    s.diskette = drive.kind == DriveKind::kFixed
                     ? nullptr
                     : std::make_unique<ImageDrive>(drive.kind, drive.image, file_ops);
  }
}

StandInPc::~StandInPc() = default;

const StandInPc::Slot* StandInPc::slot(std::uint8_t drive) const {
  if (drive >= kDriveNumbers || !slots_[drive].present) return nullptr;
  return &slots_[drive];
}

DiskStatus StandInPc::not_a_diskette(std::uint8_t drive) const {
  const Slot* s = slot(drive);
  // The diskette service does not drive a fixed disk (bad command); at a
  // number without a drive nothing answers (time-out).
  return {true, s ? bios_status::kBadCommand : bios_status::kTimeOut, 0};
}

// The images have no controller to reset and no parameters to report.
void StandInPc::reset_disk_system(std::uint8_t) {}
void StandInPc::get_drive_parameters(std::uint8_t) {}

DiskStatus StandInPc::read_sectors(std::uint8_t drive, std::uint8_t cylinder, std::uint8_t head,
                                   std::uint8_t sector,
                                   std::span<std::uint8_t, kSectorSize> buffer) {
  const Slot* s = slot(drive);
  if (!s || !s->diskette) return not_a_diskette(drive);
  return s->diskette->read_sector(cylinder, head, sector, buffer);
}

DiskStatus StandInPc::write_sectors(std::uint8_t drive, std::uint8_t cylinder, std::uint8_t head,
                                    std::uint8_t sector,
                                    std::span<const std::uint8_t, kSectorSize> buffer) {
  const Slot* s = slot(drive);
  if (!s || !s->diskette) return not_a_diskette(drive);
  return s->diskette->write_sector(cylinder, head, sector, buffer);
}

DiskStatus StandInPc::format_track(std::uint8_t drive, std::uint8_t cylinder, std::uint8_t head,
                                   std::span<const AddressField> fields) {
  const Slot* s = slot(drive);
  if (!s || !s->diskette) return not_a_diskette(drive);
  const DiskStatus result =
      s->diskette->format_track(cylinder, head, fields, parameter_table_[kFillByte]);
  // The engine draws its progress bar between tracks and never waits for a
  // key meanwhile, so the picture is brought up to date here.
  if (display_) display_->present();
  if (track_time_ms_ > 0) std::this_thread::sleep_for(std::chrono::milliseconds(track_time_ms_));
  return result;
}

std::uint8_t StandInPc::get_disk_type(std::uint8_t drive, std::uint8_t) {
  const Slot* s = slot(drive);
  if (!s) return kNoDrive;
  return s->fixed() ? kFixedDisk : kDisketteDrive;
}

void StandInPc::set_media_type_for_format(std::uint8_t drive, std::uint16_t media_word) {
  const Slot* s = slot(drive);
  if (s && s->diskette) s->diskette->set_media_type(media_word);
}

std::uint16_t StandInPc::is_drive_removable(std::uint8_t dos_drive) {
  // DOS drive 0 is "the current drive", which this PC does not keep.
  const Slot* s = dos_drive == 0 ? nullptr : slot(static_cast<std::uint8_t>(dos_drive - 1));
  if (!s) return kInvalidDrive;
  return s->fixed() ? kFixed : kRemovable;
}

std::span<std::uint8_t, kParameterTableSize> StandInPc::diskette_parameter_table() {
  return parameter_table_;
}

void StandInPc::write_char_and_attribute(std::uint8_t ch, std::uint8_t attr,
                                         std::uint16_t count) {
  video_.write_char_attr(ch, attr, count);
}

void StandInPc::set_cursor_position(std::uint8_t row, std::uint8_t col) {
  video_.set_cursor(row, col);
}

std::uint16_t StandInPc::read_clock_tick_count() {
  const auto ticks = static_cast<std::uint16_t>(clock_.tick_count());
  // A pause polls the count as fast as it can; the picture only needs
  // showing when time has moved on, not at every poll.
  if (display_ && (!ticks_read_ || ticks != last_ticks_)) display_->present();
  ticks_read_ = true;
  last_ticks_ = ticks;
  return ticks;
}

DiskStatus StandInPc::commit(std::uint8_t drive) {
  const Slot* s = slot(drive);
  // Only image drives buffer anything.
  if (!s || !s->diskette) return {};
  return s->diskette->commit();
}

}  // namespace qox
