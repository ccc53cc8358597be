// The disk engine on the stand-in PC's image drives: what a format leaves in
// the image file, checked byte for byte and by real FAT tools.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "disk/disk_engine.h"
#include "pc/stand_in_pc.h"
#include "support/expected_system_area.h"
#include "support/fake_clock.h"
#include "support/faulty_file_ops.h"
#include "support/temp_dir.h"

namespace qox {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using test::FileCall;
using test::first_data_sector;
using test::kSizes;
using test::read_file;
using test::run_command;
using test::shell_quote;
using test::SizeFacts;
using test::write_file;

// --- the expected image, from the expected system area ----------------------

// A full format: F6h in every sector, then boot sector, two blank FATs and
// a blank root directory from logical sector 0 on.
Bytes expected_image(const SizeFacts& size) {
  // Filling the whole image first means that sectors past the system area need no further step.
  // For the 360K size this gives the 368640 bytes that a later test checks.
  Bytes image(std::size_t(size.total_sectors) * kSectorSize, 0xF6);
  // The loop ends before the first data sector, so the data area keeps its F6h fill.
  for (std::size_t logical = 0; logical < first_data_sector(size); ++logical) {
    // content_of says what a logical sector holds and expected_sector turns that into its bytes.
    // The expected image therefore doesn't depend on the engine under test.
    const test::Sector bytes = test::expected_sector(size, test::content_of(size, logical));
    std::copy(bytes.begin(), bytes.end(), image.begin() + logical * kSectorSize);
  }
  return image;
}

// --- files and tools ---------------------------------------------------------

test::CommandResult mtools(const std::string& command, const fs::path& image,
                           const std::string& rest) {
  // MTOOLS_SKIP_CHECK makes mtools skip its own checks of the boot sector. The image path is
  // quoted here but rest goes to the shell as given, so callers must quote any path in it
  // themselves.
  return run_command("MTOOLS_SKIP_CHECK=1 " + command + " -i " + shell_quote(image.string()) +
                     " " + rest);
}

// What fsck.fat -n says beyond its banner and its summary. A boot sector
// without an extended boot record makes it note a missing label, which in
// its read-only mode it leaves in place; that note alone is expected.
struct FsckReport {
  int status = -1;
  std::string output;
  std::vector<std::string> complaints;
};
// With -n the tool only reads, so the image stays as the format left it. Each output line is
// sorted on its own, and whatever isn't recognised becomes a complaint.
FsckReport check_file_system(const fs::path& image) {
  const test::CommandResult result = run_command("fsck.fat -n " + shell_quote(image.string()));
  FsckReport report{result.status, result.output, {}};
  std::istringstream lines(result.output);
  for (std::string line; std::getline(lines, line);) {
    const bool banner = line.starts_with("fsck.fat ");
    // The count is part of the match: a summary that reports one or more files isn't skipped and
    // so shows up as a complaint.
    const bool summary = line.starts_with(image.string() + ": 0 files, ");
    // These notes are compared as whole lines, so even a small difference in wording counts as a
    // complaint.
    const bool label_note = line == "Label '' stored in boot sector is not valid." ||
                            line == "  Auto-removing label from boot sector." ||
                            line == "Leaving filesystem unchanged.";
    if (!line.empty() && !banner && !summary && !label_note) report.complaints.push_back(line);
  }
  return report;
}

// --- the machine -------------------------------------------------------------

constexpr std::uint8_t kDrive1_44M = 0;
constexpr std::uint8_t kDrive1_2M = 1;
constexpr std::uint8_t kDrive720K = 2;
constexpr std::uint8_t kDrive360K = 3;
// Its image lies in the folder "none", which the fixture doesn't create.
constexpr std::uint8_t kDriveWithoutFolder = 4;

// The drive of a kind that takes each size type.
constexpr std::uint8_t kDriveFor[] = {0, kDrive360K, kDrive720K, kDrive1_2M, kDrive1_44M};

// Each test gets its own folder, machine and engine. Members are initialised in the order they are
// declared: config_ needs dir_, pc_ needs the four members before it, and engine_ needs pc_, so
// they can't be reordered freely.
class ImageFormatTest : public testing::Test {
 protected:
  // Static with the folder as a parameter, because it runs while the fixture's members are still
  // being initialised.
  static MachineConfig machine(const test::TempDir& dir) {
    MachineConfig config;
    config.drives = {{kDrive1_44M, dir / "a.img", DriveKind::k1_44M},
                     {kDrive1_2M, dir / "b.img", DriveKind::k1_2M},
                     {kDrive720K, dir / "c.img", DriveKind::k720K},
                     {kDrive360K, dir / "d.img", DriveKind::k360K},
                     {kDriveWithoutFolder, dir / "none" / "e.img", DriveKind::k1_44M}};
    return config;
  }
  void SetUp() override { clock_.set_ticks_per_read(1); }  // the quick format's pause ends
  fs::path image(std::uint8_t drive) const { return config_.drives[drive].image; }

