/*
 * Runs the program on scripted keys and a fake disk, and checks what the screen showed along the
 * way. Keyboard reads record sights, a picture with its time, and the disk watches their number to
 * pick the moments at which it keeps a picture of its own. Box checks work out the expected place
 * from the lines alone and compare cells, printing the whole screen on failure. The constructor
 * prepares the drive table and disk answers, which run() then relies on.
 */
#include "app/app_harness.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace qox::test {

namespace {
constexpr std::uint8_t kFrameTopLeft = 0xDA;  // ┌
constexpr int kMaxLineShown = 65;
}  // namespace

// Stops at the right edge, so the result can be shorter than length; a comparison with the full
// text then fails.
std::string text_at(const VideoMemory& picture, int row, int col, std::size_t length) {
  std::string text;
  for (std::size_t k = 0; k < length && col + static_cast<int>(k) < kScreenCols; ++k)
    text += static_cast<char>(picture.at(row, col + static_cast<int>(k)).ch);
  return text;
}

::testing::AssertionResult shows_box(const VideoMemory& picture, const Box& box) {
  // The centring rule, worked out here on its own: W = min(M + 10, 77) with
  // M at least 10, top row 11 - round(L / 2), line i on row top + 1 + i at
  // column (80 - its length) / 2.
  const int lines = static_cast<int>(box.lines.size());
  std::size_t longest = 10;
  for (const auto& line : box.lines) longest = std::max(longest, line.size());
  const int width = std::min(static_cast<int>(longest) + 10, 77);
  // Adding 1 before halving rounds odd counts up: three lines give top 11 - 2 = 9 and text on rows
  // 11 to 13.
  const int top = 11 - (lines + 1) / 2;
  const int left = (kScreenCols - width) / 2;
  if (picture.at(top, left).ch != kFrameTopLeft || picture.at(top, left).attr != box.attr)
    return ::testing::AssertionFailure()
           << "no box frame at row " << top << ", column " << left << "; the picture:\n"
           << picture_text(picture);
  for (int i = 0; i < lines; ++i) {
    const std::string& line = box.lines[static_cast<std::size_t>(i)];
    const int row = top + 2 + i;
    const int col = (kScreenCols - static_cast<int>(line.size())) / 2;
    // A longer line is still centred by its full length, but only its first 65 characters are
    // compared: 70 characters start at column 5.
    const std::string shown = line.substr(0, kMaxLineShown);
    if (text_at(picture, row, col, shown.size()) != shown ||
        picture.at(row, std::max(col, 0)).attr != box.attr)
      return ::testing::AssertionFailure() << "line \"" << line << "\" not at row " << row
                                           << ", column " << col << "; the picture:\n"
                                           << picture_text(picture);
  }
  return ::testing::AssertionSuccess();
}

std::string picture_text(const VideoMemory& picture) {
  std::string text;
  for (int row = 0; row < kScreenRows; ++row) {
    std::string line = picture.row_text(row);
    // The background shade as a plain character, to keep messages readable.
    std::replace(line.begin(), line.end(), '\xB1', '.');
    text += line + "\n";
  }
  return text;
}

std::optional<int> WaitWatchingKeyboard::read_key(int wait_ms) {
  // A timed wait polls the keyboard many times, so an unchanged picture is recorded once. After a
  // key was delivered the next read starts a new wait and is recorded even if the screen looks the
  // same.
  if (key_given_ || sights_.empty() || !(sights_.back().picture == video_))
    sights_.push_back(Sight{video_, clock_.time_of_day()});
  const auto key = keys_.read_key(wait_ms);
  key_given_ = key.has_value();
  return key;
}

void WatchingDisk::write_char_and_attribute(std::uint8_t ch, std::uint8_t attr,
                                            std::uint16_t count) {
  // Only the first write after new sights keeps a picture, taken before the write is passed on;
  // further writes add none until the keyboard records again.
  if (keys_.sights().size() != sights_seen_) {
    sights_seen_ = keys_.sights().size();
    pictures_.push_back(video_);
  }
  FakeDisk::write_char_and_attribute(ch, attr, count);
}

FixtureTable test_drive_table() {
  FixtureTable table;
  table.fields = drive_fields();
  table.rows = {{{"A", "0"}}, {{"B", "1"}},  {{"C", "2"}},  {{"A", "5"}},
                {{"E", ""}},  {{"F", "15"}}, {{"G", "27"}}, {{"H", "3"}}};
  return table;
}

AppHarness::AppHarness(const std::optional<FixtureTable>& table) {
  // With no table given, DRIVES.DBF is not written.
  if (table) write_file(dir / "DRIVES.DBF", build_table(*table));
  // BIOS drive 2 is the fixed disk (DOS drive 3), BIOS drive 3 is absent.
  disk.set_removable_answer(3, 1);
  disk.set_disk_type(3, 0);
  // The quick format pauses on the tick count: let it move.
  disk_clock.set_ticks_per_read(1);
}

void AppHarness::run() {
  app.FMT_1();
  // A leftover key means the program ended before asking for all the script holds.
  EXPECT_TRUE(keys.empty()) << "keys left in the script";
}

// Stores the count low byte first at offsets 19 and 20, so 2880 (0x0B40) becomes 0x40, 0x0B; the
// rest of the sector stays zero.
void put_boot_sector(FakeDisk& disk, std::uint8_t drive, std::uint16_t total_sectors) {
  std::array<std::uint8_t, kSectorSize> sector{};
  sector[19] = static_cast<std::uint8_t>(total_sectors & 0xFF);
  sector[20] = static_cast<std::uint8_t>(total_sectors >> 8);
  disk.put_sector(drive, 0, 0, 1, sector);
}

}  // namespace qox::test
