// DBFORMAT against the fake disk: the track loop, retries, the status
// mapping, the progress bar, the parameter table and the hand-over to the
// host.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine_expectations.h"

namespace qox::test {
namespace {

// Runs the full format on a fake disk and judges it by the return code, the recorded calls and the
// screen as it stood at a chosen call. Failures are scripted first, by kind and 1-based position,
// then DBFORMAT runs. The path under test is the track loop with up to three attempts per track,
// the sector writes, one commit, the wipe of the bar, and last the parameter table restore with
// its reset. Several tests find the wipe by counting four calls back from the end, so they depend
// on that closing order.
class FullFormat : public ::testing::Test {
 protected:
  FakeDisk disk;
  DiskEngine engine{disk};
};

class FullFormatBySize : public FullFormat, public ::testing::WithParamInterface<SizeFacts> {};

// Both heads of a cylinder are done before the next cylinder: index 5 is cylinder 5 / 2 = 2, head
// 5 % 2 = 1. With a highest cylinder of 39 there are 2 * 40 = 80 calls, one per track since
// nothing fails.
TEST_P(FullFormatBySize, FormatsEveryTrackInOrderWithAscendingAddressFields) {
  const SizeFacts& size = GetParam();
  ASSERT_EQ(engine.DBFORMAT({1.0, double(size.size_type)}), 0);
  const auto tracks = disk.calls_of(DiskCall::kFormatTrack);
  ASSERT_EQ(tracks.size(), 2u * (size.highest_cylinder + 1));
  for (std::size_t i = 0; i < tracks.size(); ++i) {
    const RecordedCall& track = tracks[i];
    const auto cylinder = static_cast<std::uint8_t>(i / 2);
    const auto head = static_cast<std::uint8_t>(i % 2);
    ASSERT_EQ(track.drive, 1);
    ASSERT_EQ(track.cylinder, cylinder) << "track " << i;
    ASSERT_EQ(track.head, head) << "track " << i;
    ASSERT_EQ(track.count, size.sectors_per_track);
    std::vector<std::uint8_t> fields;
    for (int k = 1; k <= size.sectors_per_track; ++k) {
      // Four bytes per sector: cylinder, head, sector number counted from 1, and the size code 2,
      // which means 128 << 2 = 512 bytes.
      fields.insert(fields.end(), {cylinder, head, static_cast<std::uint8_t>(k), 2});
    }
    ASSERT_EQ(track.data, fields) << "track " << i;
  }
}

TEST_P(FullFormatBySize, ProgressBarAdvancesOncePerCylinderAndIsWipedAtTheEnd) {
  const SizeFacts& size = GetParam();
  // The full bar is 80 cells, so 40 cylinders take two cells each and 80 cylinders take one.
  const int cells_per_cylinder = size.highest_cylinder == 39 ? 2 : 1;
  ASSERT_EQ(engine.DBFORMAT({0.0, double(size.size_type)}), 0);
  for (int cylinder = 0; cylinder <= size.highest_cylinder; ++cylinder) {
    for (int head = 0; head < 2; ++head) {
      // Call positions count from 1: cylinder 3, head 1 is call 2 * 3 + 1 + 1 = 8. Both heads
      // expect the same picture, so a cylinder's cells turn yellow only after its second head is
      // done.
      const VideoMemory screen =
          disk.replay_video(disk.index_of(DiskCall::kFormatTrack, 2 * cylinder + head + 1));
      ASSERT_TRUE(shows_progress(screen, cylinder * cells_per_cylinder))
          << "cylinder " << cylinder << " head " << head;
      // The cursor rests on the first cell of the step drawn last. At cylinder 5 of 40 the bar
      // shows 10 cells and the cursor is at column 8; before the first step it is still at row 0,
      // column 0.
      const int cursor_col = cylinder == 0 ? 0 : (cylinder - 1) * cells_per_cylinder;
      ASSERT_EQ(screen.cursor_row(), cylinder == 0 ? 0 : 21);
      ASSERT_EQ(screen.cursor_col(), cursor_col);
    }
  }
  EXPECT_TRUE(shows_progress(disk.replay_video(disk.index_of(DiskCall::kWrite)), 80));
  EXPECT_TRUE(shows_wiped_progress_area(disk.video()));
}

TEST_P(FullFormatBySize, FailureOnTheLastTrackLeavesItsCellsBlueUntilTheWipe) {
  const SizeFacts& size = GetParam();
  // With 40 cylinders this is call 80, so calls 80 to 82 are the three attempts at the last track.
  // All fail, which gives 82 format calls and no sector write.
  const int last_track = 2 * (size.highest_cylinder + 1);
  disk.script(DiskCall::kFormatTrack, last_track, last_track + 2, FakeDisk::failure(0x04));
  ASSERT_EQ(engine.DBFORMAT({0.0, double(size.size_type)}), -11);
  EXPECT_EQ(disk.count_of(DiskCall::kFormatTrack), last_track + 2);
  EXPECT_EQ(disk.count_of(DiskCall::kWrite), 0);
  const std::size_t wipe = disk.calls().size() - 4;  // wipe, then restore and reset
  // Guards the index above: if the number of closing calls changes, the test stops here instead of
  // judging the picture of a wrong moment.
  ASSERT_EQ(disk.calls()[wipe + 1].value >> 8, 0xB1);
  // Head 0 of the last cylinder was formatted, yet its cells stay unfilled: 78 yellow cells with
  // 40 cylinders, 79 with 80.
  EXPECT_TRUE(shows_progress(disk.replay_video(wipe), 80 - (size.highest_cylinder == 39 ? 2 : 1)));
  EXPECT_TRUE(shows_wiped_progress_area(disk.video()));
}

INSTANTIATE_TEST_SUITE_P(AllSizes, FullFormatBySize, ::testing::ValuesIn(kSizes),
                         [](const auto& info) { return "size_" + std::to_string(info.param.size_type); });

// Track 0 takes three calls. A reset follows each failed attempt but not the success, so the sixth
// call is already the next track, head 1.
TEST_F(FullFormat, TrackThatSucceedsOnTheThirdAttemptIsNotAFailure) {
  disk.fail_first(DiskCall::kFormatTrack, 2, 0x80);
  ASSERT_EQ(engine.DBFORMAT({2.0, 1.0}), 0);
  const auto& calls = disk.calls();
  const std::size_t first = disk.index_of(DiskCall::kFormatTrack);
  const std::vector<DiskCall> expected{DiskCall::kFormatTrack, DiskCall::kReset, DiskCall::kFormatTrack,
                                       DiskCall::kReset, DiskCall::kFormatTrack, DiskCall::kFormatTrack};
  const auto kind = kinds(calls);
  EXPECT_EQ(std::vector<DiskCall>(kind.begin() + first, kind.begin() + first + 6), expected);
  for (std::size_t i = first; i < first + 6; ++i) {
    EXPECT_EQ(calls[i].drive, 2);
    if (calls[i].kind == DiskCall::kFormatTrack && i < first + 5) {
      EXPECT_EQ(calls[i].cylinder, 0);
      EXPECT_EQ(calls[i].head, 0);
    }
  }
  EXPECT_EQ(calls[first + 5].head, 1);
  // Size 1 has 80 tracks, plus the two failed attempts.
  EXPECT_EQ(disk.count_of(DiskCall::kFormatTrack), 82);
}

// Calls 1 and 2 format cylinder 0, so calls 3 to 5 are the attempts at cylinder 1, head 0. Each
// has its own status to show which one counts: 03h gives -10, where 01h would give -7 and 02h -9.
TEST_F(FullFormat, ThreeFailuresReportTheStatusOfTheLastAttemptAndStopTheRun) {
  disk.fail_call(DiskCall::kFormatTrack, 3, 0x01);
  disk.fail_call(DiskCall::kFormatTrack, 4, 0x02);
  disk.fail_call(DiskCall::kFormatTrack, 5, 0x03);
  ASSERT_EQ(engine.DBFORMAT({0.0, 2.0}), -10);
  EXPECT_EQ(disk.count_of(DiskCall::kFormatTrack), 5);
  EXPECT_EQ(disk.count_of(DiskCall::kWrite), 0);
}

TEST_F(FullFormat, WriteProtectedDiskDrawsTheFrameTurnsNoCellYellowAndWipes) {
  disk.fail_drive(0, DiskCall::kFormatTrack, 0x03);
  ASSERT_EQ(engine.DBFORMAT({0.0, 4.0}), -10);
  EXPECT_EQ(disk.count_of(DiskCall::kFormatTrack), 3);
  const std::size_t wipe = disk.calls().size() - 4;
  EXPECT_TRUE(shows_progress(disk.replay_video(wipe), 0));
  EXPECT_TRUE(shows_wiped_progress_area(disk.video()));
}

// The low byte counts only when the status has no code of its own: 80h with low 12h is still -17,
// while 0Ch with low 12h becomes 0C12h, or 3090.
struct StatusCase {
  std::uint8_t status;
  std::uint8_t low;
  std::int16_t code;
};

// "status 80h low 12h"
std::string status_text(const StatusCase& c) {
  char text[32];
  std::snprintf(text, sizeof text, "status %02Xh low %02Xh", c.status, c.low);
  return text;
}

void PrintTo(const StatusCase& c, std::ostream* os) { *os << status_text(c); }

class StatusMapping : public FullFormat, public ::testing::WithParamInterface<StatusCase> {};

// All three attempts must fail, since one success would hide the status. An unmapped status of 80h
// or more comes out negative: 81h with low 05h is 8105h, or -32507 in signed 16 bits.
TEST_P(StatusMapping, FailedTrackGivesTheMappedCode) {
  const StatusCase& c = GetParam();
  disk.script(DiskCall::kFormatTrack, 1, 3, FakeDisk::failure(c.status, c.low));
  EXPECT_EQ(engine.DBFORMAT({0.0, 3.0}), c.code);
}

INSTANTIATE_TEST_SUITE_P(
    Table, StatusMapping,
    ::testing::Values(StatusCase{0x01, 0, -7}, StatusCase{0x02, 0, -9}, StatusCase{0x03, 0, -10},
                      StatusCase{0x04, 0, -11}, StatusCase{0x08, 0, -12}, StatusCase{0x09, 0, -13},
                      StatusCase{0x10, 0, -14}, StatusCase{0x20, 0, -15}, StatusCase{0x40, 0, -16},
                      StatusCase{0x80, 0x12, -17},
                      // A failure without a status must not read as success.
                      StatusCase{0x00, 0x00, kFormatFailedWithoutStatus},
                      StatusCase{0x00, 0x07, kFormatFailedWithoutStatus},
                      // Unmapped: status * 256 + low byte, as a signed 16-bit value.
                      StatusCase{0x06, 0x00, 0x0600}, StatusCase{0x0C, 0x12, 0x0C12},
                      StatusCase{0x81, 0x05, static_cast<std::int16_t>(0x8105)},
                      StatusCase{0xFF, 0x00, static_cast<std::int16_t>(0xFF00)}),
    [](const auto& info) {
      // Spaces are not accepted in the name of a parameterised test.
      std::string name = status_text(info.param);
      std::replace(name.begin(), name.end(), ' ', '_');
      return name;
    });

// A disk that notes byte 4 of the parameter table at every format track.
class TableWatchingDisk : public FakeDisk {
 public:
  // The byte is noted before the call is passed on, so it is the value in force for that attempt,
  // and failed attempts are noted too.
  DiskStatus format_track(std::uint8_t drive, std::uint8_t cylinder, std::uint8_t head,
                          std::span<const AddressField> fields) override {
    seen_byte_4.push_back(parameter_table()[4]);
    return FakeDisk::format_track(drive, cylinder, head, fields);
  }
  std::vector<std::uint8_t> seen_byte_4;
};

// Each row ends the run at another stage: finished, or stopped in the track loop, the writes or
// the commit. The table must be restored on all of these paths.
struct TableCase {
  const char* name;
  int size_type;
  DiskCall failing;  // kReset: nothing fails
  int first_failing;  // calls first_failing .. first_failing + 2 of that kind fail
  std::int16_t code;
};

void PrintTo(const TableCase& c, std::ostream* os) { *os << c.name; }

class ParameterTable : public ::testing::TestWithParam<TableCase> {};

TEST_P(ParameterTable, Byte4HoldsTheTrackLengthDuringTheLoopAndIsPutBackAfter) {
  const TableCase& c = GetParam();
  TableWatchingDisk disk;
  DiskEngine engine{disk};
  // 11 is not the track length of a tested size (9, 15 or 18), so a byte that was not set for the
  // loop, or not put back after it, is noticed.
  disk.parameter_table()[4] = 0x0B;
  // Taken after the change above, so the restore has to bring back the 0Bh it found and not a
  // fixed default.
  auto before = disk.parameter_table();
  if (c.failing != DiskCall::kReset) {
    disk.script(c.failing, c.first_failing, c.first_failing + 2, FakeDisk::failure(0x20));
  }
  ASSERT_EQ(engine.DBFORMAT({1.0, double(c.size_type)}), c.code);
  EXPECT_EQ(disk.parameter_table(), before);
  ASSERT_FALSE(disk.seen_byte_4.empty());
  for (std::uint8_t byte : disk.seen_byte_4) EXPECT_EQ(byte, kSizes[c.size_type - 1].sectors_per_track);
  // The wipe comes first, then the restore and its reset close the call.
  const auto& calls = disk.calls();
  ASSERT_GE(calls.size(), 4u);
  EXPECT_EQ(calls[calls.size() - 4].kind, DiskCall::kSetCursor);
  EXPECT_EQ(calls[calls.size() - 3].kind, DiskCall::kWriteCharAttr);
  EXPECT_EQ(calls[calls.size() - 2].kind, DiskCall::kParameterTable);
  EXPECT_EQ(calls.back().kind, DiskCall::kReset);
  EXPECT_EQ(calls.back().drive, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, ParameterTable,
    ::testing::Values(TableCase{"done_360K", 1, DiskCall::kReset, 0, 0},
                      TableCase{"done_1_44M", 4, DiskCall::kReset, 0, 0},
                      TableCase{"track_failed", 3, DiskCall::kFormatTrack, 2, -15},
                      TableCase{"write_failed", 2, DiskCall::kWrite, 2, -5},
                      TableCase{"commit_failed", 4, DiskCall::kCommit, 1, -5}),
    [](const auto& info) { return std::string(info.param.name); });

// Size 1 makes 12 writes: the boot sector, 4 FAT sectors and 7 root directory sectors. The commit
// has to be the very next call.
TEST_F(FullFormat, CommitsOnceRightAfterTheLastWrite) {
  ASSERT_EQ(engine.DBFORMAT({4.0, 1.0}), 0);
  const auto commits = disk.calls_of(DiskCall::kCommit);
  ASSERT_EQ(commits.size(), 1u);
  EXPECT_EQ(commits[0].drive, 4);
  EXPECT_EQ(disk.index_of(DiskCall::kCommit), disk.index_of(DiskCall::kWrite, 12) + 1);
}

// The commit gets one attempt, not three as tracks and sectors do, and its failure alone turns a
// finished run into -5.
TEST_F(FullFormat, DataThatDidNotReachTheDiskIsAWriteFailure) {
  disk.fail_call(DiskCall::kCommit, 1, 0x20);
  EXPECT_EQ(engine.DBFORMAT({0.0, 1.0}), -5);
  EXPECT_EQ(disk.count_of(DiskCall::kCommit), 1);
}

// The track loop ends with -17. The commit is still made and fails as well, but its -5 must not
// replace the earlier code.
TEST_F(FullFormat, FailedRunStillLetsGoOfTheDiskAndKeepsItsCode) {
  disk.fail_drive(0, DiskCall::kFormatTrack, 0x80);
  disk.fail_call(DiskCall::kCommit, 1, 0x20);
  EXPECT_EQ(engine.DBFORMAT({0.0, 1.0}), -17);
  EXPECT_EQ(disk.count_of(DiskCall::kCommit), 1);
  // Before the wipe (set cursor, write char) and the closing restore.
  const std::size_t wipe = disk.calls().size() - 4;
  EXPECT_EQ(disk.calls()[wipe].kind, DiskCall::kSetCursor);
  EXPECT_LT(disk.index_of(DiskCall::kCommit), wipe);
}

}  // namespace
}  // namespace qox::test
