#pragma once
// Which OS call of a test run fails, and how: the calls are counted by kind,
// and the k-th call of one kind fails once, or from then on, the way a full
// disk, a failing device or a read-only file system does.

#include <sys/types.h>

#include <cerrno>
#include <map>
#include <optional>
#include <string>

namespace qox::test {

// kOpen counts every open; an open that asks for write access is also a
// kOpenForWriting, and only those are struck when that kind is planned.
enum class FileCall { kOpen, kOpenForWriting, kPwrite, kFtruncate, kFdatasync, kFsync };

struct InjectedFault {
  FileCall call = FileCall::kPwrite;
  int nth = 1;  // counted from 1, per kind
  // The errno the call fails with. 0 (pwrite only): the call writes half of
  // what it was given and reports that, a short write.
  int error = ENOSPC;
  // A lasting fault fails every later call of the kind too (a disk stays
  // full; after a short write the device fails with EIO); a passing one
  // strikes the nth call alone.
  bool lasting = true;
};

std::string describe(const InjectedFault& fault);

class FaultPlan {
 public:
  void inject(const InjectedFault& fault) { fault_ = fault; }
  int calls(FileCall call) const;

  // What a call of kind `call` is to do once counted.
  enum class Strike { kNone, kShortWrite, kFail };
  Strike strike(FileCall call);
  // Sets errno for a call struck with kFail and returns -1.
  int fail() const;

 private:
  std::map<FileCall, int> counts_;
  std::optional<InjectedFault> fault_;
};

}  // namespace qox::test
