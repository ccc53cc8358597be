#pragma once
// A stand-in for the BIOS and DOS services of the disk engine, for tests of
// the engine and of everything that calls it.
//
// - Every call is recorded in order (kind, drive, place, count, data, the
//   answer given), video and clock calls included.
// - Answers are scripted per call: a rule says that calls first..last of one
//   kind (counted from 1, on every drive or on one drive) fail with a given
//   status. Unscripted calls succeed.
// - Each drive has an in-memory diskette: writes and format track store what
//   they lay down (format track fills each sector with byte 8 of the
//   parameter table), reads hand it back. Reading a sector never written
//   fails with 02h (address mark not found), as a blank diskette does.
//   A failed call changes nothing.
// - Get disk type answers 1 and is drive removable answers 0 for every
//   number, unless set otherwise per number.
// - The parameter table starts as AF 02 25 02 12 1B FF 6C F6 0F 08.
// - Video calls draw into a VideoMemory; the tick count is the low word of a
//   FakeClock's count. Both are the fake's own unless handed in; its own
//   clock moves one tick at every read so that waits end.

#include <array>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <span>
#include <tuple>
#include <vector>

#include "disk/disk_services.h"
#include "pc/video_memory.h"
#include "support/fake_clock.h"
#include "support/sector.h"

namespace qox::test {

enum class DiskCall {
  kReset,
  kRead,
  kWrite,
  kFormatTrack,
  kGetDriveParameters,
  kGetDiskType,
  kSetMediaType,
  kIsDriveRemovable,
  kParameterTable,
  kWriteCharAttr,
  kSetCursor,
  kReadTicks,
  kCommit,
};

struct RecordedCall {
  DiskCall kind = DiskCall::kReset;
  // The drive the call named; for kIsDriveRemovable the DOS drive number;
  // 0 for the calls that name none (table, video, clock).
  std::uint8_t drive = 0;
  std::uint8_t cylinder = 0;
  std::uint8_t head = 0;
  std::uint8_t sector = 0;
  // Format track: number of address fields; write char: repeat count.
  std::uint16_t count = 0;
  // Set media type: the media word; get disk type: the AL preset;
  // write char: character << 8 | attribute; set cursor: row << 8 | column.
  std::uint16_t value = 0;
  // Write: the sector's 512 bytes; format track: the address fields, four
  // bytes each (cylinder, head, sector, size code).
  std::vector<std::uint8_t> data;
  DiskStatus answer;  // what a read, write, format track or commit returned
};

// Thrown when the tick count is read a million times without changing: the
// test fails there instead of hanging in a wait.
struct ClockStopped {};

class FakeDisk : public DiskServices {
 public:
  static constexpr int kEveryLaterCall = std::numeric_limits<int>::max();
  static constexpr std::array<std::uint8_t, kParameterTableSize> kInitialParameterTable{
      0xAF, 0x02, 0x25, 0x02, 0x12, 0x1B, 0xFF, 0x6C, 0xF6, 0x0F, 0x08};

  // A fake with its own video memory and clock.
  FakeDisk();
  // A fake that draws into video and reads ticks from clock.
  FakeDisk(VideoMemory& video, FakeClock& clock);
  FakeDisk(const FakeDisk&) = delete;
  FakeDisk& operator=(const FakeDisk&) = delete;

  // A failure answer.
  static DiskStatus failure(std::uint8_t status, std::uint8_t low = 0) {
    return DiskStatus{true, status, low};
  }

  // Calls first..last (from 1) of kind answer `answer`; with a drive, only
  // calls on that drive count and are answered. A later rule wins where two
  // cover one call.
  void script(DiskCall kind, int first, int last, DiskStatus answer,
              std::optional<std::uint8_t> drive = std::nullopt);
  // The nth call of kind fails with status.
  void fail_call(DiskCall kind, int nth, std::uint8_t status, std::uint8_t low = 0) {
    script(kind, nth, nth, failure(status, low));
  }
  // The first n calls of kind fail with status.
  void fail_first(DiskCall kind, int n, std::uint8_t status) {
    script(kind, 1, n, failure(status));
  }
  // Every call of kind on drive fails with status (an empty drive: reads
  // with 80h; a write-protected diskette: writes and formats with 03h).
  void fail_drive(std::uint8_t drive, DiskCall kind, std::uint8_t status) {
    script(kind, 1, kEveryLaterCall, failure(status), drive);
  }

