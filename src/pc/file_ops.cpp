/*
 * Passes each call straight to the operating system, leaving the result and errno untouched, so
 * short transfers and interrupted calls are for the caller to handle.
 */
#include "pc/file_ops.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace qox {

// The leading :: is needed: without it the name would find this member, which would call itself
// endlessly.
int FileOps::open(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }

ssize_t FileOps::pread(int fd, void* buffer, std::size_t count, off_t offset) {
  return ::pread(fd, buffer, count, offset);
}

ssize_t FileOps::pwrite(int fd, const void* buffer, std::size_t count, off_t offset) {
  return ::pwrite(fd, buffer, count, offset);
}

int FileOps::ftruncate(int fd, off_t length) { return ::ftruncate(fd, length); }

int FileOps::fdatasync(int fd) { return ::fdatasync(fd); }

int FileOps::fstat(int fd, struct stat* status) { return ::fstat(fd, status); }

int FileOps::flock(int fd, int operation) { return ::flock(fd, operation); }

int FileOps::close(int fd) { return ::close(fd); }

}  // namespace qox
