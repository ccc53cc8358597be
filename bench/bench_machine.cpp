#include "bench_machine.h"

#include <array>

#include "support/temp_dir.h"

namespace qox::bench {

DriveKind kind_for_size(int size_type) {
  switch (size_type) {
    case 1: return DriveKind::k360K;
    case 2: return DriveKind::k720K;
    case 3: return DriveKind::k1_2M;
    default: return DriveKind::k1_44M;
  }
}

MachineConfig BenchMachine::machine(DriveKind kind, const std::filesystem::path& image) {
  MachineConfig config;
  config.drives.push_back(DriveSpec{0, image, kind});
  return config;
}

BenchMachine::BenchMachine(DriveKind kind, const std::filesystem::path& image)
    : pc_(machine(kind, image), video_, clock_), engine_(pc_) {
  clock_.set_ticks_per_read(1);
}

std::int16_t full_format(BenchMachine& machine, int size_type) {
  const std::array<Value, 2> args{0.0, static_cast<double>(size_type)};
  return machine.engine().DBFORMAT(Values(args));
}

const std::vector<std::uint8_t>& BenchFolder::formatted_bytes(int size_type) {
  auto [place, fresh] = formatted_.try_emplace(size_type);
  if (fresh) {
    const std::filesystem::path scratch = image("scratch-" + std::to_string(size_type) + ".img");
    BenchMachine machine(kind_for_size(size_type), scratch);
    if (full_format(machine, size_type) == 0) place->second = test::read_file(scratch);
    std::filesystem::remove(scratch);
  }
  return place->second;
}

}  // namespace qox::bench