  void set_disk_type(std::uint8_t drive, std::uint8_t al) { disk_types_[drive] = al; }
  void set_removable_answer(std::uint8_t dos_drive, std::uint16_t word) {
    removable_answers_[dos_drive] = word;
  }

  // The diskette in drive: a sector's bytes, or nullptr when never written.
  const Sector* sector(std::uint8_t drive, std::uint8_t cylinder, std::uint8_t head,
                            std::uint8_t sector) const;
  void put_sector(std::uint8_t drive, std::uint8_t cylinder, std::uint8_t head,
                  std::uint8_t sector, std::span<const std::uint8_t, kSectorSize> bytes);

  const std::vector<RecordedCall>& calls() const { return calls_; }
  std::vector<RecordedCall> calls_of(DiskCall kind) const;
  int count_of(DiskCall kind) const;
  void clear_calls() { calls_.clear(); }
  // Position in calls() of the nth call (from 1) of kind; calls().size() if
  // there is none.
  std::size_t index_of(DiskCall kind, int nth = 1) const;
  // The picture the first `count` recorded calls drew through the video
  // services, replayed on a blank screen: what the screen showed, in the
  // cells the engine drew, just before call number `count` was made.
  VideoMemory replay_video(std::size_t count) const;

  std::array<std::uint8_t, kParameterTableSize>& parameter_table() { return table_; }
  VideoMemory& video() { return video_; }
  FakeClock& clock() { return clock_; }

  // DiskServices.
  void reset_disk_system(std::uint8_t drive) override;
  DiskStatus read_sectors(std::uint8_t drive, std::uint8_t cylinder, std::uint8_t head,
                          std::uint8_t sector, std::span<std::uint8_t, kSectorSize> buffer) override;
  DiskStatus write_sectors(std::uint8_t drive, std::uint8_t cylinder, std::uint8_t head,
                           std::uint8_t sector,
                           std::span<const std::uint8_t, kSectorSize> buffer) override;
  DiskStatus format_track(std::uint8_t drive, std::uint8_t cylinder, std::uint8_t head,
                          std::span<const AddressField> fields) override;
  void get_drive_parameters(std::uint8_t drive) override;
  std::uint8_t get_disk_type(std::uint8_t drive, std::uint8_t al) override;
  void set_media_type_for_format(std::uint8_t drive, std::uint16_t media_word) override;
  std::uint16_t is_drive_removable(std::uint8_t dos_drive) override;
  std::span<std::uint8_t, kParameterTableSize> diskette_parameter_table() override;
  void write_char_and_attribute(std::uint8_t ch, std::uint8_t attr, std::uint16_t count) override;
  void set_cursor_position(std::uint8_t row, std::uint8_t col) override;
  std::uint16_t read_clock_tick_count() override;
  DiskStatus commit(std::uint8_t drive) override;

 private:
  using SectorKey = std::tuple<std::uint8_t, std::uint8_t, std::uint8_t, std::uint8_t>;
  struct Rule {
    DiskCall kind;
    int first;
    int last;
    DiskStatus answer;
    std::optional<std::uint8_t> drive;
  };

  // Counts the call and returns its scripted answer (success when none).
  DiskStatus answer_for(DiskCall kind, std::uint8_t drive);
  RecordedCall& record(DiskCall kind, std::uint8_t drive);

  VideoMemory own_video_;
  FakeClock own_clock_;
  VideoMemory& video_;
  FakeClock& clock_;
  std::array<std::uint8_t, kParameterTableSize> table_ = kInitialParameterTable;
  std::vector<Rule> rules_;
  std::map<DiskCall, int> calls_per_kind_;
  std::map<std::pair<DiskCall, std::uint8_t>, int> calls_per_kind_and_drive_;
  std::map<std::uint8_t, std::uint8_t> disk_types_;
  std::map<std::uint8_t, std::uint16_t> removable_answers_;
  std::map<SectorKey, Sector> sectors_;
  std::vector<RecordedCall> calls_;
  std::optional<std::uint16_t> last_tick_;
  int unchanged_tick_reads_ = 0;
};

}  // namespace qox::test
