#pragma once
// The stand-in PC's text video memory: one page of 25 rows x 80 columns of
// (code page 437 character, attribute) cells and the hardware cursor.
//
// Everything that draws writes here: the console operations, the BIOS video
// operations of the engine's progress bar and the background fill. The
// terminal front end only shows it.

#include <array>
#include <cstdint>
#include <string>

namespace qox {

inline constexpr int kScreenRows = 25;
inline constexpr int kScreenCols = 80;

struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t attr = 0x07;
  bool operator==(const Cell&) const = default;
};

class VideoMemory {
 public:
  // The cell at (row, col); both must be on the screen.
  Cell& at(int row, int col) { return cells_[index(row, col)]; }
  const Cell& at(int row, int col) const { return cells_[index(row, col)]; }

  // BIOS "write character and attribute": count cells from the cursor on,
  // wrapping to the next row; cells past the last row are dropped. The cursor
  // does not move. A cursor off the screen writes nothing.
  void write_char_attr(std::uint8_t ch, std::uint8_t attr, int count);

  // BIOS "set cursor position". Any row is kept; a row outside 0..24 (the
  // background fill parks it on row 25) means no visible cursor.
  void set_cursor(int row, int col) {
    cursor_row_ = row;
    cursor_col_ = col;
  }
  int cursor_row() const { return cursor_row_; }
  int cursor_col() const { return cursor_col_; }
  bool cursor_visible() const {
    return cursor_row_ >= 0 && cursor_row_ < kScreenRows && cursor_col_ >= 0 &&
           cursor_col_ < kScreenCols;
  }

  // The characters of one row as raw code page 437 bytes (80 of them).
  std::string row_text(int row) const;

  bool operator==(const VideoMemory&) const = default;

 private:
  static int index(int row, int col) { return row * kScreenCols + col; }
  std::array<Cell, kScreenRows * kScreenCols> cells_{};
  int cursor_row_ = 0;
  int cursor_col_ = 0;
};

}  // namespace qox
