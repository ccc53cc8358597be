#pragma once
// Faults for code whose OS calls have no seam of their own (the drive
// table's file): test_faults is linked with --wrap=pwrite and --wrap=fsync,
// so every pwrite and fsync of the program passes through here. While an
// OsCallFaults lives they are counted and fail as its plan says; otherwise
// they go straight to the OS.

#include "support/fault_plan.h"

namespace qox::test {

class OsCallFaults : public FaultPlan {
 public:
  OsCallFaults();
  ~OsCallFaults();
  OsCallFaults(const OsCallFaults&) = delete;
  OsCallFaults& operator=(const OsCallFaults&) = delete;
};

}  // namespace qox::test
