/*
 * Checks that repeated character writes run on over row ends, stop at the screen's last cell and
 * do nothing while the cursor is hidden.
 */
#include "pc/video_memory.h"

#include <gtest/gtest.h>

namespace qox {
namespace {

TEST(VideoMemory, WriteCharAttrWrapsToNextRowAndLeavesCursor) {
  VideoMemory video;
  video.set_cursor(20, 0);
  // 160 cells are two rows of 80; the cells just before and after must stay untouched.
  video.write_char_attr(0xB1, 0x0F, 160);
  for (int row : {20, 21})
    for (int col = 0; col < kScreenCols; ++col) EXPECT_EQ(video.at(row, col), (Cell{0xB1, 0x0F}));
  EXPECT_EQ(video.at(22, 0), Cell{});
  EXPECT_EQ(video.at(19, 79), Cell{});
  EXPECT_EQ(video.cursor_row(), 20);
  EXPECT_EQ(video.cursor_col(), 0);
}

TEST(VideoMemory, WritePastLastRowIsDroppedAndHiddenCursorWritesNothing) {
  VideoMemory video;
  video.set_cursor(24, 78);
  // Two of the five cells fit; three are dropped.
  video.write_char_attr('x', 0x1F, 5);
  EXPECT_EQ(video.at(24, 78), (Cell{'x', 0x1F}));
  EXPECT_EQ(video.at(24, 79), (Cell{'x', 0x1F}));
  video.set_cursor(25, 0);
  EXPECT_FALSE(video.cursor_visible());
  video.write_char_attr('y', 0x1F, 80);
  for (int row = 0; row < kScreenRows; ++row)
    for (int col = 0; col < kScreenCols; ++col) EXPECT_NE(video.at(row, col).ch, 'y');
}

}  // namespace
}  // namespace qox
