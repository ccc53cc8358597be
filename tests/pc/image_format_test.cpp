// The disk engine on the stand-in PC's image drives: what a format leaves in
// the image file, checked byte for byte and by real FAT tools.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "disk/disk_engine.h"
#include "faulty_file_ops.h"
#include "pc/stand_in_pc.h"
#include "support/fake_clock.h"
#include "support/temp_dir.h"

namespace qox {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using test::run_command;
using test::shell_quote;

// --- the expected image, from the layout of a formatted diskette -----------

struct Layout {
  int size_type;
  int sectors_per_cluster;
  int root_entries;
  int total_sectors;
  std::uint8_t media_descriptor;
  int sectors_per_fat;
  int sectors_per_track;
};
constexpr Layout kLayouts[] = {
    {1, 2, 112, 720, 0xFD, 2, 9},
    {2, 2, 112, 1440, 0xF9, 3, 9},
    {3, 1, 224, 2400, 0xF9, 7, 15},
    {4, 1, 224, 2880, 0xF0, 9, 18},
};

void PrintTo(const Layout& l, std::ostream* os) { *os << "size type " << l.size_type; }

constexpr std::uint8_t kBootCode[] = {
    0xFA,                                            // 40h
    0xB8, 0x30, 0x00, 0x8E, 0xD0, 0xBC, 0xFC, 0x00,  // 41h
    0xFB,                                            // 49h
    0x0E, 0x1F,                                      // 4Ah
    0xBB, 0x07, 0x00,                                // 4Ch
    0xBE, 0x76, 0x7C,                                // 4Fh
    0x90,                                            // 52h
    0x8A, 0x04, 0x46, 0x3C, 0x00, 0x74, 0x08,        // 53h
    0xB4, 0x0E, 0x56, 0xCD, 0x10, 0x5E, 0xEB, 0xF1,  // 5Ah
    0xB4, 0x01, 0xCD, 0x16, 0x74, 0x06,              // 62h
    0xB4, 0x00, 0xCD, 0x16, 0xEB, 0xF4,              // 68h
    0xB4, 0x00, 0xCD, 0x16,                          // 6Eh
    0x33, 0xD2, 0xCD, 0x19,                          // 72h
};
static_assert(sizeof kBootCode == 54);

constexpr std::string_view kBootMessage =
    "\r\nWARNING: THIS DISK CAN'T BOOT.\r\n\n"
    "To make it bootable use DOS command SYS <drive:>\r\n"
    "or format with DOS FORMAT <drive:> /S command.\r\n\n"
    "Change disk and strike any key .......\r\n\n\n";
static_assert(kBootMessage.size() == 176);

void put16(Bytes& bytes, std::size_t offset, int value) {
  bytes[offset] = std::uint8_t(value);
  bytes[offset + 1] = std::uint8_t(value >> 8);
}

Bytes expected_boot_sector(const Layout& l) {
  Bytes boot(kSectorSize, 0);
  const std::uint8_t jump[] = {0xEB, 0x3E, 0x90};
  std::copy(std::begin(jump), std::end(jump), boot.begin());
  const std::string_view oem = "QOXFMT11";
  std::copy(oem.begin(), oem.end(), boot.begin() + 0x03);
  put16(boot, 0x0B, 512);
  boot[0x0D] = std::uint8_t(l.sectors_per_cluster);
  put16(boot, 0x0E, 1);
  boot[0x10] = 2;
  put16(boot, 0x11, l.root_entries);
  put16(boot, 0x13, l.total_sectors);
  boot[0x15] = l.media_descriptor;
  put16(boot, 0x16, l.sectors_per_fat);
  put16(boot, 0x18, l.sectors_per_track);
  put16(boot, 0x1A, 2);
  boot[0x3F] = 0x90;
  std::copy(std::begin(kBootCode), std::end(kBootCode), boot.begin() + 0x40);
  std::copy(kBootMessage.begin(), kBootMessage.end(), boot.begin() + 0x76);
  boot[0x1FE] = 0x55;
  boot[0x1FF] = 0xAA;
  return boot;
}

std::size_t root_sectors(const Layout& l) { return std::size_t(l.root_entries) * 32 / kSectorSize; }
std::size_t first_data_sector(const Layout& l) {
  return 1 + 2 * std::size_t(l.sectors_per_fat) + root_sectors(l);
}

// A full format: F6h in every sector, then boot sector, two blank FATs and
// a blank root directory from logical sector 0 on.
Bytes expected_image(const Layout& l) {
  Bytes image(std::size_t(l.total_sectors) * kSectorSize, 0xF6);
  const Bytes boot = expected_boot_sector(l);
  std::copy(boot.begin(), boot.end(), image.begin());
  std::fill(image.begin() + kSectorSize, image.begin() + first_data_sector(l) * kSectorSize, 0);
  for (int fat = 0; fat < 2; ++fat) {
    const std::size_t start = (1 + std::size_t(fat) * l.sectors_per_fat) * kSectorSize;
    image[start] = l.media_descriptor;
    image[start + 1] = 0xFF;
    image[start + 2] = 0xFF;
  }
  return image;
}

// --- files and tools ---------------------------------------------------------

Bytes read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

void write_file(const fs::path& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

test::CommandResult mtools(const std::string& command, const fs::path& image,
                           const std::string& rest) {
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
FsckReport check_file_system(const fs::path& image) {
  const test::CommandResult result = run_command("fsck.fat -n " + shell_quote(image.string()));
  FsckReport report{result.status, result.output, {}};
  std::istringstream lines(result.output);
  for (std::string line; std::getline(lines, line);) {
    const bool banner = line.starts_with("fsck.fat ");
    const bool summary = line.starts_with(image.string() + ": 0 files, ");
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
constexpr std::uint8_t kDriveWithoutFolder = 4;

// The drive of a kind that takes each size type.
constexpr std::uint8_t kDriveFor[] = {0, kDrive360K, kDrive720K, kDrive1_2M, kDrive1_44M};

class ImageFormatTest : public testing::Test {
 protected:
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
  test::FaultyFileOps ops_;
  StandInPc pc_{config_, video_, clock_, nullptr, ops_};
  DiskEngine engine_{pc_};
};

class EachSize : public ImageFormatTest, public testing::WithParamInterface<Layout> {};

TEST_P(EachSize, FullFormatGivesTheExactImageThatFatToolsAccept) {
  const Layout& l = GetParam();
  const std::uint8_t drive = kDriveFor[l.size_type];
  ASSERT_EQ(engine_.DBFORMAT({double(drive), double(l.size_type)}), 0);
  EXPECT_EQ(read_file(image(drive)), expected_image(l));
  EXPECT_EQ(engine_.DBDCHECK({double(drive)}), l.size_type);

  const test::CommandResult listing = mtools("mdir", image(drive), "::");
  EXPECT_EQ(listing.status, 0) << listing.output;
  EXPECT_NE(listing.output.find("No files"), std::string::npos) << listing.output;
  const FsckReport fsck = check_file_system(image(drive));
  EXPECT_EQ(fsck.complaints, std::vector<std::string>{}) << fsck.output;
  EXPECT_TRUE(fsck.status == 0 || fsck.status == 1) << fsck.output;
}

TEST_P(EachSize, QuickFormatForgetsFilesAndKeepsBootSectorAndData) {
  const Layout& l = GetParam();
  const std::uint8_t drive = kDriveFor[l.size_type];
  ASSERT_EQ(engine_.DBFORMAT({double(drive), double(l.size_type)}), 0);
  const fs::path file = dir_ / "HELLO.TXT";
  write_file(file, Bytes(3000, 'h'));
  const test::CommandResult copy = mtools("mcopy", image(drive), shell_quote(file) + " ::");
  ASSERT_EQ(copy.status, 0) << copy.output;
  ASSERT_NE(mtools("mdir", image(drive), "::").output.find("HELLO"), std::string::npos);
  const Bytes with_file = read_file(image(drive));

  ASSERT_EQ(engine_.QUICKFMT({double(drive), double(l.size_type)}), 0);
  const Bytes after = read_file(image(drive));
  const test::CommandResult listing = mtools("mdir", image(drive), "::");
  EXPECT_NE(listing.output.find("No files"), std::string::npos) << listing.output;
  EXPECT_EQ(listing.output.find("HELLO"), std::string::npos) << listing.output;

  ASSERT_EQ(after.size(), with_file.size());
  const auto boot_end = after.begin() + kSectorSize;
  const auto data = std::size_t(first_data_sector(l)) * kSectorSize;
  EXPECT_TRUE(std::equal(after.begin(), boot_end, with_file.begin())) << "boot sector";
  EXPECT_TRUE(std::equal(after.begin() + data, after.end(), with_file.begin() + data))
      << "data area";
  const Bytes blank = expected_image(l);
  EXPECT_TRUE(std::equal(boot_end, after.begin() + data, blank.begin() + kSectorSize))
      << "FATs and root directory";
}

INSTANTIATE_TEST_SUITE_P(Sizes, EachSize, testing::ValuesIn(kLayouts),
                         [](const testing::TestParamInfo<Layout>& info) {
                           return "Size" + std::to_string(info.param.size_type);
                         });

TEST_F(ImageFormatTest, WriteProtectedImageIsLeftUnchanged) {
  const Bytes formatted = expected_image(kLayouts[3]);
  write_file(image(kDrive1_44M), formatted);
  fs::permissions(image(kDrive1_44M), fs::perms(0444));
  EXPECT_EQ(engine_.DBFORMAT({double(kDrive1_44M), 4.0}), -10);
  EXPECT_EQ(engine_.QUICKFMT({double(kDrive1_44M), 4.0}), -5);
  EXPECT_EQ(read_file(image(kDrive1_44M)), formatted);
}

TEST_F(ImageFormatTest, MissingImageIsNotFormattedAndMissingFolderNotReady) {
  EXPECT_EQ(engine_.DBDCHECK({double(kDrive1_44M)}), 0);
  EXPECT_FALSE(fs::exists(image(kDrive1_44M)));
  EXPECT_EQ(engine_.DBDCHECK({double(kDriveWithoutFolder)}), -1);
  EXPECT_EQ(engine_.DBFORMAT({double(kDriveWithoutFolder), 4.0}), -17);
}

TEST_F(ImageFormatTest, SizeTheDriveCannotTakeFailsAsBadCommand) {
  EXPECT_EQ(engine_.DBFORMAT({double(kDrive1_44M), 1.0}), -7);
  EXPECT_EQ(engine_.DBFORMAT({double(kDrive720K), 4.0}), -7);
  EXPECT_FALSE(fs::exists(image(kDrive1_44M)));
  EXPECT_FALSE(fs::exists(image(kDrive720K)));
}

TEST_F(ImageFormatTest, FormatOf360KOverA1_44MImageLeavesA360KImage) {
  write_file(image(kDrive1_2M), expected_image(kLayouts[3]));
  ASSERT_EQ(engine_.DBFORMAT({double(kDrive1_2M), 1.0}), 0);
  EXPECT_EQ(fs::file_size(image(kDrive1_2M)), 368640u);
  EXPECT_EQ(read_file(image(kDrive1_2M)), expected_image(kLayouts[0]));
  EXPECT_EQ(engine_.DBDCHECK({double(kDrive1_2M)}), 1);
}

TEST_F(ImageFormatTest, HostWriteFailuresNeverReportSuccess) {
  MachineConfig full;
  full.drives = {{0, "/dev/full", DriveKind::k1_44M}};
  StandInPc full_pc(full, video_, clock_);
  DiskEngine full_engine(full_pc);
  EXPECT_EQ(full_engine.DBFORMAT({0.0, 4.0}), -15);
  EXPECT_EQ(full_engine.QUICKFMT({0.0, 4.0}), -5);

  // Every track laid down, then the disk fills up under the system area.
  ops_.pwrite_errno = ENOSPC;
  ops_.pwrites_to_pass = 160;
  EXPECT_EQ(engine_.DBFORMAT({double(kDrive1_44M), 4.0}), -5);

  // Every write accepted, but the data never reaches the disk.
  ops_ = test::FaultyFileOps{};
  ops_.fdatasync_errno = EIO;
  const std::int16_t unsynced = engine_.DBFORMAT({double(kDrive1_44M), 4.0});
  EXPECT_LT(unsynced, 0);
  EXPECT_EQ(engine_.QUICKFMT({double(kDrive1_44M), 4.0}), -5);
}

TEST_F(ImageFormatTest, FullFormatCostsOneOpenAndOneSync) {
  ASSERT_EQ(engine_.DBFORMAT({double(kDrive1_44M), 4.0}), 0);
  EXPECT_EQ(ops_.opens, 1);
  EXPECT_EQ(ops_.syncs, 1);
  EXPECT_EQ(ops_.pwrites, 160 + 33);
}

}  // namespace
}  // namespace qox
