#pragma once
// The error codes the open-failure line shows when a file opens but cannot be
// the drive table. Both lie above every operating-system error code.

namespace qox {

// Not a regular file, or not a whole, consistent DBF table.
inline constexpr int kNotATableCode = 900;
// A table without a character field DRIVE_L and a numeric field DRIVE_N with
// no decimals.
inline constexpr int kNoDriveFieldsCode = 901;

}  // namespace qox