  test::TempDir dir_;
  MachineConfig config_ = machine(dir_);
  VideoMemory video_;
  test::FakeClock clock_;
  // Tests inject faults and read call counts through this object after pc_ has been built on it.
  test::FaultyFileOps ops_;
  StandInPc pc_{config_, video_, clock_, nullptr, ops_};
  DiskEngine engine_{pc_};
};

// Runs each of its tests once for every entry of kSizes.
class EachSize : public ImageFormatTest, public testing::WithParamInterface<SizeFacts> {};

TEST_P(EachSize, FullFormatGivesTheExactImageThatFatToolsAccept) {
  const SizeFacts& size = GetParam();
  // The table is indexed by size type: type 1 finds the 360K drive at index 1 and type 4 the 1.44M
  // drive. Entry 0 only fills the place before them.
  const std::uint8_t drive = kDriveFor[size.size_type];
  ASSERT_EQ(engine_.DBFORMAT({double(drive), double(size.size_type)}), 0);
  EXPECT_EQ(read_file(image(drive)), expected_image(size));
  EXPECT_EQ(engine_.DBDCHECK({double(drive)}), size.size_type);

  const test::CommandResult listing = mtools("mdir", image(drive), "::");
  EXPECT_EQ(listing.status, 0) << listing.output;
  EXPECT_NE(listing.output.find("No files"), std::string::npos) << listing.output;
  const FsckReport fsck = check_file_system(image(drive));
  // Comparing with an empty list, rather than testing for emptiness, makes a failure print the
  // complaints themselves.
  EXPECT_EQ(fsck.complaints, std::vector<std::string>{}) << fsck.output;
  // fsck.fat exits with 1 when it finds errors it could repair, which the expected label note may
  // cause. The check above has already ruled out other complaints.
  EXPECT_TRUE(fsck.status == 0 || fsck.status == 1) << fsck.output;
}

TEST_P(EachSize, QuickFormatForgetsFilesAndKeepsBootSectorAndData) {
  const SizeFacts& size = GetParam();
  const std::uint8_t drive = kDriveFor[size.size_type];
  ASSERT_EQ(engine_.DBFORMAT({double(drive), double(size.size_type)}), 0);
  const fs::path file = dir_ / "HELLO.TXT";
  // 3000 bytes take several sectors, so the data area holds something other than F6h that the
  // quick format must leave alone.
  write_file(file, Bytes(3000, 'h'));
  const test::CommandResult copy = mtools("mcopy", image(drive), shell_quote(file) + " ::");
  ASSERT_EQ(copy.status, 0) << copy.output;
  // If the file weren't listed now, its absence after the quick format would prove nothing.
  ASSERT_NE(mtools("mdir", image(drive), "::").output.find("HELLO"), std::string::npos);
  const Bytes with_file = read_file(image(drive));

  ASSERT_EQ(engine_.QUICKFMT({double(drive), double(size.size_type)}), 0);
  const Bytes after = read_file(image(drive));
  const test::CommandResult listing = mtools("mdir", image(drive), "::");
  EXPECT_NE(listing.output.find("No files"), std::string::npos) << listing.output;
  EXPECT_EQ(listing.output.find("HELLO"), std::string::npos) << listing.output;

  // This has to stop the test on a mismatch, since the std::equal calls below don't check the
  // length of their second range.
  ASSERT_EQ(after.size(), with_file.size());
  const auto boot_end = after.begin() + kSectorSize;
  const auto data = std::size_t(first_data_sector(size)) * kSectorSize;
  EXPECT_TRUE(std::equal(after.begin(), boot_end, with_file.begin())) << "boot sector";
  // This range still includes the contents of HELLO.TXT; only the entries that led to them are
  // gone.
  EXPECT_TRUE(std::equal(after.begin() + data, after.end(), with_file.begin() + data))
      << "data area";
  const Bytes blank = expected_image(size);
  // The FATs and the root directory are compared with a blank image, not with the earlier copy,
  // because mcopy changed them.
  EXPECT_TRUE(std::equal(boot_end, after.begin() + data, blank.begin() + kSectorSize))
      << "FATs and root directory";
}

INSTANTIATE_TEST_SUITE_P(Sizes, EachSize, testing::ValuesIn(kSizes),
                         [](const testing::TestParamInfo<SizeFacts>& info) {
                           // Test names may hold only letters, digits and underscores, so the
                           // plain number is used, as in Size1.
                           return "Size" + std::to_string(info.param.size_type);
                         });

TEST_F(ImageFormatTest, WriteProtectedImageIsLeftUnchanged) {
  const Bytes formatted = expected_image(kSizes[3]);
  write_file(image(kDrive1_44M), formatted);
  // Mode 0444 leaves nobody write permission. The two calls report the refusal with different
  // codes, and neither may change a byte.
  fs::permissions(image(kDrive1_44M), fs::perms(0444));
  EXPECT_EQ(engine_.DBFORMAT({double(kDrive1_44M), 4.0}), -10);
  EXPECT_EQ(engine_.QUICKFMT({double(kDrive1_44M), 4.0}), -5);
  EXPECT_EQ(read_file(image(kDrive1_44M)), formatted);
}

TEST_F(ImageFormatTest, MissingImageIsNotFormattedAndMissingFolderNotReady) {
  EXPECT_EQ(engine_.DBDCHECK({double(kDrive1_44M)}), 0);
  // Checking a drive must not create its image as a side effect.
  EXPECT_FALSE(fs::exists(image(kDrive1_44M)));
  EXPECT_EQ(engine_.DBDCHECK({double(kDriveWithoutFolder)}), -1);
  EXPECT_EQ(engine_.DBFORMAT({double(kDriveWithoutFolder), 4.0}), -17);
}

TEST_F(ImageFormatTest, SizeTheDriveCannotTakeFailsAsBadCommand) {
  EXPECT_EQ(engine_.DBFORMAT({double(kDrive1_44M), 1.0}), -7);
  EXPECT_EQ(engine_.DBFORMAT({double(kDrive720K), 4.0}), -7);
  // The refusal comes before any file is made, so neither drive has an image afterwards.
  EXPECT_FALSE(fs::exists(image(kDrive1_44M)));
  EXPECT_FALSE(fs::exists(image(kDrive720K)));
}

TEST_F(ImageFormatTest, FormatOf360KOverA1_44MImageLeavesA360KImage) {
  write_file(image(kDrive1_2M), expected_image(kSizes[3]));
  ASSERT_EQ(engine_.DBFORMAT({double(kDrive1_2M), 1.0}), 0);
  // The 1.44M image is longer, so the format must also shorten the file; otherwise the old tail
  // would remain after the new image.
  EXPECT_EQ(fs::file_size(image(kDrive1_2M)), 368640u);
  EXPECT_EQ(read_file(image(kDrive1_2M)), expected_image(kSizes[0]));
  EXPECT_EQ(engine_.DBDCHECK({double(kDrive1_2M)}), 1);
}

TEST_F(ImageFormatTest, HostWriteFailuresNeverReportSuccess) {
  MachineConfig full;
  // On Linux every write to /dev/full fails with "no space left on device".
  full.drives = {{0, "/dev/full", DriveKind::k1_44M}};
  StandInPc full_pc(full, video_, clock_);
  DiskEngine full_engine(full_pc);
  // The image reaches the device at the end, as one run: the write fails.
  EXPECT_EQ(full_engine.DBFORMAT({0.0, 4.0}), -5);
  EXPECT_EQ(full_engine.QUICKFMT({0.0, 4.0}), -5);

  // The host takes less than the whole image.
  ops_.inject({FileCall::kPwrite, 1, 0});
  EXPECT_EQ(engine_.DBFORMAT({double(kDrive1_44M), 4.0}), -5);

  // Every write accepted, but the data never reaches the disk.
  ops_ = test::FaultyFileOps{};
  // The fresh ops_ dropped the write fault, so here the failed sync alone must turn the result
  // into -5.
  ops_.inject({FileCall::kFdatasync, 1, EIO});
  EXPECT_EQ(engine_.DBFORMAT({double(kDrive1_44M), 4.0}), -5);
  EXPECT_EQ(engine_.QUICKFMT({double(kDrive1_44M), 4.0}), -5);
}

TEST_F(ImageFormatTest, FullFormatCostsOneOpenAndOneSync) {
  ASSERT_EQ(engine_.DBFORMAT({double(kDrive1_44M), 4.0}), 0);
  // The counts cover this one format only, as the fixture's ops_ is new for each test.
  EXPECT_EQ(ops_.calls(FileCall::kOpen), 1);
  EXPECT_EQ(ops_.calls(FileCall::kFdatasync), 1);
  EXPECT_EQ(ops_.calls(FileCall::kPwrite), 1) << "the whole image in one write";
}

}  // namespace
}  // namespace qox
