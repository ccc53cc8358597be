// libFuzzer target: the checks of test::drive_table_case (tests/faults/fuzz_cases.h)
// on every input; a broken promise stops the fuzzer with the input saved.

#include <cstddef>
#include <cstdint>

#include "fuzz_cases.h"
#include "support/temp_dir.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const qox::test::TempDir folder;
  if (!qox::test::drive_table_case({data, size}, folder.path())) __builtin_trap();
  return 0;
}
