// The stand-in PC's diskette drives over real image files in a temporary
// folder, and its other BIOS and DOS answers.

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <memory>
#include <vector>

#include "pc/stand_in_pc.h"
#include "support/fake_clock.h"
#include "support/faulty_file_ops.h"
#include "support/sector.h"
#include "support/temp_dir.h"

namespace qox {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using test::FileCall;
using test::InjectedFault;
using test::read_file;
using test::Sector;
using test::write_file;

// Checks what the emulated PC answers to disk, DOS, video and clock calls, using temporary image
// files as diskettes. The fixture builds a PC over fake video memory, clock, display and file
// calls, and its helpers turn a size and a place into BIOS-style calls whose status the tests
// compare. Writes and formatted tracks are staged, so a test that inspects the image file's bytes
// commits the drive first. Failures come from real file modes, locks and limits or from faults
// injected into the shared file calls.
struct Size {
  std::uint16_t media_word;
  int cylinders;
  int sectors_per_track;
  std::uintmax_t bytes;
};
// The media word holds the highest cylinder in its high byte and the sectors per track in its low
// byte: 0x2709 is cylinder 39 and 9 sectors. The byte count is cylinders * 2 heads * sectors *
// 512, here 40 * 2 * 9 * 512 = 368640. Change these together.
constexpr Size k360K{0x2709, 40, 9, 368640};
constexpr Size k720K{0x4F09, 80, 9, 737280};
constexpr Size k1_2M{0x4F0F, 80, 15, 1228800};
constexpr Size k1_44M{0x4F12, 80, 18, 1474560};

// BIOS drive numbers. They must agree with the list in make_pc() and, for the drives with an
// image, with the order of names in image().
constexpr std::uint8_t kDrive1_44M = 0;
constexpr std::uint8_t kDrive1_2M = 1;
constexpr std::uint8_t kFixedDisk = 2;
constexpr std::uint8_t kDrive720K = 3;
constexpr std::uint8_t kDrive360K = 4;
constexpr std::uint8_t kDriveWithoutFolder = 5;

// Builds one address field per sector, numbered from 1 as on a diskette. Size code 2 means
// 512-byte sectors.
std::vector<AddressField> fields_of(int cylinder, int head, int sectors) {
  std::vector<AddressField> fields;
  for (int r = 1; r <= sectors; ++r)
    fields.push_back({std::uint8_t(cylinder), std::uint8_t(head), std::uint8_t(r), 2});
  return fields;
}

// An image whose every byte tells its own offset apart from its neighbours'.
Bytes patterned(std::uintmax_t size) {
  // Neighbouring bytes differ by 7. Since 512 * 7 is a multiple of 256, that term alone would
  // repeat in each sector, so i / 512 adds one per sector: byte 0 is 0 and byte 512 is 1. A read
  // from the wrong nearby sector therefore shows up.
  Bytes bytes(size);
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = std::uint8_t(i * 7 + i / 512);
  return bytes;
}

// Byte offset of a sector in the image: cylinders in order, head 0 before head 1, sectors counted
// from 1. On 720K, cylinder 3, head 1, sector 4 is (7 * 9 + 3) * 512 = 33792.
std::size_t offset_of(const Size& size, int c, int h, int r) {
  return ((std::size_t(c) * 2 + h) * size.sectors_per_track + r - 1) * kSectorSize;
}

// Counts how often the PC asks for the picture to be shown, so that tests can tell which calls
// refresh it.
class CountingDisplay : public Display {
 public:
  void present() override { ++presents; }
  int presents = 0;
};

// The PC works on the fixture's own clock, video memory and file calls, so a test can change them
// after the PC is built. pc_ is declared last so that it is destroyed before the objects it uses.
class StandInPcTest : public testing::Test {
 protected:
  StandInPcTest() { pc_ = make_pc(); }

  // Can be called again for a second PC on the same images, or for one with a track time. Such PCs
  // share the fixture's video memory, clock, display and file calls.
  std::unique_ptr<StandInPc> make_pc(int track_time_ms = 0) {
    MachineConfig config;
    // The last entry points into a folder that is never created, which is how a drive without a
    // diskette is set up. The fixed disk has no image path.
    config.drives = {{kDrive1_44M, dir_ / "a.img", DriveKind::k1_44M},
                     {kDrive1_2M, dir_ / "b.img", DriveKind::k1_2M},
                     {kFixedDisk, "", DriveKind::kFixed},
                     {kDrive720K, dir_ / "c.img", DriveKind::k720K},
                     {kDrive360K, dir_ / "d.img", DriveKind::k360K},
                     {kDriveWithoutFolder, dir_ / "no-such-folder" / "e.img", DriveKind::k1_44M}};
    config.track_time_ms = track_time_ms;
    return std::make_unique<StandInPc>(config, video_, clock_, &display_, ops_);
  }

