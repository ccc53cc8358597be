#include "pc/image_drive.h"

#include <fcntl.h>
#include <sys/file.h>

#include <algorithm>
#include <bitset>
#include <cerrno>

namespace qox {
namespace {

using namespace bios_status;

constexpr int kHeads = 2;
constexpr std::uint8_t kSizeCode512 = 2;

constexpr DiskStatus kDone{};
constexpr DiskStatus failure(std::uint8_t status) { return {true, status, 0}; }

}  // namespace

ImageDrive::ImageDrive(DriveKind kind, std::filesystem::path image, FileOps& file_ops)
    : kind_(kind),
      image_(std::move(image)),
      file_ops_(file_ops),
      highest_cylinder_(native_geometry(kind).cylinders - 1),
      staged_(kMaxImageBytes) {}

ImageDrive::~ImageDrive() { close_image(); }

// --- geometry ---------------------------------------------------------------

ImageDrive::Geometry ImageDrive::native_geometry(DriveKind kind) {
  switch (kind) {
    case DriveKind::k360K: return {40, 9};
    case DriveKind::k720K: return {80, 9};
    case DriveKind::k1_2M: return {80, 15};
    case DriveKind::k1_44M:
    case DriveKind::kFixed: break;
  }
  return {80, 18};
}

bool ImageDrive::takes(DriveKind kind, Geometry geometry) {
  // A high-density drive also takes the double-density diskette of its size.
  const auto is = [&](DriveKind own) { return geometry == native_geometry(own); };
  switch (kind) {
    case DriveKind::k360K: return is(DriveKind::k360K);
    case DriveKind::k720K: return is(DriveKind::k720K);
    case DriveKind::k1_2M: return is(DriveKind::k360K) || is(DriveKind::k1_2M);
    case DriveKind::k1_44M: return is(DriveKind::k720K) || is(DriveKind::k1_44M);
    case DriveKind::kFixed: break;
  }
  return false;
}

ImageDrive::Geometry ImageDrive::geometry_of_size(off_t size) {
  for (const DriveKind kind :
       {DriveKind::k360K, DriveKind::k720K, DriveKind::k1_2M, DriveKind::k1_44M}) {
    const Geometry g = native_geometry(kind);
    if (size == off_t{g.cylinders} * kHeads * g.sectors_per_track * off_t{kSectorSize}) return g;
  }
  return {};
}

off_t ImageDrive::offset_of(Geometry geometry, int cylinder, int head, int sector) {
  return ((off_t{cylinder} * kHeads + head) * geometry.sectors_per_track + sector - 1) *
         off_t{kSectorSize};
}

bool ImageDrive::names_track(std::uint8_t cylinder, std::uint8_t head,
                             std::span<const AddressField> fields) {
  // An image holds 512-byte sectors 1..n at fixed places, so a track is only
  // laid down when its fields name exactly those.
  std::bitset<256> seen;
  for (const AddressField& field : fields) {
    if (field.cylinder != cylinder || field.head != head || field.size_code != kSizeCode512 ||
        field.sector < 1 || field.sector > fields.size() || seen[field.sector])
      return false;
    seen[field.sector] = true;
  }
  return true;
}

// --- opening and closing ----------------------------------------------------

bool ImageDrive::folder_exists() {
  const std::filesystem::path folder = image_.has_parent_path() ? image_.parent_path() : ".";
  const int fd = file_ops_.open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
  if (fd < 0) return false;
  file_ops_.close(fd);
  return true;
}

DiskStatus ImageDrive::open_image(bool create) {
  if (fd_ >= 0) return kDone;
  int fd = file_ops_.open(image_.c_str(), O_RDWR | O_CLOEXEC | (create ? O_CREAT : 0), 0666);
  bool read_only = false;
  if (fd < 0 && (errno == EROFS || errno == EACCES || errno == EPERM)) {
    read_only = true;
    fd = file_ops_.open(image_.c_str(), O_RDONLY | O_CLOEXEC, 0);
    // A blank diskette that may not be created is a write-protected one.
    if (fd < 0 && errno == ENOENT && create) return failure(kWriteProtected);
  }
  if (fd < 0) {
    if (errno == ENOENT && folder_exists()) return failure(kAddressMarkNotFound);
    return failure(kTimeOut);
  }
  struct stat status {};
  // A second copy of the program formatting the same image would interleave
  // its tracks with ours; to this one the drive is busy, as if empty.
  if (file_ops_.flock(fd, LOCK_EX | LOCK_NB) != 0 || file_ops_.fstat(fd, &status) != 0) {
    file_ops_.close(fd);
    return failure(kTimeOut);
  }
  // Checked from the mode, not from open(): root may open any file for
  // writing, yet a file without write bits is meant to be protected.
  write_protected_ = read_only || (status.st_mode & 0222) == 0;
  size_ = status.st_size;
  fd_ = fd;
  return kDone;
}

void ImageDrive::close_image() {
  if (fd_ < 0) return;
  // Only a drive dropped without commit() still holds a run; keep what can
  // be kept.
  flush();
  // Closing the only descriptor of the open file also drops its lock.
  file_ops_.close(fd_);
  fd_ = -1;
  dirty_ = false;
  run_lost_ = false;
}

DiskStatus ImageDrive::finish(DiskStatus status) {
  // Between engine calls the user may swap or protect the image; only a
  // drive with writes waiting for commit() keeps it.
  if (!dirty_) close_image();
  return status;
}

// --- sectors ----------------------------------------------------------------

DiskStatus ImageDrive::sector_place(std::uint8_t cylinder, std::uint8_t head,
                                    std::uint8_t sector, off_t& offset) const {
  if (size_ == 0) return failure(kAddressMarkNotFound);
  const Geometry geometry = geometry_of_size(size_);
  if (cylinder >= geometry.cylinders || head >= kHeads || sector < 1 ||
      sector > geometry.sectors_per_track)
    return failure(kSectorNotFound);
  offset = offset_of(geometry, cylinder, head, sector);
  return kDone;
}

DiskStatus ImageDrive::read_sector(std::uint8_t cylinder, std::uint8_t head, std::uint8_t sector,
                                   std::span<std::uint8_t, kSectorSize> buffer) {
  if (const DiskStatus opened = open_image(false); opened.failed) return opened;
  off_t offset = 0;
  if (const DiskStatus place = sector_place(cylinder, head, sector, offset); place.failed)
    return finish(place);
  // The sector may be in the staged run; the file must hold it first.
  if (!flush()) return finish(failure(kControllerFailure));
  const ssize_t got = file_ops_.pread(fd_, buffer.data(), buffer.size(), offset);
  return finish(got == static_cast<ssize_t>(kSectorSize) ? kDone : failure(kControllerFailure));
}

DiskStatus ImageDrive::write_sector(std::uint8_t cylinder, std::uint8_t head, std::uint8_t sector,
                                    std::span<const std::uint8_t, kSectorSize> buffer) {
  if (const DiskStatus opened = open_image(false); opened.failed) return opened;
  if (write_protected_) return finish(failure(kWriteProtected));
  off_t offset = 0;
  if (const DiskStatus place = sector_place(cylinder, head, sector, offset); place.failed)
    return finish(place);
  const std::span<std::uint8_t> room = stage(offset, kSectorSize);
  if (room.empty()) return finish(failure(kControllerFailure));
  std::copy(buffer.begin(), buffer.end(), room.begin());
  return finish(kDone);
}

// --- formatting -------------------------------------------------------------

void ImageDrive::set_media_type(std::uint16_t media_word) { highest_cylinder_ = media_word >> 8; }

DiskStatus ImageDrive::format_track(std::uint8_t cylinder, std::uint8_t head,
                                    std::span<const AddressField> fields, std::uint8_t fill) {
  const Geometry geometry{highest_cylinder_ + 1, static_cast<int>(fields.size())};
  // Refused before the image is touched, so that a size the drive cannot
  // take leaves no file behind.
  if (!takes(kind_, geometry) || !names_track(cylinder, head, fields))
    return failure(kBadCommand);
  if (const DiskStatus opened = open_image(true); opened.failed) return opened;
  if (write_protected_) return finish(failure(kWriteProtected));
  if (cylinder >= geometry.cylinders || head >= kHeads) return finish(failure(kSectorNotFound));
  if (cylinder == 0 && head == 0 && size_ != 0 && geometry_of_size(size_) != geometry) {
    // A staged run of the old image would only be cut away with it.
    staged_length_ = 0;
    if (file_ops_.ftruncate(fd_, 0) != 0) return finish(failure(kControllerFailure));
    dirty_ = true;
    size_ = 0;
  }
  return finish(write_track(geometry, cylinder, head, fill));
}

DiskStatus ImageDrive::write_track(Geometry geometry, std::uint8_t cylinder, std::uint8_t head,
                                   std::uint8_t fill) {
  const std::size_t length = std::size_t(geometry.sectors_per_track) * kSectorSize;
  const std::span<std::uint8_t> room = stage(offset_of(geometry, cylinder, head, 1), length);
  if (room.empty()) return failure(kControllerFailure);
  std::fill(room.begin(), room.end(), fill);
  return kDone;
}

// --- the staged run ---------------------------------------------------------

std::span<std::uint8_t> ImageDrive::stage(off_t offset, std::size_t length) {
  // A format lays its tracks down in order and then overwrites the system
  // area at the front: one run from the first track to the last.
  const off_t run_end = staged_start_ + off_t(staged_length_);
  const bool joins = staged_length_ > 0 && offset >= staged_start_ && offset <= run_end &&
                     std::size_t(offset - staged_start_) + length <= staged_.size();
  if (!joins) {
    if (!flush()) return {};
    staged_start_ = offset;
  }
  const std::size_t at = std::size_t(offset - staged_start_);
  staged_length_ = std::max(staged_length_, at + length);
  dirty_ = true;
  size_ = std::max(size_, offset + off_t(length));
  return {staged_.data() + at, length};
}

bool ImageDrive::flush() {
  if (staged_length_ == 0) return true;
  const ssize_t put = file_ops_.pwrite(fd_, staged_.data(), staged_length_, staged_start_);
  const bool whole = put == static_cast<ssize_t>(staged_length_);
  staged_length_ = 0;
  // A retried write may succeed after this, but the bytes of the run are
  // gone: commit() must not report the format as done.
  if (!whole) run_lost_ = true;
  return whole;
}

DiskStatus ImageDrive::commit() {
  if (fd_ < 0) return kDone;
  const bool written = flush() && !run_lost_;
  const bool synced = written && (!dirty_ || file_ops_.fdatasync(fd_) == 0);
  close_image();
  return synced ? kDone : failure(kControllerFailure);
}

}  // namespace qox
