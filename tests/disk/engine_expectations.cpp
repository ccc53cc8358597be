/*
 * Supplies the results engine tests compare against: the sectors a format should write, in order,
 * and the look of the progress rows. expected_system_area and recorded_writes give lists of the
 * same form, one computed from the disk size and one recovered from the bytes the fake disk
 * received, so a test can compare them directly. The screen checks return an AssertionResult that
 * names the first wrong cell.
 */
#include "engine_expectations.h"

#include <algorithm>
#include <string>

namespace qox::test {

namespace {

::testing::AssertionResult cells_are(const VideoMemory& video, int row, int first, int last,
                                     Cell expected) {
  // Both ends are included, and a range with last below first succeeds without looking at a cell.
  for (int col = first; col <= last; ++col) {
    const Cell got = video.at(row, col);
    if (got != expected) {
      // The int casts make the bytes print as numbers; uint8_t would stream as characters.
      return ::testing::AssertionFailure()
             << "row " << row << " col " << col << ": char " << int(got.ch) << " attr "
             << int(got.attr) << ", expected char " << int(expected.ch) << " attr "
             << int(expected.attr);
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace

std::vector<ExpectedWrite> expected_system_area(int size_type, bool with_boot) {
  // The system area is written in ascending logical order; it lies on
  // cylinder 0, so a logical sector is its head's track and a sector on it.
  const SizeFacts& size = size_facts(size_type);
  std::vector<ExpectedWrite> writes;
  // Without the boot sector the list starts at logical sector 1; it stops before the first data
  // sector.
  for (std::size_t logical = with_boot ? 0 : 1; logical < first_data_sector(size); ++logical) {
    // Sectors count from 1, heads from 0: with 9 sectors per track, logical 9 is head 1, sector 1.
    writes.push_back({static_cast<std::uint8_t>(logical / size.sectors_per_track),
                      static_cast<std::uint8_t>(logical % size.sectors_per_track + 1),
                      content_of(size, logical)});
  }
  return writes;
}

Sector expected_content(const ExpectedWrite& write, int size_type) {
  return expected_sector(size_facts(size_type), write.content);
}

std::vector<ExpectedWrite> recorded_writes(const FakeDisk& disk, int size_type) {
  std::vector<ExpectedWrite> writes;
  for (const RecordedCall& call : disk.calls_of(DiskCall::kWrite)) {
    EXPECT_EQ(call.cylinder, 0);
    ExpectedWrite write{call.head, call.sector, Content::kZero};
    bool known = false;
    for (Content content : {Content::kBoot, Content::kFatHead, Content::kZero}) {
      write.content = content;
      const Sector bytes = expected_content(write, size_type);
      // The four-iterator form compares lengths too, so a write of more or less than one sector
      // matches nothing.
      if (std::equal(bytes.begin(), bytes.end(), call.data.begin(), call.data.end())) {
        known = true;
        break;
      }
    }
    EXPECT_TRUE(known) << "unexpected bytes written to head " << int(call.head) << " sector "
                       << int(call.sector);
    // Unrecognised data is still listed, as kZero, to keep the order and count; the failed
    // expectation above is what reports it.
    writes.push_back(write);
  }
  return writes;
}

::testing::AssertionResult shows_progress(const VideoMemory& video, int yellow) {
  // Row 20: cyan blocks with the labels in black on cyan.
  std::string labels(80, '\xDB');
  // Each label replaces as many blocks as it has characters, so the row stays 80 wide.
  labels.replace(1, 2, "0%");
  labels.replace(20, 3, "25%");
  labels.replace(40, 3, "50%");
  labels.replace(60, 3, "75%");
  labels.replace(76, 4, "100%");
  for (int col = 0; col < 80; ++col) {
    const auto ch = static_cast<std::uint8_t>(labels[col]);
    // A full block shows only its foreground, so cyan is 0x03 there but has to be the background,
    // 0x30, behind a label.
    const std::uint8_t attr = ch == 0xDB ? 0x03 : 0x30;
    if (auto r = cells_are(video, 20, col, col, Cell{ch, attr}); !r) return r;
  }
  // yellow is a count of cells from the left. At 0 this range is empty, and at 80 the blue one
  // below is.
  if (auto r = cells_are(video, 21, 0, yellow - 1, Cell{0xDB, 0x0E}); !r) return r;
  return cells_are(video, 21, yellow, 79, Cell{0xDB, 0x01});
}

::testing::AssertionResult shows_wiped_progress_area(const VideoMemory& video) {
  for (int row : {20, 21}) {
    if (auto r = cells_are(video, row, 0, 79, Cell{0xB1, 0x0F}); !r) return r;
  }
  if (video.cursor_row() != 20 || video.cursor_col() != 0) {
    return ::testing::AssertionFailure()
           << "cursor at " << video.cursor_row() << "," << video.cursor_col();
  }
  // The wipe covers rows 20 and 21 only.
  if (auto r = cells_are(video, 19, 79, 79, Cell{}); !r) return r;
  // Together with row 19, column 79, this is the nearest cell outside the wipe in screen order;
  // both must still be untouched.
  return cells_are(video, 22, 0, 0, Cell{});
}

void PrintTo(const ExpectedWrite& write, std::ostream* os) {
  // Indexed by the enum's value, so the names must keep the order of Content.
  static constexpr const char* kNames[] = {"boot", "FAT head", "zero"};
  *os << "{head " << int(write.head) << " sector " << int(write.sector) << " "
      << kNames[static_cast<int>(write.content)] << "}";
}

void PrintTo(DiskCall kind, std::ostream* os) {
  // The same holds here for DiskCall: a new kind needs its name at the matching place.
  static constexpr const char* kNames[] = {
      "reset",    "read",     "write",      "format track", "get drive parameters",
      "get disk type", "set media type", "is drive removable", "parameter table",
      "write char", "set cursor", "read ticks", "commit"};
  *os << kNames[static_cast<int>(kind)];
}

// Keeps the order and drops the arguments, for tests that check only the sequence of calls.
std::vector<DiskCall> kinds(const std::vector<RecordedCall>& calls) {
  std::vector<DiskCall> result;
  for (const RecordedCall& call : calls) result.push_back(call.kind);
  return result;
}

}  // namespace qox::test