  // The drive number indexes the name list, so it must be 0 to 4; the drive without a folder has
  // no entry here. The fixed disk's name is empty and yields no usable image path.
  fs::path image(std::uint8_t drive) const {
    static constexpr const char* kNames[] = {"a.img", "b.img", "", "c.img", "d.img"};
    return dir_ / kNames[drive];
  }

  // Takes plain ints and narrows them to the BIOS byte arguments, so places outside the geometry
  // can be passed as long as they fit in a byte.
  DiskStatus read(std::uint8_t drive, int c, int h, int r, Sector& sector) {
    return pc_->read_sectors(drive, std::uint8_t(c), std::uint8_t(h), std::uint8_t(r), sector);
  }
  DiskStatus write(std::uint8_t drive, int c, int h, int r, const Sector& sector) {
    return pc_->write_sectors(drive, std::uint8_t(c), std::uint8_t(h), std::uint8_t(r), sector);
  }
  // Sets the media type before formatting, as the size asked for must be known by then. Only the
  // status of format_track is returned, so a size the drive cannot take has to show there.
  DiskStatus format(std::uint8_t drive, const Size& size, int c, int h) {
    pc_->set_media_type_for_format(drive, size.media_word);
    const auto fields = fields_of(c, h, size.sectors_per_track);
    return pc_->format_track(drive, std::uint8_t(c), std::uint8_t(h), fields);
  }
  // Every track in the engine's order; the first failure ends it.
  DiskStatus format_all(std::uint8_t drive, const Size& size) {
    for (int c = 0; c < size.cylinders; ++c)
      for (int h = 0; h < 2; ++h)
        if (const DiskStatus s = format(drive, size, c, h); s.failed) return s;
    // A default status counts as success. The tracks may still be staged at this point, so write
    // errors can appear as late as the commit.
    return {};
  }

