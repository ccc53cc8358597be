#pragma once
// The disk engine: integer-in, integer-out functions that do the disk work.
//
// Each function takes a list of values, checks its length first, reads every
// argument as a 16-bit integer (a text reads as 0) and keeps its low 8 bits.
// It returns one result code, never throws and shows no message; its working
// data lives in fixed-size members and nothing is allocated during a call.

#include <cstdint>
#include <initializer_list>

#include "disk/disk_services.h"
#include "value.h"

namespace qox {

// Result code of a format track that failed with status byte 00h: a failure
// the status mapping would otherwise report as success. No other path of the
// engine produces it.
inline constexpr std::int16_t kFormatFailedWithoutStatus = -4;

class DiskEngine {
 public:
  explicit DiskEngine(DiskServices& services) : services_(services) {}

  // Full format (drive, size type): 0, or a failure code.
  std::int16_t DBFORMAT(Values args);
  // Quick format (drive, size type): 0, -1, -2, -3, -5 or -6.
  std::int16_t QUICKFMT(Values args);
  // Already-formatted probe (drive): 1..4 the size found, 0 none, -1 not ready.
  std::int16_t DBDCHECK(Values args);
  // Drive probe (drive): 0 no drive, 1 removable, 2 DOS error, 3 fixed.
  std::int16_t DRIVECHK(Values args);

  std::int16_t DBFORMAT(std::initializer_list<Value> args) { return DBFORMAT(Values(args.begin(), args.size())); }
  std::int16_t QUICKFMT(std::initializer_list<Value> args) { return QUICKFMT(Values(args.begin(), args.size())); }
  std::int16_t DBDCHECK(std::initializer_list<Value> args) { return DBDCHECK(Values(args.begin(), args.size())); }
  std::int16_t DRIVECHK(std::initializer_list<Value> args) { return DRIVECHK(Values(args.begin(), args.size())); }

 private:
  DiskServices& services_;
  // Working data (format state, address-field list, boot sector image, FAT
  // buffer, probe buffer) is added here as fixed-size members.
};

}  // namespace qox
