#pragma once
// One diskette drive of the stand-in PC: a drive of a kind (360K, 720K, 1.2M
// or 1.44M) whose diskette is an image file, a raw dump of the sectors with
// sector C/H/R at ((C * 2 + H) * sectors per track + R - 1) * 512.
//
// What the diskette is follows from the file when the drive first touches it:
// - a missing or empty file is a blank, never formatted diskette: reads and
//   writes fail with 02h; the first format track creates the file;
// - a file whose folder does not exist, that cannot be opened, or that
//   another open file holds locked, is an empty drive: 80h;
// - a file without any write permission bit, or on a read-only file system,
//   is write-protected: writes and format track fail with 03h;
// - the geometry comes from the size (368640, 737280, 1228800 or 1474560
//   bytes); a sector outside it, or any sector of a file of another size,
//   fails with 04h;
// - a host write failure (disk full, I/O error, file too large, short
//   write) fails with 20h, from the call that reaches the host (see below)
//   and from commit().
// Every failure carries a non-zero status byte.
//
// The file stays open and exclusively locked from the first write until
// commit(), and what format track and write sector lay down is staged as one
// contiguous run of bytes that reaches the file in one write: when a write
// does not continue or overwrite the run, before a read, and at commit().
// So a whole format costs one write and one sync, as the image written at
// once would. An operation that wrote nothing lets go of the file at once.

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "disk/disk_services.h"
#include "pc/file_ops.h"
#include "pc/machine_options.h"

namespace qox {

class ImageDrive {
 public:
  // kind is a diskette kind (not kFixed); file_ops must outlive the drive.
  ImageDrive(DriveKind kind, std::filesystem::path image, FileOps& file_ops);
  ~ImageDrive();
  ImageDrive(const ImageDrive&) = delete;
  ImageDrive& operator=(const ImageDrive&) = delete;

  DiskStatus read_sector(std::uint8_t cylinder, std::uint8_t head, std::uint8_t sector,
                         std::span<std::uint8_t, kSectorSize> buffer);
  DiskStatus write_sector(std::uint8_t cylinder, std::uint8_t head, std::uint8_t sector,
                          std::span<const std::uint8_t, kSectorSize> buffer);

  // Writes every sector of the track with fill. The geometry formatted has
  // fields.size() sectors per track and the highest cylinder of the last
  // media word given (at first the drive kind's own). It fails with 01h
  // when the kind cannot take that geometry (a 1.44M drive takes 720K and
  // 1.44M, a 1.2M drive 360K and 1.2M, a 720K and a 360K drive only their
  // own) or when the fields do not name each sector of this track once with
  // 512-byte size code. Cylinder 0 head 0 of a geometry other than the
  // image's first cuts the image to nothing, so no tail of a larger format
  // is left behind.
  DiskStatus format_track(std::uint8_t cylinder, std::uint8_t head,
                          std::span<const AddressField> fields, std::uint8_t fill);

  // The media word of set media type for format: its high byte is the
  // highest cylinder of the next format.
  void set_media_type(std::uint16_t media_word);

  // Writes the staged run and makes everything written since the last
  // commit durable, then closes and unlocks the image. Fails with 20h when
  // that write or the sync fails, or when a staged run was lost since the
  // last commit.
  DiskStatus commit();

 private:
  struct Geometry {
    int cylinders = 0;
    int sectors_per_track = 0;
    bool operator==(const Geometry&) const = default;
  };
  // The largest image, 1.44M: every run of a known geometry fits.
  static constexpr std::size_t kMaxImageBytes = 1474560;

  static bool takes(DriveKind kind, Geometry geometry);
  static Geometry native_geometry(DriveKind kind);
  static Geometry geometry_of_size(off_t size);
  static bool names_track(std::uint8_t cylinder, std::uint8_t head,
                          std::span<const AddressField> fields);
  static off_t offset_of(Geometry geometry, int cylinder, int head, int sector);

  DiskStatus open_image(bool create);
  bool folder_exists();
  void close_image();
  // Lets go of the image unless something written waits for commit().
  DiskStatus finish(DiskStatus status);
  DiskStatus write_track(Geometry geometry, std::uint8_t cylinder, std::uint8_t head,
                         std::uint8_t fill);
  // Room for length bytes at offset in the staged run, for a write to fill;
  // the run is written out first when those bytes do not continue or
  // overwrite it. Empty when that write failed.
  std::span<std::uint8_t> stage(off_t offset, std::size_t length);
  // Writes the staged run to the image in one piece; false, and the run
  // counted as lost, when the host does not take all of it.
  bool flush();
  DiskStatus sector_place(std::uint8_t cylinder, std::uint8_t head, std::uint8_t sector,
                          off_t& offset) const;

  DriveKind kind_;
  std::filesystem::path image_;
  FileOps& file_ops_;
  int highest_cylinder_;
  int fd_ = -1;
  bool write_protected_ = false;
  bool dirty_ = false;
  off_t size_ = 0;  // the image's size with the staged run in it
  // Sized once by the constructor: the drive allocates nothing while it
  // works.
  std::vector<std::uint8_t> staged_;
  off_t staged_start_ = 0;
  std::size_t staged_length_ = 0;
  bool run_lost_ = false;
};

}  // namespace qox
