#pragma once
// What the fuzzers check of one input, shared with the regression test that
// replays every input that ever failed a check (fuzz_inputs/) or seeds the
// fuzzers (fuzz/seeds/).

#include <cstdint>
#include <filesystem>
#include <span>

namespace qox::test {

// The input as the drive table DRIVES.DBF in folder: open (a table that
// does not open is answered N), find row A, read it, set its number, close.
// True when it ended without a crash and a number that set_number stored is
// read back by the next lookup.
bool drive_table_case(std::span<const std::uint8_t> input, const std::filesystem::path& folder);

// The input as a diskette image in folder: byte 0 chooses the image's
// length (bits 0-2: 0..3 one of the four diskette sizes, the bytes that
// follow cut or padded with zeros to it; 4..7 the bytes as they are), the
// drive kind (bits 3-4) and the size type of the quick format (bits 5-7, so
// that bad ones come too); the image is the rest. Runs DBDCHECK, QUICKFMT
// and DBDCHECK through a stand-in PC that reaches the image through the OS.
// True when every result is one its function promises and a quick format
// that succeeded left the probe's answer as it was.
bool disk_image_case(std::span<const std::uint8_t> input, const std::filesystem::path& folder);

}  // namespace qox::test
