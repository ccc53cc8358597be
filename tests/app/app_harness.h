#pragma once
// The application flow against fakes: scripted keys, a hand-stepped clock, a
// fake disk under the real engine, a real console over a video memory and a
// real drive table over a DBF file written by the test. Every wait for a key
// is watched: the picture at its start is kept, so a test can say which box
// the user was looking at when they pressed each key.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/formatter.h"
#include "config/dbf_fixture.h"
#include "support/fake_clock.h"
#include "support/fake_disk.h"
#include "support/scripted_keyboard.h"
#include "support/temp_dir.h"

namespace qox::test {

// A box as the dialog boxes place it: its colour attribute and its lines.
struct Box {
  std::uint8_t attr;
  std::vector<std::string> lines;
};

inline constexpr std::uint8_t kBlue = 0x1F;  // "W+/B+"
inline constexpr std::uint8_t kRed = 0x4F;   // "W+/R+"

// Whether the picture shows the box exactly where the centring rule puts it:
// every line (leading and trailing spaces included) at its row and column in
// the box colour, and the frame's top-left corner.
::testing::AssertionResult shows_box(const VideoMemory& picture, const Box& box);
// The picture as text, one line per row, for messages.
std::string picture_text(const VideoMemory& picture);
// The characters from (row, col) on, at most length of them, cut at the
// right edge of the screen.
std::string text_at(const VideoMemory& picture, int row, int col, std::size_t length);

// One picture seen when a wait for a key began, with the time of day.
struct Sight {
  VideoMemory picture;
  std::int32_t time_of_day;
};

// Hands out the scripted keys and keeps a Sight at the start of every wait
// (a new wait: the first read after a key, or a read on a changed picture).
// Unlike the WatchingKeyboard of tests/support, which keeps the screen at
// every read, a wait that polls many times on one picture is one Sight.
class WaitWatchingKeyboard : public Keyboard {
 public:
  WaitWatchingKeyboard(ScriptedKeyboard& keys, const VideoMemory& video, FakeClock& clock)
      : keys_(keys), video_(video), clock_(clock) {}
  std::optional<int> read_key(int wait_ms) override;
  const std::vector<Sight>& sights() const { return sights_; }

 private:
  ScriptedKeyboard& keys_;
  const VideoMemory& video_;
  FakeClock& clock_;
  std::vector<Sight> sights_;
  bool key_given_ = true;
};

// The fake disk, keeping the picture at the first video call of every
// engine call that formats: the formatting box is on it.
class WatchingDisk : public FakeDisk {
 public:
  WatchingDisk(VideoMemory& video, FakeClock& clock, const WaitWatchingKeyboard& keys)
      : FakeDisk(video, clock), video_(video), keys_(keys) {}
  void write_char_and_attribute(std::uint8_t ch, std::uint8_t attr, std::uint16_t count) override;
  const std::vector<VideoMemory>& formatting_pictures() const { return pictures_; }

 private:
  VideoMemory& video_;
  const WaitWatchingKeyboard& keys_;
  std::size_t sights_seen_ = 0;
  std::vector<VideoMemory> pictures_;
};

// The drive table of most tests: A 0, B 1, C 2 (the fixed disk), a second
// A row, E without a number, F 15 (a drive the diskette probe refuses),
// G 27 (out of the drive probe's range), H 3 (no such drive). No D.
FixtureTable test_drive_table();

class AppHarness {
 public:
  explicit AppHarness(const std::optional<FixtureTable>& table = test_drive_table());

  // Runs FMT_1 to its end; the script must be used up by then.
  void run();
  const std::vector<Sight>& sights() const { return watcher.sights(); }

  TempDir dir;  // holds DRIVES.DBF (when the test gives a table)
  FakeClock clock;
  ScriptedKeyboard keys{clock};
  VideoMemory video;
  WaitWatchingKeyboard watcher{keys, video, clock};
  Console console{video, watcher, clock};
  FakeClock disk_clock;
  WatchingDisk disk{video, disk_clock, watcher};
  DiskEngine engine{disk};
  DriveTable table{console, dir / "DRIVES.DBF"};
  Formatter app{console, table, engine};
};

// Key codes the roads type.
using key::kEnter;
using key::kEsc;

// A boot sector whose BPB total sector count is total.
void put_boot_sector(FakeDisk& disk, std::uint8_t drive, std::uint16_t total_sectors);

}  // namespace qox::test
