#include "disk/argument.h"
#include "disk/disk_engine.h"

namespace qox {

namespace {

constexpr std::uint8_t kHighestProbeDrive = 26;
constexpr std::uint8_t kHighestFormattedProbeDrive = 14;
constexpr std::uint8_t kGetDiskTypePreset = 3;

}  // namespace

std::int16_t DiskEngine::DRIVECHK(Values args) {
  if (args.size() != 1) return -3;
  const std::uint8_t drive = argument_byte(args[0]);
  if (drive > kHighestProbeDrive) return -1;
  // Only AL is looked at: 0 means the BIOS has no such drive.
  if (services_.get_disk_type(drive, kGetDiskTypePreset) == 0) return 0;
  // A failed DOS call leaves its error code in the same word, so error 1
  // reads as fixed.
  switch (services_.is_drive_removable(static_cast<std::uint8_t>(drive + 1))) {
    case 0:
      return 1;
    case 1:
      return 3;
    default:
      return 2;
  }
}

std::int16_t DiskEngine::DBDCHECK(Values args) {
  if (args.size() != 1) return -2;
  probe_drive_ = argument_byte(args[0]);
  if (probe_drive_ > kHighestFormattedProbeDrive) return -3;
  services_.reset_disk_system(probe_drive_);
  const DiskStatus status = disk_call_with_retry(services_, probe_drive_, [&] {
    return services_.read_sectors(probe_drive_, 0, 0, 1, probe_buffer_);
  });
  // The probe wrote nothing, but the host may hold the diskette until told.
  services_.commit(probe_drive_);
  if (status.failed) return status.status == bios_status::kTimeOut ? -1 : 0;
  const auto total = static_cast<std::uint16_t>(probe_buffer_[kBootTotalSectorsOffset] |
                                                probe_buffer_[kBootTotalSectorsOffset + 1] << 8);
  return size_type_of_total_sectors(total);
}

}  // namespace qox
