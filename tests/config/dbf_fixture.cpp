/*
 * Builds a DBF table in memory as the bytes of the file: a 32-byte header, one 32-byte descriptor
 * per field, an end mark, then fixed-width records. The lengths in the header are worked out from
 * the fields first, so header and records agree. A test that wants a broken table changes the
 * finished bytes with patch, which corrects nothing else.
 */
#include "config/dbf_fixture.h"

#include <stdexcept>

namespace qox::test {
namespace {

// Appends the low byte first: 97 in two bytes becomes 61h 00h.
void put(Bytes& bytes, std::uint32_t value, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

std::string padded(const FixtureField& field, const std::string& value) {
  if (value.size() > static_cast<std::size_t>(field.width))
    throw std::invalid_argument("fixture value wider than its field: " + value);
  // With width 2, the number "0" becomes " 0", and an empty value becomes all spaces.
  const std::string pad(field.width - value.size(), ' ');
  return field.type == 'N' ? pad + value : value + pad;
}

}  // namespace

Bytes build_table(const FixtureTable& table) {
  // Starts at 1 for the deletion mark before each record; the drive fields give 1 + 1 + 2 = 4.
  int record_length = 1;
  for (const auto& field : table.fields) record_length += field.width;
  const std::size_t header_length = 32 + 32 * table.fields.size() + 1;

  Bytes bytes;
  bytes.push_back(0x03);  // dBASE III without memo
  bytes.push_back(table.years_since_1900);
  bytes.push_back(table.month);
  bytes.push_back(table.day);
  put(bytes, static_cast<std::uint32_t>(table.rows.size()), 4);
  put(bytes, static_cast<std::uint32_t>(header_length), 2);
  put(bytes, static_cast<std::uint32_t>(record_length), 2);
  bytes.resize(32, 0);

  for (const auto& field : table.fields) {
    Bytes descriptor(32, 0);
    // The name must stay within 10 characters, so that a zero byte ends it before the type at byte
    // 11.
    std::copy(field.name.begin(), field.name.end(), descriptor.begin());
    descriptor[11] = static_cast<std::uint8_t>(field.type);
    descriptor[16] = static_cast<std::uint8_t>(field.width);
    descriptor[17] = static_cast<std::uint8_t>(field.decimals);
    bytes.insert(bytes.end(), descriptor.begin(), descriptor.end());
  }
  bytes.push_back(0x0D);

  for (const auto& row : table.rows) {
    if (row.values.size() != table.fields.size())
      throw std::invalid_argument("fixture row without one value per field");
    // Deleted rows keep their place and are included in the header's record count.
    bytes.push_back(row.deleted ? '*' : ' ');
    for (std::size_t i = 0; i < row.values.size(); ++i) {
      const std::string value = padded(table.fields[i], row.values[i]);
      bytes.insert(bytes.end(), value.begin(), value.end());
    }
  }
  bytes.push_back(0x1A);
  return bytes;
}

std::vector<FixtureField> drive_fields() {
  return {{"DRIVE_L", 'C', 1}, {"DRIVE_N", 'N', 2}};
}

FixtureTable delivered_drives_table() {
  // BIOS drives 0 and 1 are the stand-in PC's two diskette drives, 2 its
  // fixed disk. The date is fixed so that the file can be made again
  // byte for byte.
  FixtureTable table;
  table.fields = drive_fields();
  table.rows = {{{"A", "0"}}, {{"B", "1"}}, {{"C", "2"}}};
  table.years_since_1900 = 125;
  table.month = 1;
  table.day = 1;
  return table;
}

void patch(Bytes& bytes, std::size_t offset, std::uint32_t value, std::size_t size) {
  // Overwrites in place and never grows the table; at() throws when the range passes the end.
  for (std::size_t i = 0; i < size; ++i) bytes.at(offset + i) = static_cast<std::uint8_t>(value >> (8 * i));
}

}  // namespace qox::test
