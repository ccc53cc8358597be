#pragma once
// The console: the text screen of 25 x 80 code page 437 cells the system
// draws on, with its cursor, colour setting and single-key input.
//
// Texts are raw code page 437 bytes. Rows count 0..24, columns 0..79.
// Nothing is buffered: a call is in the video memory when it returns.

#include <array>
#include <optional>
#include <cstdint>
#include <string>
#include <string_view>

#include "pc/clock.h"
#include "pc/keyboard.h"
#include "pc/video_memory.h"

namespace qox {

// Key codes the system and its tests name.
namespace key {
inline constexpr int kEnter = 13;
inline constexpr int kEsc = 27;
inline constexpr int kBackspace = 8;
inline constexpr int kTab = 9;
inline constexpr int kF1 = 28;
inline constexpr int kF2 = -1;  // F2..F10: -1..-9
inline constexpr int kHome = 1;
inline constexpr int kEnd = 6;
inline constexpr int kUp = 5;
inline constexpr int kDown = 24;
inline constexpr int kLeft = 19;
inline constexpr int kRight = 4;
inline constexpr int kPgUp = 18;
inline constexpr int kPgDn = 3;
inline constexpr int kIns = 22;
inline constexpr int kDel = 7;
inline constexpr int kCtrlLeft = 26;
inline constexpr int kCtrlRight = 2;
inline constexpr int kCtrlHome = 29;
inline constexpr int kCtrlEnd = 23;
inline constexpr int kCtrlPgUp = 31;
inline constexpr int kCtrlPgDn = 30;
}  // namespace key

// The current colour setting: standard pair, input pair and three further
// settings the console stores but nothing draws with.
struct ColorSetting {
  std::uint8_t standard = 0x07;
  std::uint8_t input = 0x70;
  std::array<std::uint8_t, 3> further{0x00, 0x00, 0x00};
  bool operator==(const ColorSetting&) const = default;
};

// The attribute of one pair of a colour string ("W+/B+" -> 1Fh).
std::uint8_t color_pair_attribute(std::string_view pair);

class Console {
 public:
  Console(VideoMemory& video, Keyboard& keyboard, Clock& clock);

  VideoMemory& video() { return video_; }
  const ColorSetting& color() const { return color_; }

  // Cursor to (row, col), then the text in the standard colour; the cursor
  // ends just after it. Empty text only moves the cursor.
  void put_text(int row, int col, std::string_view text);
  int ROW() const { return row_; }
  int COL() const { return col_; }
  // Moves the cursor (the visible one too).
  void move_cursor(int row, int col);
  // Every cell a space in the standard colour; cursor to (0, 0).
  void clear_screen();
  // Fills the inclusive rectangle with spaces in the standard colour; an
  // invalid rectangle changes nothing.
  void SCROLL(int top, int left, int bottom, int right, int lines = 0);
  // The frame of the rectangle in the standard colour, from the 8 characters
  // of frame (top-left, top, top-right, right, bottom-right, bottom,
  // bottom-left, left).
  void draw_frame(int top, int left, int bottom, int right, std::string_view frame);
  // Character and attribute bytes of the rectangle, row by row; bounds are
  // reduced to the screen.
  std::string SAVESCREEN(int top, int left, int bottom, int right) const;
  void RESTSCREEN(int top, int left, int bottom, int right, std::string_view saved);
  // Returns the setting in force as a colour string that restores it
  // exactly; with a colour string it then changes the settings it names.
  std::string SETCOLOR();
  std::string SETCOLOR(std::string_view colors);
  // Waits up to seconds (0 or less: without limit) for a key; its code, or 0
  // on a time-out. A time-out leaves LASTKEY unchanged.
  int INKEY(double seconds);
  int LASTKEY() const { return last_key_; }
  // Cursor to the start of the next line, waits for one key without limit and
  // echoes a printable one at the cursor. Returns its code.
  int wait_key_echo();
  // The two-position numeric input field at (row, col) in the input pair,
  // opening on value; returns the value input ends with. A field that opens
  // blank (no value) is shown as two spaces and keeps blank when nothing is
  // typed.
  std::optional<int> input_number(int row, int col, std::optional<int> value);
  // The background fill: all 25 rows of B1h in 0Fh through the BIOS video
  // operations, then the hardware cursor to (25, 0). ROW and COL stay.
  void SCREEN();

 private:
  // One cell in the video memory; a cell off the screen is dropped.
  void put_cell(int row, int col, char ch, std::uint8_t attr);
  // The input field's two positions in the input pair, cursor on pos.
  void show_field(int row, int col, std::string_view text, int pos);
  // Consumes one key without limit and makes it LASTKEY.
  int read_key_no_limit();

  VideoMemory& video_;
  Keyboard& keyboard_;
  Clock& clock_;
  ColorSetting color_;
  int row_ = 0;
  int col_ = 0;
  int last_key_ = 0;
};

}  // namespace qox
