/*
 * Checks a table's header bytes against the file size. is_whole_table decodes the shape, bounds it
 * by the file, then walks the field descriptors; the later steps rely on the earlier bounds.
 */
#include "config/dbf_header.h"

#include <optional>

namespace qox::dbf {
namespace {

std::uint32_t little_endian(std::span<const std::uint8_t> bytes, std::size_t offset,
                            std::size_t size) {
  std::uint32_t value = 0;
  // Runs from the last byte down, so 41h 01h gives 0141h, 321.
  for (std::size_t i = size; i-- > 0;) value = (value << 8) | bytes[offset + i];
  return value;
}

// The sum of the field widths, or nothing when no terminator follows the
// descriptors inside the header.
std::optional<std::uint64_t> field_widths(std::span<const std::uint8_t> header) {
  std::uint64_t sum = 0;
  for (std::size_t at = kFileHeaderSize; at < header.size(); at += kDescriptorSize) {
    // Tested before the size check, since the terminator may be the header's last byte.
    if (header[at] == kFieldTerminator) return sum;
    if (at + kDescriptorSize > header.size()) return std::nullopt;
    sum += header[at + kFieldWidthOffset];
  }
  return std::nullopt;
}

}  // namespace

Shape read_shape(std::span<const std::uint8_t> header) {
  return Shape{little_endian(header, kHeaderLengthOffset, 2),
               little_endian(header, kRecordLengthOffset, 2),
               little_endian(header, kRecordCountOffset, 4)};
}

bool is_whole_table(std::span<const std::uint8_t> header, std::uint64_t file_size) {
  if (header.size() < kFileHeaderSize) return false;
  const Shape shape = read_shape(header);
  if (shape.header_length > file_size || shape.header_length > header.size()) return false;
  if (shape.record_length < kDeletionMarkSize) return false;
  const std::uint64_t records =
      std::uint64_t{shape.record_count} * std::uint64_t{shape.record_length};
  // The product is 64-bit so it cannot overflow, and header_length was bounded above, so the
  // subtraction cannot wrap.
  if (records > file_size - shape.header_length) return false;
  // A header_length of 32 or less leaves no descriptor area, hence no widths.
  const auto widths = field_widths(header.first(shape.header_length));
  // Widths 1 and 3 require a record length of 5.
  return widths && *widths + kDeletionMarkSize == shape.record_length;
}

}  // namespace qox::dbf
