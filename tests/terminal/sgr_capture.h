#pragma once
// A tmux pane's picture read back from capture-pane -p, with -e the colours
// and attributes of every cell too (from the SGR sequences tmux writes).

#include <string>
#include <vector>

namespace qox::test {

struct ShownCell {
  char32_t ch = U' ';
  int fg = -1;  // -1: the terminal's own colour; else 0..255 (8..15 bright)
  int bg = -1;
  bool bold = false;
  bool blink = false;
  bool reverse = false;
};

class PaneCapture {
 public:
  explicit PaneCapture(const std::string& capture);
  // The cell at (row, col); past the captured text a blank default cell.
  ShownCell at(int row, int col) const;
  // The characters of row from col on, count of them, as UTF-8.
  std::string text(int row, int col, int count) const;

 private:
  void apply_sgr(const std::string& parameters);
  std::vector<std::vector<ShownCell>> rows_;
  ShownCell pen_;  // the attributes the next character gets
};

}  // namespace qox::test
