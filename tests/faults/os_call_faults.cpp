#include "os_call_faults.h"

#include <unistd.h>

extern "C" {
ssize_t __real_pwrite(int fd, const void* buffer, size_t count, off_t offset);
int __real_fsync(int fd);
ssize_t __wrap_pwrite(int fd, const void* buffer, size_t count, off_t offset);
int __wrap_fsync(int fd);
}

namespace qox::test {
namespace {

// The linker's wrappers are plain functions that get no context, so the
// plan in force has to be found here; only one lives at a time.
OsCallFaults* plan_in_force = nullptr;

}  // namespace

OsCallFaults::OsCallFaults() { plan_in_force = this; }
OsCallFaults::~OsCallFaults() { plan_in_force = nullptr; }

}  // namespace qox::test

using qox::test::FaultPlan;
using qox::test::plan_in_force;
using qox::test::FileCall;

ssize_t __wrap_pwrite(int fd, const void* buffer, size_t count, off_t offset) {
  if (plan_in_force == nullptr) return __real_pwrite(fd, buffer, count, offset);
  switch (plan_in_force->strike(FileCall::kPwrite)) {
    case FaultPlan::Strike::kNone: return __real_pwrite(fd, buffer, count, offset);
    case FaultPlan::Strike::kShortWrite: return __real_pwrite(fd, buffer, count / 2, offset);
    case FaultPlan::Strike::kFail: break;
  }
  return plan_in_force->fail();
}

int __wrap_fsync(int fd) {
  if (plan_in_force == nullptr || plan_in_force->strike(FileCall::kFsync) ==
                                      FaultPlan::Strike::kNone)
    return __real_fsync(fd);
  return plan_in_force->fail();
}
