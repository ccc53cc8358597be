// The physical limits the engine's figures are compared with: the same
// bytes written to a file of the same folder with as few calls as possible.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "bench_machine.h"
#include "bench_registry.h"
#include "disk/media_table.h"

namespace qox::bench {
namespace {

class RawFile {
 public:
  explicit RawFile(const std::filesystem::path& path)
      : fd_(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644)) {}
  ~RawFile() {
    if (fd_ >= 0) ::close(fd_);
  }
  RawFile(const RawFile&) = delete;
  RawFile& operator=(const RawFile&) = delete;

  bool write_at(std::span<const std::uint8_t> bytes, off_t offset) {
    return ::pwrite(fd_, bytes.data(), bytes.size(), offset) ==
           static_cast<ssize_t>(bytes.size());
  }
  bool sync() { return ::fdatasync(fd_) == 0; }

 private:
  int fd_;
};

// Writes bytes at offset and syncs once per iteration, into a file that
// already holds initial (as the engine overwrites an image of its size).
void measure_raw(benchmark::State& state, const std::filesystem::path& path,
                 std::span<const std::uint8_t> initial, std::span<const std::uint8_t> bytes,
                 off_t offset) {
  RawFile file(path);
  if (initial.empty() || !file.write_at(initial, 0) || !file.sync()) {
    state.SkipWithError("cannot lay down the file");
    return;
  }
  for (auto _ : state) {
    if (!file.write_at(bytes, offset) || !file.sync()) {
      state.SkipWithError("write failed");
      break;
    }
  }
}

void raw_image_write_bench(benchmark::State& state, BenchFolder& folder) {
  const int size_type = static_cast<int>(state.range(0));
  const std::vector<std::uint8_t>& image = folder.formatted_bytes(size_type);
  measure_raw(state, folder.image("raw-" + std::to_string(size_type) + ".img"), image, image, 0);
}

// The sectors a quick format writes: both FAT copies (each a head sector of
// media descriptor, FFh, FFh, then zero sectors) and the zeroed root
// directory. They lie back to back after the boot sector, one contiguous run.
std::vector<std::uint8_t> system_area_run(const MediaRow& row) {
  const std::size_t sectors = kFatCopies * row.sectors_per_fat + row.root_directory_sectors;
  std::vector<std::uint8_t> run(sectors * kSectorSize, 0);
  for (std::size_t copy = 0; copy < kFatCopies; ++copy) {
    std::uint8_t* head = run.data() + copy * row.sectors_per_fat * kSectorSize;
    head[0] = row.media_descriptor;
    head[1] = 0xFF;
    head[2] = 0xFF;
  }
  return run;
}

void raw_system_area_write_bench(benchmark::State& state, BenchFolder& folder) {
  const int size_type = static_cast<int>(state.range(0));
  const std::vector<std::uint8_t> run =
      system_area_run(*media_row(static_cast<std::uint8_t>(size_type)));
  measure_raw(state, folder.image("raw-system-area.img"), folder.formatted_bytes(size_type), run,
              off_t{kReservedSectors} * off_t{kSectorSize});
}

}  // namespace

void register_raw_write_benchmarks(BenchFolder& folder) {
  benchmark::RegisterBenchmark("BM_RawImageWrite", raw_image_write_bench, std::ref(folder))
      ->DenseRange(1, 4);
  benchmark::RegisterBenchmark("BM_RawSystemAreaWrite", raw_system_area_write_bench,
                               std::ref(folder))
      ->Arg(4);
}

}  // namespace qox::bench
