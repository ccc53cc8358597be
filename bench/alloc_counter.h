#pragma once
// Counts the heap allocations the program makes, so that a benchmark can
// report how many an engine call made. The count comes from a replacement of
// the global operator new (alloc_counter.cpp), the one place where a
// program-wide counter cannot be avoided: operator new has no object to
// report to.

#include <cstdint>

namespace qox::bench {

// Allocations through operator new (every form) since the program started.
std::uint64_t allocations_so_far();

}  // namespace qox::bench
