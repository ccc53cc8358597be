#pragma once
// A forwarding wrapper around the image drives' file calls: every call goes
// to the OS, but pwrite, ftruncate and fdatasync are counted and fail as the
// fault plan says.

#include "fault_plan.h"
#include "pc/file_ops.h"

namespace qox::test {

class CountingFileOps : public FileOps, public FaultPlan {
 public:
  ssize_t pwrite(int fd, const void* buffer, std::size_t count, off_t offset) override {
    switch (strike(WriteCall::kPwrite)) {
      case Strike::kNone: return FileOps::pwrite(fd, buffer, count, offset);
      case Strike::kShortWrite: return FileOps::pwrite(fd, buffer, count / 2, offset);
      case Strike::kFail: break;
    }
    return fail();
  }
  int ftruncate(int fd, off_t length) override {
    return strike(WriteCall::kFtruncate) == Strike::kNone ? FileOps::ftruncate(fd, length)
                                                          : fail();
  }
  int fdatasync(int fd) override {
    return strike(WriteCall::kFdatasync) == Strike::kNone ? FileOps::fdatasync(fd) : fail();
  }
};

}  // namespace qox::test