  // The folder outlives the PC, which may still hold an image open when it is destroyed.
  test::TempDir dir_;
  VideoMemory video_;
  test::FakeClock clock_;
  CountingDisplay display_;
  test::FaultyFileOps ops_;
  std::unique_ptr<StandInPc> pc_;
};

// Checks the failure flag as well as the code, since a status byte alone does not say that the
// call failed.
void expect_failure(const DiskStatus& status, std::uint8_t byte) {
  EXPECT_TRUE(status.failed);
  EXPECT_EQ(status.status, byte);
}

void expect_done(const DiskStatus& status) {
  // The cast makes the status print as a number; a uint8_t would be streamed as a character.
  EXPECT_FALSE(status.failed) << "status " << int(status.status);
}

// --- what the image file makes of the diskette --------------------------------

TEST_F(StandInPcTest, MissingOrEmptyImageIsBlankDiskette) {
  Sector sector{};
  expect_failure(read(kDrive1_44M, 0, 0, 1, sector), 0x02);
  expect_failure(write(kDrive1_44M, 0, 0, 1, sector), 0x02);
  EXPECT_FALSE(fs::exists(image(kDrive1_44M))) << "only format track creates the image";
  // A file of zero bytes must give the same answer as no file at all: a diskette is there, but no
  // sector can be found on it.
  write_file(image(kDrive1_44M), {});
  expect_failure(read(kDrive1_44M, 0, 0, 1, sector), 0x02);
  expect_failure(write(kDrive1_44M, 0, 0, 1, sector), 0x02);
}

TEST_F(StandInPcTest, ImageInMissingFolderIsEmptyDrive) {
  Sector sector{};
  // A missing folder means no diskette in the drive, 80h, unlike a missing file in an existing
  // folder, which is a blank diskette and gives 02h.
  expect_failure(read(kDriveWithoutFolder, 0, 0, 1, sector), 0x80);
  expect_failure(write(kDriveWithoutFolder, 0, 0, 1, sector), 0x80);
  expect_failure(format(kDriveWithoutFolder, k1_44M, 0, 0), 0x80);
  // Nothing was staged by the failed calls, so the commit has nothing to write and succeeds.
  expect_done(pc_->commit(kDriveWithoutFolder));
  EXPECT_FALSE(fs::exists(dir_ / "no-such-folder"));
}

TEST_F(StandInPcTest, FolderInPlaceOfImageIsEmptyDrive) {
  // A path that exists but is not a file must not be taken for a blank diskette that format could
  // fill.
  fs::create_directory(image(kDrive1_44M));
  Sector sector{};
  expect_failure(read(kDrive1_44M, 0, 0, 1, sector), 0x80);
  expect_failure(format(kDrive1_44M, k1_44M, 0, 0), 0x80);
}

TEST_F(StandInPcTest, SectorsLieAtTheirPlaceAndOutsideTheGeometryFail04h) {
  const Bytes original = patterned(k720K.bytes);
  write_file(image(kDrive720K), original);
  Sector sector{};
  expect_done(read(kDrive720K, 79, 1, 9, sector));
  // The highest place of the geometry: (159 * 9 + 8) * 512 = 736768, the last 512 bytes of the
  // 737280-byte image.
  const std::size_t last = offset_of(k720K, 79, 1, 9);
  EXPECT_TRUE(std::equal(sector.begin(), sector.end(), original.begin() + last));

  Sector mine;
  mine.fill(0x5A);
  expect_done(write(kDrive720K, 3, 1, 4, mine));
  // The written sector is staged; without the commit the file might not hold it yet when it is
  // compared below.
  expect_done(pc_->commit(kDrive720K));
  Bytes expected = original;
  std::fill_n(expected.begin() + offset_of(k720K, 3, 1, 4), kSectorSize, 0x5A);
  EXPECT_EQ(read_file(image(kDrive720K)), expected);

  struct Place { int c, h, r; };
  // Each place breaks one limit by one: cylinder 80 after 79, head 2 after 1, then sectors 0 and
  // 10 around the valid range 1 to 9.
  for (const Place p : {Place{80, 0, 1}, Place{0, 2, 1}, Place{0, 0, 0}, Place{0, 0, 10}}) {
    expect_failure(read(kDrive720K, p.c, p.h, p.r, sector), 0x04);
    expect_failure(write(kDrive720K, p.c, p.h, p.r, mine), 0x04);
  }
  // The refused writes must not have touched the file, not even at the offset their numbers would
  // work out to.
  EXPECT_EQ(read_file(image(kDrive720K)), expected);
}

TEST_F(StandInPcTest, ImageOfNoKnownSizeHasNoSector) {
  // The geometry is told from the file size, and one byte too many matches none of the sizes. The
  // diskette is not blank either, so the answer is 04h and not 02h.
  write_file(image(kDrive1_44M), patterned(k1_44M.bytes + 1));
  Sector sector{};
  expect_failure(read(kDrive1_44M, 0, 0, 1, sector), 0x04);
  expect_failure(write(kDrive1_44M, 0, 0, 1, sector), 0x04);
}

TEST_F(StandInPcTest, ImageWithoutWriteBitsIsWriteProtected) {
  // The tests run as root, who may write any file: the mode alone must tell.
  const Bytes original = patterned(k1_44M.bytes);
  write_file(image(kDrive1_44M), original);
  fs::permissions(image(kDrive1_44M), fs::perms(0444));
  Sector sector{};
  expect_done(read(kDrive1_44M, 0, 0, 1, sector));
  EXPECT_TRUE(std::equal(sector.begin(), sector.end(), original.begin()));
  expect_failure(write(kDrive1_44M, 0, 0, 1, sector), 0x03);
  expect_failure(format(kDrive1_44M, k1_44M, 0, 0), 0x03);
  // This format would change the geometry and so cut the image. The refusal has to come before the
  // file is resized, which the comparison with the original bytes confirms.
  expect_failure(format(kDrive1_44M, k720K, 0, 0), 0x03);
  expect_done(pc_->commit(kDrive1_44M));
  EXPECT_EQ(read_file(image(kDrive1_44M)), original);

  // Protection also applies to a blank diskette: the empty file must stay empty instead of being
  // formatted.
  write_file(image(kDrive1_2M), {});
  fs::permissions(image(kDrive1_2M), fs::perms(0444));
  expect_failure(format(kDrive1_2M, k1_2M, 0, 0), 0x03);
  EXPECT_EQ(fs::file_size(image(kDrive1_2M)), 0u);
}

TEST_F(StandInPcTest, ImageOnReadOnlyFileSystemIsWriteProtected) {
  const Bytes original = patterned(k720K.bytes);
  write_file(image(kDrive720K), original);
  // Only opens for writing are refused, so reading still has to work through a read-only open.
  ops_.inject({FileCall::kOpenForWriting, 1, EROFS});
  Sector sector{};
  expect_done(read(kDrive720K, 0, 0, 1, sector));
  EXPECT_TRUE(std::equal(sector.begin(), sector.end(), original.begin()));
  expect_failure(write(kDrive720K, 0, 0, 1, sector), 0x03);
  expect_failure(format(kDrive720K, k720K, 0, 0), 0x03);
  // A blank diskette there cannot be created: protected too.
  expect_failure(format(kDrive1_44M, k1_44M, 0, 0), 0x03);
  EXPECT_FALSE(fs::exists(image(kDrive1_44M)));
  EXPECT_EQ(read_file(image(kDrive720K)), original);
}

TEST_F(StandInPcTest, ProtectionAndDiskettesAreSeenAfreshAtEveryCall) {
  write_file(image(kDrive1_44M), patterned(k1_44M.bytes));
  Sector sector{};
  expect_done(read(kDrive1_44M, 0, 0, 1, sector));
  // The mode changes after the PC has already used the image, so an answer remembered from the
  // earlier read would be wrong here.
  fs::permissions(image(kDrive1_44M), fs::perms(0444));
  expect_failure(write(kDrive1_44M, 0, 0, 1, sector), 0x03);

  // Another diskette put in: a new file in the image's place.
  write_file(dir_ / "other.img", Bytes(k720K.bytes, 0xE5));
  // The rename puts a different file under the same path. A descriptor kept from the first read
  // would still show the old diskette's bytes. The new image is 720K, so its geometry must be
  // worked out afresh too.
  fs::rename(dir_ / "other.img", image(kDrive1_44M));
  expect_done(read(kDrive1_44M, 0, 0, 1, sector));
  Sector e5;
  e5.fill(0xE5);
  EXPECT_EQ(sector, e5);
}

// --- format track ---------------------------------------------------------------

TEST_F(StandInPcTest, FormatTrackWritesTheFillByteAtTheTracksPlace) {
  expect_done(format(kDrive1_44M, k1_44M, 0, 0));
  expect_done(pc_->commit(kDrive1_44M));
  // One track of 18 sectors gives a file of 9216 bytes: the image reaches only as far as the last
  // track written and is not filled up to 1474560 at once.
  EXPECT_EQ(read_file(image(kDrive1_44M)), Bytes(18 * kSectorSize, 0xF6));

  // The fill byte is byte 8 of the diskette parameter table.
  pc_->diskette_parameter_table()[8] = 0x4B;
  expect_done(format(kDrive1_44M, k1_44M, 1, 1));
  expect_done(pc_->commit(kDrive1_44M));
  const Bytes image_bytes = read_file(image(kDrive1_44M));
  // Track 1/1 ends where cylinder 2 begins, at 4 * 18 * 512 = 36864. The tracks 0/1 and 1/0 were
  // skipped, so nothing is checked about their contents.
  ASSERT_EQ(image_bytes.size(), offset_of(k1_44M, 2, 0, 1));
  // Starts at 3 * 18 * 512 = 27648, so the check to the end of the file covers exactly the one
  // track.
  const std::size_t track = offset_of(k1_44M, 1, 1, 1);
  EXPECT_TRUE(std::all_of(image_bytes.begin() + track, image_bytes.end(),
                          [](std::uint8_t b) { return b == 0x4B; }));
}

TEST_F(StandInPcTest, FullFormatOfEachSizeGivesAnImageOfF6h) {
  struct Case { std::uint8_t drive; Size size; };
  for (const Case& c : {Case{kDrive360K, k360K}, Case{kDrive720K, k720K}, Case{kDrive1_2M, k1_2M},
                        Case{kDrive1_44M, k1_44M}}) {
    expect_done(format_all(c.drive, c.size));
    expect_done(pc_->commit(c.drive));
    EXPECT_EQ(read_file(image(c.drive)), Bytes(c.size.bytes, 0xF6)) << int(c.drive);
  }
}

TEST_F(StandInPcTest, SizeTheDriveKindCannotTakeFails01h) {
  struct Case { std::uint8_t drive; Size size; bool takes; };
  // The 1.44M drive also takes 720K and the 1.2M drive also takes 360K; the other two take only
  // their own size. The table lists each pairing of the four drives and four sizes.
  const Case cases[] = {
      {kDrive1_44M, k360K, false}, {kDrive1_44M, k720K, true}, {kDrive1_44M, k1_2M, false},
      {kDrive1_44M, k1_44M, true}, {kDrive1_2M, k360K, true},  {kDrive1_2M, k720K, false},
      {kDrive1_2M, k1_2M, true},   {kDrive1_2M, k1_44M, false}, {kDrive720K, k360K, false},
      {kDrive720K, k720K, true},   {kDrive720K, k1_2M, false}, {kDrive720K, k1_44M, false},
      {kDrive360K, k360K, true},   {kDrive360K, k720K, false}, {kDrive360K, k1_2M, false},
      {kDrive360K, k1_44M, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "drive " << int(c.drive) << " size " << c.size.bytes);
    // Removes what an earlier case left, so that the check for no file below speaks of this case
    // alone.
    fs::remove(image(c.drive));
    const DiskStatus status = format(c.drive, c.size, 0, 0);
    if (c.takes) {
      expect_done(status);
    } else {
      expect_failure(status, 0x01);
      EXPECT_FALSE(fs::exists(image(c.drive)));
    }
    // Writes out and ends this case's staged track before the next case removes the image.
    expect_done(pc_->commit(c.drive));
  }
}

TEST_F(StandInPcTest, FieldsThatDoNotNameTheTrackFail01h) {
  // Each list is valid but for one thing: a repeated sector, the wrong head, or a size code other
  // than 2. No media type is set here; the /dev/full test shows that a correct list of 18 sectors
  // is accepted in that state.
  auto fields = fields_of(0, 0, 18);
  fields[5].sector = 6 + 1;  // sector 7 twice, sector 6 never
  expect_failure(pc_->format_track(kDrive1_44M, 0, 0, fields), 0x01);
  fields = fields_of(0, 1, 18);
  expect_failure(pc_->format_track(kDrive1_44M, 0, 0, fields), 0x01);
  fields = fields_of(0, 0, 18);
  fields[0].size_code = 3;
  expect_failure(pc_->format_track(kDrive1_44M, 0, 0, fields), 0x01);
  EXPECT_FALSE(fs::exists(image(kDrive1_44M)));
}

TEST_F(StandInPcTest, TrackBeyondTheHighestCylinderFails04h) {
  // The address fields agree with the cylinder and head asked for, so the failure comes from the
  // place itself: cylinder 80 is one past the highest, and head 2 does not exist.
  expect_failure(format(kDrive1_44M, k1_44M, 80, 0), 0x04);
  expect_failure(format(kDrive1_44M, k1_44M, 0, 2), 0x04);
}

TEST_F(StandInPcTest, FormatOfAnotherGeometryCutsTheOldImage) {
  // The old image is larger than the new format: 1474560 bytes against 368640. Without the cut,
  // old data would remain behind the new tracks and the size would name the wrong geometry.
  write_file(image(kDrive1_2M), patterned(k1_44M.bytes));
  expect_done(format_all(kDrive1_2M, k360K));
  expect_done(pc_->commit(kDrive1_2M));
  EXPECT_EQ(read_file(image(kDrive1_2M)), Bytes(k360K.bytes, 0xF6));
}

TEST_F(StandInPcTest, FormatOfTheImagesOwnGeometryKeepsTheOtherTracks) {
  Bytes expected = patterned(k1_44M.bytes);
  write_file(image(kDrive1_44M), expected);
  expect_done(format(kDrive1_44M, k1_44M, 0, 0));
  expect_done(pc_->commit(kDrive1_44M));
  // Only the first track, 9216 bytes, changes. The format matches the geometry already in the
  // file, so the rest must not be cut or cleared.
  std::fill_n(expected.begin(), 18 * kSectorSize, 0xF6);
  EXPECT_EQ(read_file(image(kDrive1_44M)), expected);
}

// --- host failures, the lock and commit ---------------------------------------------

TEST_F(StandInPcTest, ImageOnAFullDeviceFails20h) {
  // Needs its own PC because the fixture's drives all lie in the temporary folder. The fixture's
  // file calls are left out, so the error is the device's own.
  MachineConfig config;
  config.drives = {{0, "/dev/full", DriveKind::k1_44M}};
  StandInPc pc(config, video_, clock_);
  const auto fields = fields_of(0, 0, 18);
  // The track is staged; the device refuses it when it is written out.
  expect_done(pc.format_track(0, 0, 0, fields));
  expect_failure(pc.commit(0), 0x20);
}

TEST_F(StandInPcTest, FileSizeLimitFails20h) {
  // A real "file too large", which the PC must not let end the program by
  // signal. The limit stays in a child.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The default action of this signal ends the process. Resetting it before the child builds its
    // PC makes sure that surviving the limit is the PC's doing and not a setting inherited from
    // the parent.
    signal(SIGXFSZ, SIG_DFL);
    pc_ = make_pc();
    // Half of a 360K image, 184320 bytes, so the limit is hit partway through the format.
    const rlimit limit{k360K.bytes / 2, k360K.bytes / 2};
    setrlimit(RLIMIT_FSIZE, &limit);
    DiskStatus status = format_all(kDrive1_2M, k360K);
    // The error may come while tracks are being formatted, when a run is written out, or only at
    // the commit. Either counts.
    if (!status.failed) status = pc_->commit(kDrive1_2M);
    // Hands the status to the parent as the exit code; 20h fits in it. _exit skips the
    // destructors, so the child does not remove the temporary folder that the parent still uses.
    _exit(status.failed ? status.status : 0);
  }
  int raw = 0;
  ASSERT_EQ(waitpid(child, &raw, 0), child);
  ASSERT_TRUE(WIFEXITED(raw)) << "ended by signal " << WTERMSIG(raw);
  EXPECT_EQ(WEXITSTATUS(raw), 0x20);
}

