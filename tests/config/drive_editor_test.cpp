/*
 * Runs FMTCFG from scripted keys and checks both the screens it shows and the numbers it leaves in
 * the table file. The fixture writes a small table into a temporary folder; a test queues its keys
 * first and then calls run(), which uses them up in order. The screen is copied at each key read,
 * so screens()[0] is what stood there when the first key was asked for, and back() is the last
 * prompt. Stored numbers are read from the file through a second DriveTable, so they show what
 * reached the disk.
 */
#include "config/drive_editor.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "config/dbf_fixture.h"
#include "config/test_machine.h"
#include "support/temp_dir.h"

namespace qox::test {
namespace {

// Text-mode attribute bytes: background in the high half, foreground in the low half. 0x1F is
// bright white (F) on blue (1).
constexpr std::uint8_t kBlueBox = 0x1F;
constexpr std::uint8_t kRedBox = 0x4F;
constexpr std::uint8_t kField = 0x70;
// Plain char may be signed, so comparisons with a cell's character cast this to uint8_t; otherwise
// B1h could compare as -79 instead of 177.
constexpr char kShade = '\xB1';

// The drive box's middle line for a selected character.
std::string drive_line(char selected) {
  // The text between the borders is 35 characters for any letter, which matches the 35 line
  // characters of the box's top and bottom edges.
  return std::string("\xBA EDIT DRIVE NUMBER FOR DRIVE ") + selected + ":    \xBA";
}

std::string text_at(const VideoMemory& video, int row, int col, std::size_t length) {
  return video.row_text(row).substr(col, length);
}

// The text stands at (row, col) in the attribute.
void expect_text(const VideoMemory& video, int row, int col, const std::string& text,
                 std::uint8_t attr) {
  EXPECT_EQ(text_at(video, row, col, text.size()), text) << "row " << row << " column " << col;
  // Blanks are checked too, so a gap in a box's fill colour fails even where the text is right.
  for (std::size_t i = 0; i < text.size(); ++i)
    EXPECT_EQ(video.at(row, col + static_cast<int>(i)).attr, attr)
        << "row " << row << " column " << col + i;
}

// The length passed must equal the literal's length, here 22, or the comparison can't succeed.
// Colour is ignored.
bool shows_drive_question(const VideoMemory& video) {
  return text_at(video, 10, 29, 22) == "SELECT DRIVE TO CONFIG";
}
bool shows_another_question(const VideoMemory& video) {
  return text_at(video, 12, 22, 36) == "SELECT ANOTHER DRIVE TO CONFIG (Y/N)";
}
bool shows_not_found(const VideoMemory& video) {
  return text_at(video, 11, 27, 26) == "UNSUPPORTED DRIVE SELECTED";
}
// One cell left over from a box or a message is enough to make this false.
bool is_background(const VideoMemory& video) {
  for (int row = 0; row < kScreenRows; ++row)
    for (int col = 0; col < kScreenCols; ++col)
      if (video.at(row, col) != Cell{static_cast<std::uint8_t>(kShade), 0x0F}) return false;
  return true;
}
bool is_cleared(const VideoMemory& video) {
  for (int row = 0; row < kScreenRows; ++row)
    for (int col = 0; col < kScreenCols; ++col)
      if (video.at(row, col) != Cell{' ', 0x07}) return false;
  return true;
}

// D has a blank number, which reads as no number rather than 0.
FixtureTable editor_table() {
  FixtureTable table;
  table.fields = drive_fields();
  table.rows = {{{"A", "0"}}, {{"B", "1"}}, {{"C", "2"}}, {{"D", ""}}};
  return table;
}

// Later members are built from earlier ones (path_ from dir_, table_ from m_ and path_), so their
// declaration order must stay.
class DriveEditor : public ::testing::Test {
 protected:
  // Runs after table_ has been constructed; the file need only exist by the time the table is
  // opened.
  DriveEditor() { write_file(path_, build_table(editor_table())); }

  void run() { FMTCFG(m_.console, table_, MDRLT_); }
  // Call it after run() has returned, since an open table keeps its file locked. A missing row is
  // reported with EXPECT because ASSERT can't be used in a function that returns a value.
  std::optional<int> number_of(const std::string& letter) {
    DriveTable table(m_.console, path_);
    table.open("TEST", 0);
    EXPECT_TRUE(table.find_row(letter));
    return table.read_row().number;
  }
  const std::vector<VideoMemory>& screens() const { return m_.watching.screens(); }

