#include "disk/disk_engine.h"

#include "disk/argument.h"
#include "disk/format_codes.h"

namespace qox {

namespace {

constexpr std::uint8_t kHighestFormatDrive = 14;
constexpr std::size_t kParameterTableLastSector = 4;  // byte 4: last sector on a track
constexpr std::uint16_t kDosFixed = 1;

}  // namespace

std::int16_t DiskEngine::validate(Values args, FormatState& state, const MediaRow*& row) {
  // Until argument 1 is read no drive is known; the closing reset of a call
  // refused here then goes to drive 0, otherwise to the drive it named.
  state.drive = 0;
  if (args.size() != 2) return kFormatBadArgumentCount;
  state.drive = argument_byte(args[0]);
  if (state.drive > kHighestFormatDrive) return kFormatBadDrive;
  // DOS is asked before the size is read, so a fixed drive wins over a bad
  // size; a DOS error code other than 1 lets an unknown drive through.
  state.removable_answer = services_.is_drive_removable(static_cast<std::uint8_t>(state.drive + 1));
  if (state.removable_answer == kDosFixed) return kFormatFixedDrive;
  row = media_row(argument_byte(args[1]));
  if (row == nullptr) return kFormatBadSize;
  state.media_word = row->media_word;
  state.highest_cylinder = row->highest_cylinder;
  return kFormatDone;
}

void DiskEngine::set_up_drive(const FormatState& state) {
  services_.reset_disk_system(state.drive);
  services_.get_drive_parameters(state.drive);
  services_.set_media_type_for_format(state.drive, state.media_word);
  services_.reset_disk_system(state.drive);
}

void DiskEngine::patch_parameter_table(FormatState& state, std::uint8_t sectors_per_track) {
  auto table = services_.diskette_parameter_table();
  state.saved_table_byte = table[kParameterTableLastSector];
  table[kParameterTableLastSector] = sectors_per_track;
  services_.reset_disk_system(state.drive);
}

void DiskEngine::restore_parameter_table(const FormatState& state) {
  // The table is looked up again: the engine keeps no pointer into it.
  auto table = services_.diskette_parameter_table();
  table[kParameterTableLastSector] = state.saved_table_byte;
  services_.reset_disk_system(state.drive);
}

std::int16_t DiskEngine::commit_writes(std::uint8_t drive, std::int16_t result) {
  const DiskStatus status = services_.commit(drive);
  // Only a run that would report success can lose anything by a failed
  // commit; a failed run keeps its own code.
  if (result == kFormatDone && status.failed) return kFormatWriteFailed;
  return result;
}

}  // namespace qox
