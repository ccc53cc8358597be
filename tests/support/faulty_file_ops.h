#pragma once
// The image drives' file calls, forwarded to the OS but for the faults a
// test plans: open, pwrite, ftruncate and fdatasync are counted by kind and
// fail as the plan says.

#include "pc/file_ops.h"
#include "support/fault_plan.h"

namespace qox::test {

class FaultyFileOps : public FileOps, public FaultPlan {
 public:
  int open(const char* path, int flags, mode_t mode) override;
  ssize_t pwrite(int fd, const void* buffer, std::size_t count, off_t offset) override;
  int ftruncate(int fd, off_t length) override;
  int fdatasync(int fd) override;
};

}  // namespace qox::test
