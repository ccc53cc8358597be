#pragma once
// What the benchmarks share: the temporary folder every image lies in (one
// folder, so the engine and the raw writes meet the same file system), and a
// stand-in PC with one diskette drive over an image there.

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "disk/disk_engine.h"
#include "pc/machine_options.h"
#include "pc/stand_in_pc.h"
#include "pc/video_memory.h"
#include "support/fake_clock.h"

namespace qox::bench {

// The drive kind whose own size is size_type (1..4).
DriveKind kind_for_size(int size_type);

// The drive of BIOS number 0 over image, with a clock that moves one tick at
// every read, so that the quick format's one-second pause ends at once.
class BenchMachine {
 public:
  BenchMachine(DriveKind kind, const std::filesystem::path& image);
  DiskEngine& engine() { return engine_; }

 private:
  static MachineConfig machine(DriveKind kind, const std::filesystem::path& image);

  VideoMemory video_;
  test::FakeClock clock_;
  StandInPc pc_;
  DiskEngine engine_;
};

class BenchFolder {
 public:
  explicit BenchFolder(std::filesystem::path root) : root_(std::move(root)) {}

  std::filesystem::path image(const std::string& name) const { return root_ / name; }
  // The bytes a full format of size_type leaves in an image, made once by
  // the engine in a scratch image of this folder; empty if it failed.
  const std::vector<std::uint8_t>& formatted_bytes(int size_type);

 private:
  std::filesystem::path root_;
  std::map<int, std::vector<std::uint8_t>> formatted_;
};

// A full format of size_type through machine's drive 0; the engine's code.
std::int16_t full_format(BenchMachine& machine, int size_type);

}  // namespace qox::bench
