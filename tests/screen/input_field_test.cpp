/*
 * Checks Console::input_number on a two-character number field, driven by scripted keys. A table
 * of scripts checks the returned value, the last key, that the script was used up and what the
 * field shows at the end. Two further tests look at the pictures kept at each wait, to see how the
 * field opens and how the first digit changes it.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "console_fixture.h"
#include "support/watching_keyboard.h"

namespace qox::test {
namespace {

constexpr int kRow = 13;
constexpr int kCol = 38;

class InputFieldTest : public ConsoleTest {
 protected:
  std::string field() const { return text_at(kRow, kCol, 2); }
  // Must stay declared before field_console, which is constructed from it.
  WatchingKeyboard watched{keys, video};
  Console field_console{video, watched, clock};
};

// An empty opening or result stands for a blank field, which differs from the number 0.
struct FieldCase {
  const char* what;
  std::optional<int> opening;
  // Must not be empty, since the test compares LASTKEY with the last entry. Scripts that fill the
  // second position need no Enter: in 6, Left, Right, 2 the cursor returns to the second position,
  // and typing the 2 there ends input with 62.
  std::vector<int> keys;
  std::optional<int> result;
};

using key::kBackspace;
using key::kDel;
using key::kEnter;
using key::kEsc;
using key::kLeft;
using key::kRight;

// Every script ends where the field must end: a field that waited for one
// more key would run out of script and fail the test.
const FieldCase kCases[] = {
    {"first digit clears the field", 12, {'7', kEnter}, 7},
    {"two digits end input without Enter", 12, {'1', '5'}, 15},
    {"Enter at once keeps the value", 12, {kEnter}, 12},
    {"Esc drops what was typed", 12, {'3', kEsc}, 12},
    {"Esc at once keeps the value", 4, {kEsc}, 4},
    {"letters and space are refused", 12, {'a', 'Z', ' ', '.', kEnter}, 12},
    {"a refused letter does not clear", 12, {'x', '9', kEnter}, 9},
    {"non-printing keys are ignored", 3, {key::kUp, key::kF2, key::kTab, '8', kEnter}, 8},
    {"leading minus makes it negative", 1, {'-', '5'}, -5},
    {"leading plus is positive", 1, {'+', '5'}, 5},
    {"a sign alone reads as no number", 12, {'-', kEnter}, 12},
    {"Left then typing overwrites the first position", 1, {'3', kLeft, '4', kEnter}, 4},
    {"Right moves on to the last position", 1, {'6', kLeft, kRight, '2'}, 62},
    {"Left stops at the first position", 1, {'6', kLeft, kLeft, '9', kEnter}, 9},
    {"Backspace removes the typed digit", 12, {'1', kBackspace, '2', kEnter}, 2},
    {"Backspace at the first position does nothing", 12, {kBackspace, kEnter}, 12},
    {"Del removes the character under the cursor", 12, {kDel, kEnter}, 2},
    {"Del on the last position", 12, {kRight, kDel, kEnter}, 1},
    {"a field emptied by Del keeps the value", 12, {kDel, kDel, kEnter}, 12},
    {"a blank field stays blank on Enter", std::nullopt, {kEnter}, std::nullopt},
    {"a blank field takes a typed digit", std::nullopt, {'4', kEnter}, 4},
    {"a blank field stays blank on Esc", std::nullopt, {'4', kEsc}, std::nullopt},
};

TEST_F(InputFieldTest, KeysGiveTheValueInputEndsWith) {
  for (const FieldCase& c : kCases) {
    SCOPED_TRACE(c.what);
    // The whole script is queued first, because input_number reads keys until the field ends.
    for (int code : c.keys) keys.push(code);
    EXPECT_EQ(field_console.input_number(kRow, kCol, c.opening), c.result);
    EXPECT_TRUE(keys.empty());
    EXPECT_EQ(field_console.LASTKEY(), c.keys.back());
    // The field shows what it returned, right-aligned.
    const std::string shown = c.result ? std::to_string(*c.result) : "";
    // A result may take at most two characters, as -5 does; a longer one would make the unsigned 2
    // - size wrap round to a huge count.
    EXPECT_EQ(field(), std::string(2 - shown.size(), ' ') + shown);
  }
}

TEST_F(InputFieldTest, OpensRightAlignedInTheInputPairWithCursorOnFirstPosition) {
  field_console.SETCOLOR("W+/B+");
  keys.push({'7', kEnter});
  field_console.input_number(kRow, kCol, 1);
  // Two keys mean two waits: picture 0 precedes the 7, picture 1 precedes Enter.
  ASSERT_EQ(watched.screens().size(), 2u);
  const VideoMemory& opened = watched.screens()[0];
  // 70h is the input pair. SETCOLOR above names only the standard pair, so the field must not take
  // on 1Fh.
  EXPECT_EQ(opened.at(kRow, kCol), (Cell{' ', 0x70}));
  EXPECT_EQ(opened.at(kRow, kCol + 1), (Cell{'1', 0x70}));
  EXPECT_EQ(opened.cursor_row(), kRow);
  EXPECT_EQ(opened.cursor_col(), kCol);
  // After the first digit: the field cleared, the digit first, cursor on.
  const VideoMemory& typed = watched.screens()[1];
  EXPECT_EQ(typed.at(kRow, kCol), (Cell{'7', 0x70}));
  EXPECT_EQ(typed.at(kRow, kCol + 1), (Cell{' ', 0x70}));
  EXPECT_EQ(typed.cursor_col(), kCol + 1);
  // The cell right of the field is still a default one, so the field is no wider than two.
  EXPECT_EQ(video.at(kRow, kCol + 2), Cell{});
}

TEST_F(InputFieldTest, BlankFieldOpensAsTwoSpaces) {
  keys.push(kEnter);
  field_console.input_number(kRow, kCol, std::nullopt);
  EXPECT_EQ(watched.screens()[0].at(kRow, kCol), (Cell{' ', 0x70}));
  EXPECT_EQ(watched.screens()[0].at(kRow, kCol + 1), (Cell{' ', 0x70}));
}

}  // namespace
}  // namespace qox::test
