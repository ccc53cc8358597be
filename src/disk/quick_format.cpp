/*
 * Rewrites only the FATs and the root directory, leaving the tracks and the boot sector as they
 * are. Progress moves in two halves, each painted before the write it stands for. The reset, pause
 * and wipe at the end also run when validation fails.
 */
#include "disk/disk_engine.h"
#include "disk/format_codes.h"
#include "disk/progress_bar.h"

namespace qox {

namespace {

constexpr int kPauseTickChanges = 18;
constexpr std::uint16_t kProgressStepCells = 40;

}  // namespace

std::int16_t DiskEngine::QUICKFMT(Values args) {
  FormatState& state = quick_state_;
  const MediaRow* row = nullptr;
  std::int16_t result = validate(args, state, row);
  if (result == kFormatDone) {
    set_up_drive(state);
    draw_progress_frame(services_);
    fill_progress(services_, 0, kProgressStepCells);
    bool written = write_fats(services_, state.drive, *row, quick_fat_buffer_);
    if (written) {
      fill_progress(services_, kProgressStepCells, kProgressStepCells);
      written = write_root_directory(services_, state.drive, *row, quick_fat_buffer_);
    }
    result = commit_writes(state.drive, written ? kFormatDone : kFormatWriteFailed);
  }
  services_.reset_disk_system(state.drive);
  pause_one_second();
  wipe_progress(services_);
  return result;
}

void DiskEngine::pause_one_second() {
  // Counting changes rather than comparing with a target tick keeps the
  // pause right when the count wraps at midnight or at 65536.
  std::uint16_t last = services_.read_clock_tick_count();
  // At 18.2 ticks a second, 18 changes take just under a second; the first may come early, as
  // counting can start in the middle of a tick.
  for (int changes = 0; changes < kPauseTickChanges;) {
    const std::uint16_t now = services_.read_clock_tick_count();
    if (now != last) {
      ++changes;
      last = now;
    }
  }
}

}  // namespace qox
