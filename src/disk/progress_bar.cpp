/*
 * Paints a progress bar and its percentage labels through cursor moves and repeated character
 * writes. The frame comes first, finished cells are then painted over it in another colour, and
 * the wipe covers both rows at the end. No progress is stored here: callers pass the position each
 * time.
 */
#include "disk/progress_bar.h"

#include <array>
#include <string_view>

namespace qox {

namespace {

constexpr std::uint16_t kRowCells = 80;

struct ProgressLabel {
  std::uint8_t col;
  std::string_view text;
};

// The last label starts at column 76 so that its four characters end at column 79, the edge of the
// row.
constexpr std::array<ProgressLabel, 5> kLabels{{
    {1, "0%"}, {20, "25%"}, {40, "50%"}, {60, "75%"}, {76, "100%"},
}};

}  // namespace

void draw_progress_frame(DiskServices& services) {
  services.set_cursor_position(kProgressBarRow, 0);
  services.write_char_and_attribute(kFullBlock, kProgressFrameAttr, kRowCells);
  services.set_cursor_position(kProgressLabelRow, 0);
  services.write_char_and_attribute(kFullBlock, kProgressLabelRowAttr, kRowCells);
  // The service writes from the cursor without moving it, so each label
  // character gets its own cursor position.
  for (const ProgressLabel& label : kLabels) {
    for (std::size_t i = 0; i < label.text.size(); ++i) {
      services.set_cursor_position(kProgressLabelRow, static_cast<std::uint8_t>(label.col + i));
      services.write_char_and_attribute(static_cast<std::uint8_t>(label.text[i]),
                                        kProgressLabelAttr, 1);
    }
  }
  services.set_cursor_position(0, 0);
}

void advance_progress(DiskServices& services, std::uint8_t cylinder,
                      std::uint8_t highest_cylinder) {
  // 40 cylinders fill the 80 cells with two cells each, 80 with one.
  if (highest_cylinder == 39) {
    // Cylinder 39 lands on columns 78 and 79, which completes the row.
    fill_progress(services, static_cast<std::uint8_t>(2 * cylinder), 2);
  } else {
    fill_progress(services, cylinder, 1);
  }
}

void fill_progress(DiskServices& services, std::uint8_t col, std::uint16_t count) {
  services.set_cursor_position(kProgressBarRow, col);
  services.write_char_and_attribute(kFullBlock, kProgressDoneAttr, count);
}

void wipe_progress(DiskServices& services) {
  services.set_cursor_position(kProgressLabelRow, 0);
  // One write of 160 cells runs past the end of the label row into the bar row, so this relies on
  // the two rows being adjacent, labels first.
  services.write_char_and_attribute(kBackgroundShade, kBackgroundAttr, 2 * kRowCells);
}

}  // namespace qox