  TempDir dir_;
  std::filesystem::path path_ = dir_ / "DRIVES.DBF";
  TestMachine m_;
  DriveTable table_{m_.console, path_};
  std::string MDRLT_;
};

TEST_F(DriveEditor, TitleScreen) {
  FMTCFGTI(m_.console);
  // 59 line characters and two corners make a box 61 wide, columns 10 to 70.
  const std::string rule(59, '\xCD');
  expect_text(m_.video, 2, 10, "\xC9" + rule + "\xBB", kBlueBox);
  expect_text(m_.video, 3, 10,
              "\xBA        DISK FORMATING UTILITY  DRIVE CONFIGURATION        \xBA", kBlueBox);
  expect_text(m_.video, 4, 10, "\xC8" + rule + "\xBC", kBlueBox);
  EXPECT_EQ(m_.video.at(1, 10).ch, static_cast<std::uint8_t>(kShade));
  EXPECT_EQ(m_.video.at(5, 40).attr, 0x0F);
}

TEST_F(DriveEditor, EscAtTheDriveQuestionReturnsWithoutOpeningTheTable) {
  std::filesystem::remove(path_);  // an open would show its failure line and wait
  // Esc is the only key queued, and one recorded screen proves that nothing else was asked.
  m_.keys.push(key::kEsc);
  run();
  ASSERT_EQ(screens().size(), 1u);
  EXPECT_TRUE(shows_drive_question(screens()[0]));
  EXPECT_TRUE(is_cleared(m_.video));
  EXPECT_EQ(m_.console.ROW(), 0);
  EXPECT_EQ(m_.console.COL(), 0);
}

TEST_F(DriveEditor, LowerCaseLetterEditsTheUpperCaseRow) {
  // One screen for each key: 0 the drive question, 1 the field before '3', 2 the field before
  // Enter, 3 the another-drive question.
  m_.keys.push({'b', '3', key::kEnter, 'N'});
  run();
  ASSERT_EQ(screens().size(), 4u);
  const VideoMemory& editing = screens()[1];
  expect_text(editing, 2, 10, "\xC9" + std::string(59, '\xCD') + "\xBB", kBlueBox);
  expect_text(editing, 7, 21, "\xC9" + std::string(35, '\xCD') + "\xBB", kBlueBox);
  expect_text(editing, 8, 21, drive_line('B'), kBlueBox);
  expect_text(editing, 9, 21, "\xC8" + std::string(35, '\xCD') + "\xBC", kBlueBox);
  expect_text(editing, 11, 15, "\xC9" + std::string(47, '\xCD') + "\xBB", kBlueBox);
  expect_text(editing, 12, 15, "\xBA ENTER NEW DRIVE NUMBER OR PRESS ENTER TO QUIT \xBA", kBlueBox);
  // Row 13 is checked in three parts because the field has its own colour: columns 15 to 37, the
  // field at 38 and 39, then 40 to 63.
  expect_text(editing, 13, 15, "\xBA" + std::string(22, ' '), kBlueBox);
  expect_text(editing, 13, 38, " 1", kField);
  expect_text(editing, 13, 40, std::string(23, ' ') + "\xBA", kBlueBox);
  expect_text(editing, 14, 15, "\xC8" + std::string(47, '\xCD') + "\xBC", kBlueBox);

  // The boxes are gone under a fresh background when the question comes.
  VideoMemory asking = screens()[3];
  EXPECT_TRUE(shows_another_question(asking));
  // Row 8, column 21 held the drive box's left border in screen 1.
  EXPECT_EQ(asking.at(8, 21).ch, static_cast<std::uint8_t>(kShade));
  EXPECT_EQ(MDRLT_, "B");
  EXPECT_EQ(number_of("B"), 3);
  EXPECT_EQ(number_of("A"), 0);
  // N leaves without clearing the screen.
  EXPECT_TRUE(is_background(m_.video));
}

struct NumberCase {
  const char* name;
  std::vector<int> keys;  // typed into the number field
  int stored;             // A holds 0 before
};

// Has to be in the namespace of NumberCase, where GoogleTest finds it by argument lookup; without
// it a failure would print the struct's raw bytes.
void PrintTo(const NumberCase& c, std::ostream* os) { *os << c.name; }

class DriveEditorNumber : public DriveEditor, public ::testing::WithParamInterface<NumberCase> {};

TEST_P(DriveEditorNumber, StoresWhatTheFieldEndsWith) {
  const Bytes before = read_file(path_);
  m_.keys.push('A');
  for (int code : GetParam().keys) m_.keys.push(code);
  m_.keys.push('N');
  run();
  EXPECT_TRUE(shows_another_question(screens().back()));
  // Shows that the field took exactly the keys meant for it. If "12" still waited for Enter, the N
  // would go to the field and the another-drive question would find no key.
  EXPECT_TRUE(m_.keys.empty());
  EXPECT_EQ(number_of("A"), GetParam().stored);
  // The whole file is compared, not just the number, because a store also sets the date in the
  // header.
  if (GetParam().stored == 0) {
    EXPECT_EQ(read_file(path_), before) << "an unchanged number was written";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DriveEditorNumber,
    ::testing::Values(NumberCase{"one_enter", {'1', key::kEnter}, 1},
                      NumberCase{"two_digits_end_without_enter", {'1', '2'}, 12},
                      NumberCase{"negative", {'-', '3'}, -3},
                      NumberCase{"enter_alone_keeps", {key::kEnter}, 0},
                      NumberCase{"esc_drops_what_was_typed", {'5', key::kEsc}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DriveEditor, BlankNumberOpensBlankAndCanBeRepaired) {
  // The typed 2 replaces the blank, and the field opens with two spaces rather than a 0.
  m_.keys.push({'D', '2', key::kEnter, 'N'});
  run();
  expect_text(screens()[1], 13, 38, "  ", kField);
  EXPECT_EQ(number_of("D"), 2);
}

TEST_F(DriveEditor, SpaceEditsTheFirstRow) {
  // The space is kept as the selected letter, on the screen and in MDRLT_, although the row edited
  // is A's.
  m_.keys.push({' ', '4', key::kEnter, 'N'});
  run();
  expect_text(screens()[1], 8, 21, drive_line(' '), kBlueBox);
  EXPECT_EQ(MDRLT_, " ");
  EXPECT_EQ(number_of("A"), 4);
  EXPECT_EQ(number_of("B"), 1);
}

TEST_F(DriveEditor, LetterWithoutRowShowsTheMessageAndAsksAgain) {
  const Bytes before = read_file(path_);
  // Z: the message until a key; 7: the message until its five seconds pass.
  m_.keys.push({'Z', 'x', '7'});
  // Six seconds without a key outlast the five-second message. With a shorter pause, Esc would
  // count as the message's "any key" and the last drive question would have no key left.
  m_.keys.idle(6000);
  m_.keys.push(key::kEsc);
  run();
  // The timed message asks the keyboard again and again while it waits.
  ASSERT_GE(screens().size(), 6u);
  EXPECT_TRUE(shows_drive_question(screens()[0]));
  EXPECT_TRUE(shows_not_found(screens()[1]));
  expect_text(screens()[1], 11, 27, "UNSUPPORTED DRIVE SELECTED", kRedBox);
  expect_text(screens()[1], 13, 29, "PRESS ANY KEY TO CONT.", kRedBox);
  EXPECT_TRUE(shows_drive_question(screens()[2]));
  EXPECT_TRUE(shows_not_found(screens()[3]));
  // The message gave up after five seconds, then the drive question came
  // back, never the another-drive question.
  const VideoMemory& after_wait = screens().back();
  EXPECT_TRUE(shows_drive_question(after_wait));
  for (const auto& screen : screens()) EXPECT_FALSE(shows_another_question(screen));
  // The final Esc was taken by the drive question, which clears the screen on its way out.
  EXPECT_TRUE(is_cleared(m_.video));
  EXPECT_EQ(read_file(path_), before);
}

struct AnswerCase {
  const char* name;
  int answer;
  bool another_pass;
};

void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.name; }

class DriveEditorAnswer : public DriveEditor, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(DriveEditorAnswer, OnlyYStartsAnotherPass) {
  // Enter alone keeps C's number, so the answer is the only thing that varies between cases.
  m_.keys.push({'C', key::kEnter, GetParam().answer});
  // Another pass stops at the drive question again and needs a key of its own to end.
  if (GetParam().another_pass) m_.keys.push(key::kEsc);
  run();
  EXPECT_TRUE(m_.keys.empty());
  // The two exits leave different screens: Esc at the drive question clears it, while an answer
  // other than Y leaves the shaded background.
  if (GetParam().another_pass) {
    EXPECT_TRUE(shows_drive_question(screens().back()));
    EXPECT_TRUE(is_cleared(m_.video));
  } else {
    EXPECT_TRUE(shows_another_question(screens().back()));
    EXPECT_TRUE(is_background(m_.video));
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, DriveEditorAnswer,
                         ::testing::Values(AnswerCase{"lower_y", 'y', true},
                                           AnswerCase{"upper_y", 'Y', true},
                                           AnswerCase{"upper_n", 'N', false},
                                           AnswerCase{"esc", key::kEsc, false},
                                           AnswerCase{"other_key", 'A', false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DriveEditor, SecondPassEditsAnotherRow) {
  // Two full passes in one run; MDRLT_ ends with the letter of the second.
  m_.keys.push({'A', '5', key::kEnter, 'Y', 'C', '9', key::kEnter, 'N'});
  run();
  EXPECT_EQ(number_of("A"), 5);
  EXPECT_EQ(number_of("C"), 9);
  EXPECT_EQ(MDRLT_, "C");
}

TEST_F(DriveEditor, MissingTableShowsTheOpenFailureOfTheEditor) {
  std::filesystem::remove(path_);
  // A answers the drive question and N the retry prompt, so the table is opened only after a
  // letter is chosen.
  m_.keys.push({'A', 'N'});
  EXPECT_THROW(run(), EndProgram);
  const std::string row = screens().back().row_text(0);
  // The temporary folder's path follows this text and differs from run to run, so only the start
  // and the question at column 65 are compared.
  EXPECT_TRUE(row.starts_with("Proc FMTCFG line 4, open error ")) << row;
  EXPECT_EQ(row.substr(65, 12), "Retry? (Y/N)");
}

}  // namespace
}  // namespace qox::test
