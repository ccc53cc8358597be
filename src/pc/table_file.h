#pragma once
// The stand-in PC's file access for the drive table: a file of the current
// folder opened for reading and writing, locked exclusively from open to
// close, read and rewritten at byte offsets. Every operating-system call the
// drive table makes goes through this class.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>

namespace qox {

// A date of last update as a DBF header stores it.
struct TableDate {
  std::uint8_t years_since_1900 = 0;
  std::uint8_t month = 1;
  std::uint8_t day = 1;
};

class TableFile {
 public:
  TableFile() = default;
  ~TableFile();
  TableFile(const TableFile&) = delete;
  TableFile& operator=(const TableFile&) = delete;

  // What open() returns for something that is not a regular file.
  static constexpr int kNotARegularFile = -1;

  // Opens a regular file for reading and writing and waits for its
  // exclusive lock, about a second at most (then EWOULDBLOCK). 0, or the
  // operating system's error code
  // (kNotARegularFile for a device, a pipe and the like); nothing stays open
  // then.
  int open(const std::filesystem::path& path);
  bool is_open() const { return fd_ >= 0; }
  // Unlocks and closes; nothing when not open.
  void close();

  // The size the file had when it was opened; the table never changes it.
  std::uint64_t size() const { return size_; }
  // Fills bytes from offset; false when the file holds fewer bytes there.
  bool read_at(std::uint64_t offset, std::span<std::uint8_t> bytes) const;
  // Overwrites the bytes at offset with fresh ones that replace old, in one
  // write, then waits until they are on the disk. When the write fails the
  // old bytes are written back, so the file holds old or fresh, never a mix.
  // True once fresh is on the disk.
  bool replace(std::uint64_t offset, std::span<const std::uint8_t> old,
               std::span<const std::uint8_t> fresh);

 private:
  int fd_ = -1;
  std::uint64_t size_ = 0;
};

// Today's local date, for the header's date of last update.
TableDate today();

}  // namespace qox
