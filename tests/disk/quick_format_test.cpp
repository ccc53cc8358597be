// QUICKFMT against the fake disk: what it writes, its two progress steps, its
// pause on the tick count and its wipe.

#include <gtest/gtest.h>

#include <string>

#include "engine_expectations.h"

namespace qox::test {
namespace {

// Runs the quick format on the fake disk and checks its writes, its bar and its pause. The order
// the tests rely on is: bar to 40, FAT writes, bar to 80, root directory writes, commit, reset,
// tick reads until the count has changed 18 times, then the wipe. The pause and the wipe also
// follow failed and refused runs. To test the pause, the tick count comes from a list of values or
// from a clock that jumps.
class QuickFormat : public ::testing::Test {
 protected:
  FakeDisk disk;
  DiskEngine engine{disk};
};

// The FAT count covers both copies, and the sector count adds the root directory: size 1 has 2 * 2
// = 4 FAT sectors and 7 root sectors, 11 writes in all.
struct QuickCase {
  SizeFacts size;
  int fat_writes;
  int sector_writes;
};

void PrintTo(const QuickCase& c, std::ostream* os) { PrintTo(c.size, os); }

class QuickFormatBySize : public QuickFormat, public ::testing::WithParamInterface<QuickCase> {};

TEST_P(QuickFormatBySize, WritesOnlyTheFatsAndTheRootAndLeavesTheBootSector) {
  const QuickCase& c = GetParam();
  // The total sector word is 0B40h = 2880 and the rest is zero. Even for size 4, where that total
  // fits, a newly written boot sector would differ from this one.
  Sector foreign_boot{};
  foreign_boot[0x13] = 0x40;  // a BPB of another size stays as it is
  foreign_boot[0x14] = 0x0B;
  disk.put_sector(2, 0, 0, 1, foreign_boot);
  ASSERT_EQ(engine.QUICKFMT({2.0, double(c.size.size_type)}), 0);
  EXPECT_EQ(disk.count_of(DiskCall::kWrite), c.sector_writes);
  EXPECT_EQ(recorded_writes(disk, c.size.size_type), expected_quick_writes(c.size.size_type));
  for (const RecordedCall& write : disk.calls_of(DiskCall::kWrite)) EXPECT_EQ(write.drive, 2);
  EXPECT_EQ(*disk.sector(2, 0, 0, 1), foreign_boot);
  EXPECT_EQ(disk.count_of(DiskCall::kFormatTrack), 0);
  EXPECT_EQ(disk.parameter_table(), FakeDisk::kInitialParameterTable);
}

TEST_P(QuickFormatBySize, BarTakesTwoStepsOf40CellsAndStandsFullDuringThePause) {
  const QuickCase& c = GetParam();
  ASSERT_EQ(engine.QUICKFMT({0.0, double(c.size.size_type)}), 0);
  EXPECT_TRUE(shows_progress(disk.replay_video(disk.index_of(DiskCall::kWrite)), 40));
  // The last FAT write still sees 40 cells and the first root write sees 80, so the second step
  // lies between them: between writes 4 and 5 for size 1.
  EXPECT_TRUE(shows_progress(disk.replay_video(disk.index_of(DiskCall::kWrite, c.fat_writes)), 40));
  EXPECT_TRUE(
      shows_progress(disk.replay_video(disk.index_of(DiskCall::kWrite, c.fat_writes + 1)), 80));
  EXPECT_TRUE(shows_progress(disk.replay_video(disk.index_of(DiskCall::kReadTicks)), 80));
  EXPECT_TRUE(shows_wiped_progress_area(disk.video()));
}

INSTANTIATE_TEST_SUITE_P(AllSizes, QuickFormatBySize,
                         ::testing::Values(QuickCase{kSizes[0], 4, 11}, QuickCase{kSizes[1], 6, 13},
                                           QuickCase{kSizes[2], 14, 28}, QuickCase{kSizes[3], 18, 32}),
                         [](const auto& info) {
                           return "size_" + std::to_string(info.param.size.size_type);
                         });

// The first FAT sector fails three times and ends the run, so the second step is not drawn and
// sector 2 is not stored. The pause still takes place, with the bar left at 40.
TEST_F(QuickFormat, WriteProtectedDiskGivesMinus5WithTheBarAtHalfDuringThePause) {
  disk.fail_drive(0, DiskCall::kWrite, 0x03);
  ASSERT_EQ(engine.QUICKFMT({0.0, 1.0}), -5);
  EXPECT_EQ(disk.count_of(DiskCall::kWrite), 3);
  EXPECT_EQ(disk.sector(0, 0, 0, 2), nullptr);
  EXPECT_TRUE(shows_progress(disk.replay_video(disk.index_of(DiskCall::kReadTicks)), 40));
  EXPECT_TRUE(shows_wiped_progress_area(disk.video()));
  EXPECT_EQ(disk.parameter_table(), FakeDisk::kInitialParameterTable);
}

// All 32 writes of size 4 succeed, so the -5 comes from the commit alone.
TEST_F(QuickFormat, FailedCommitOfADoneRunIsAWriteFailure) {
  disk.fail_call(DiskCall::kCommit, 1, 0x20);
  EXPECT_EQ(engine.QUICKFMT({0.0, 4.0}), -5);
  EXPECT_EQ(disk.index_of(DiskCall::kCommit), disk.index_of(DiskCall::kWrite, 32) + 1);
}

// A disk whose tick count follows a script; once the script is used up the
// count stays on its last value.
class ScriptedTicksDisk : public FakeDisk {
 public:
  explicit ScriptedTicksDisk(std::vector<std::uint16_t> ticks) : ticks_(std::move(ticks)) {}
  // The base call puts the read into the record that the tests count; its own tick value is
  // dropped. The list needs at least one value, because the index is capped at size() - 1.
  std::uint16_t read_clock_tick_count() override {
    FakeDisk::read_clock_tick_count();  // recorded
    const std::uint16_t now = ticks_[std::min(reads_, ticks_.size() - 1)];
    ++reads_;
    return now;
  }

