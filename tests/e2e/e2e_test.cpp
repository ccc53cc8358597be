// The real qoxfmt in a real terminal (tmux), from the drive menu to the
// image files, in a temporary folder holding a copy of the delivered
// DRIVES.DBF.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/temp_dir.h"
#include "support/tmux_session.h"

namespace qox::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// These texts are searched for in the captured pane, so they must match what the program draws
// letter for letter, spelling included.
constexpr const char* kDriveMenu = "SELECT DRIVE TO FORMAT";
constexpr const char* kSizeMenu = "SELECT DRIVE SIZE";
constexpr const char* kAnotherDisk = "FORMAT ANOTHER DISK (Y/N)?";
constexpr const char* kAlreadyFormatted = "DISK IS ALREADY FORMATED AND MAY CONTAIN FILES.";
constexpr const char* kUnsupported = "UNSUPPORTED DRIVE SELECTED";

// The path is quoted but the options are not, so the shell splits "--track-time 25" into two
// arguments.
std::string qoxfmt_command(const std::string& options = "") {
  // The glyphs of the picture need a UTF-8 locale in the pane.
  std::string command = "env LC_ALL=C.UTF-8 " + shell_quote(QOXFMT_PATH);
  if (!options.empty()) command += " " + options;
  return command;
}

std::uintmax_t file_size_or_zero(const fs::path& path) {
  // The error_code overload does not throw, so a missing image counts as 0 bytes and fails a size
  // check instead of ending the test with an exception.
  std::error_code ec;
  const auto size = fs::file_size(path, ec);
  return ec ? 0 : size;
}

std::string read_bytes(const fs::path& path, std::size_t offset, std::size_t count) {
  std::ifstream in(path, std::ios::binary);
  in.seekg(static_cast<std::streamoff>(offset));
  // The string keeps its full length even when the file is shorter; the bytes that could not be
  // read stay NUL.
  std::string bytes(count, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(count));
  return bytes;
}

// A diskette image made by the system's own mkfs, with one file on it.
void make_formatted_image(const fs::path& image, int kilobytes) {
  ASSERT_EQ(
      run_command("mkfs.fat -C " + shell_quote(image.string()) + " " + std::to_string(kilobytes))
          .status,
      0);
  // The note lies beside the image only until mcopy has read it. The stream is a temporary, closed
  // at the end of its statement, so the text is on disk before mcopy starts.
  const fs::path note = image.parent_path() / "note.txt";
  std::ofstream(note) << "kept?\n";
  ASSERT_EQ(run_command("mcopy -i " + shell_quote(image.string()) + " " +
                        shell_quote(note.string()) + " ::NOTE.TXT")
                .status,
            0);
  fs::remove(note);
}

// The exit status is dropped; a listing that failed shows up as output without the expected text.
std::string mdir(const fs::path& image) {
  return run_command("mdir -i " + shell_quote(image.string()) + " ::").output;
}

class EndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each test gets its own copy because some of them change the table through the program or
    // delete it.
    fs::copy_file(fs::path(QOX_DATA_DIR) / "DRIVES.DBF", dir_ / "DRIVES.DBF");
  }

  TmuxSession& start(const std::string& options = "") {
    session_ = std::make_unique<TmuxSession>(qoxfmt_command(options), dir_.path());
    return *session_;
  }

  // Waits for text on the pane; on failure the test shows the pane.
  ::testing::AssertionResult shows(const std::string& text,
                                   std::chrono::milliseconds timeout = 10s) {
    if (session_->wait_for(text, timeout)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "\"" << text << "\" not shown; the pane:\n"
                                         << session_->capture();
  }

  // key takes a tmux key name such as Space or Escape; type takes characters to be entered as text
  // and quotes them for the shell.
  void key(const std::string& name) { session_->send_keys(name); }
  void type(const std::string& text) { session_->send_keys(shell_quote(text), true); }

  // Drive menu -> letter -> size menu -> size -> insert prompt -> any key.
  void ask_format(const std::string& letter, const std::string& size) {
    // Every key waits for the screen that expects it, since a key sent early could reach the wrong
    // menu. A failed ASSERT leaves only this helper, and the calling test goes on with its next
    // line.
    ASSERT_TRUE(shows(kDriveMenu));
    type(letter);
    ASSERT_TRUE(shows(kSizeMenu));
    type(size);
    ASSERT_TRUE(shows("PUT DISK IN DRIVE: " + letter));
    key("Space");
  }

  // N at the another-disk question, Esc at the drive menu: the program ends.
  void finish() {
    // The format runs before this question appears, hence a longer limit than the default 10 s.
    ASSERT_TRUE(shows(kAnotherDisk, 30s));
    type("N");
    ASSERT_TRUE(shows(kDriveMenu));
    key("Escape");
    ASSERT_TRUE(session_->wait_exit());
  }

  TempDir dir_;
  // Declared after dir_, so it is destroyed first, before the folder the session runs in.
  std::unique_ptr<TmuxSession> session_;
};

