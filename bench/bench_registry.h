#pragma once
// The benchmark groups of qoxfmt_bench, registered against one folder that
// outlives the run.

#include "bench_machine.h"

namespace qox::bench {

// BM_FullFormat/1..4, BM_QuickFormat/4, BM_DiskCheck.
void register_format_benchmarks(BenchFolder& folder);
// BM_RawImageWrite/1..4, BM_RawSystemAreaWrite/4.
void register_raw_write_benchmarks(BenchFolder& folder);

}  // namespace qox::bench