TEST_F(StandInPcTest, HostWriteErrorsFail20h) {
  // Every call of the kind fails, from the first on; a short write leaves
  // the device failing after it.
  for (const InjectedFault& fault :
       {InjectedFault{FileCall::kPwrite, 1, ENOSPC}, InjectedFault{FileCall::kPwrite, 1, EIO},
        InjectedFault{FileCall::kPwrite, 1, EFBIG}, InjectedFault{FileCall::kPwrite, 1, 0},
        InjectedFault{FileCall::kFtruncate, 1, EIO}}) {
    SCOPED_TRACE(test::describe(fault));
    // Gives each fault a full 1.44M image to start from, whatever the case before did to it.
    write_file(image(kDrive1_44M), Bytes(k1_44M.bytes, 0));
    ops_.inject(fault);
    if (fault.call == FileCall::kFtruncate) {
      // Going from 1.44M to 720K resizes the file within the format call itself, so this fault is
      // reported at once and not at the commit.
      expect_failure(format(kDrive1_44M, k720K, 0, 0), 0x20);
    } else {
      // Writes are staged: the failure comes when the run is written out,
      // at commit or at a write the run does not take in, and the run it
      // lost still fails the commit after that.
      expect_done(write(kDrive1_44M, 0, 0, 1, Sector{}));
      expect_failure(pc_->commit(kDrive1_44M), 0x20);
      expect_done(format(kDrive1_44M, k1_44M, 0, 0));
      // Track 0 is staged at offset 0 and this sector lies at 2879 * 512 = 1474048. The two cannot
      // form one run, so the track has to be written out here, and fails.
      expect_failure(write(kDrive1_44M, 79, 1, 18, Sector{}), 0x20);
      expect_failure(pc_->commit(kDrive1_44M), 0x20);
      expect_done(format(kDrive1_44M, k720K, 0, 0));
      expect_failure(pc_->commit(kDrive1_44M), 0x20);
    }
    ops_ = test::FaultyFileOps{};
    // With the fault gone, this ends whatever the drive still holds before the next case. The
    // status is ignored because it may still report the lost run.
    pc_->commit(kDrive1_44M);
  }
}

