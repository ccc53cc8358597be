#pragma once
// File calls that go to the OS but for the failures a test asks for, and
// that count the calls which make up the cost of a format.

#include <fcntl.h>

#include <cerrno>

#include "pc/file_ops.h"

namespace qox::test {

class FaultyFileOps : public FileOps {
 public:
  // When set, every pwrite after the first pwrites_to_pass fails with it.
  int pwrite_errno = 0;
  int pwrites_to_pass = 0;
  // Every pwrite writes one byte less than asked.
  bool short_pwrite = false;
  int ftruncate_errno = 0;
  int fdatasync_errno = 0;
  // When set, every open for writing fails with it (EROFS: a read-only file
  // system).
  int open_for_writing_errno = 0;

  int opens = 0;
  int pwrites = 0;
  int syncs = 0;

  int open(const char* path, int flags, mode_t mode) override {
    ++opens;
    if (open_for_writing_errno && (flags & O_ACCMODE) != O_RDONLY)
      return fail(open_for_writing_errno);
    return FileOps::open(path, flags, mode);
  }
  ssize_t pwrite(int fd, const void* buffer, std::size_t count, off_t offset) override {
    if (pwrite_errno && pwrites >= pwrites_to_pass) return fail(pwrite_errno);
    ++pwrites;
    return FileOps::pwrite(fd, buffer, short_pwrite ? count - 1 : count, offset);
  }
  int ftruncate(int fd, off_t length) override {
    return ftruncate_errno ? fail(ftruncate_errno) : FileOps::ftruncate(fd, length);
  }
  int fdatasync(int fd) override {
    ++syncs;
    return fdatasync_errno ? fail(fdatasync_errno) : FileOps::fdatasync(fd);
  }

 private:
  static int fail(int error) {
    errno = error;
    return -1;
  }
};

}  // namespace qox::test
