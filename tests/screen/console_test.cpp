/*
 * Checks the console's drawing, scrolling, screen saving and key input against the cells, cursor
 * and time they leave behind. The fixture's console draws into a video memory that the tests read
 * directly, and takes its keys from a script whose idle times move the fake clock, so long waits
 * cost no real time. Many tests first fill the screen with a pattern and keep a copy, so that
 * cells outside the intended area can be compared as well.
 */
#include <gtest/gtest.h>

#include "console_fixture.h"
#include "screen/cp437_chars.h"

namespace qox::test {
namespace {

TEST_F(ConsoleTest, PutTextWritesInStandardColourAndLeavesCursorAfterIt) {
  console.SETCOLOR("W+/B+");
  console.put_text(4, 10, "HELLO");
  EXPECT_EQ(text_at(4, 9, 7), " HELLO ");
  for (int col = 10; col < 15; ++col) EXPECT_EQ(video.at(4, col).attr, 0x1F);
  EXPECT_EQ(video.at(4, 15), Cell{});
  EXPECT_EQ(console.ROW(), 4);
  EXPECT_EQ(console.COL(), 15);
  EXPECT_EQ(video.cursor_row(), 4);
  EXPECT_EQ(video.cursor_col(), 15);

  const VideoMemory before = video;
  console.put_text(20, 3, "");
  EXPECT_EQ(console.ROW(), 20);
  EXPECT_EQ(console.COL(), 3);
  // The empty text moved the cursor. Putting it back lets the comparison of the whole video memory
  // show that no cell changed.
  video.set_cursor(4, 15);
  EXPECT_EQ(video, before);
}

TEST_F(ConsoleTest, PutTextPastTheRightEdgeIsDroppedNotWrapped) {
  console.put_text(7, 77, "ABCDE");
  EXPECT_EQ(text_at(7, 77, 3), "ABC");
  EXPECT_EQ(text_at(8, 0, 2), "  ");
  // The column counts the dropped characters too: 77 + 5 = 82. That is off the screen, so the
  // cursor is hidden.
  EXPECT_EQ(console.COL(), 82);
  EXPECT_FALSE(video.cursor_visible());
}

TEST_F(ConsoleTest, ClearScreenBlanksEveryCellInStandardColour) {
  fill_pattern();
  // Green on red is 4 x 16 + 2 = 42h, the attribute expected in every cell below.
  console.SETCOLOR("G/R");
  console.move_cursor(9, 9);
  console.clear_screen();
  for (int row = 0; row < kScreenRows; ++row)
    for (int col = 0; col < kScreenCols; ++col) ASSERT_EQ(video.at(row, col), (Cell{' ', 0x42}));
  EXPECT_EQ(console.ROW(), 0);
  EXPECT_EQ(console.COL(), 0);
  EXPECT_EQ(video.cursor_row(), 0);
}

TEST_F(ConsoleTest, ScreenTwiceGivesTheSameShadedPicture) {
  console.put_text(12, 30, "GONE AFTERWARDS");
  console.SCREEN();
  const VideoMemory first = video;
  console.SCREEN();
  EXPECT_EQ(video, first);
  for (int row = 0; row < kScreenRows; ++row)
    for (int col = 0; col < kScreenCols; ++col)
      ASSERT_EQ(video.at(row, col), (Cell{static_cast<std::uint8_t>(cp437::kShade), 0x0F}));
  // Row 25 is one below the last row, which hides the cursor.
  EXPECT_EQ(video.cursor_row(), 25);
  EXPECT_EQ(video.cursor_col(), 0);
  EXPECT_FALSE(video.cursor_visible());
  // The console's own cursor is where the text left it.
  EXPECT_EQ(console.ROW(), 12);
  // The text has 15 characters and began at column 30.
  EXPECT_EQ(console.COL(), 45);
}

struct Rectangle {
  int top, left, bottom, right;
};

TEST_F(ConsoleTest, ScrollOfAnInvalidRectangleChangesNothing) {
  // Each rectangle breaks one rule: bottom above top, right before left, bottom past row 24, right
  // past column 79, negative top, negative left.
  const Rectangle invalid[] = {{10, 5, 9, 20}, {3, 20, 5, 19}, {20, 0, 25, 10},
                               {0, 70, 2, 80}, {-1, 0, 3, 3},  {0, -1, 3, 3}};
  fill_pattern();
  const VideoMemory before = video;
  for (const Rectangle& r : invalid) {
    console.SCROLL(r.top, r.left, r.bottom, r.right, 0);
    EXPECT_EQ(video, before) << r.top << "," << r.left << "," << r.bottom << "," << r.right;
  }
}

TEST_F(ConsoleTest, ScrollBlanksTheInclusiveRectangleOnly) {
  fill_pattern();
  const VideoMemory before = video;
  console.SETCOLOR("W+/B+");
  // A line count of 0 blanks the whole rectangle instead of moving it.
  console.SCROLL(10, 17, 14, 64, 0);
  for (int row = 0; row < kScreenRows; ++row) {
    for (int col = 0; col < kScreenCols; ++col) {
      const bool inside = row >= 10 && row <= 14 && col >= 17 && col <= 64;
      ASSERT_EQ(video.at(row, col), (inside ? Cell{' ', 0x1F} : before.at(row, col)))
          << row << "," << col;
    }
  }
}

TEST_F(ConsoleTest, ScrollByLinesMovesRowsAndBlanksWhatTheyLeave) {
  fill_pattern();
  const VideoMemory before = video;
  // A positive count moves rows up: rows 2 to 4 take what was one row below, and row 5 becomes
  // blank.
  console.SCROLL(2, 4, 5, 9, 1);
  for (int row = 2; row <= 4; ++row)
    for (int col = 4; col <= 9; ++col) EXPECT_EQ(video.at(row, col), before.at(row + 1, col));
  EXPECT_EQ(video.at(5, 4), (Cell{' ', 0x07}));
  EXPECT_EQ(video.at(2, 3), before.at(2, 3));

  video = before;
  // A negative count moves rows down: row 5 gets the old row 3 and row 4 the old row 2, which
  // leaves rows 2 and 3 blank.
  console.SCROLL(2, 4, 5, 9, -2);
  EXPECT_EQ(video.at(5, 6), before.at(3, 6));
  EXPECT_EQ(video.at(4, 6), before.at(2, 6));
  EXPECT_EQ(video.at(3, 6), (Cell{' ', 0x07}));
}

TEST_F(ConsoleTest, DrawFrameUsesTheEightCharactersAndLeavesTheInterior) {
  fill_pattern();
  const VideoMemory before = video;
  console.SETCOLOR("W+/R+");
  // The digits show where each character goes: clockwise from the top left corner, with corners
  // and sides in turn, ending with the left side.
  console.draw_frame(2, 3, 5, 8, "12345678");
  EXPECT_EQ(text_at(2, 3, 6), "122223");
  EXPECT_EQ(text_at(3, 3, 6).front(), '8');
  EXPECT_EQ(text_at(4, 3, 6).back(), '4');
  EXPECT_EQ(text_at(5, 3, 6), "766665");
  EXPECT_EQ(video.at(3, 8).attr, 0x4F);
  for (int row = 3; row <= 4; ++row)
    for (int col = 4; col <= 7; ++col) EXPECT_EQ(video.at(row, col), before.at(row, col));
}

TEST_F(ConsoleTest, SaveScreenOfThreeByTwentySevenIs162BytesAndRestoresEveryCell) {
  fill_pattern();
  const VideoMemory picture = video;
  const std::string saved = console.SAVESCREEN(10, 17, 12, 43);
  // 3 rows x 27 columns x 2 bytes, character before attribute. The second row therefore starts at
  // byte 54, and byte 161 is the last cell's attribute.
  ASSERT_EQ(saved.size(), 162u);
  EXPECT_EQ(static_cast<std::uint8_t>(saved[0]), picture.at(10, 17).ch);
  EXPECT_EQ(static_cast<std::uint8_t>(saved[1]), picture.at(10, 17).attr);
  EXPECT_EQ(static_cast<std::uint8_t>(saved[54]), picture.at(11, 17).ch);
  EXPECT_EQ(static_cast<std::uint8_t>(saved[161]), picture.at(12, 43).attr);
  // Overwrites everything, so that the restored cells stand out from the shaded ones around them.
  console.SCREEN();
  console.RESTSCREEN(10, 17, 12, 43, saved);
  for (int row = 0; row < kScreenRows; ++row)
    for (int col = 0; col < kScreenCols; ++col) {
      const bool inside = row >= 10 && row <= 12 && col >= 17 && col <= 43;
      ASSERT_EQ(video.at(row, col), (inside ? picture.at(row, col) : Cell{0xB1, 0x0F}));
    }
}

TEST_F(ConsoleTest, SaveAndRestoreReduceBoundsToTheScreen) {
  fill_pattern();
  const VideoMemory picture = video;
  const std::string saved = console.SAVESCREEN(23, 78, 40, 120);
  ASSERT_EQ(saved.size(), 8u);  // rows 23..24, columns 78..79
  // Both corners are reduced to row 0, column 0, which leaves one cell of two bytes.
  EXPECT_EQ(console.SAVESCREEN(-5, -5, 0, 0).size(), 2u);
  console.clear_screen();
  console.RESTSCREEN(23, 78, 40, 120, saved);
  EXPECT_EQ(video.at(24, 79), picture.at(24, 79));
  EXPECT_EQ(video.at(23, 78), picture.at(23, 78));
  EXPECT_EQ(video.at(22, 78), (Cell{' ', 0x07}));
  // A string shorter than the rectangle restores the cells it holds only.
  console.clear_screen();
  // Three bytes hold one whole cell and half of the next; the half must not be drawn.
  console.RESTSCREEN(0, 0, 1, 79, saved.substr(0, 3));
  EXPECT_EQ(video.at(0, 0), picture.at(23, 78));
  EXPECT_EQ(video.at(0, 1), (Cell{' ', 0x07}));
}

TEST_F(ConsoleTest, InkeyTimesOutAfterItsSecondsAndKeepsLastKey) {
  keys.push('q');
  ASSERT_EQ(console.INKEY(0), 'q');
  const std::int32_t start = clock.time_of_day();
  EXPECT_EQ(console.INKEY(5), 0);
  // Five seconds are 500 hundredths.
  EXPECT_EQ(clock.time_of_day() - start, 500);
  EXPECT_EQ(console.LASTKEY(), 'q');
}

TEST_F(ConsoleTest, InkeyReturnsAKeyThatComesInTime) {
  // The key comes after 4900 milliseconds, or 490 hundredths, just inside the limit of 500.
  keys.idle(4'900);
  keys.push(key::kEsc);
  const std::int32_t start = clock.time_of_day();
  EXPECT_EQ(console.INKEY(5), key::kEsc);
  EXPECT_EQ(console.LASTKEY(), key::kEsc);
  EXPECT_EQ(clock.time_of_day() - start, 490);
}

TEST_F(ConsoleTest, InkeyTimeOutAcrossMidnightEndsOnTime) {
  clock.set_time_of_day(kHundredthsPerDay - 200);  // two seconds before midnight
  // A key ten minutes on: a wait that missed its end would return it instead
  // of hanging the test.
  keys.idle(600'000);
  keys.push('Z');
  EXPECT_EQ(console.INKEY(5), 0);
  // The wait starts 200 hundredths before midnight and lasts 500, so it ends at 300 on the new
  // day.
  EXPECT_EQ(clock.time_of_day(), 300);
  EXPECT_EQ(console.INKEY(0.5), 0);
  EXPECT_EQ(clock.time_of_day(), 350);
}

TEST_F(ConsoleTest, InkeyWithZeroOrLessWaitsAsLongAsNeeded) {
  for (double seconds : {0.0, -1.0}) {
    // One hour without a key; a wait with any short limit would return 0 first.
    keys.idle(3'600'000);
    keys.push('k');
    EXPECT_EQ(console.INKEY(seconds), 'k');
  }
}

TEST_F(ConsoleTest, WaitKeyEchoGoesToNextLineAndEchoesPrintableKeys) {
  console.SETCOLOR("W+/B+");
  console.put_text(5, 20, "PRESS");
  keys.push('x');
  EXPECT_EQ(console.wait_key_echo(), 'x');
  // The text was on row 5, so the echo starts the next row in the current colour.
  EXPECT_EQ(video.at(6, 0), (Cell{'x', 0x1F}));
  EXPECT_EQ(console.LASTKEY(), 'x');
  EXPECT_EQ(console.ROW(), 6);
  EXPECT_EQ(console.COL(), 1);

  const VideoMemory before = video;
  keys.push(key::kF2);
  EXPECT_EQ(console.wait_key_echo(), key::kF2);
  EXPECT_EQ(console.LASTKEY(), key::kF2);
  // A key that can't be printed still moves the cursor to a new row, but draws nothing there.
  EXPECT_EQ(console.ROW(), 7);
  EXPECT_EQ(console.COL(), 0);
  // Only the cursor differs from the copy, so it is put back before the cells are compared.
  video.set_cursor(6, 1);
  EXPECT_EQ(video, before);
}

}  // namespace
}  // namespace qox::test
