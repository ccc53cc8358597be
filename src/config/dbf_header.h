#pragma once
// The layout of a DBF (dBASE III) table and the check that a file holds one
// whole, consistent table before the DBF library is handed the file.
//
// A table is a 32-byte file header, one 32-byte descriptor per field, the
// field terminator 0Dh, then record_count records of record_length bytes:
// a deletion mark and the fields in descriptor order.

#include <cstddef>
#include <cstdint>
#include <span>

namespace qox::dbf {

// File header, byte offsets.
inline constexpr std::size_t kFileHeaderSize = 32;
inline constexpr std::size_t kDateOffset = 1;          // years since 1900, month, day
inline constexpr std::size_t kRecordCountOffset = 4;   // 32-bit little endian
inline constexpr std::size_t kHeaderLengthOffset = 8;  // 16-bit little endian
inline constexpr std::size_t kRecordLengthOffset = 10; // 16-bit little endian

// Field descriptor, byte offsets within its 32 bytes.
inline constexpr std::size_t kDescriptorSize = 32;
inline constexpr std::size_t kFieldWidthOffset = 16;

inline constexpr std::uint8_t kFieldTerminator = 0x0D;
inline constexpr std::size_t kDeletionMarkSize = 1;

// What the file header says of the table's shape.
struct Shape {
  std::uint32_t header_length = 0;
  std::uint32_t record_length = 0;
  std::uint32_t record_count = 0;
};

// Reads the shape from the file header; header must hold kFileHeaderSize
// bytes.
Shape read_shape(std::span<const std::uint8_t> header);

// True when header (the file's first header_length bytes, or all of a
// shorter file) and file_size describe a whole table: the header and every
// record inside the file, a record at least a deletion mark long, the field
// terminator inside the header, and the field widths plus the deletion mark
// adding up to the record length.
bool is_whole_table(std::span<const std::uint8_t> header, std::uint64_t file_size);

}  // namespace qox::dbf
