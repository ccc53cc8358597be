// The engine's calls through the real image drives: full format of every
// size, quick format and the already-formatted probe of a 1.44M image.

#include <benchmark/benchmark.h>

#include <array>
#include <functional>
#include <string>

#include "alloc_counter.h"
#include "bench_machine.h"
#include "bench_registry.h"

namespace qox::bench {
namespace {

// The engine call under measurement: its result, with the allocations it
// made added to allocations.
template <class Call>
std::int16_t counted(std::uint64_t& allocations, Call&& call) {
  const std::uint64_t before = allocations_so_far();
  const std::int16_t result = call();
  allocations += allocations_so_far() - before;
  return result;
}

void report_allocations(benchmark::State& state, std::uint64_t allocations) {
  state.counters["allocs"] =
      benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}

// Runs call once per iteration; every result must be expected.
template <class Call>
void measure(benchmark::State& state, std::int16_t expected, const char* what, Call&& call) {
  std::uint64_t allocations = 0;
  for (auto _ : state) {
    if (counted(allocations, call) != expected) {
      state.SkipWithError(what);
      break;
    }
  }
  report_allocations(state, allocations);
}

void full_format_bench(benchmark::State& state, BenchFolder& folder) {
  const int size_type = static_cast<int>(state.range(0));
  BenchMachine machine(kind_for_size(size_type),
                       folder.image("full-" + std::to_string(size_type) + ".img"));
  // A first, untimed run lays the image down, so that every measured run
  // overwrites an image of its own size, as the raw write does.
  if (full_format(machine, size_type) != 0) {
    state.SkipWithError("DBFORMAT failed");
    return;
  }
  measure(state, 0, "DBFORMAT failed", [&] { return full_format(machine, size_type); });
}

void quick_format_bench(benchmark::State& state, BenchFolder& folder) {
  const int size_type = static_cast<int>(state.range(0));
  BenchMachine machine(kind_for_size(size_type), folder.image("quick.img"));
  if (full_format(machine, size_type) != 0) {
    state.SkipWithError("DBFORMAT failed");
    return;
  }
  const std::array<Value, 2> args{0.0, static_cast<double>(size_type)};
  measure(state, 0, "QUICKFMT failed", [&] { return machine.engine().QUICKFMT(Values(args)); });
}

void disk_check_bench(benchmark::State& state, BenchFolder& folder) {
  constexpr int kSize144 = 4;
  BenchMachine machine(kind_for_size(kSize144), folder.image("check.img"));
  if (full_format(machine, kSize144) != 0) {
    state.SkipWithError("DBFORMAT failed");
    return;
  }
  const std::array<Value, 1> args{0.0};
  measure(state, kSize144, "DBDCHECK did not find 1.44M",
          [&] { return machine.engine().DBDCHECK(Values(args)); });
}

}  // namespace

void register_format_benchmarks(BenchFolder& folder) {
  benchmark::RegisterBenchmark("BM_FullFormat", full_format_bench, std::ref(folder))
      ->DenseRange(1, 4);
  benchmark::RegisterBenchmark("BM_QuickFormat", quick_format_bench, std::ref(folder))->Arg(4);
  benchmark::RegisterBenchmark("BM_DiskCheck", disk_check_bench, std::ref(folder));
}

}  // namespace qox::bench
