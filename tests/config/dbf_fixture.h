#pragma once
// Builds DBF tables byte by byte, written out from the published layout
// rather than from the code under test, so that tests can make sound tables,
// tables with extra fields and deleted rows, and broken ones.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_dir.h"  // read_file, write_file

namespace qox::test {

using Bytes = std::vector<std::uint8_t>;

struct FixtureField {
  std::string name;  // up to 10 characters
  char type;         // 'C', 'N', ...
  int width;
  int decimals = 0;
};

struct FixtureRow {
  // One value per field, padded to the field's width by the builder:
  // character fields on the right, numeric fields on the left.
  std::vector<std::string> values;
  bool deleted = false;
};

struct FixtureTable {
  std::vector<FixtureField> fields;
  std::vector<FixtureRow> rows;
  std::uint8_t years_since_1900 = 99;
  std::uint8_t month = 12;
  std::uint8_t day = 31;
};

// The file: header, descriptors, 0Dh, records, 1Ah.
Bytes build_table(const FixtureTable& table);

// The two fields the drive table needs, DRIVE_L C(1) and DRIVE_N N(2,0).
std::vector<FixtureField> drive_fields();
// The table delivered with the system in data/DRIVES.DBF.
FixtureTable delivered_drives_table();

// Offsets of the file header the tests patch.
inline constexpr std::size_t kFixtureRecordCount = 4;
inline constexpr std::size_t kFixtureHeaderLength = 8;
inline constexpr std::size_t kFixtureRecordLength = 10;
inline constexpr std::size_t kFixtureFirstDescriptor = 32;
// Stores a little-endian number of size bytes at offset.
void patch(Bytes& bytes, std::size_t offset, std::uint32_t value, std::size_t size);

}  // namespace qox::test