TEST_F(StandInPcTest, FailedSyncAtCommitFails20h) {
  for (const int error : {ENOSPC, EIO, EFBIG}) {
    expect_done(format(kDrive1_44M, k1_44M, 0, 0));
    // Counts from the calls made so far, so the very next sync is the one that fails.
    ops_.inject({FileCall::kFdatasync, ops_.calls(FileCall::kFdatasync) + 1, error});
    expect_failure(pc_->commit(kDrive1_44M), 0x20);
    // Replaces the faulty file calls in place; the PC goes on using the same object. The next
    // round then shows that a failed commit does not spoil later formats.
    ops_ = test::FaultyFileOps{};
  }
}

TEST_F(StandInPcTest, FullFormatOpensOnceAndSyncsOnceAtCommit) {
  expect_done(format_all(kDrive1_44M, k1_44M));
  // Writing into track 0 after the last track was formatted must not reopen the image or sync it
  // early: the 160 tracks and 18 sectors share one open.
  for (int r = 1; r <= 18; ++r) expect_done(write(kDrive1_44M, 0, 0, r, Sector{}));
  EXPECT_EQ(ops_.calls(FileCall::kOpen), 1);
  EXPECT_EQ(ops_.calls(FileCall::kFdatasync), 0);
  expect_done(pc_->commit(kDrive1_44M));
  EXPECT_EQ(ops_.calls(FileCall::kFdatasync), 1);
  expect_done(pc_->commit(kDrive1_44M));
  EXPECT_EQ(ops_.calls(FileCall::kFdatasync), 1) << "nothing new to sync";
}

