#pragma once
// How one attribute byte of the PC's text screen shows on a terminal: its
// colours in the terminal's numbering, or plain / reverse / bold on a
// terminal without colours.

#include <cstdint>

namespace qox {

// What the terminal can show: no colours, 8 colours (bright foreground as
// bold) or 16 colours (bright foreground as a colour of its own).
enum class ColourDepth { kNone, k8, k16 };

// The depth to use on a terminal that has (or lacks) colours, with so many
// colours and colour pairs: 16 colours need 128 pairs, 8 colours 64.
ColourDepth colour_depth(bool has_colours, int colours, int pairs);

struct CellLook {
  // Terminal colour numbers: 0 black, 1 red, 2 green, 3 yellow, 4 blue,
  // 5 magenta, 6 cyan, 7 white, 8..15 their bright forms. Both 0 without
  // colours.
  int fg = 0;
  int bg = 0;
  bool bold = false;
  bool blink = false;
  bool reverse = false;
  bool operator==(const CellLook&) const = default;
};

// The terminal's number of PC colour pc (0..7): PC colour 1 is blue and 4
// red, the reverse of the terminal's 1 and 4.
int terminal_colour(int pc);

// The look of attribute attr (blink bit 7, background 4-6, bright bit 3,
// foreground 0-2). Without colours: reverse when the background is not
// black, bold when the foreground is bright.
CellLook cell_look(std::uint8_t attr, ColourDepth depth);

// The colour pair number for a look's (fg, bg) at depth k8 or k16 on a
// terminal with pairs colour pairs: every combination has a pair of its own,
// 1 and up. With too few pairs for that (8 colours, 64 pairs), white on black
// takes pair 0, which curses fixes as white on black, and the others 1..63.
int colour_pair(const CellLook& look, ColourDepth depth, int pairs);

// How many pairs colour_pair numbers from 1 at depth (64 or 128 combinations).
int colour_combinations(ColourDepth depth);

}  // namespace qox
