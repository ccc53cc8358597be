/*
 * Writes runs of cells from the cursor and copies rows out as text.
 */
#include "pc/video_memory.h"

namespace qox {

void VideoMemory::write_char_attr(std::uint8_t ch, std::uint8_t attr, int count) {
  if (!cursor_visible()) return;
  int pos = index(cursor_row_, cursor_col_);
  const int end = kScreenRows * kScreenCols;
  // Rows lie end to end, so index 79 in row 0 runs on to 80, row 1 column 0.
  for (int i = 0; i < count && pos < end; ++i, ++pos) cells_[pos] = Cell{ch, attr};
}

std::string VideoMemory::row_text(int row) const {
  std::string text(kScreenCols, ' ');
  for (int col = 0; col < kScreenCols; ++col) text[col] = static_cast<char>(at(row, col).ch);
  return text;
}

}  // namespace qox
