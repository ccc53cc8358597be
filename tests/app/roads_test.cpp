// Roads through the main menu loop and the format dialogue: the keys a user
// types and the box in front of them at each key.
#include <gtest/gtest.h>

#include <functional>

#include "app/app_harness.h"

namespace qox::test {
namespace {

// The boxes of the roads, in the system's own words.
const Box kDriveMenu{kBlue,
                     {"SELECT DRIVE TO FORMAT", "      ", "SELECT DRIVE AS", "A,B,C,D,..... OR O ",
                      "", "1) = CONFIGURE DRIVES", "   ", "ESC = QUIT"}};
// The picture check compares spaces as well, so the padding inside these strings is part of the
// expected text. Trimming a line here makes each road that shows this box fail.
const Box kSizeMenu{kBlue,
                    {"SELECT DRIVE SIZE ", "      ", "1) 5.25  (DD) 360K  ", "2) 3.5   (DD) 720K  ",
                     "3) 5.25  (HD) 1.2Mb ", "4) 3.5   (HD) 1.44Mb", " ", "    ESC = DONE      "}};
const Box kUnsupported{kRed, {"UNSUPPORTED DRIVE SELECTED", " ", "PRESS ANY KEY TO CONT."}};
const Box kHardDrive{kRed,
                     {"WARNING  WARNING  WARNING", "", "ATTEMP TO FORMAT A HARD DRIVE", "",
                      "THIS PROGRAM WILL NOT FORMAT A HARD DRIVE", "", " PRESS ANY KEY TO CONT."}};
const Box kInvalidParameters{kRed, {"INVALID PARMATERS ENTERED ", "", "PRESS ANY KEY TO CONT."}};
const Box kInvalidDiskDrive{kRed, {"INVALID DISK DRIVE ", "", " PRESS ANY KEY TO CONT.", ""}};
// The same words as kInvalidDiskDrive but without the blank line between them. This form follows
// the insert prompt (drive F), the other follows the drive menu (drive H), so the two constants
// cannot be merged.
const Box kProbeInvalidDrive{kRed, {"INVALID DISK DRIVE ", " PRESS ANY KEY TO CONT.", ""}};
const Box kNotReady{kRed,
                    {"DISK DRIVE NOT READY OR DOOR OPEN", "PLEASE CHECK DRIVE ",
                     " PRESS ANY KEY TO CONT.", "", "ESC = QUIT"}};
const Box kFormattedMenu{kRed,
                         {"DISK IS ALREADY FORMATED AND MAY CONTAIN FILES.", "",
                          "FORMAT OPTIONS:                                ", "",
                          "1. QUICK FORMAT --> WRITES A BLANK DIR         ",
                          "2. FULL FORMAT  --> ERASES ALL DATA ON DISK    ",
                          "3. QUIT ----------> RETURN TO MAIN MENU        ", "",
                          "   RETURN/ENTER = TRY ANOTHER DISK             "}};
const Box kAnotherDisk{kBlue, {"", " FORMAT ANOTHER DISK (Y/N)? ", ""}};
// Close to kDriveMenu in wording, but it offers letters up to Z and has no line for key 1, which
// is how a road tells the editor's question from the drive menu.
const Box kConfigMenu{kBlue,
                      {"SELECT DRIVE TO CONFIG", "      ", "SELECT DRIVE AS", "A,B,C,D,..... OR Z ",
                       "   ", "ESC = QUIT"}};

Box insert_prompt(char letter) {
  return Box{kBlue,
             {std::string("PUT DISK IN DRIVE: ") + letter, "  ", " AND PRESS ANY KEY TO CONT.",
              "ESC = QUIT"}};
}
// The label is compared as the program prints it. For a size that could not be resolved it is an
// error text with a leading space, not a capacity.
Box formatting(char letter, const std::string& label) {
  return Box{kBlue, {std::string("FORMATING DISK IN DRIVE  ") + letter + ":", label}};
}
Box failure(std::vector<std::string> lines) { return Box{kRed, std::move(lines)}; }
// A failure box of one text, a spacer and the key line.
Box short_failure(const std::string& text) { return failure({text, "", " PRESS ANY KEY TO CONT."}); }

// Written out in full because its key line has no leading space and other words than short_failure
// gives. A key at this box leads back to the insert prompt, while the other full format failures
// lead to the drive menu.
const Box kWriteProtect = failure(
    {"WRITE PROTECT ERROR", "", "REMOVE WRITE PROTECT TAB", "", "PRESS ANY KEY TO TRY AGAIN"});

// One scenario, with keys and seen running in parallel: seen[k] is the box on the screen when the
// wait for keys[k] begins, so both lists need the same length. The last key is the Esc that ends
// the program at the drive menu.
struct Road {
  const char* name;
  std::function<void(AppHarness&)> set_up;
  std::vector<int> keys;
  std::vector<Box> seen;        // the box in front of the user at each key
  // Empty when the road must end without a format. The number of entries is checked too, so a
  // format too many or too few fails the road.
  std::vector<Box> formatting;  // the formatting box at each engine format call
};

void no_set_up(AppHarness&) {}

// Each road gets a harness of its own, so no disk script, call count or screen carries over from
// the road before. The harness wants the keys used up by the end of the run, and the boxes are
// compared only afterwards from the kept pictures.
void check_road(const Road& road) {
  SCOPED_TRACE(road.name);
  AppHarness h;
  // The set-up has to come before the run, because disk answers are scripted by call number,
  // counted from the first call.
  road.set_up(h);
  for (int key : road.keys) h.keys.push(key);
  h.run();
  // An assertion that stops the road, since the loop below indexes the sights by the size of seen
  // and would read past the end if the program had waited fewer times.
  ASSERT_EQ(h.sights().size(), road.seen.size());
  for (std::size_t k = 0; k < road.seen.size(); ++k) {
    SCOPED_TRACE("key " + std::to_string(k + 1));
    EXPECT_TRUE(shows_box(h.sights()[k].picture, road.seen[k]));
  }
  const auto& pictures = h.disk.formatting_pictures();
  ASSERT_EQ(pictures.size(), road.formatting.size());
  for (std::size_t k = 0; k < pictures.size(); ++k)
    EXPECT_TRUE(shows_box(pictures[k], road.formatting[k]));
}

// A full format on drive A whose every format track fails with status.
std::function<void(AppHarness&)> tracks_fail(std::uint8_t status, std::uint8_t low = 0) {
  // Captured by value, because the returned function runs in check_road, long after these
  // parameters are gone.
  return [status, low](AppHarness& h) {
    // The failure covers call 1 and each later one, so a repeated attempt gets the same answer and
    // cannot turn the road into a success.
    h.disk.script(DiskCall::kFormatTrack, 1, FakeDisk::kEveryLaterCall,
                  FakeDisk::failure(status, low));
  };
}

// Drive A, size 4, a key at the insert prompt: the unformatted diskette
// goes to the full format at once; a key dismisses the box that follows.
Road full_format_road(const char* name, std::function<void(AppHarness&)> set_up, Box box) {
  // Fits only results whose box returns to the drive menu: the fourth key dismisses the box and
  // the fifth, Esc, ends the program. Write protect and success go on differently and are spelled
  // out as roads of their own. The set-up must leave the diskette without a boot sector, or the
  // format options menu would come first.
  return Road{name,
              std::move(set_up),
              {'A', '4', ' ', ' ', kEsc},
              {kDriveMenu, kSizeMenu, insert_prompt('A'), std::move(box), kDriveMenu},
              {formatting('A', "1.44Mb")}};
}

TEST(Roads, EveryFullFormatResultHasItsMessage) {
  // A status without a text of its own is shown as a signed 16-bit number, status in the high byte
  // and low in the low byte. 05h with 12h is 0512h, which is 1298; C0h with 00h is C000h, 49152
  // unsigned, which reads as -16384. Status 00h is reported as -4, so a failed track never looks
  // like the success code 0.
  const Road roads[] = {
      full_format_road("bad command", tracks_fail(0x01),
                       short_failure("BAD COMMAND PASSED TO DRIVER")),
      full_format_road("address mark", tracks_fail(0x02), short_failure("ADRESS MARK NOT FOUND")),
      full_format_road("sector not found", tracks_fail(0x04), short_failure("SECTOR NOT FOUND")),
      full_format_road("DMA overrun", tracks_fail(0x08), short_failure("DMA OVERRUN")),
      full_format_road("64K boundary", tracks_fail(0x09),
                       short_failure("ATTEMPT TO DMA ACROSS 64K BOUNDRY")),
      full_format_road("CRC", tracks_fail(0x10), short_failure("DATA ERROR (CRC FAILED) ON DISK")),
      full_format_road("controller", tracks_fail(0x20), short_failure("CONTROLLER FAILURE")),
      full_format_road("seek", tracks_fail(0x40), short_failure("SEEK FAILURE")),
      full_format_road("time-out", tracks_fail(0x80), short_failure("DISK DRIVE NOT READY")),
      full_format_road(
          "system area",
          [](AppHarness& h) {
            // Formatting the tracks succeeds here and only the writes after it fail. The same
            // status 03h on a format track call gives the write protect box instead, so the stage
            // of the failure decides the message.
            h.disk.script(DiskCall::kWrite, 1, FakeDisk::kEveryLaterCall, FakeDisk::failure(0x03));
          },
          failure({"BOOT/ROOT/FAT/DIR WRITE ERROR ", "or", "",
                   "ATTEMPT TO FORMAT WRONG SIZE DISK IN DRIVE", "", " PRESS ANY KEY TO CONT."})),
      // Results the table does not list are failures too, named by code.
      full_format_road("status 00h", tracks_fail(0x00), short_failure("FORMAT FAILED WITH CODE -4")),
      full_format_road("unmapped low status", tracks_fail(0x05, 0x12),
                       short_failure("FORMAT FAILED WITH CODE 1298")),
      full_format_road("unmapped high status", tracks_fail(0xC0),
                       short_failure("FORMAT FAILED WITH CODE -16384")),
      Road{"write protect: the dialogue asks again",
           tracks_fail(0x03),
           {'A', '4', ' ', ' ', kEsc, kEsc},
           {kDriveMenu, kSizeMenu, insert_prompt('A'), kWriteProtect, insert_prompt('A'),
            kDriveMenu},
           {formatting('A', "1.44Mb")}},
      Road{"success: another disk",
           no_set_up,
           {'A', '4', ' ', 'N', kEsc},
           {kDriveMenu, kSizeMenu, insert_prompt('A'), kAnotherDisk, kDriveMenu},
           {formatting('A', "1.44Mb")}},
  };
  for (const Road& road : roads) check_road(road);
}

// Drive A holding a diskette whose boot sector gives total_sectors.
std::function<void(AppHarness&)> formatted(std::uint16_t total_sectors) {
  // Drive 0 is the number the test table gives for letter A, so this set-up only suits roads that
  // choose A.
  return [total_sectors](AppHarness& h) { put_boot_sector(h.disk, 0, total_sectors); };
}

TEST(Roads, AlreadyFormattedMenuAndSizeResolution) {
  // A valid size key wins over what the diskette holds: key 4 over 1440 sectors is labelled
  // 1.44Mb. With a bad key the size comes from the boot sector, so X over 1440 sectors (1440 x 512
  // bytes) becomes 720K. With neither a valid key nor a boot sector the format ends in the invalid
  // size box.
  const Road roads[] = {
      Road{"key 4 over 720K: quick format as 1.44M",
           formatted(1440),
           {'A', '4', ' ', '1', 'N', kEsc},
           {kDriveMenu, kSizeMenu, insert_prompt('A'), kFormattedMenu, kAnotherDisk, kDriveMenu},
           {formatting('A', "1.44Mb")}},
      Road{"bad key over 720K: full format as 720K",
           formatted(1440),
           {'A', 'X', ' ', '2', 'N', kEsc},
           {kDriveMenu, kSizeMenu, insert_prompt('A'), kFormattedMenu, kAnotherDisk, kDriveMenu},
           {formatting('A', "720K")}},
      Road{"3 returns to the drive menu",
           formatted(2880),
           {'A', '4', ' ', '3', kEsc},
           {kDriveMenu, kSizeMenu, insert_prompt('A'), kFormattedMenu, kDriveMenu},
           {}},
      Road{"Esc at the menu asks for another diskette",
           formatted(2880),
           {'A', '4', ' ', kEsc, kEsc, kEsc},
           {kDriveMenu, kSizeMenu, insert_prompt('A'), kFormattedMenu, insert_prompt('A'),
            kDriveMenu},
           {}},
      Road{"Enter at the menu asks for another diskette",
           formatted(2880),
           {'A', '4', ' ', kEnter, kEsc, kEsc},
           {kDriveMenu, kSizeMenu, insert_prompt('A'), kFormattedMenu, insert_prompt('A'),
            kDriveMenu},
           {}},
      Road{"unformatted with a bad key: invalid size",
           no_set_up,
           {'A', 'X', ' ', ' ', kEsc},
           {kDriveMenu, kSizeMenu, insert_prompt('A'), short_failure("INVALID SIZE FOR DISK DRIVE "),
            kDriveMenu},
           {formatting('A', " INVALID DRIVE SIZE")}},
      Road{"unformatted with a bad key after a 720K diskette keeps its label",
           [](AppHarness& h) {
             // Read 1 succeeds and finds 1440 sectors, which sets the 720K label. Reads 2 to 4 are
             // the attempts on the second diskette; if fewer failed, the boot sector would be
             // found again and the options menu would appear. The size is then invalid, yet the
             // formatting box still says 720K.
             put_boot_sector(h.disk, 0, 1440);
             // The second diskette reads as blank (three attempts).
             h.disk.script(DiskCall::kRead, 2, 4, FakeDisk::failure(0x02));
           },
           {'A', 'X', ' ', '1', 'Y', ' ', ' ', kEsc},
           {kDriveMenu, kSizeMenu, insert_prompt('A'), kFormattedMenu, kAnotherDisk,
            insert_prompt('A'), short_failure("INVALID SIZE FOR DISK DRIVE "), kDriveMenu},
           {formatting('A', "720K"), formatting('A', "720K")}},
  };
  for (const Road& road : roads) check_road(road);
}

TEST(Roads, QuickFormatWritesTheSizeResolved) {
  // Each size type blanks its own number of FAT and root sectors.
  struct Case {
    // The key typed at the size menu, the total sector count in the diskette's boot sector, and
    // the write calls expected from the quick format.
    int key;
    std::uint16_t found;
    int writes;
  };
  // The counts equal two FAT copies plus the root directory: 2 x 2 + 7 = 11 for 360K, 2 x 3 + 7 =
  // 13 for 720K, 2 x 7 + 14 = 28 for 1.2M and 2 x 9 + 14 = 32 for 1.44M. Keys 1 to 4 are each
  // paired with a diskette of another size, which shows that the key decides; X takes the size
  // found, so 1440 gives 13 and 2400 gives 28.
  for (const Case& c : {Case{'1', 2880, 11}, Case{'2', 720, 13}, Case{'3', 1440, 28},
                        Case{'4', 1440, 32}, Case{'X', 1440, 13}, Case{'X', 2400, 28}}) {
    SCOPED_TRACE(std::string(1, static_cast<char>(c.key)) + " over " + std::to_string(c.found));
    AppHarness h;
    put_boot_sector(h.disk, 0, c.found);
    h.keys.push({'A', c.key, ' ', '1', 'N', kEsc});
    h.run();
    // The exact number of writes identifies the size used, and zero format track calls prove that
    // option 1 never took the full format path.
    EXPECT_EQ(h.disk.count_of(DiskCall::kWrite), c.writes);
    EXPECT_EQ(h.disk.count_of(DiskCall::kFormatTrack), 0);
  }
}

TEST(Roads, QuickFormatResults) {
  const Road roads[] = {
      Road{"write failure",
           [](AppHarness& h) {
             // The boot sector is needed to reach the options menu at all; the reads work and only
             // the writes fail. The box is the same as for a full format that fails in the system
             // area.
             put_boot_sector(h.disk, 0, 2880);
             h.disk.script(DiskCall::kWrite, 1, FakeDisk::kEveryLaterCall, FakeDisk::failure(0x03));
           },
           {'A', '4', ' ', '1', ' ', kEsc},
           {kDriveMenu, kSizeMenu, insert_prompt('A'), kFormattedMenu,
            failure({"BOOT/ROOT/FAT/DIR WRITE ERROR ", "or", "",
                     "ATTEMPT TO FORMAT WRONG SIZE DISK IN DRIVE", "", " PRESS ANY KEY TO CONT."}),
            kDriveMenu},
           {formatting('A', "1.44Mb")}},
      Road{"y formats another diskette with the same drive and size",
           formatted(2880),
           {'A', '4', ' ', '1', 'y', ' ', '1', 'N', kEsc},
           {kDriveMenu, kSizeMenu, insert_prompt('A'), kFormattedMenu, kAnotherDisk,
            insert_prompt('A'), kFormattedMenu, kAnotherDisk, kDriveMenu},
           {formatting('A', "1.44Mb"), formatting('A', "1.44Mb")}},
  };
  for (const Road& road : roads) check_road(road);
}

TEST(Roads, AnswersAtTheAnotherDiskQuestion) {
  // Only Y stays in the dialogue, so that road needs one Esc for the insert prompt and a second
  // for the drive menu. N, Enter and Esc all return straight to the drive menu.
  const Road roads[] = {
      Road{
          "Y",
          no_set_up,
          {'B', '1', ' ', 'Y', kEsc, kEsc},
          {kDriveMenu, kSizeMenu, insert_prompt('B'), kAnotherDisk, insert_prompt('B'), kDriveMenu},
          {formatting('B', "360K")}},
      Road{"N",
           no_set_up,
           {'B', '1', ' ', 'N', kEsc},
           {kDriveMenu, kSizeMenu, insert_prompt('B'), kAnotherDisk, kDriveMenu},
           {formatting('B', "360K")}},
      Road{"Enter",
           no_set_up,
           {'B', '1', ' ', kEnter, kEsc},
           {kDriveMenu, kSizeMenu, insert_prompt('B'), kAnotherDisk, kDriveMenu},
           {formatting('B', "360K")}},
      Road{"Esc",
           no_set_up,
           {'B', '1', ' ', kEsc, kEsc},
           {kDriveMenu, kSizeMenu, insert_prompt('B'), kAnotherDisk, kDriveMenu},
           {formatting('B', "360K")}},
  };
  for (const Road& road : roads) check_road(road);
}

TEST(Roads, ProbeAnswersInTheDialogue) {
  // The probe tries a read three times, so failing calls 1 to 3 uses up exactly one diskette. In
  // the third road read 4 is answered normally, and the blank disk goes on to a full format. Drive
  // F gets past the drive menu and the size menu and is refused only after the insert prompt.
  const Road roads[] = {
      Road{"Esc at the insert prompt",
           no_set_up,
           {'A', '4', kEsc, kEsc},
           {kDriveMenu, kSizeMenu, insert_prompt('A'), kDriveMenu},
           {}},
      Road{"not ready, then Esc",
           [](AppHarness& h) { h.disk.script(DiskCall::kRead, 1, 3, FakeDisk::failure(0x80)); },
           {'A', '4', ' ', kEsc, kEsc},
           {kDriveMenu, kSizeMenu, insert_prompt('A'), kNotReady, kDriveMenu},
           {}},
      Road{"not ready, then a key: the next diskette",
           [](AppHarness& h) { h.disk.script(DiskCall::kRead, 1, 3, FakeDisk::failure(0x80)); },
           {'A', '4', ' ', ' ', ' ', 'N', kEsc},
           {kDriveMenu, kSizeMenu, insert_prompt('A'), kNotReady, insert_prompt('A'), kAnotherDisk,
            kDriveMenu},
           {formatting('A', "1.44Mb")}},
      Road{"drive the diskette probe refuses",
           no_set_up,
           {'F', '4', ' ', ' ', kEsc},
           {kDriveMenu, kSizeMenu, insert_prompt('F'), kProbeInvalidDrive, kDriveMenu},
           {}},
  };
  for (const Road& road : roads) check_road(road);
}

TEST(Roads, DriveMenu) {
  std::vector<Road> roads;
  // P to Z, digits but 1, Enter, function keys: refused before the table.
  for (int key : std::initializer_list<int>{'P', 'Z', 'p', '0', '2', '9', kEnter, 28 /* F1 */,
                                            -1 /* F2 */, ' '})
    roads.push_back(Road{
        "refused key", no_set_up, {key, ' ', kEsc}, {kDriveMenu, kUnsupported, kDriveMenu}, {}});
  roads.push_back(Road{
      "no table row", no_set_up, {'D', ' ', kEsc}, {kDriveMenu, kUnsupported, kDriveMenu}, {}});
  // The letter has a row but its number field is blank. The answer is the same as for a missing
  // row; the blank must not be taken as drive 0.
  roads.push_back(Road{"row without a number",
                       no_set_up,
                       {'E', ' ', kEsc},
                       {kDriveMenu, kUnsupported, kDriveMenu},
                       {}});
  roads.push_back(Road{"lower case is upper case",
                       no_set_up,
                       {'a', kEsc, kEsc},
                       {kDriveMenu, kSizeMenu, kDriveMenu},
                       {}});
  roads.push_back(Road{"no such drive",
                       no_set_up,
                       {'H', ' ', kEsc},
                       {kDriveMenu, kInvalidDiskDrive, kDriveMenu},
                       {}});
  roads.push_back(
      Road{"fixed disk", no_set_up, {'C', ' ', kEsc}, {kDriveMenu, kHardDrive, kDriveMenu}, {}});
  // The row exists and holds 27, which the drive probe rejects as a bad parameter. That is a
  // different box from H, whose number 3 is in range but names no drive.
  roads.push_back(Road{"drive number out of range",
                       no_set_up,
                       {'G', ' ', kEsc},
                       {kDriveMenu, kInvalidParameters, kDriveMenu},
                       {}});
  roads.push_back(Road{"Esc at the size menu",
                       no_set_up,
                       {'A', kEsc, kEsc},
                       {kDriveMenu, kSizeMenu, kDriveMenu},
                       {}});
  // The size menu does not refuse unknown keys; the size is settled only once a diskette has been
  // probed. Esc at the insert prompt leaves before that, so nothing is formatted.
  roads.push_back(Road{"any other size key enters the dialogue",
                       no_set_up,
                       {'A', '7', kEsc, kEsc},
                       {kDriveMenu, kSizeMenu, insert_prompt('A'), kDriveMenu},
                       {}});
  roads.push_back(Road{"1 opens the editor",
                       no_set_up,
                       {'1', kEsc, kEsc},
                       {kDriveMenu, kConfigMenu, kDriveMenu},
                       {}});
  for (const Road& road : roads) check_road(road);
}

}  // namespace
}  // namespace qox::test
