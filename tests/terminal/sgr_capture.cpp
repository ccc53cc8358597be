/*
 * Turns captured terminal output into a grid of cells that tests can query by row and column. The
 * constructor walks the bytes once: a newline opens a row, an SGR sequence changes the pen, and
 * any other character is stored with the pen's current attributes. The pen carries over from one
 * row to the next, so the bytes must be handled in order. Lookups then read the finished grid, and
 * text is encoded back to UTF-8 from the stored code points.
 */
#include "terminal/sgr_capture.h"

#include <cstddef>
#include <sstream>

namespace qox::test {

namespace {

// One UTF-8 character at text[i]; i moves past it.
char32_t decode_utf8(const std::string& text, std::size_t& i) {
  const auto lead = static_cast<unsigned char>(text[i++]);
  int extra = 0;
  char32_t code = lead;
  if (lead >= 0xF0) {
    extra = 3;
    code = lead & 0x07;
  } else if (lead >= 0xE0) {
    extra = 2;
    code = lead & 0x0F;
  } else if (lead >= 0xC0) {
    extra = 1;
    code = lead & 0x1F;
  }
  // Each continuation byte adds six bits: E2 96 92 goes 0x02, 0x96, 0x2592. The size check stops a
  // character cut off at the end of the text from reading past it.
  for (; extra > 0 && i < text.size(); --extra)
    code = (code << 6) | (static_cast<unsigned char>(text[i++]) & 0x3F);
  return code;
}

void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::vector<int> split_parameters(const std::string& parameters) {
  std::vector<int> values;
  std::stringstream stream(parameters);
  std::string item;
  while (std::getline(stream, item, ';')) values.push_back(item.empty() ? 0 : std::stoi(item));
  // ESC[m has no parameters and getline yields nothing for it; the single 0 makes it a reset.
  if (values.empty()) values.push_back(0);
  return values;
}

}  // namespace

PaneCapture::PaneCapture(const std::string& capture) {
  // Row 0 must exist before the first character, because rows_.back() needs a row.
  rows_.emplace_back();
  std::size_t i = 0;
  while (i < capture.size()) {
    const char c = capture[i];
    if (c == '\n') {
      rows_.emplace_back();
      ++i;
    } else if (c == '\033' && i + 1 < capture.size() && capture[i + 1] == '[') {
      std::size_t end = i + 2;
      while (end < capture.size() && !(capture[end] >= 0x40 && capture[end] <= 0x7E)) ++end;
      if (end < capture.size() && capture[end] == 'm') apply_sgr(capture.substr(i + 2, end - i - 2));
      // Skips the final byte too, whatever the sequence was. Without a final byte, end is the
      // capture's size and the loop stops.
      i = end + 1;
    } else {
      ShownCell cell = pen_;
      cell.ch = decode_utf8(capture, i);
      rows_.back().push_back(cell);
    }
  }
}

void PaneCapture::apply_sgr(const std::string& parameters) {
  const std::vector<int> p = split_parameters(parameters);
  for (std::size_t k = 0; k < p.size(); ++k) {
    const int v = p[k];
    if (v == 0) pen_ = ShownCell{};
    else if (v == 1) pen_.bold = true;
    else if (v == 22) pen_.bold = false;
    else if (v == 5) pen_.blink = true;
    else if (v == 25) pen_.blink = false;
    else if (v == 7) pen_.reverse = true;
    else if (v == 27) pen_.reverse = false;
    else if (v >= 30 && v <= 37) pen_.fg = v - 30;
    else if (v >= 90 && v <= 97) pen_.fg = v - 90 + 8;
    else if (v == 39) pen_.fg = -1;
    else if (v >= 40 && v <= 47) pen_.bg = v - 40;
    else if (v >= 100 && v <= 107) pen_.bg = v - 100 + 8;
    else if (v == 49) pen_.bg = -1;
    else if ((v == 38 || v == 48) && k + 2 < p.size() && p[k + 1] == 5) {
      (v == 38 ? pen_.fg : pen_.bg) = p[k + 2];
      // With the loop's own ++k this passes the index and the colour: 38;5;196;1 sets fg to 196,
      // then reads 1 as bold.
      k += 2;
    } else if ((v == 38 || v == 48) && k + 1 < p.size() && p[k + 1] == 2) {
      k += 4;  // direct colours: not something curses sends here
    }
  }
}

ShownCell PaneCapture::at(int row, int col) const {
  // Rows are only as long as their captured text, so both bounds are checked separately.
  if (row < 0 || col < 0 || row >= static_cast<int>(rows_.size())) return ShownCell{};
  const auto& cells = rows_[row];
  if (col >= static_cast<int>(cells.size())) return ShownCell{};
  return cells[col];
}

std::string PaneCapture::text(int row, int col, int count) const {
  std::string out;
  for (int k = 0; k < count; ++k) append_utf8(out, at(row, col + k).ch);
  return out;
}

}  // namespace qox::test
