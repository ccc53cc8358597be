// Every input that ever failed a fuzzer's checks (fuzz_inputs/) and every
// seed of the fuzzers, replayed through the same checks in the plain and
// the sanitizer build.

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "fuzz_cases.h"
#include "support/temp_dir.h"

namespace qox {
namespace {

namespace fs = std::filesystem;

using Case = bool (*)(std::span<const std::uint8_t>, const fs::path&);

// Replays the inputs of one fuzzer; how many there were.
int replay(const std::string& fuzzer, Case check) {
  test::TempDir folder;
  int inputs = 0;
  for (const char* root : {QOX_FUZZ_INPUTS, QOX_FUZZ_SEEDS}) {
    const fs::path folder_of_inputs = fs::path(root) / fuzzer;
    if (!fs::is_directory(folder_of_inputs)) continue;
    for (const auto& entry : fs::directory_iterator(folder_of_inputs)) {
      SCOPED_TRACE(entry.path().string());
      EXPECT_TRUE(check(test::read_file(entry.path()), folder.path()));
      ++inputs;
    }
  }
  return inputs;
}

TEST(FuzzInputs, DiskImageInputsKeepTheEnginesPromises) {
  EXPECT_GT(replay("fuzz_disk_image", test::disk_image_case), 0);
}

TEST(FuzzInputs, DriveTableInputsKeepTheTablesPromises) {
  EXPECT_GT(replay("fuzz_drive_table", test::drive_table_case), 0);
}

}  // namespace
}  // namespace qox
