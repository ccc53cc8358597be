/*
 * Counts OS calls by kind and tells the caller whether the planned fault strikes the current one.
 * On kFail the caller returns what fail() gives, with errno already set.
 */
#include "support/fault_plan.h"

#include <cstring>

namespace qox::test {

std::string describe(const InjectedFault& fault) {
  static constexpr const char* kNames[] = {"open", "open for writing", "pwrite",
                                           "ftruncate", "fdatasync", "fsync"};
  const std::string how = fault.error == 0 ? "short write" : std::strerror(fault.error);
  return std::string(kNames[static_cast<int>(fault.call)]) + " #" + std::to_string(fault.nth) +
         ": " + how + (fault.lasting ? ", lasting" : ", once");
}

int FaultPlan::calls(FileCall call) const {
  const auto found = counts_.find(call);
  return found == counts_.end() ? 0 : found->second;
}

FaultPlan::Strike FaultPlan::strike(FileCall call) {
  const int n = ++counts_[call];
  if (!fault_ || fault_->call != call) return Strike::kNone;
  if (n == fault_->nth) return fault_->error == 0 ? Strike::kShortWrite : Strike::kFail;
  // With nth 3, error 0 and lasting set, call 3 is a short write and call 4 onward fails; fail()
  // then reports EIO, since the plan holds no errno.
  return fault_->lasting && n > fault_->nth ? Strike::kFail : Strike::kNone;
}

int FaultPlan::fail() const {
  errno = fault_ && fault_->error != 0 ? fault_->error : EIO;
  return -1;
}

}  // namespace qox::test
