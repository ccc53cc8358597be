// The system area the full format writes, and the FAT and root directory of
// the quick format: order, bytes, and the stop at the first failed write.

#include <gtest/gtest.h>

#include <string>

#include "engine_expectations.h"

namespace qox::test {
namespace {

// Compares the sectors the formats write with images built apart from the engine. The recorded
// writes, which include failed attempts, show order and content; the sectors stored on the fake
// show what reached the disk. One test formats twice with the same engine to see that nothing of
// the first size lingers. The last one makes each write of each format and size fail in turn, and
// checks what was tried, what was stored and that the commit was still made.
class SystemArea : public ::testing::TestWithParam<SizeFacts> {
 protected:
  FakeDisk disk;
  DiskEngine engine{disk};
};

TEST_P(SystemArea, FullFormatWritesBootFatsAndRootInOrder) {
  const SizeFacts& size = GetParam();
  ASSERT_EQ(engine.DBFORMAT({0.0, double(size.size_type)}), 0);
  EXPECT_EQ(recorded_writes(disk, size.size_type), expected_system_area(size.size_type, true));
}

TEST_P(SystemArea, BootSectorIsByteForByteTheExpectedImage) {
  const SizeFacts& size = GetParam();
  ASSERT_EQ(engine.DBFORMAT({0.0, double(size.size_type)}), 0);
  const Sector* boot = disk.sector(0, 0, 0, 1);
  ASSERT_NE(boot, nullptr);
  const Sector expected = expected_boot_sector(size.size_type);
  // Compared byte by byte so that a mismatch reports its offset.
  for (std::size_t i = 0; i < kSectorSize; ++i) {
    EXPECT_EQ((*boot)[i], expected[i]) << "offset " << i;
  }
}

TEST_P(SystemArea, EveryPatchedFieldFollowsTheLastSizeFormatted) {
  const SizeFacts& size = GetParam();
  // One engine formats the earlier size on drive 0 and then the tested size on drive 1. A boot
  // sector field that kept its value from the first run would differ from the expected image;
  // pairing a size with itself is included.
  for (int earlier = 1; earlier <= 4; ++earlier) {
    FakeDisk fresh;
    DiskEngine engine_of_run{fresh};
    ASSERT_EQ(engine_of_run.DBFORMAT({0.0, double(earlier)}), 0);
    ASSERT_EQ(engine_of_run.DBFORMAT({1.0, double(size.size_type)}), 0);
    EXPECT_EQ(*fresh.sector(1, 0, 0, 1), expected_boot_sector(size.size_type))
        << "after size " << earlier;
  }
}

// The boot sector is recorded three times, as two failures and a success, and each later sector
// once. A reset follows each failure: write, reset, write, reset, write.
TEST_P(SystemArea, WritesThatSucceedOnTheThirdAttemptCount) {
  const SizeFacts& size = GetParam();
  disk.fail_first(DiskCall::kWrite, 2, 0x03);
  ASSERT_EQ(engine.DBFORMAT({0.0, double(size.size_type)}), 0);
  auto expected = expected_system_area(size.size_type, true);
  expected.insert(expected.begin(), 2, expected.front());
  EXPECT_EQ(recorded_writes(disk, size.size_type), expected);
  const std::size_t first = disk.index_of(DiskCall::kWrite);
  EXPECT_EQ(disk.calls()[first + 1].kind, DiskCall::kReset);
  EXPECT_EQ(disk.calls()[first + 3].kind, DiskCall::kReset);
}

class FirstFailedWrite
    : public ::testing::TestWithParam<std::tuple<FormatFunction, SizeFacts>> {};

TEST_P(FirstFailedWrite, EndsTheRunWithMinus5AndNothingWrittenAfterIt) {
  const auto& [function, size] = GetParam();
  const auto expected = expected_system_area(size.size_type, function.full);
  // Each round breaks one write on a new disk, so call numbers start at 1 again and no sector is
  // left from the round before.
  for (std::size_t failing = 0; failing < expected.size(); ++failing) {
    FakeDisk disk;
    DiskEngine engine{disk};
    // The writes before the failing one take one call each, so its first attempt has its list
    // position plus one: for position 4, calls 5 to 7 fail, which uses up all three attempts.
    const int nth = static_cast<int>(failing) + 1;
    disk.script(DiskCall::kWrite, nth, nth + 2, FakeDisk::failure(0x03));
    const std::vector<Value> args{0.0, double(size.size_type)};
    // The inner parentheses are needed because a call binds tighter than the member pointer
    // operator.
    ASSERT_EQ((engine.*function.call)(Values(args)), -5) << "write " << nth;
    // The list up to and including the failing write, then its two repeats: if the third write
    // fails, the record reads 1, 2, 3, 3, 3.
    auto attempts = std::vector<ExpectedWrite>(expected.begin(), expected.begin() + nth);
    attempts.insert(attempts.end(), 2, expected[failing]);
    ASSERT_EQ(recorded_writes(disk, size.size_type), attempts) << "write " << nth;
    // On the diskette: the sectors before the failing one carry their
    // content; it and all later ones keep what was there before (the
    // format fill after a track loop, nothing on the fake's blank disk).
    Sector fill;
    fill.fill(0xF6);
    for (std::size_t j = 0; j < expected.size(); ++j) {
      const Sector* stored = disk.sector(0, 0, expected[j].head, expected[j].sector);
      if (j < failing) {
        ASSERT_NE(stored, nullptr);
        ASSERT_EQ(*stored, expected_content(expected[j], size.size_type));
      } else if (function.full) {
        ASSERT_NE(stored, nullptr);
        ASSERT_EQ(*stored, fill) << "write " << nth << ", sector " << j;
      } else {
        ASSERT_EQ(stored, nullptr) << "write " << nth << ", sector " << j;
      }
    }
    // A failed write does not skip the commit.
    ASSERT_EQ(disk.count_of(DiskCall::kCommit), 1);
  }
}

// Pairs each format function with each size, so the quick format, which has no boot sector write,
// goes through the same steps.
INSTANTIATE_TEST_SUITE_P(
    BothFormats, FirstFailedWrite,
    ::testing::Combine(::testing::ValuesIn(kFormatFunctions), ::testing::ValuesIn(kSizes)),
    [](const auto& info) {
      return std::string(std::get<0>(info.param).name) + "_size_" +
             std::to_string(std::get<1>(info.param).size_type);
    });

INSTANTIATE_TEST_SUITE_P(AllSizes, SystemArea, ::testing::ValuesIn(kSizes),
                         [](const auto& info) { return "size_" + std::to_string(info.param.size_type); });

}  // namespace
}  // namespace qox::test