// Returns a descriptor that holds the lock, or a negative value if the file cannot be opened or is
// locked. It does not wait. The caller closes the descriptor, which gives up the lock. flock locks
// belong to the open file, so two opens in one process do conflict.
int lock_exclusively(const fs::path& path) {
  const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
  if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

TEST_F(StandInPcTest, ImageLockedByAnotherOpenFileIsEmptyDrive) {
  write_file(image(kDrive1_44M), patterned(k1_44M.bytes));
  const int other = lock_exclusively(image(kDrive1_44M));
  ASSERT_GE(other, 0);
  Sector sector{};
  expect_failure(read(kDrive1_44M, 0, 0, 1, sector), 0x80);
  expect_failure(format(kDrive1_44M, k1_44M, 0, 0), 0x80);
  ::close(other);
  // Closing the other descriptor released the lock, and the PC must notice that at the next call.
  expect_done(read(kDrive1_44M, 0, 0, 1, sector));
}

TEST_F(StandInPcTest, WritesHoldTheLockUntilCommit) {
  write_file(image(kDrive1_44M), patterned(k1_44M.bytes));
  expect_done(format(kDrive1_44M, k1_44M, 0, 0));
  // The format has returned, yet the lock must stay until the commit, or another program could
  // change the image while tracks are still staged.
  EXPECT_LT(lock_exclusively(image(kDrive1_44M)), 0);
  // A second PC on the same image finds the drive busy.
  std::unique_ptr<StandInPc> second = make_pc();
  Sector sector{};
  expect_failure(second->read_sectors(kDrive1_44M, 0, 0, 1, sector), 0x80);
  expect_done(pc_->commit(kDrive1_44M));
  // Shows that the commit let go of the lock. The descriptor has to be closed before the second PC
  // reads, as its lock would make the drive look empty.
  const int fd = lock_exclusively(image(kDrive1_44M));
  EXPECT_GE(fd, 0);
  ::close(fd);
  expect_done(second->read_sectors(kDrive1_44M, 0, 0, 1, sector));
}

// --- the rest of the PC ---------------------------------------------------------------

TEST_F(StandInPcTest, DosAndDiskTypeAnswers) {
  struct Case { std::uint8_t bios; std::uint8_t type; std::uint16_t removable; };
  for (const Case& c : {Case{kDrive1_44M, 1, 0}, Case{kDrive1_2M, 1, 0}, Case{kFixedDisk, 3, 1},
                        Case{kDriveWithoutFolder, 1, 0}, Case{6, 0, 0x0F}, Case{26, 0, 0x0F},
                        Case{27, 0, 0x0F}, Case{255, 0, 0x0F}}) {
    EXPECT_EQ(pc_->get_disk_type(c.bios, 3), c.type) << int(c.bios);
    // DOS counts drives from 1 where the BIOS counts from 0, so BIOS drive 0 is DOS drive 1. For
    // 255 the sum wraps to 0, the same number that is asked for after the loop.
    EXPECT_EQ(pc_->is_drive_removable(std::uint8_t(c.bios + 1)), c.removable) << int(c.bios);
  }
  EXPECT_EQ(pc_->is_drive_removable(0), 0x0F);
}

TEST_F(StandInPcTest, DiskOperationsWithoutADisketteFail) {
  Sector sector{};
  // A fixed disk is there but takes no diskette calls, so it answers 01h; numbers with no drive
  // behind them answer 80h. Committing any of these has nothing to do and succeeds.
  for (const auto& [drive, status] : {std::pair<std::uint8_t, std::uint8_t>{kFixedDisk, 0x01},
                                      {6, 0x80}, {255, 0x80}}) {
    expect_failure(read(drive, 0, 0, 1, sector), status);
    expect_failure(write(drive, 0, 0, 1, sector), status);
    expect_failure(format(drive, k1_44M, 0, 0), status);
    expect_done(pc_->commit(drive));
  }
}

TEST_F(StandInPcTest, DisketteParameterTable) {
  const std::array<std::uint8_t, kParameterTableSize> expected{0xAF, 0x02, 0x25, 0x02, 0x12, 0x1B,
                                                               0xFF, 0x6C, 0xF6, 0x0F, 0x08};
  auto table = pc_->diskette_parameter_table();
  EXPECT_TRUE(std::equal(table.begin(), table.end(), expected.begin()));
  // Writes through the returned view and asks for the table again: a caller's change must reach
  // the PC, as the fill byte test relies on.
  table[4] = 9;
  EXPECT_EQ(pc_->diskette_parameter_table()[4], 9) << "the table is the PC's own, kept";
}

TEST_F(StandInPcTest, VideoOperationsWriteTheVideoMemory) {
  pc_->set_cursor_position(20, 78);
  // Three cells from column 78 of an 80-column row fill columns 78 and 79 and wrap to column 0 of
  // the next row. The cursor itself does not move.
  pc_->write_char_and_attribute(0xDB, 0x0E, 3);
  EXPECT_EQ(video_.at(20, 78), (Cell{0xDB, 0x0E}));
  EXPECT_EQ(video_.at(21, 0), (Cell{0xDB, 0x0E}));
  EXPECT_EQ(video_.at(21, 1), Cell{});
  EXPECT_EQ(video_.cursor_row(), 20);
  EXPECT_EQ(video_.cursor_col(), 78);
}

TEST_F(StandInPcTest, TickReadsAndFormatTracksShowThePicture) {
  write_file(image(kDrive1_44M), patterned(k1_44M.bytes));
  clock_.set_tick_count(0x12345);
  // Only the low 16 bits of the count are returned: 12345h gives 2345h.
  EXPECT_EQ(pc_->read_clock_tick_count(), 0x2345);
  EXPECT_EQ(display_.presents, 1);
  // Polling a count that stands still shows nothing new; a tick does.
  EXPECT_EQ(pc_->read_clock_tick_count(), 0x2345);
  EXPECT_EQ(display_.presents, 1);
  clock_.set_tick_count(0x12346);
  EXPECT_EQ(pc_->read_clock_tick_count(), 0x2346);
  EXPECT_EQ(display_.presents, 2);
  expect_done(format(kDrive1_44M, k1_44M, 0, 0));
  expect_failure(format(kDrive1_44M, k1_44M, 80, 0), 0x04);
  // Two format calls raise the count from 2 to 4, so the failed one shows the picture as well. The
  // read below adds nothing.
  EXPECT_EQ(display_.presents, 4);
  Sector sector{};
  expect_done(read(kDrive1_44M, 0, 0, 1, sector));
  EXPECT_EQ(display_.presents, 4);
}

TEST_F(StandInPcTest, TrackTimeMakesEveryFormatTrackTakeThatLong) {
  // Replaces the fixture's PC, which has no track time, with one that takes 40 ms per track.
  pc_ = make_pc(40);
  const auto start = std::chrono::steady_clock::now();
  expect_done(format(kDrive1_44M, k1_44M, 0, 0));
  expect_done(format(kDrive1_44M, k1_44M, 0, 1));
  // Two tracks at 40 ms each. The time is measured on the real clock, so the fake clock cannot
  // satisfy this; only a lower bound is checked, as a busy machine may take longer.
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(80));
}

}  // namespace
}  // namespace qox
