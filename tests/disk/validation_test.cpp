// Argument reading and validation of the two format functions: order of the
// checks, their codes, and what a refused call still does.

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine_expectations.h"

namespace qox::test {
namespace {

// Runs both format functions through one table of arguments, since they read and check them alike.
// The first check that fails gives the code: argument count, drive number, the DOS question, then
// size. A refused call skips the disk work but still wipes the bar area and makes one reset, and
// the quick format also keeps its pause. The second fixture follows calls that pass the checks
// through the drive set-up, up to where the two functions part.
struct ValidationCase {
  const char* name;
  std::vector<Value> args;
  std::uint16_t removable_answer;  // for every DOS drive
  std::int16_t code;
  int dos_drive_asked;  // -1: DOS is not asked
  std::uint8_t closing_reset_drive;
};

// Numbers are cut to a whole number and then to a byte, and text reads as 0: 2.9 is drive 2,
// 65536007 is drive 7, and size 260 is 260 - 256 = 4 and passes. With a wrong argument count the
// closing reset goes to drive 0 whatever was passed. A refused drive is reset under the number
// that was read, so -1 resets drive 255.
const ValidationCase kCases[] = {
    {"no_arguments", {}, 0, -3, -1, 0},
    {"three_arguments", {1.0, 1.0, 1.0}, 0, -3, -1, 0},
    {"one_argument", {1.0}, 0, -3, -1, 0},
    {"drive_14_accepted", {14.0, 1.0}, 0, 0, 15, 14},
    {"drive_15_refused", {15.0, 1.0}, 0, -1, -1, 15},
    {"drive_256_is_0", {256.0, 1.0}, 0, 0, 1, 0},
    {"drive_minus_1_is_255", {-1.0, 1.0}, 0, -1, -1, 255},
    {"drive_2_9_truncates_to_2", {2.9, 1.0}, 0, 0, 3, 2},
    {"drive_text_reads_0", {std::string("B"), 1.0}, 0, 0, 1, 0},
    {"fixed_drive_before_bad_size", {0.0, 9.0}, 1, -6, 1, 0},
    {"fixed_drive", {3.0, 4.0}, 1, -6, 4, 3},
    {"dos_invalid_drive_passes", {5.0, 2.0}, 0x0F, 0, 6, 5},
    {"size_0", {0.0, 0.0}, 0, -2, 1, 0},
    {"size_5", {0.0, 5.0}, 0, -2, 1, 0},
    {"size_text_reads_0", {0.0, std::string("4")}, 0, -2, 1, 0},
    {"size_260_is_4", {1.0, 260.0}, 0, 0, 2, 1},
    {"size_infinite_reads_0", {1.0, std::numeric_limits<double>::infinity()}, 0, -2, 2, 1},
    {"size_nan_reads_0", {1.0, std::numeric_limits<double>::quiet_NaN()}, 0, -2, 2, 1},
    {"huge_drive_wraps", {65536.0 * 1000 + 7, 1.0}, 0, 0, 8, 7},
};

void PrintTo(const ValidationCase& c, std::ostream* os) { *os << c.name; }

class Validation : public ::testing::TestWithParam<std::tuple<FormatFunction, ValidationCase>> {
 protected:
  FakeDisk disk;
  DiskEngine engine{disk};
};

TEST_P(Validation, CodeDosQuestionAndWhatARefusedCallStillDoes) {
  const auto& [function, c] = GetParam();
  // All DOS drives answer alike, so the code cannot show which one was asked. The recorded call
  // does: it is the drive plus 1, since DOS counts from 1.
  for (int dos = 0; dos < 256; ++dos) {
    disk.set_removable_answer(static_cast<std::uint8_t>(dos), c.removable_answer);
  }
  EXPECT_EQ((engine.*function.call)(Values(c.args)), c.code);

  const auto dos_calls = disk.calls_of(DiskCall::kIsDriveRemovable);
  if (c.dos_drive_asked < 0) {
    EXPECT_TRUE(dos_calls.empty());
  } else {
    ASSERT_EQ(dos_calls.size(), 1u);
    EXPECT_EQ(dos_calls[0].drive, c.dos_drive_asked);
  }
  // This holds for finished and refused calls alike, so it stands before the early return.
  EXPECT_TRUE(shows_wiped_progress_area(disk.video()));
  // A finished run makes many more calls; the exact list below fits refused calls only.
  if (c.code == 0) return;

  // Refused: nothing reaches the diskette or the parameter table; one reset
  // closes the call, the quick format pauses before its wipe.
  std::vector<DiskCall> expected;
  if (c.dos_drive_asked >= 0) expected.push_back(DiskCall::kIsDriveRemovable);
  if (!function.full) {
    expected.push_back(DiskCall::kReset);
    // One read for the start value and 18 for the changes, so the count has to change at each read
    // of this fake.
    for (int i = 0; i < 19; ++i) expected.push_back(DiskCall::kReadTicks);
  }
  expected.insert(expected.end(), {DiskCall::kSetCursor, DiskCall::kWriteCharAttr});
  // The full format resets last, after the wipe, while the quick format has made its reset before
  // the pause. Either way it is the only one, so the check of the drive below can take the first.
  if (function.full) expected.push_back(DiskCall::kReset);
  EXPECT_EQ(kinds(disk.calls()), expected);
  EXPECT_EQ(disk.calls_of(DiskCall::kReset).at(0).drive, c.closing_reset_drive);
}

INSTANTIATE_TEST_SUITE_P(
    BothFormats, Validation, ::testing::Combine(::testing::ValuesIn(kFormatFunctions), ::testing::ValuesIn(kCases)),
    [](const auto& info) {
      return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
    });

// The drive set-up that follows a successful validation, per size.
class DriveSetUp : public ::testing::TestWithParam<SizeFacts> {
 protected:
  FakeDisk disk;
  DiskEngine engine{disk};
};

// The table is changed between the second and the third reset, once the media type is set. The
// order is part of what is checked, not just the set of calls.
TEST_P(DriveSetUp, FullFormatSetsUpThenPatchesTheTable) {
  const SizeFacts& size = GetParam();
  ASSERT_EQ(engine.DBFORMAT({3.0, double(size.size_type)}), 0);
  const auto& calls = disk.calls();
  const auto kind = kinds(calls);
  ASSERT_GE(kind.size(), 7u);
  EXPECT_EQ(std::vector<DiskCall>(kind.begin(), kind.begin() + 7),
            (std::vector<DiskCall>{DiskCall::kIsDriveRemovable, DiskCall::kReset,
                                   DiskCall::kGetDriveParameters, DiskCall::kSetMediaType,
                                   DiskCall::kReset, DiskCall::kParameterTable, DiskCall::kReset}));
  EXPECT_EQ(calls[3].value, size.media_word);
  // Call 0 is left out because DOS is asked about drive 4, counted from 1, and call 5 because it
  // is the access to the parameter table.
  for (int i : {1, 2, 3, 4, 6}) EXPECT_EQ(calls[i].drive, 3) << "call " << i;
}

// The first five calls are the same as in the full format. The sixth already starts the drawing,
// where the full format would change the table.
TEST_P(DriveSetUp, QuickFormatSetsUpWithoutTouchingTheTable) {
  const SizeFacts& size = GetParam();
  ASSERT_EQ(engine.QUICKFMT({3.0, double(size.size_type)}), 0);
  const auto& calls = disk.calls();
  const auto kind = kinds(calls);
  ASSERT_GE(kind.size(), 6u);
  EXPECT_EQ(std::vector<DiskCall>(kind.begin(), kind.begin() + 6),
            (std::vector<DiskCall>{DiskCall::kIsDriveRemovable, DiskCall::kReset,
                                   DiskCall::kGetDriveParameters, DiskCall::kSetMediaType,
                                   DiskCall::kReset, DiskCall::kSetCursor}));
  EXPECT_EQ(calls[3].value, size.media_word);
  // Counted over the whole run, so a later change of the table would be noticed too.
  EXPECT_EQ(disk.count_of(DiskCall::kParameterTable), 0);
}

INSTANTIATE_TEST_SUITE_P(AllSizes, DriveSetUp, ::testing::ValuesIn(kSizes),
                         [](const auto& info) { return "size_" + std::to_string(info.param.size_type); });

}  // namespace
}  // namespace qox::test
