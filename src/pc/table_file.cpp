#include "pc/table_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

namespace qox {

namespace {
// How long open() waits for another program's lock: 20 x 50 ms.
constexpr int kLockAttempts = 20;
constexpr useconds_t kLockPauseMicroseconds = 50'000;
}  // namespace

TableFile::~TableFile() { close(); }

int TableFile::open(const std::filesystem::path& path) {
  close();
  const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return errno;
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    const int code = errno;
    ::close(fd);
    return code;
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    return kNotARegularFile;
  }
  // Another copy of the program may be between its open and close; wait for
  // it, so that a lookup never sees half of its rewrite. A lookup is over in
  // a moment, but a copy whose user sits in the configuration editor holds
  // the table as long as the user types: after a while give up with the
  // lock's error, which the open-failure question shows with its retry.
  // The size is taken only once the lock is held.
  int locked = -1;
  for (int attempt = 0; attempt < kLockAttempts; ++attempt) {
    locked = ::flock(fd, LOCK_EX | LOCK_NB);
    if (locked == 0 || (errno != EWOULDBLOCK && errno != EINTR)) break;
    ::usleep(kLockPauseMicroseconds);
  }
  if (locked != 0 || ::fstat(fd, &st) != 0) {
    const int code = errno;
    ::close(fd);
    return code;
  }
  fd_ = fd;
  size_ = static_cast<std::uint64_t>(st.st_size);
  return 0;
}

void TableFile::close() {
  if (fd_ < 0) return;
  // Closing the descriptor also releases the lock.
  ::close(fd_);
  fd_ = -1;
  size_ = 0;
}

bool TableFile::read_at(std::uint64_t offset, std::span<std::uint8_t> bytes) const {
  if (fd_ < 0 || offset > size_ || bytes.size() > size_ - offset) return false;
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::pread(fd_, bytes.data() + done, bytes.size() - done,
                              static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

bool TableFile::replace(std::uint64_t offset, std::span<const std::uint8_t> old,
                        std::span<const std::uint8_t> fresh) {
  if (fd_ < 0 || old.size() != fresh.size()) return false;
  // One write of the whole span: the date and the number land together or
  // not at all, and the bytes between them are rewritten as they are.
  const ssize_t n = ::pwrite(fd_, fresh.data(), fresh.size(), static_cast<off_t>(offset));
  if (n != static_cast<ssize_t>(fresh.size())) {
    // A short or failed write may have changed a part of the span; put the
    // old bytes back so that the table stays as it was.
    if (n > 0) {
      ::pwrite(fd_, old.data(), static_cast<std::size_t>(n), static_cast<off_t>(offset));
      ::fsync(fd_);
    }
    return false;
  }
  return ::fsync(fd_) == 0;
}

TableDate today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (!::localtime_r(&now, &local)) return TableDate{};
  return TableDate{static_cast<std::uint8_t>(local.tm_year),
                   static_cast<std::uint8_t>(local.tm_mon + 1),
                   static_cast<std::uint8_t>(local.tm_mday)};
}

}  // namespace qox
