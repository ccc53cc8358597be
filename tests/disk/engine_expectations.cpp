#include "engine_expectations.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

namespace qox::test {

namespace {

struct Run {
  std::uint8_t head;
  std::uint8_t first;
  std::uint8_t last;
  Content content;
};

constexpr Content B = Content::kBoot;
constexpr Content F = Content::kFatHead;
constexpr Content Z = Content::kZero;

// Boot, FAT copies, root directory: the write order per size type.
const std::vector<Run>& runs_of(int size_type) {
  static const std::array<std::vector<Run>, 4> kRuns{{
      {{0, 1, 1, B}, {0, 2, 2, F}, {0, 3, 3, Z}, {0, 4, 4, F}, {0, 5, 5, Z},  //
       {0, 6, 9, Z}, {1, 1, 3, Z}},
      {{0, 1, 1, B}, {0, 2, 2, F}, {0, 3, 4, Z}, {0, 5, 5, F}, {0, 6, 7, Z},  //
       {0, 8, 9, Z}, {1, 1, 5, Z}},
      {{0, 1, 1, B}, {0, 2, 2, F}, {0, 3, 8, Z}, {0, 9, 9, F}, {0, 10, 15, Z},  //
       {1, 1, 14, Z}},
      {{0, 1, 1, B}, {0, 2, 2, F}, {0, 3, 10, Z}, {0, 11, 11, F}, {0, 12, 18, Z}, {1, 1, 1, Z},
       {1, 2, 15, Z}},
  }};
  return kRuns.at(size_type - 1);
}

// The boot program and message byte for byte.
constexpr std::uint8_t kCode[] = {
    0xFA, 0xB8, 0x30, 0x00, 0x8E, 0xD0, 0xBC, 0xFC, 0x00, 0xFB, 0x0E, 0x1F, 0xBB, 0x07,
    0x00, 0xBE, 0x76, 0x7C, 0x90, 0x8A, 0x04, 0x46, 0x3C, 0x00, 0x74, 0x08, 0xB4, 0x0E,
    0x56, 0xCD, 0x10, 0x5E, 0xEB, 0xF1, 0xB4, 0x01, 0xCD, 0x16, 0x74, 0x06, 0xB4, 0x00,
    0xCD, 0x16, 0xEB, 0xF4, 0xB4, 0x00, 0xCD, 0x16, 0x33, 0xD2, 0xCD, 0x19};
const std::string kMessage = std::string("\r\n") + "WARNING: THIS DISK CAN'T BOOT." + "\r\n\n" +
                             "To make it bootable use DOS command SYS <drive:>" + "\r\n" +
                             "or format with DOS FORMAT <drive:> /S command." + "\r\n\n" +
                             "Change disk and strike any key ......." + "\r\n\n\n";

struct BpbValues {
  std::uint8_t sectors_per_cluster;
  std::uint16_t root_entries;
  std::uint16_t total_sectors;
  std::uint8_t descriptor;
  std::uint8_t sectors_per_fat;
  std::uint8_t sectors_per_track;
};
constexpr BpbValues kBpb[] = {
    {2, 112, 720, 0xFD, 2, 9},
    {2, 112, 1440, 0xF9, 3, 9},
    {1, 224, 2400, 0xF9, 7, 15},
    {1, 224, 2880, 0xF0, 9, 18},
};

void put16(Sector& s, std::size_t at, std::uint16_t v) {
  s[at] = v & 0xFF;
  s[at + 1] = v >> 8;
}

::testing::AssertionResult cells_are(const VideoMemory& video, int row, int first, int last,
                                     Cell expected) {
  for (int col = first; col <= last; ++col) {
    const Cell got = video.at(row, col);
    if (got != expected) {
      return ::testing::AssertionFailure()
             << "row " << row << " col " << col << ": char " << int(got.ch) << " attr "
             << int(got.attr) << ", expected char " << int(expected.ch) << " attr "
             << int(expected.attr);
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace

std::vector<ExpectedWrite> expected_system_area(int size_type, bool with_boot) {
  std::vector<ExpectedWrite> writes;
  for (const Run& run : runs_of(size_type)) {
    if (run.content == Content::kBoot && !with_boot) continue;
    for (int s = run.first; s <= run.last; ++s) {
      writes.push_back({run.head, static_cast<std::uint8_t>(s), run.content});
    }
  }
  return writes;
}

Sector expected_boot_sector(int size_type) {
  const BpbValues& v = kBpb[size_type - 1];
  Sector s{};
  s[0] = 0xEB;
  s[1] = 0x3E;
  s[2] = 0x90;
  const std::string_view oem = "QOXFMT11";
  std::copy(oem.begin(), oem.end(), s.begin() + 3);
  put16(s, 0x0B, 512);
  s[0x0D] = v.sectors_per_cluster;
  put16(s, 0x0E, 1);
  s[0x10] = 2;
  put16(s, 0x11, v.root_entries);
  put16(s, 0x13, v.total_sectors);
  s[0x15] = v.descriptor;
  put16(s, 0x16, v.sectors_per_fat);
  put16(s, 0x18, v.sectors_per_track);
  put16(s, 0x1A, 2);
  s[0x3F] = 0x90;
  std::copy(std::begin(kCode), std::end(kCode), s.begin() + 0x40);
  std::copy(kMessage.begin(), kMessage.end(), s.begin() + 0x76);
  s[0x1FE] = 0x55;
  s[0x1FF] = 0xAA;
  return s;
}

Sector expected_fat_head(std::uint8_t media_descriptor) {
  Sector s{};
  s[0] = media_descriptor;
  s[1] = 0xFF;
  s[2] = 0xFF;
  return s;
}

Sector expected_content(const ExpectedWrite& write, int size_type) {
  switch (write.content) {
    case Content::kBoot:
      return expected_boot_sector(size_type);
    case Content::kFatHead:
      return expected_fat_head(kSizes[size_type - 1].media_descriptor);
    case Content::kZero:
      break;
  }
  return Sector{};
}

std::vector<ExpectedWrite> recorded_writes(const FakeDisk& disk, int size_type) {
  std::vector<ExpectedWrite> writes;
  for (const RecordedCall& call : disk.calls_of(DiskCall::kWrite)) {
    EXPECT_EQ(call.cylinder, 0);
    ExpectedWrite write{call.head, call.sector, Content::kZero};
    bool known = false;
    for (Content content : {Content::kBoot, Content::kFatHead, Content::kZero}) {
      write.content = content;
      const Sector bytes = expected_content(write, size_type);
      if (std::equal(bytes.begin(), bytes.end(), call.data.begin(), call.data.end())) {
        known = true;
        break;
      }
    }
    EXPECT_TRUE(known) << "unexpected bytes written to head " << int(call.head) << " sector "
                       << int(call.sector);
    writes.push_back(write);
  }
  return writes;
}

::testing::AssertionResult shows_progress(const VideoMemory& video, int yellow) {
  // Row 20: cyan blocks with the labels in black on cyan.
  std::string labels(80, '\xDB');
  labels.replace(1, 2, "0%");
  labels.replace(20, 3, "25%");
  labels.replace(40, 3, "50%");
  labels.replace(60, 3, "75%");
  labels.replace(76, 4, "100%");
  for (int col = 0; col < 80; ++col) {
    const auto ch = static_cast<std::uint8_t>(labels[col]);
    const std::uint8_t attr = ch == 0xDB ? 0x03 : 0x30;
    if (auto r = cells_are(video, 20, col, col, Cell{ch, attr}); !r) return r;
  }
  if (auto r = cells_are(video, 21, 0, yellow - 1, Cell{0xDB, 0x0E}); !r) return r;
  return cells_are(video, 21, yellow, 79, Cell{0xDB, 0x01});
}

::testing::AssertionResult shows_wiped_progress_area(const VideoMemory& video) {
  for (int row : {20, 21}) {
    if (auto r = cells_are(video, row, 0, 79, Cell{0xB1, 0x0F}); !r) return r;
  }
  if (video.cursor_row() != 20 || video.cursor_col() != 0) {
    return ::testing::AssertionFailure()
           << "cursor at " << video.cursor_row() << "," << video.cursor_col();
  }
  // The wipe covers rows 20 and 21 only.
  if (auto r = cells_are(video, 19, 79, 79, Cell{}); !r) return r;
  return cells_are(video, 22, 0, 0, Cell{});
}

void PrintTo(const ExpectedWrite& write, std::ostream* os) {
  static constexpr const char* kNames[] = {"boot", "FAT head", "zero"};
  *os << "{head " << int(write.head) << " sector " << int(write.sector) << " "
      << kNames[static_cast<int>(write.content)] << "}";
}

void PrintTo(DiskCall kind, std::ostream* os) {
  static constexpr const char* kNames[] = {
      "reset",    "read",     "write",      "format track", "get drive parameters",
      "get disk type", "set media type", "is drive removable", "parameter table",
      "write char", "set cursor", "read ticks", "commit"};
  *os << kNames[static_cast<int>(kind)];
}

std::vector<DiskCall> kinds(const std::vector<RecordedCall>& calls) {
  std::vector<DiskCall> result;
  for (const RecordedCall& call : calls) result.push_back(call.kind);
  return result;
}

}  // namespace qox::test
