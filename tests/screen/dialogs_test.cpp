/*
 * Checks BOXASK, SAYINBOX, POPBOX and ATINSAY against a screen held in memory, with keys and time
 * scripted. The box tests compare the picture kept at the keyboard wait with one built here from
 * expected coordinates, then check that screen, cursor and colour are as they were before the
 * call. Later tests cover how a key becomes an answer, how a closing number limits the wait, and
 * how a box without one stands until its token goes to POPBOX. Keys are pushed before the call,
 * because the routine reads them before it returns.
 */
#include "screen/dialogs.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "console_fixture.h"
#include "screen/cp437_chars.h"
#include "support/watching_keyboard.h"

namespace qox::test {
namespace {

// text is what reaches the screen, so a line longer than 65 characters is entered already cut.
struct LineAt {
  int row;
  int col;
  std::string text;
};

// A box as it must stand on the screen: frame rows and columns, attribute
// and each line where it starts.
struct BoxPicture {
  // The bounds are inclusive and count the frame. The first line stands at top + 2, leaving one
  // blank row under the frame.
  int top, left, bottom, right;
  std::uint8_t attr;
  std::vector<LineAt> lines;
};

enum class Routine { kBoxAsk, kSayInBox };

struct BoxCase {
  const char* what;
  Routine routine;
  std::vector<Value> values;
  BoxPicture box;
};

// These strings and the helpers below feed kBoxes, so they must be defined above it: dynamic
// initialisation within one source file runs in order of definition.
const std::string k40(40, 'F');
// Ten different letters repeat, so a shifted or wrongly cut line shows up as other characters. The
// first 65 end in E.
const std::string k70 = "ABCDEFGHIJABCDEFGHIJABCDEFGHIJABCDEFGHIJABCDEFGHIJABCDEFGHIJABCDEFGHIJ";
const std::string k79(79, 'L');

std::vector<Value> twelve_lines() {
  std::vector<Value> values;
  for (int i = 1; i <= 12; ++i) values.emplace_back("LINE " + std::to_string(i));
  return values;
}

std::vector<LineAt> twelve_lines_at() {
  std::vector<LineAt> lines;
  for (int i = 1; i <= 12; ++i) lines.push_back({5 + 1 + i, i < 10 ? 37 : 36, "LINE " + std::to_string(i)});
  return lines;
}

// For n lines, the longest of L characters, the pictures follow one geometry: inner width W =
// max(20, L + 10), top = 10 - (n - 1) / 2 in whole numbers, bottom = top + n + 3, left = 40 less
// half of W rounded up, right = left + W + 1, with columns held to 1..79. The 36-character
// question gives W = 46, left 17 and right 64. A line starts at 40 less half its length rounded
// up, but not before column 1.
const BoxCase kBoxes[] = {
    {"another-drive question", Routine::kBoxAsk,
     {"W+/B+", "SELECT ANOTHER DRIVE TO CONFIG (Y/N)"},
     {10, 17, 14, 64, 0x1F, {{12, 22, "SELECT ANOTHER DRIVE TO CONFIG (Y/N)"}}}},
    {"not-found message", Routine::kSayInBox,
     {"W+/R+", "UNSUPPORTED DRIVE SELECTED", " ", "PRESS ANY KEY TO CONT.", 5.0},
     {9, 22, 15, 59, 0x4F,
      {{11, 27, "UNSUPPORTED DRIVE SELECTED"}, {12, 39, " "}, {13, 29, "PRESS ANY KEY TO CONT."}}}},
    {"drive question", Routine::kBoxAsk,
     {"W+/B+", "SELECT DRIVE TO CONFIG", "      ", "SELECT DRIVE AS", "A,B,C,D,..... OR Z ", "   ",
      "ESC = QUIT"},
     {8, 24, 17, 57, 0x1F,
      {{10, 29, "SELECT DRIVE TO CONFIG"},
       {11, 37, "      "},
       {12, 32, "SELECT DRIVE AS"},
       {13, 30, "A,B,C,D,..... OR Z "},
       {14, 38, "   "},
       {15, 35, "ESC = QUIT"}}}},
    {"lines of 40 and 12 centred on the screen, in the colour in force", Routine::kBoxAsk,
     {k40, "TWELVE CHARS"},
     {10, 15, 15, 66, 0x07, {{12, 20, k40}, {13, 34, "TWELVE CHARS"}}}},
    {"twelve lines span rows 5 to 20", Routine::kBoxAsk, twelve_lines(),
     {5, 30, 20, 51, 0x07, twelve_lines_at()}},
    {"a long line is cut to 65 but centred by its length", Routine::kBoxAsk,
     {"W+/B+", k70}, {10, 1, 14, 79, 0x1F, {{12, 5, k70.substr(0, 65)}}}},
    {"a line of 79 starts inside the box", Routine::kSayInBox,
     {"W+/B+", k79, 1.0}, {10, 1, 14, 79, 0x1F, {{12, 1, k79.substr(0, 65)}}}},
    {"Y/N first is a colour, not a line", Routine::kBoxAsk,
     {"Y/N", "HELLO"}, {10, 30, 14, 51, 0x00, {{12, 37, "HELLO"}}}},
    {"a first slash at position 5 makes a line", Routine::kBoxAsk,
     {"ABCD/E", "HELLO"}, {10, 30, 15, 51, 0x07, {{12, 37, "ABCD/E"}, {13, 37, "HELLO"}}}},
    {"a first slash at position 1 makes a line", Routine::kBoxAsk,
     {"/AB", "HELLO"}, {10, 30, 15, 51, 0x07, {{12, 38, "/AB"}, {13, 37, "HELLO"}}}},
    {"a number among the lines is a line", Routine::kBoxAsk,
     {"HELLO", 3.0, "X"}, {9, 30, 15, 51, 0x07, {{11, 37, "HELLO"}, {12, 39, "3"}, {13, 39, "X"}}}},
    {"values past the twelfth are ignored", Routine::kBoxAsk,
     {"W+/B+", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "NOT SHOWN"},
     {5, 30, 19, 51, 0x1F,
      {{7, 39, "A"}, {8, 39, "B"}, {9, 39, "C"}, {10, 39, "D"}, {11, 39, "E"}, {12, 39, "F"},
       {13, 39, "G"}, {14, 39, "H"}, {15, 39, "I"}, {16, 39, "J"}, {17, 39, "K"}}}},
};

// The frame string runs clockwise from the top left corner: 0 to 2 along the top, 3 for the right
// side, 4 to 6 along the bottom from right to left, 7 for the left side. An inner cell would also
// get the right-side character, so callers ask for edge cells only.
char frame_char(const BoxPicture& b, int row, int col) {
  const std::string_view f = cp437::kBoxFrame;
  if (row == b.top) return col == b.left ? f[0] : col == b.right ? f[2] : f[1];
  if (row == b.bottom) return col == b.left ? f[6] : col == b.right ? f[4] : f[5];
  return col == b.left ? f[7] : f[3];
}

// Every cell of shot: the box as pictured, and under's cells elsewhere.
// Returns the first few differences, empty when the picture is right.
std::string box_differences(const VideoMemory& shot, const VideoMemory& under, const BoxPicture& b) {
  VideoMemory want = under;
  for (int row = b.top; row <= b.bottom; ++row)
    for (int col = b.left; col <= b.right; ++col) {
      const bool edge = row == b.top || row == b.bottom || col == b.left || col == b.right;
      want.at(row, col) = Cell{static_cast<std::uint8_t>(edge ? frame_char(b, row, col) : ' '), b.attr};
    }
  // Only the character is replaced, so text keeps the box's attribute. This must follow the frame,
  // because a line may cover it: the 79-character line starts at column 1, which is also the left
  // edge.
  for (const LineAt& line : b.lines)
    for (std::size_t i = 0; i < line.text.size(); ++i)
      want.at(line.row, line.col + static_cast<int>(i)).ch = static_cast<std::uint8_t>(line.text[i]);
  std::ostringstream out;
  // Rises only at a differing cell, since && stops earlier when the cells agree, so at most five
  // differences are printed.
  int shown = 0;
  for (int row = 0; row < kScreenRows; ++row)
    for (int col = 0; col < kScreenCols; ++col)
      if (shot.at(row, col) != want.at(row, col) && shown++ < 5)
        out << "(" << row << "," << col << ") has " << int(shot.at(row, col).ch) << "/"
            << int(shot.at(row, col).attr) << ", wants " << int(want.at(row, col).ch) << "/"
            << int(want.at(row, col).attr) << "\n";
  return out.str();
}

class DialogTest : public ConsoleTest {
 protected:
  // Must stay declared before box_console, which is constructed from it.
  WatchingKeyboard watched{keys, video};
  Console box_console{video, watched, clock};
};

TEST_F(DialogTest, BoxesStandWhereTheGeometrySaysAndLeaveEverythingAsFound) {
  for (const BoxCase& c : kBoxes) {
    SCOPED_TRACE(c.what);
    fill_pattern();
    box_console.move_cursor(3, 7);
    const VideoMemory under = video;
    const ColorSetting colour = box_console.color();
    // The cases share one fixture, so the previous case's picture has to go before the count of
    // one is checked.
    watched.forget_screens();
    // Ends the wait in either routine. BOXASK answers it as K, SAYINBOX with four spaces.
    keys.push('k');
    const Values values(c.values);
    const std::string answer =
        c.routine == Routine::kBoxAsk ? BOXASK(box_console, values) : SAYINBOX(box_console, values);
    EXPECT_EQ(answer, c.routine == Routine::kBoxAsk ? "K" : "    ");
    // ASSERT rather than EXPECT, because the next check indexes the picture.
    ASSERT_EQ(watched.screens().size(), 1u);
    EXPECT_EQ(box_differences(watched.screens()[0], under, c.box), "");
    EXPECT_EQ(video, under);
    EXPECT_EQ(box_console.color(), colour);
    EXPECT_EQ(box_console.ROW(), 3);
    EXPECT_EQ(box_console.COL(), 7);
  }
}

TEST_F(DialogTest, BoxAfterBackgroundFillPutsBackTheHiddenCursorAndColour) {
  box_console.SETCOLOR("G/R,B/W,R/R,G/G,B/B");
  box_console.put_text(22, 40, "TEXT");
  box_console.SCREEN();
  const VideoMemory under = video;
  const ColorSetting colour = box_console.color();
  keys.push('n');
  BOXASK(box_console, {"W+/B+", "FORMAT ANOTHER DISK (Y/N)? "});
  keys.push('n');
  // Runs on the state the first box left, so anything that box failed to put back would still show
  // in the checks below.
  SAYINBOX(box_console, {"W+/R+", "GONE AT A KEY", 10.0});
  EXPECT_EQ(video, under);
  EXPECT_FALSE(video.cursor_visible());
  EXPECT_EQ(box_console.color(), colour);
  EXPECT_EQ(box_console.ROW(), 22);
  // TEXT was put at column 40 and has 4 characters, which left the cursor at 44.
  EXPECT_EQ(box_console.COL(), 44);
}

struct AnswerCase {
  int key;
  std::string answer;
};

// A negative code wraps: -39 becomes 256 - 39 = 217, or D9h. Upper-casing leaves { and E1h as they
// are. LASTKEY still gives the whole code, -39 and not 217.
TEST_F(DialogTest, BoxAskAnswersTheKeyModulo256InUpperCase) {
  const AnswerCase cases[] = {
      {'y', "Y"}, {'Y', "Y"}, {'z', "Z"}, {'1', "1"}, {key::kEsc, "\x1B"}, {key::kUp, "\x05"},
      {key::kF2, "\xFF"}, {-39, "\xD9"}, {'{', "{"}, {0xE1, "\xE1"},
  };
  for (const AnswerCase& c : cases) {
    SCOPED_TRACE(c.key);
    keys.push(c.key);
    EXPECT_EQ(BOXASK(box_console, {"W+/B+", "ANSWER"}), c.answer);
    EXPECT_EQ(box_console.LASTKEY(), c.key);
  }
}

TEST_F(DialogTest, BoxAskWithSecondsTimesOutWithCharacterZero) {
  keys.push('q');
  // Consumes the q, giving LASTKEY a known value that the time-out must not change.
  box_console.INKEY(0);
  const std::int32_t start = clock.time_of_day();
  // Built by length, because a plain "\0" literal would turn into an empty string.
  EXPECT_EQ(BOXASK(box_console, {"W+/B+", "QUESTION", 2.0}), std::string(1, '\0'));
  // The clock counts hundredths of a second, so 2.0 seconds make 200.
  EXPECT_EQ(clock.time_of_day() - start, 200);
  EXPECT_EQ(box_console.LASTKEY(), 'q');
}

TEST_F(DialogTest, TimedSayInBoxGoesAfterItsSecondsOrAtAKey) {
  fill_pattern();
  const VideoMemory under = video;
  keys.push('q');
  box_console.INKEY(0);

  std::int32_t start = clock.time_of_day();
  EXPECT_EQ(SAYINBOX(box_console, {"W+/R+", "WAIT", 5.0}), "    ");
  EXPECT_EQ(clock.time_of_day() - start, 500);
  EXPECT_EQ(box_console.LASTKEY(), 'q');
  EXPECT_EQ(video, under);

  // The key arrives after 1000 ms, so the box goes after 100 hundredths instead of 500.
  keys.idle(1'000);
  keys.push('x');
  start = clock.time_of_day();
  EXPECT_EQ(SAYINBOX(box_console, {"W+/R+", "WAIT", 5.0}), "    ");
  EXPECT_EQ(clock.time_of_day() - start, 100);
  EXPECT_EQ(box_console.LASTKEY(), 'x');
  EXPECT_EQ(video, under);
}

TEST_F(DialogTest, StandingSayInBoxReturnsItsTokenAndPopBoxRestores) {
  fill_pattern();
  box_console.SETCOLOR("G/R");
  box_console.move_cursor(2, 2);
  const VideoMemory under = video;
  // With no number at the end the call does not wait; it leaves the box standing and returns what
  // POPBOX needs to remove it.
  const std::string token = SAYINBOX(box_console, {"W+/B+", "FORMATTING", " ", "PLEASE WAIT"});
  EXPECT_TRUE(keys.empty());
  EXPECT_EQ(watched.screens().size(), 0u);
  // 3 lines, longest 11: W = 21, rows 9..15, columns 29..51.
  ASSERT_EQ(token.size(), 4u + 2u * (3 + 4) * (21 + 2));
  // The token opens with top, left, bottom and right, one byte each. Two bytes for each of the 7 x
  // 23 cells follow, 4 + 322 = 326 in total.
  EXPECT_EQ(token.substr(0, 4), std::string({9, 29, 15, 51}));
  EXPECT_EQ(box_differences(video, under,
                            {9, 29, 15, 51, 0x1F,
                             {{11, 35, "FORMATTING"}, {12, 39, " "}, {13, 34, "PLEASE WAIT"}}}),
            "");
  EXPECT_EQ(box_console.color().standard, 0x42);
  EXPECT_EQ(box_console.ROW(), 2);
  EXPECT_EQ(box_console.COL(), 2);
  EXPECT_TRUE(POPBOX(box_console, token));
  EXPECT_EQ(video, under);
}

TEST_F(DialogTest, PopBoxOfAShortTokenChangesNothing) {
  fill_pattern();
  const VideoMemory under = video;
  // Two characters are too few for the four coordinates, so nothing is restored, yet the answer is
  // still true.
  EXPECT_TRUE(POPBOX(box_console, "\x05\x05"));
  EXPECT_EQ(video, under);
}

struct SayCase {
  const char* what;
  std::vector<Value> values;
  bool draws;
};

// Each refused row breaks one condition: a value is missing or a single one has the wrong type.
// The row with 5.7 and 10.2 must draw at row 5, column 10.
TEST_F(DialogTest, AtInSayDrawsOnlyForNumberNumberTextText) {
  const SayCase cases[] = {
      {"four right values", {5.0, 10.0, "W+/B+", "HI"}, true},
      {"fractions are truncated", {5.7, 10.2, "W+/B+", "HI"}, true},
      {"three values", {5.0, 10.0, "W+/B+"}, false},
      {"row as text", {"5", 10.0, "W+/B+", "HI"}, false},
      {"colour as number", {5.0, 10.0, 7.0, "HI"}, false},
      {"text as number", {5.0, 10.0, "W+/B+", 3.0}, false},
  };
  for (const SayCase& c : cases) {
    SCOPED_TRACE(c.what);
    fill_pattern();
    box_console.SETCOLOR("G/R");
    box_console.move_cursor(1, 1);
    const VideoMemory under = video;
    EXPECT_EQ(ATINSAY(box_console, Values(c.values)), "");
    EXPECT_EQ(box_console.color().standard, 0x42);
    if (!c.draws) {
      EXPECT_EQ(video, under);
      continue;
    }
    // The outer brackets keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(video.at(5, 10), (Cell{'H', 0x1F}));
    EXPECT_EQ(video.at(5, 11), (Cell{'I', 0x1F}));
    // The cell after HI keeps its old content, although the cursor ends there: 10 + 2 = 12.
    EXPECT_EQ(video.at(5, 12), under.at(5, 12));
    EXPECT_EQ(box_console.ROW(), 5);
    EXPECT_EQ(box_console.COL(), 12);
  }
}

}  // namespace
}  // namespace qox::test
