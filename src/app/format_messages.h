#pragma once
// The format dialogue's texts as data: the already-formatted menu, the BIOS
// error texts, the size labels and the full-format result table that turns
// each DBFORMAT result code into its message box.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qox {

// The already-formatted menu lines, 47 characters each.
inline constexpr std::array<std::string_view, 6> kFMTMSG = {
    "DISK IS ALREADY FORMATED AND MAY CONTAIN FILES.",
    "FORMAT OPTIONS:                                ",
    "1. QUICK FORMAT --> WRITES A BLANK DIR         ",
    "2. FULL FORMAT  --> ERASES ALL DATA ON DISK    ",
    "3. QUIT ----------> RETURN TO MAIN MENU        ",
    "   RETURN/ENTER = TRY ANOTHER DISK             ",
};

// The BIOS error texts: entry k (0-based) names result code k - 17 for
// k = 0..8 (-17..-9); entry 9 names -7.
inline constexpr std::array<std::string_view, 10> kFMTERR = {
    "DISK DRIVE NOT READY",
    "SEEK FAILURE",
    "CONTROLLER FAILURE",
    "DATA ERROR (CRC FAILED) ON DISK",
    "ATTEMPT TO DMA ACROSS 64K BOUNDRY",
    "DMA OVERRUN",
    "SECTOR NOT FOUND",
    "WRITE PROTECT ERROR",
    "ADRESS MARK NOT FOUND",
    "BAD COMMAND PASSED TO DRIVER",
};

// The label of size type 1..4 shown in the formatting box.
inline constexpr std::array<std::string_view, 4> kSizeLabels = {"360K", "720K", "1.2 Mb", "1.44Mb"};
inline constexpr std::string_view kInvalidSizeLabel = " INVALID DRIVE SIZE";

// What the dialogue does after a failure box has been shown and the
// background repainted.
enum class AfterFailure { kReturn, kNextDiskette };

// A failure box: the lines (colour "W+/R+", 10 seconds) and what follows.
struct FailureBox {
  std::vector<std::string> lines;
  AfterFailure after = AfterFailure::kReturn;
};

inline constexpr double kFailureBoxSeconds = 10;

// The box for a full-format result. Every code but 0 is a failure: the
// codes of the result table get their own texts, any other code (positive,
// below -17, or kFormatFailedWithoutStatus) a box that names it, so that no
// failure is taken for a success. 0 gives nothing.
std::optional<FailureBox> full_format_failure(std::int16_t code);

// The box for a quick-format result: -5 and -6 as the full format shows
// them, nothing for every other code.
std::optional<FailureBox> quick_format_failure(std::int16_t code);

}  // namespace qox
