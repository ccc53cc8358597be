#pragma once
// The disk engine: integer-in, integer-out functions that do the disk work.
//
// Each function takes a list of values, checks its length first, reads every
// argument as a 16-bit integer (a text reads as 0) and keeps its low 8 bits.
// It returns one result code, never throws and shows no message; its working
// data lives in fixed-size members and nothing is allocated during a call.

#include <array>
#include <cstdint>
#include <initializer_list>

#include "disk/boot_sector.h"
#include "disk/disk_services.h"
#include "disk/media_table.h"
#include "disk/system_area.h"
#include "value.h"

namespace qox {

// Result code of a format track that failed with status byte 00h: a failure
// the status mapping would otherwise report as success. No other path of the
// engine produces it.
inline constexpr std::int16_t kFormatFailedWithoutStatus = -4;

// The largest track has 18 sectors.
inline constexpr std::size_t kMaxSectorsPerTrack = 18;

// What the full or the quick format knows about the run in hand; each keeps
// one of its own, written afresh by every call before it is read.
struct FormatState {
  std::uint8_t drive = 0;
  std::uint16_t removable_answer = 0;
  std::uint16_t media_word = 0;
  std::uint8_t highest_cylinder = 0;
  std::uint8_t current_cylinder = 0;
  std::uint8_t current_head = 0;
  std::uint8_t saved_table_byte = 0;
};

class DiskEngine {
 public:
  explicit DiskEngine(DiskServices& services) : services_(services) {}

  // Full format (drive 0..14, size type 1..4), drawing a progress bar on
  // rows 20-21 and wiping it on every exit: 0 done; -3 not two arguments,
  // -1 bad drive, -6 fixed drive, -2 bad size; -5 a system-area write failed
  // or the host could not make the data durable; a failed format track gives
  // -7, -9..-17 by its status byte, kFormatFailedWithoutStatus for status
  // 00h and status * 256 + low byte for any other status. Byte 4 of the
  // diskette parameter table is the same after the call as before.
  std::int16_t DBFORMAT(Values args);
  // Quick format (drive, size type): writes both FATs and the root
  // directory only, pauses 18 tick changes and wipes the progress area:
  // 0, -1, -2, -3, -6 as above, -5 for any failed write or commit.
  std::int16_t QUICKFMT(Values args);
  // Already-formatted probe (drive 0..14), reads the boot sector: 1..4 the
  // size found, 0 none (or a read failure), -1 not ready (time-out),
  // -2 not one argument, -3 bad drive.
  std::int16_t DBDCHECK(Values args);
  // Drive probe (drive 0..26): 0 no drive, 1 removable, 2 DOS error,
  // 3 fixed; -3 not one argument, -1 bad drive.
  std::int16_t DRIVECHK(Values args);

  std::int16_t DBFORMAT(std::initializer_list<Value> args) { return DBFORMAT(Values(args.begin(), args.size())); }
  std::int16_t QUICKFMT(std::initializer_list<Value> args) { return QUICKFMT(Values(args.begin(), args.size())); }
  std::int16_t DBDCHECK(std::initializer_list<Value> args) { return DBDCHECK(Values(args.begin(), args.size())); }
  std::int16_t DRIVECHK(std::initializer_list<Value> args) { return DRIVECHK(Values(args.begin(), args.size())); }

 private:
  // Argument validation: 0 and the media row, or the failure code. The
  // drive of state is set as soon as argument 1 is read.
  std::int16_t validate(Values args, FormatState& state, const MediaRow*& row);
  void set_up_drive(const FormatState& state);
  void patch_parameter_table(FormatState& state, std::uint8_t sectors_per_track);
  void restore_parameter_table(const FormatState& state);
  // The track loop of the full format: 0, or the mapped failure code.
  std::int16_t format_tracks(FormatState& state, const MediaRow& row);
  std::int16_t write_system_area(std::uint8_t drive, const MediaRow& row);
  // Hands what was written over to the host: result when it holds, the
  // write failure when the data of a successful run did not reach the disk.
  std::int16_t commit_writes(std::uint8_t drive, std::int16_t result);
  // Busy-waits until the tick count has changed 18 times.
  void pause_one_second();

  DiskServices& services_;

  FormatState full_state_;
  FormatState quick_state_;
  std::array<AddressField, kMaxSectorsPerTrack> address_fields_{};
  SectorImage boot_sector_ = boot_sector_template();
  FatBuffer full_fat_buffer_{};
  FatBuffer quick_fat_buffer_{};
  std::uint8_t probe_drive_ = 0;
  SectorImage probe_buffer_{};
};

}  // namespace qox
