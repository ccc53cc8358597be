#pragma once
// The OS file calls an image drive makes, behind one small interface so that
// a test can make a chosen call fail (disk full, I/O error, file too large)
// by overriding only that call. The base class calls the OS.
//
// Every call returns what the POSIX call of the same name returns: on
// failure -1 with errno set.

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>

namespace qox {

class FileOps {
 public:
  virtual ~FileOps() = default;
  virtual int open(const char* path, int flags, mode_t mode);
  virtual ssize_t pread(int fd, void* buffer, std::size_t count, off_t offset);
  virtual ssize_t pwrite(int fd, const void* buffer, std::size_t count, off_t offset);
  virtual int ftruncate(int fd, off_t length);
  virtual int fdatasync(int fd);
  virtual int fstat(int fd, struct stat* status);
  virtual int flock(int fd, int operation);
  virtual int close(int fd);
};

}  // namespace qox
