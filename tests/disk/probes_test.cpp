// DRIVECHK and DBDCHECK against the fake disk.

#include <gtest/gtest.h>

#include <string>

#include "engine_expectations.h"

namespace qox::test {
namespace {

// Checks the two functions that report on a drive. DRIVECHK runs over a table of arguments and
// scripted answers, and both its code and its calls are compared: the BIOS is asked first, and DOS
// only if the BIOS gave a nonzero type. For DBDCHECK the tests store a boot sector or script
// failing reads, and expect the size to follow from the total sector word. The last test hands it
// disks written by DBFORMAT, so the two must agree on that word.
struct DriveCase {
  const char* name;
  std::vector<Value> args;
  std::uint8_t disk_type;          // AL answered by get disk type
  std::uint16_t removable_answer;  // word answered by DOS
  std::int16_t code;
  int bios_drive_asked;  // -1: no question at all
  bool dos_asked;
};

// The checks run in this order: argument count (-3), drive 0 to 26 (-1), BIOS type 0 (0), then the
// DOS word, where 0 gives 1, 1 gives 3 and the other values here give 2. The drive is cut to a
// byte before its range is checked, so 282 becomes 282 - 256 = 26 and passes.
const DriveCase kDriveCases[] = {
    {"no_argument", {}, 1, 0, -3, -1, false},
    {"two_arguments", {0.0, 0.0}, 1, 0, -3, -1, false},
    {"drive_27_refused", {27.0}, 1, 0, -1, -1, false},
    {"drive_minus_1_refused", {-1.0}, 1, 0, -1, -1, false},
    {"drive_26_accepted", {26.0}, 1, 0, 1, 26, true},
    {"drive_282_is_26", {282.0}, 1, 0, 1, 26, true},
    {"drive_256_is_0", {256.0}, 1, 0, 1, 0, true},
    {"text_reads_0", {std::string("A")}, 1, 0, 1, 0, true},
    {"no_such_bios_drive", {1.0}, 0, 0, 0, 1, false},
    {"fixed_disk_c", {2.0}, 3, 1, 3, 2, true},
    {"dos_invalid_drive", {5.0}, 1, 0x0F, 2, 5, true},
    {"dos_error_2", {5.0}, 1, 2, 2, 5, true},
    {"any_nonzero_type_goes_on", {4.0}, 0xFF, 0, 1, 4, true},
};

void PrintTo(const DriveCase& c, std::ostream* os) { *os << c.name; }

class DriveProbe : public ::testing::TestWithParam<DriveCase> {
 protected:
  FakeDisk disk;
  DiskEngine engine{disk};
};

TEST_P(DriveProbe, AnswersFromTheBiosAndDos) {
  const DriveCase& c = GetParam();
  // All drives answer alike, so a question put to the wrong drive would not change the code; the
  // recorded drive numbers below catch that.
  for (int n = 0; n < 256; ++n) {
    disk.set_disk_type(static_cast<std::uint8_t>(n), c.disk_type);
    disk.set_removable_answer(static_cast<std::uint8_t>(n), c.removable_answer);
  }
  EXPECT_EQ(engine.DRIVECHK(Values(c.args)), c.code);
  std::vector<DiskCall> expected;
  if (c.bios_drive_asked >= 0) expected.push_back(DiskCall::kGetDiskType);
  if (c.dos_asked) expected.push_back(DiskCall::kIsDriveRemovable);
  EXPECT_EQ(kinds(disk.calls()), expected);
  if (c.bios_drive_asked >= 0) {
    EXPECT_EQ(disk.calls()[0].drive, c.bios_drive_asked);
    EXPECT_EQ(disk.calls()[0].value, 3) << "AL preset";
  }
  if (c.dos_asked) {
    // DOS counts drives from 1 and the BIOS from 0, so BIOS drive 5 is DOS drive 6.
    EXPECT_EQ(disk.calls()[1].drive, c.bios_drive_asked + 1);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, DriveProbe, ::testing::ValuesIn(kDriveCases),
                         [](const auto& info) { return std::string(info.param.name); });

class FormatProbe : public ::testing::Test {
 protected:
  // The total goes to offset 19, low byte first: 1440 is 05A0h, stored as A0h, 05h. Apart from the
  // optional signature the rest of the sector stays zero, so a size can come only from this word.
  void put_boot_sector(std::uint8_t drive, std::uint16_t total, bool signature) {
    Sector boot{};
    boot[19] = total & 0xFF;
    boot[20] = total >> 8;
    if (signature) {
      boot[510] = 0x55;
      boot[511] = 0xAA;
    }
    disk.put_sector(drive, 0, 0, 1, boot);
  }

  FakeDisk disk;
  DiskEngine engine{disk};
};

TEST_F(FormatProbe, RefusedArgumentsDoNoDiskOperation) {
  EXPECT_EQ(engine.DBDCHECK({}), -2);
  EXPECT_EQ(engine.DBDCHECK({0.0, 0.0}), -2);
  EXPECT_EQ(engine.DBDCHECK({15.0}), -3);
  EXPECT_EQ(engine.DBDCHECK({-1.0}), -3);
  EXPECT_TRUE(disk.calls().empty());
}

// Totals that match no size exactly, such as 640 or 2881, give 0. The row with 720 and no
// signature still gives 1, so the signature plays no part.
TEST_F(FormatProbe, TotalSectorWordOfTheBootSectorNamesTheSize) {
  const struct {
    std::uint16_t total;
    bool signature;
    std::int16_t code;
  } cases[] = {{720, true, 1},  {1440, true, 2}, {2400, true, 3}, {2880, true, 4},
               {720, false, 1}, {0, true, 0},    {640, true, 0},  {2881, true, 0}};
  for (const auto& c : cases) {
    put_boot_sector(3, c.total, c.signature);
    // The same fake serves all rows, so the record is emptied to make positions 0 to 2 below mean
    // this round.
    disk.clear_calls();
    EXPECT_EQ(engine.DBDCHECK({3.0}), c.code) << c.total;
    EXPECT_EQ(kinds(disk.calls()),
              (std::vector<DiskCall>{DiskCall::kReset, DiskCall::kRead, DiskCall::kCommit}));
    const RecordedCall& read = disk.calls()[1];
    EXPECT_EQ(read.drive, 3);
    EXPECT_EQ(read.cylinder, 0);
    EXPECT_EQ(read.head, 0);
    EXPECT_EQ(read.sector, 1);
  }
}

TEST_F(FormatProbe, DriveArgumentOf256ReadsDrive0) {
  put_boot_sector(0, 1440, true);
  EXPECT_EQ(engine.DBDCHECK({256.0}), 2);
  EXPECT_EQ(disk.calls_of(DiskCall::kRead).at(0).drive, 0);
}

// No sector was stored beforehand. The answer is 0, not the -1 that a last read status of 80h
// gives.
TEST_F(FormatProbe, BlankDiskIsNotFormatted) { EXPECT_EQ(engine.DBDCHECK({0.0}), 0); }

// Only a last status of 80h gives -1: 80h, 80h, 04h gives 0, while 04h, 04h, 80h gives -1. The
// stored sector is a valid one for size 4, so a result of 4 would mean that the failed reads were
// ignored.
TEST_F(FormatProbe, StatusOfTheLastOfThreeReadsDecides) {
  const struct {
    std::uint8_t statuses[3];
    std::int16_t code;
  } cases[] = {{{0x80, 0x80, 0x80}, -1}, {{0x80, 0x80, 0x04}, 0}, {{0x04, 0x04, 0x80}, -1},
               {{0x04, 0x04, 0x04}, 0},  {{0x02, 0x10, 0x20}, 0}};
  for (const auto& c : cases) {
    // A new fake restarts the count of reads, which the failures scripted for reads 1 to 3 rely
    // on.
    FakeDisk fresh;
    DiskEngine probe{fresh};
    Sector boot{};
    boot[19] = 0x40;  // 2880
    boot[20] = 0x0B;
    fresh.put_sector(1, 0, 0, 1, boot);
    for (int i = 0; i < 3; ++i) fresh.fail_call(DiskCall::kRead, i + 1, c.statuses[i]);
    EXPECT_EQ(probe.DBDCHECK({1.0}), c.code);
    EXPECT_EQ(kinds(fresh.calls()),
              (std::vector<DiskCall>{DiskCall::kReset, DiskCall::kRead, DiskCall::kReset,
                                     DiskCall::kRead, DiskCall::kReset, DiskCall::kRead,
                                     DiskCall::kCommit}));
    for (const RecordedCall& call : fresh.calls()) EXPECT_EQ(call.drive, 1);
  }
}

TEST_F(FormatProbe, ReadThatSucceedsOnTheThirdAttemptIsJudgedNormally) {
  put_boot_sector(0, 2880, true);
  disk.fail_first(DiskCall::kRead, 2, 0x80);
  EXPECT_EQ(engine.DBDCHECK({0.0}), 4);
  EXPECT_EQ(disk.count_of(DiskCall::kRead), 3);
}

// One disk takes all sizes in turn, so each format must replace the boot sector of the one before.
TEST_F(FormatProbe, RecognisesWhatTheFullFormatWrote) {
  for (const SizeFacts& size : kSizes) {
    ASSERT_EQ(engine.DBFORMAT({0.0, double(size.size_type)}), 0);
    EXPECT_EQ(engine.DBDCHECK({0.0}), size.size_type);
  }
}

}  // namespace
}  // namespace qox::test
