/*
 * Formats a diskette from end to end: the arguments are checked, the drive and its parameter table
 * are set up, each track is formatted, then the system area is written and the writes are
 * committed. The first failing step sets the result and skips the later writing steps, but the
 * commit and the screen cleanup still run. The cylinder and head being formatted live in the state
 * object, which the retried BIOS call reads.
 */
#include <array>

#include "disk/disk_engine.h"
#include "disk/format_codes.h"
#include "disk/progress_bar.h"

namespace qox {

namespace {

struct StatusCode {
  std::uint8_t status;
  std::int16_t code;
};

// The failed format track's status byte and the result it gives.
constexpr std::array<StatusCode, 11> kStatusMapping{{
    {bios_status::kBadCommand, -7},
    {bios_status::kAddressMarkNotFound, -9},
    {bios_status::kWriteProtected, -10},
    {bios_status::kSectorNotFound, -11},
    {bios_status::kDmaOverrun, -12},
    {bios_status::kDmaBoundary, -13},
    {bios_status::kCrcError, -14},
    {bios_status::kControllerFailure, -15},
    {bios_status::kSeekFailure, -16},
    {bios_status::kTimeOut, -17},
    // A failure without a status would read as success (0); it gets a code
    // of its own so that the caller never takes it for a formatted diskette.
    {0x00, kFormatFailedWithoutStatus},
}};

std::int16_t map_format_status(const DiskStatus& status) {
  for (const StatusCode& entry : kStatusMapping) {
    if (entry.status == status.status) return entry.code;
  }
  // A status not in the table is returned as the raw AX word, status high and low byte low: 06h
  // with 01h gives 0601h, or 1537. From status 80h up the word turns negative.
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(status.status << 8 | status.low));
}

}  // namespace

std::int16_t DiskEngine::DBFORMAT(Values args) {
  FormatState& state = full_state_;
  const MediaRow* row = nullptr;
  std::int16_t result = validate(args, state, row);
  const bool patched = result == kFormatDone;
  if (patched) {
    set_up_drive(state);
    patch_parameter_table(state, row->sectors_per_track);
    draw_progress_frame(services_);
    result = format_tracks(state, *row);
    if (result == kFormatDone) result = write_system_area(state.drive, *row);
    // Runs after a failed step too, because tracks may already have been written by then.
    result = commit_writes(state.drive, result);
  }
  wipe_progress(services_);
  if (patched) {
    restore_parameter_table(state);
  } else {
    services_.reset_disk_system(state.drive);
  }
  return result;
}

std::int16_t DiskEngine::format_tracks(FormatState& state, const MediaRow& row) {
  const std::span<AddressField> fields(address_fields_.data(), row.sectors_per_track);
  state.current_cylinder = 0;
  state.current_head = 0;
  for (;;) {
    for (std::size_t k = 0; k < fields.size(); ++k) {
      // The list is rebuilt for each head because every entry carries its cylinder and head;
      // sector numbers start at 1.
      fields[k] = AddressField{state.current_cylinder, state.current_head,
                               static_cast<std::uint8_t>(k + 1), 2};
    }
    const DiskStatus status = disk_call_with_retry(services_, state.drive, [&] {
      return services_.format_track(state.drive, state.current_cylinder, state.current_head,
                                    fields);
    });
    if (status.failed) return map_format_status(status);
    if (state.current_head == 0) {
      state.current_head = 1;
      continue;
    }
    advance_progress(services_, state.current_cylinder, state.highest_cylinder);
    ++state.current_cylinder;
    // The cylinder has already been advanced here, so with a highest cylinder of 39 the loop ends
    // at 40, after 80 tracks.
    if (state.current_cylinder > state.highest_cylinder) return kFormatDone;
    state.current_head = 0;
  }
}

std::int16_t DiskEngine::write_system_area(std::uint8_t drive, const MediaRow& row) {
  const bool written = write_boot_sector(services_, drive, row, boot_sector_) &&
                       write_fats(services_, drive, row, full_fat_buffer_) &&
                       write_root_directory(services_, drive, row, full_fat_buffer_);
  return written ? kFormatDone : kFormatWriteFailed;
}

}  // namespace qox
