#include "pc/cell_look.h"

namespace qox {

namespace {

constexpr int kBlinkBit = 0x80;
constexpr int kBrightBit = 0x08;
constexpr int kColourMask = 0x07;
constexpr int kBackgroundShift = 4;

int foreground_count(ColourDepth depth) { return depth == ColourDepth::k16 ? 16 : 8; }

}  // namespace

ColourDepth colour_depth(bool has_colours, int colours, int pairs) {
  if (!has_colours || colours < 8 || pairs < colour_combinations(ColourDepth::k8))
    return ColourDepth::kNone;
  if (colours >= 16 && pairs >= colour_combinations(ColourDepth::k16))
    return ColourDepth::k16;
  return ColourDepth::k8;
}

int terminal_colour(int pc) {
  // Bit 0 is blue on the PC and red on the terminal, bit 2 the other way
  // round; green (bit 1) stays.
  return ((pc & 1) << 2) | (pc & 2) | ((pc & 4) >> 2);
}

CellLook cell_look(std::uint8_t attr, ColourDepth depth) {
  CellLook look;
  const bool bright = (attr & kBrightBit) != 0;
  const int bg = (attr >> kBackgroundShift) & kColourMask;
  look.blink = (attr & kBlinkBit) != 0;
  if (depth == ColourDepth::kNone) {
    look.reverse = bg != 0;
    look.bold = bright;
    return look;
  }
  look.fg = terminal_colour(attr & kColourMask);
  look.bg = terminal_colour(bg);
  if (bright && depth == ColourDepth::k16)
    look.fg += 8;
  else
    look.bold = bright;
  return look;
}

int colour_combinations(ColourDepth depth) { return 8 * foreground_count(depth); }

int colour_pair(const CellLook& look, ColourDepth depth, int pairs) {
  const int index = look.bg * foreground_count(depth) + look.fg;
  if (pairs > colour_combinations(depth)) return index + 1;
  // Flipping the low three bits maps white on black (index 7) to pair 0,
  // curses' fixed white on black, and keeps the numbers of the other
  // combinations distinct.
  return index ^ 7;
}

}  // namespace qox
