#pragma once
// Size and place of a dialog box: as wide as its longest line plus a margin,
// centred on the 80 columns, standing around row 12, each line centred on the
// screen by its own full length.

#include <string>
#include <vector>

namespace qox {

inline constexpr int kBoxMinLine = 10;      // shorter lines size the box as 10
inline constexpr int kBoxMargin = 10;       // inner width = longest line + 10
inline constexpr int kBoxMaxInnerWidth = 77;
inline constexpr int kBoxLineShown = 65;    // characters of a line shown

struct BoxLine {
  int row;
  int col;
  std::string shown;  // the line's first 65 characters
};

struct BoxGeometry {
  int width;  // inner width W; the box is W + 2 columns wide
  int top;
  int left;
  int bottom;
  int right;
  std::vector<BoxLine> lines;
};

// The geometry of a box of these lines. A line whose centred column would
// fall left of the box (lines of 79 characters or more) starts at the box's
// left column instead, so that it stays inside the saved rectangle.
BoxGeometry box_geometry(const std::vector<std::string>& lines);

}  // namespace qox
