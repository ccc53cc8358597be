#pragma once
// The stand-in PC's machine: which BIOS drive is which kind of drive and
// where its diskette image lies, read from the command line. The formatter
// itself takes no arguments; these options belong to the machine it runs on.

#include <filesystem>
#include <string>
#include <vector>

namespace qox {

enum class DriveKind { k360K, k720K, k1_2M, k1_44M, kFixed };

struct DriveSpec {
  int bios_number = 0;           // 0..26
  std::filesystem::path image;   // the diskette image (unused for a fixed disk)
  DriveKind kind = DriveKind::k1_44M;
  bool operator==(const DriveSpec&) const = default;
};

struct MachineConfig {
  std::vector<DriveSpec> drives;  // in ascending BIOS drive number
  int track_time_ms = 0;          // how long every format track takes
};

// The default machine: drive 0 a 1.44M drive with fd0.img, drive 1 a 1.2M
// drive with fd1.img, drive 2 a fixed disk, all in the current folder.
MachineConfig default_machine();

struct ParsedOptions {
  enum class Action { kRun, kHelp, kVersion, kError };
  Action action = Action::kRun;
  MachineConfig config;
  std::string text;  // the usage, the version line or the one-line error
};

// Reads --drive N=PATH[,KIND], --track-time MS, --help, --version.
// Touches nothing on disk.
ParsedOptions parse_machine_options(int argc, const char* const argv[]);

}  // namespace qox