 private:
  std::vector<std::uint16_t> ticks_;
  std::size_t reads_ = 0;
};

TEST(QuickFormatPause, WaitsFor18ChangesOfTheTickCountAcrossTheWrap) {
  // Every value is read three times; the count wraps from 65535 to 0.
  std::vector<std::uint16_t> ticks;
  // The values run from 65530 to 65535 and then from 0 to 23. That is 90 reads, so the pause ends
  // well before the list is used up.
  for (int i = 0; i < 30; ++i) {
    for (int r = 0; r < 3; ++r) ticks.push_back(static_cast<std::uint16_t>(65530 + i));
  }
  ScriptedTicksDisk disk(ticks);
  DiskEngine engine{disk};
  ASSERT_EQ(engine.QUICKFMT({0.0, 2.0}), 0);
  // The 18th change is seen at the first read of the 19th value.
  EXPECT_EQ(disk.count_of(DiskCall::kReadTicks), 18 * 3 + 1);
  // Nothing happens during the pause: reset, tick reads, then the wipe.
  const auto kind = kinds(disk.calls());
  const std::size_t first = disk.index_of(DiskCall::kReadTicks);
  EXPECT_EQ(kind[first - 1], DiskCall::kReset);
  EXPECT_EQ(kind[first - 2], DiskCall::kCommit);
  // 55 is the 18 * 3 + 1 reads from above. One other call among them would mean work done during
  // the pause.
  for (std::size_t i = first; i < first + 55; ++i) ASSERT_EQ(kind[i], DiskCall::kReadTicks);
  EXPECT_EQ(std::vector<DiskCall>(kind.begin() + first + 55, kind.end()),
            (std::vector<DiskCall>{DiskCall::kSetCursor, DiskCall::kWriteCharAttr}));
}

// The clock moves 5 ticks per read, so a wait for 18 elapsed ticks would end at the fifth read.
// Counting changes takes one read for the start value and 18 more. Drive 15 is refused with -1,
// yet the pause is not cut short.
TEST(QuickFormatPause, HandSteppedClockThatJumpsStillNeeds18Changes) {
  VideoMemory video;
  FakeClock clock;
  clock.set_ticks_per_read(5);
  FakeDisk disk(video, clock);
  DiskEngine engine{disk};
  ASSERT_EQ(engine.QUICKFMT({15.0, 1.0}), -1);
  EXPECT_EQ(disk.count_of(DiskCall::kReadTicks), 19);
  EXPECT_TRUE(shows_wiped_progress_area(video));
}

}  // namespace
}  // namespace qox::test
