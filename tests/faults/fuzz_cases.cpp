/*
 * Turns arbitrary bytes into a drive table or a diskette image and checks that the code reading it
 * keeps its promises. Each case writes its input to a file in the given folder, runs the real
 * table or engine code on it with a fake clock, and returns false when a promise is broken. Input
 * that is refused in an orderly way counts as a pass. The table case needs two separate lookups,
 * so that the number is read back from the file and not from memory.
 */
#include "fuzz_cases.h"

#include <array>
#include <optional>
#include <vector>

#include "config/drive_table.h"
#include "disk/disk_engine.h"
#include "pc/stand_in_pc.h"
#include "screen/console.h"
#include "support/fake_clock.h"
#include "support/scripted_keyboard.h"
#include "support/temp_dir.h"

namespace qox::test {
namespace {

// --- the drive table ---------------------------------------------------------

constexpr int kStoredNumber = 7;

// The defaults describe a table that did not open. number_read is taken before any new number is
// set, so it shows what the file held.
struct Lookup {
  bool opened = false;
  bool found = false;
  std::optional<int> number_read;
  bool stored = false;
};

// One lookup of row A; with a number, sets it.
Lookup look_up(const std::filesystem::path& path, std::optional<int> number) {
  VideoMemory video;
  FakeClock clock;
  ScriptedKeyboard keyboard(clock);
  keyboard.push('N');
  Console console(video, keyboard, clock);
  DriveTable table(console, path);
  Lookup lookup;
  try {
    table.open("FUZZ", 1);
  } catch (const EndProgram&) {
    return lookup;
  }
  lookup.opened = true;
  lookup.found = table.find_row("A");
  if (lookup.found) {
    lookup.number_read = table.read_row().number;
    if (number) lookup.stored = table.set_number(*number);
  }
  table.close();
  return lookup;
}

// --- the diskette image -------------------------------------------------------

constexpr std::array<std::size_t, 4> kImageSizes{368640, 737280, 1228800, 1474560};
constexpr std::array<DriveKind, 4> kKinds{DriveKind::k360K, DriveKind::k720K, DriveKind::k1_2M,
                                          DriveKind::k1_44M};

bool is_probe_code(std::int16_t code) { return code >= -1 && code <= 4; }
// The accepted codes have a gap: -4 is not among them and fails the case.
bool is_quick_code(std::int16_t code) {
  return code == 0 || code == -1 || code == -2 || code == -3 || code == -5 || code == -6;
}

}  // namespace

bool drive_table_case(std::span<const std::uint8_t> input, const std::filesystem::path& folder) {
  const std::filesystem::path path = folder / "DRIVES.DBF";
  write_file(path, {input.begin(), input.end()});
  // A table that does not open, lacks row A or refuses the number has nothing to read back.
  if (!look_up(path, kStoredNumber).stored) return true;
  const Lookup again = look_up(path, std::nullopt);
  return again.opened && again.found && again.number_read == kStoredNumber;
}

bool disk_image_case(std::span<const std::uint8_t> input, const std::filesystem::path& folder) {
  if (input.empty()) return true;
  // For example, 0x9B is 100 11 011 in bits: length choice 3 (1474560 bytes), kind 3 (k1_44M) and
  // size type 4.
  const int length_choice = input[0] & 0x07;
  const DriveKind kind = kKinds[(input[0] >> 3) & 0x03];
  const int size_type = input[0] >> 5;
  std::vector<std::uint8_t> image(input.begin() + 1, input.end());
  if (length_choice < 4) image.resize(kImageSizes[length_choice], 0);
  const std::filesystem::path path = folder / "fd0.img";
  write_file(path, image);

  MachineConfig config;
  config.drives = {{0, path, kind}};
  VideoMemory video;
  FakeClock clock;
  clock.set_ticks_per_read(1);  // the quick format's pause ends at once
  StandInPc pc(config, video, clock);
  DiskEngine engine(pc);

  const std::array<Value, 1> drive{0.0};
  const std::array<Value, 2> quick_args{0.0, static_cast<double>(size_type)};
  const std::int16_t found = engine.DBDCHECK(Values(drive));
  const std::int16_t quick = engine.QUICKFMT(Values(quick_args));
  const std::int16_t found_after = engine.DBDCHECK(Values(drive));
  // The probe's answer must stay the same only after a quick format that returned 0.
  return is_probe_code(found) && is_quick_code(quick) && is_probe_code(found_after) &&
         (quick != 0 || found_after == found);
}

}  // namespace qox::test
