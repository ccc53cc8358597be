#pragma once
// What the disk engine is expected to do, written down independently of the
// engine's own tables: system-area write orders (from the expected system
// area of tests/support), progress bar pictures. Shared by the disk
// engine's tests.

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <vector>

#include "disk/disk_engine.h"
#include "pc/video_memory.h"
#include "support/expected_system_area.h"
#include "support/fake_disk.h"

namespace qox::test {

struct ExpectedWrite {
  std::uint8_t head;
  std::uint8_t sector;
  Content content;
  bool operator==(const ExpectedWrite&) const = default;
};
void PrintTo(const ExpectedWrite& write, std::ostream* os);
void PrintTo(DiskCall kind, std::ostream* os);

// The system-area writes of a size in order (all on cylinder 0), with or
// without the boot sector in front.
std::vector<ExpectedWrite> expected_system_area(int size_type, bool with_boot);
// The FAT and root-directory writes only, as the quick format makes them.
inline std::vector<ExpectedWrite> expected_quick_writes(int size_type) {
  return expected_system_area(size_type, false);
}

// The bytes a write should carry.
Sector expected_content(const ExpectedWrite& write, int size_type);

// The writes recorded by the fake, as (head, sector, content) with the
// content classified against the expected images of the size; cylinders
// other than 0 or unknown contents fail the test.
std::vector<ExpectedWrite> recorded_writes(const FakeDisk& disk, int size_type);

// Rows 20 and 21 hold the frame with the labels and `yellow` yellow cells at
// the left of row 21.
::testing::AssertionResult shows_progress(const VideoMemory& video, int yellow);
// Rows 20 and 21 hold the background shade, the cursor sits at row 20,
// column 0.
::testing::AssertionResult shows_wiped_progress_area(const VideoMemory& video);

// The kinds of the recorded calls, in order.
std::vector<DiskCall> kinds(const std::vector<RecordedCall>& calls);

// The two format functions, for tests that hold for both: the full format
// writes the boot sector, the quick format pauses before its wipe instead.
struct FormatFunction {
  const char* name;
  std::int16_t (DiskEngine::*call)(Values);
  bool full;
};
inline void PrintTo(const FormatFunction& f, std::ostream* os) { *os << f.name; }
inline constexpr FormatFunction kFormatFunctions[] = {
    {"DBFORMAT", &DiskEngine::DBFORMAT, true},
    {"QUICKFMT", &DiskEngine::QUICKFMT, false},
};

}  // namespace qox::test
