#include "support/faulty_file_ops.h"

#include <fcntl.h>

namespace qox::test {

int FaultyFileOps::open(const char* path, int flags, mode_t mode) {
  strike(FileCall::kOpen);
  // A read-only open goes through even when opens for writing fail, as it
  // does on a read-only file system.
  if ((flags & O_ACCMODE) != O_RDONLY &&
      strike(FileCall::kOpenForWriting) != Strike::kNone)
    return fail();
  return FileOps::open(path, flags, mode);
}

ssize_t FaultyFileOps::pwrite(int fd, const void* buffer, std::size_t count, off_t offset) {
  switch (strike(FileCall::kPwrite)) {
    case Strike::kNone: return FileOps::pwrite(fd, buffer, count, offset);
    case Strike::kShortWrite: return FileOps::pwrite(fd, buffer, count / 2, offset);
    case Strike::kFail: break;
  }
  return fail();
}

int FaultyFileOps::ftruncate(int fd, off_t length) {
  return strike(FileCall::kFtruncate) == Strike::kNone ? FileOps::ftruncate(fd, length) : fail();
}

int FaultyFileOps::fdatasync(int fd) {
  return strike(FileCall::kFdatasync) == Strike::kNone ? FileOps::fdatasync(fd) : fail();
}

}  // namespace qox::test
