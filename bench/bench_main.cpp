// qoxfmt_bench: the engine's formats through the real image drives beside
// the raw writes of the same bytes, all in one temporary folder.

#include <benchmark/benchmark.h>

#include "bench_registry.h"
#include "support/temp_dir.h"

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  qox::test::TempDir folder;
  qox::bench::BenchFolder images(folder.path());
  qox::bench::register_format_benchmarks(images);
  qox::bench::register_raw_write_benchmarks(images);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