TEST_F(EndToEnd, FullFormatOfEachDriveGivesAnEmptyFat12Image) {
  struct Case {
    const char* letter;
    const char* size;
    const char* image;
    std::uintmax_t bytes;
  };
  // The sizes are whole 512-byte sectors: choice 4 gives 2880 x 512 = 1,474,560 bytes, choice 1
  // gives 720 x 512 = 368,640.
  for (const Case& c : {Case{"A", "4", "fd0.img", 1'474'560}, Case{"B", "1", "fd1.img", 368'640}}) {
    SCOPED_TRACE(c.letter);
    // A folder for each case keeps one case's image out of the next. start() always uses dir_, so
    // the session is made by hand here.
    TempDir run;
    fs::copy_file(dir_ / "DRIVES.DBF", run / "DRIVES.DBF");
    session_ = std::make_unique<TmuxSession>(qoxfmt_command(), run.path());
    ask_format(c.letter, c.size);
    finish();
    const fs::path image = run / c.image;
    EXPECT_EQ(file_size_or_zero(image), c.bytes);
    // In a FAT boot sector the OEM name is the 8 bytes at offset 3, right after the jump
    // instruction.
    EXPECT_EQ(read_bytes(image, 3, 8), "QOXFMT11");
    const std::string listing = mdir(image);
    EXPECT_NE(listing.find("No files"), std::string::npos) << listing;
    const CommandResult fsck = run_command("fsck.fat -n " + shell_quote(image.string()));
    // Without an extended boot record fsck.fat only notes the missing label.
    if (fsck.status != 0) {
      EXPECT_EQ(fsck.status, 1) << fsck.output;
      EXPECT_NE(fsck.output.find("Label '' stored in boot sector is not valid."), std::string::npos)
          << fsck.output;
    }
  }
}

TEST_F(EndToEnd, AlreadyFormattedDisketteOffersQuickAndFullFormat) {
  struct Case {
    const char* name;
    const char* key;   // typed at the already-formatted menu
    const char* next;  // what the dialogue shows next
    bool file_kept;    // NOTE.TXT still on the image
    const char* oem;   // OEM name afterwards: only a full format writes ours
  };
  // The OEM name tells the two formats apart: both lose NOTE.TXT, but the quick one leaves the
  // boot sector's mkfs.fat name in place. The last two rows must leave the diskette as it was.
  const Case cases[] = {
      {"quick", "1", kAnotherDisk, false, "mkfs.fat"},
      {"full", "2", kAnotherDisk, false, "QOXFMT11"},
      {"quit", "3", kDriveMenu, true, "mkfs.fat"},
      {"enter", "Enter", "PUT DISK IN DRIVE: A", true, "mkfs.fat"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir run;
    fs::copy_file(dir_ / "DRIVES.DBF", run / "DRIVES.DBF");
    // mkfs.fat counts in units of 1024 bytes, so 1440 gives the 1,474,560 bytes checked at the
    // end.
    make_formatted_image(run / "fd0.img", 1440);
    session_ = std::make_unique<TmuxSession>(qoxfmt_command(), run.path());
    ask_format("A", "4");
    ASSERT_TRUE(shows(kAlreadyFormatted));
    // Enter is a key name; sent through type it would arrive as five letters.
    if (std::string(c.key) == "Enter")
      key("Enter");
    else
      type(c.key);
    ASSERT_TRUE(shows(c.next, 30s));
    // mdir pads the name to eight columns and adds a space before the extension, which makes five
    // spaces after NOTE.
    EXPECT_EQ(mdir(run / "fd0.img").find("NOTE     TXT") != std::string::npos, c.file_kept)
        << mdir(run / "fd0.img");
    EXPECT_EQ(read_bytes(run / "fd0.img", 3, 8), c.oem);
    EXPECT_EQ(file_size_or_zero(run / "fd0.img"), 1'474'560u);
  }
}

TEST_F(EndToEnd, WriteProtectedDisketteAsksForTheDisketteAgain) {
  // The file has to exist before its mode can be set. It is left empty, so the size of 0 at the
  // end shows that nothing was written to it.
  std::ofstream(dir_ / "fd0.img").close();
  fs::permissions(dir_ / "fd0.img",
                  fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  start();
  ask_format("A", "4");
  ASSERT_TRUE(shows("WRITE PROTECT ERROR"));
  EXPECT_TRUE(shows("REMOVE WRITE PROTECT TAB"));
  EXPECT_TRUE(shows("PRESS ANY KEY TO TRY AGAIN"));
  key("Space");
  // The key leads back to the insert prompt and not to the drive menu; it takes Escape from there
  // to give up.
  ASSERT_TRUE(shows("PUT DISK IN DRIVE: A"));
  EXPECT_TRUE(shows("DISK FORMATING UTILITY  SINGLE DRIVE"));
  key("Escape");
  ASSERT_TRUE(shows(kDriveMenu));
  EXPECT_EQ(file_size_or_zero(dir_ / "fd0.img"), 0u);
}

TEST_F(EndToEnd, RefusedDrivesShowTheirMessageAndReturnToTheDriveMenu) {
  struct Case {
    const char* letter;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"C",
       {"WARNING  WARNING  WARNING", "ATTEMP TO FORMAT A HARD DRIVE",
        "THIS PROGRAM WILL NOT FORMAT A HARD DRIVE", "PRESS ANY KEY TO CONT."}},
      {"P", {kUnsupported, "PRESS ANY KEY TO CONT."}},
      {"D", {kUnsupported, "PRESS ANY KEY TO CONT."}},  // a letter without a table row
  };
  // One session serves all the cases, so each must end at the drive menu for the next one to
  // begin.
  start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.letter);
    ASSERT_TRUE(shows(kDriveMenu));
    type(c.letter);
    for (const std::string& line : c.lines) ASSERT_TRUE(shows(line));
    EXPECT_EQ(session_->capture().find(kSizeMenu), std::string::npos);
    key("Space");  // dismisses the timed box at once
    ASSERT_TRUE(shows(kDriveMenu));
    // Seeing the menu does not prove that the box has gone. P and D also share their first line,
    // so without this wait the check for D could match the box left by P.
    EXPECT_TRUE(session_->wait_for_gone(c.lines.front()));
  }
  EXPECT_FALSE(fs::exists(dir_ / "fd0.img"));
  EXPECT_FALSE(fs::exists(dir_ / "fd1.img"));
}

TEST_F(EndToEnd, MissingDriveTableAsksToRetry) {
  // The drive menu still comes up without the table, which is needed only once a letter has been
  // chosen.
  fs::remove(dir_ / "DRIVES.DBF");
  start();
  ASSERT_TRUE(shows(kDriveMenu));
  type("A");
  ASSERT_TRUE(shows("Retry? (Y/N)"));
  const std::string first_row = session_->capture().substr(0, session_->capture().find('\n'));
  // rfind from position 0 is a test for a prefix. The line number that follows is left open, so
  // moving code in the program does not break this test.
  EXPECT_EQ(first_row.rfind("Proc FMT_1 line ", 0), 0u) << first_row;
  EXPECT_NE(first_row.find(", open error DRIVES.DBF (2)"), std::string::npos) << first_row;

  // With the table back, Y tries again and the road goes on.
  fs::copy_file(fs::path(QOX_DATA_DIR) / "DRIVES.DBF", dir_ / "DRIVES.DBF");
  type("Y");
  ASSERT_TRUE(shows(kSizeMenu));
  key("Escape");
  ASSERT_TRUE(shows(kDriveMenu));

  // Without it, N ends the program.
  fs::remove(dir_ / "DRIVES.DBF");
  // The session that just read the table meets its absence again, so the table has to be opened
  // anew for each choice.
  type("B");
  ASSERT_TRUE(shows("Retry? (Y/N)"));
  type("N");
  EXPECT_TRUE(session_->wait_exit());
  EXPECT_FALSE(fs::exists(dir_ / "fd1.img"));
}

TEST_F(EndToEnd, NumberChangedInTheEditorIsUsedByTheNextFormat) {
  start();
  ASSERT_TRUE(shows(kDriveMenu));
  type("1");
  ASSERT_TRUE(shows("SELECT DRIVE TO CONFIG"));
  type("B");
  ASSERT_TRUE(shows("ENTER NEW DRIVE NUMBER OR PRESS ENTER TO QUIT"));
  // B gets the number that A has in the delivered table, so both letters now lead to the same
  // image.
  type("0");
  key("Enter");
  ASSERT_TRUE(shows("SELECT ANOTHER DRIVE TO CONFIG (Y/N)"));
  type("N");
  ask_format("B", "4");
  finish();
  // B now names BIOS drive 0, the 1.44M drive with fd0.img.
  EXPECT_EQ(file_size_or_zero(dir_ / "fd0.img"), 1'474'560u);
  EXPECT_FALSE(fs::exists(dir_ / "fd1.img"));
}

// Foreground colour of every cell of one captured row (capture-pane -e):
// 0..15 as the terminal's colour index, bright folded in; -1 the default.
std::vector<int> foreground_colours(const std::string& row) {
  // Colour and bold are carried from cell to cell and change only at an escape sequence. For
  // example, ESC[1;33m followed by X gives 3 with bold on, so the cell is stored as 11.
  std::vector<int> cells;
  int fg = -1;
  bool bold = false;
  for (std::size_t i = 0; i < row.size();) {
    if (row[i] == '\x1b' && i + 1 < row.size() && row[i + 1] == '[') {
      const std::size_t end = row.find('m', i);
      // A sequence cut off before its m ends the scan; the cells found so far are returned.
      if (end == std::string::npos) break;
      std::vector<int> params;
      std::stringstream list(row.substr(i + 2, end - i - 2));
      for (std::string p; std::getline(list, p, ';');)
        params.push_back(p.empty() ? 0 : std::stoi(p));
      // ESC[m has no parameters and means the same as ESC[0m, a full reset. An empty entry between
      // semicolons counts as 0 too.
      if (params.empty()) params.push_back(0);
      // The 256-colour forms take three parameters, so k skips the two that were used. Otherwise
      // the last number of 48;5;1, a background, would be read as bold. Other background codes
      // fall through unused.
      for (std::size_t k = 0; k < params.size(); ++k) {
        const int p = params[k];
        if (p == 0)
          fg = -1, bold = false;
        else if (p == 1)
          bold = true;
        else if (p == 22)
          bold = false;
        else if (p >= 30 && p <= 37)
          fg = p - 30;
        else if (p == 39)
          fg = -1;
        else if (p >= 90 && p <= 97)
          fg = p - 90 + 8;
        else if (p == 38 && k + 2 < params.size() && params[k + 1] == 5)
          fg = params[k + 2], k += 2;
        else if ((p == 48) && k + 2 < params.size() && params[k + 1] == 5)
          k += 2;
      }
      i = end + 1;
      continue;
    }
    const unsigned char lead = static_cast<unsigned char>(row[i]);
    // The lead byte gives the length of the UTF-8 character, so a block glyph of three bytes
    // counts as one cell. This holds for glyphs one column wide.
    i += lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    // Bold brightens only colours 0 to 7; the default -1 and colours already bright stay as they
    // are.
    cells.push_back(fg >= 0 && fg < 8 && bold ? fg + 8 : fg);
  }
  return cells;
}

std::string pane_row(const std::string& capture, int row) {
  std::istringstream lines(capture);
  std::string line;
  // The body is empty because the condition does the reading. Rows count from 0, so row 21 takes
  // 22 reads.
  for (int r = 0; r <= row && std::getline(lines, line); ++r) {
  }
  return line;
}

TEST_F(EndToEnd, ProgressBarFillsOnRows20And21AndIsWipedAfterwards) {
  // Yellow is 3, and 8 more for bright, as foreground_colours counts.
  constexpr int kYellow = 11;
  start("--track-time 25");
  ask_format("A", "4");
  // Watch row 21 turn yellow cell by cell.
  int first_seen = 0;
  int later_seen = 0;
  const auto end = std::chrono::steady_clock::now() + 20s;
  while (std::chrono::steady_clock::now() < end && later_seen == 0) {
    const std::string picture = session_->capture(true);
    const auto cells = foreground_colours(pane_row(picture, 21));
    const int yellow = static_cast<int>(std::count(cells.begin(), cells.end(), kYellow));
    // An empty row or a full one says nothing about growth, so only counts from 1 to 79 are used.
    // The first is kept and the loop ends at a larger one, or after 20 s.
    if (yellow > 0 && yellow < 80) {
      if (first_seen == 0) {
        first_seen = yellow;
        // These are new captures taken after the one that was counted, so the bar may have moved
        // on by then.
        EXPECT_NE(pane_row(session_->capture(), 20).find("25%"), std::string::npos);
        EXPECT_NE(pane_row(session_->capture(), 21).find("\u2588"), std::string::npos);
      } else if (yellow > first_seen) {
        later_seen = yellow;
      }
    }
    std::this_thread::sleep_for(20ms);
  }
  EXPECT_GT(first_seen, 0) << "the bar was never seen part way";
  EXPECT_GT(later_seen, first_seen) << "the bar was not seen growing";
  ASSERT_TRUE(shows(kAnotherDisk, 30s));
  const std::string picture = session_->capture();
  std::string shade;
  // The glyph takes three bytes in UTF-8, so it is appended 80 times to build a row of 80 columns.
  // The whole row is compared, so one leftover bar cell fails the test.
  for (int k = 0; k < 80; ++k) shade += "\u2592";
  EXPECT_EQ(pane_row(picture, 20), shade);
  EXPECT_EQ(pane_row(picture, 21), shade);
  finish();
}

TEST_F(EndToEnd, EscAtTheDriveMenuEndsWithTheTerminalRestored) {
  // stty -g prints all terminal settings on one line that can be compared as text. The echo must
  // come straight after qoxfmt, because $? would otherwise hold the status of stty. The three
  // files land in dir_, where the session runs.
  const std::string inner =
      "stty -g > before; " + qoxfmt_command() + "; echo $? > status; stty -g > after";
  session_ = std::make_unique<TmuxSession>("sh -c " + shell_quote(inner), dir_.path());
  ASSERT_TRUE(shows(kDriveMenu));
  key("Escape");
  ASSERT_TRUE(session_->wait_exit());
  EXPECT_EQ(session_->capture().find("DISK FORMATING UTILITY"), std::string::npos)
      << session_->capture();
  std::ifstream before(dir_ / "before"), after(dir_ / "after"), status(dir_ / "status");
  std::string b, a, s;
  std::getline(before, b);
  std::getline(after, a);
  std::getline(status, s);
  // Two empty lines would be equal as well, so the comparison counts only if stty printed
  // something.
  EXPECT_FALSE(b.empty());
  EXPECT_EQ(a, b);
  EXPECT_EQ(s, "0");
}

// Runs qoxfmt with options in folder, stdin from /dev/null; the output is
// what it wrote on the one stream asked for.
enum class Stream { kOut, kErr };
CommandResult run_qoxfmt(const fs::path& folder, const std::string& options, Stream stream) {
  // The order matters for kErr: stderr is first pointed at the captured stdout, and only then is
  // stdout sent to /dev/null. The other way round both would be lost.
  const std::string redirect = stream == Stream::kOut ? " 2>/dev/null" : " 2>&1 >/dev/null";
  return run_command("{ cd " + shell_quote(folder.string()) + " && " + shell_quote(QOXFMT_PATH) +
                     " " + options + " </dev/null" + redirect + "; }");
}

// The options belong to the stand-in PC; they are read before the terminal
// or any file is touched.
TEST(Options, HelpVersionAndBadOptions) {
  struct Case {
    const char* options;
    int status;
    Stream stream;
    const char* text;  // what the output begins with
  };
  // A request for information ends with 0 and writes to stdout; a bad option ends with 2 and
  // writes to stderr.
  const Case cases[] = {
      {"--help", 0, Stream::kOut, "Usage: qoxfmt"},
      {"--version", 0, Stream::kOut, "qoxfmt 1.0.0"},
      {"--track-time fast", 2, Stream::kErr, "qoxfmt: "},
      {"--drive 0", 2, Stream::kErr, "qoxfmt: "},
      {"--frobnicate", 2, Stream::kErr, "qoxfmt: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options);
    TempDir dir;
    const CommandResult result = run_qoxfmt(dir.path(), c.options, c.stream);
    EXPECT_EQ(result.status, c.status) << result.output;
    EXPECT_EQ(result.output.rfind(c.text, 0), 0u) << result.output;
    EXPECT_EQ(result.output.back(), '\n');
    EXPECT_TRUE(fs::is_empty(dir.path()));
    // A bad option gives exactly one line on stderr. The second run captures stdout instead and
    // must find it empty.
    if (c.stream == Stream::kErr) {
      EXPECT_EQ(std::count(result.output.begin(), result.output.end(), '\n'), 1) << result.output;
      EXPECT_TRUE(run_qoxfmt(dir.path(), c.options, Stream::kOut).output.empty());
    }
  }
}

TEST(Options, WithoutATerminalItSaysSoAndTouchesNothing) {
  TempDir dir;
  fs::copy_file(fs::path(QOX_DATA_DIR) / "DRIVES.DBF", dir / "DRIVES.DBF");
  const auto before = fs::last_write_time(dir / "DRIVES.DBF");
  const CommandResult result = run_qoxfmt(dir.path(), "", Stream::kErr);
  // A missing terminal ends with 1, which keeps it apart from the 2 of a bad option.
  EXPECT_EQ(result.status, 1) << result.output;
  EXPECT_EQ(result.output.rfind("qoxfmt: ", 0), 0u) << result.output;
  EXPECT_TRUE(run_qoxfmt(dir.path(), "", Stream::kOut).output.empty());
  // One entry means that only the copied table is there: no image and no temporary file was left
  // behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
  EXPECT_EQ(fs::last_write_time(dir / "DRIVES.DBF"), before);
}

}  // namespace
}  // namespace qox::test
