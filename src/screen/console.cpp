#include "screen/console.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "screen/color_string.h"
#include "screen/cp437_chars.h"

namespace qox {

namespace {

constexpr std::uint8_t kBackgroundAttr = 0x0F;
constexpr int kPollMs = 100;

bool on_screen(int row, int col) {
  return row >= 0 && row < kScreenRows && col >= 0 && col < kScreenCols;
}

// A rectangle reduced to the screen's edges; empty when nothing is left.
struct Rect {
  int top, left, bottom, right;
  bool empty() const { return bottom < top || right < left; }
};

Rect clip_to_screen(int top, int left, int bottom, int right) {
  return Rect{std::max(top, 0), std::max(left, 0), std::min(bottom, kScreenRows - 1),
              std::min(right, kScreenCols - 1)};
}

}  // namespace

Console::Console(VideoMemory& video, Keyboard& keyboard, Clock& clock)
    : video_(video), keyboard_(keyboard), clock_(clock) {}

void Console::put_cell(int row, int col, char ch, std::uint8_t attr) {
  if (on_screen(row, col)) video_.at(row, col) = Cell{static_cast<std::uint8_t>(ch), attr};
}

void Console::put_text(int row, int col, std::string_view text) {
  // Characters past the right edge are dropped rather than wrapped, so a text
  // never lands outside the row it was meant for.
  for (std::size_t i = 0; i < text.size(); ++i)
    put_cell(row, col + static_cast<int>(i), text[i], color_.standard);
  move_cursor(row, col + static_cast<int>(text.size()));
}

void Console::move_cursor(int row, int col) {
  row_ = row;
  col_ = col;
  video_.set_cursor(row, col);
}

void Console::clear_screen() {
  for (int row = 0; row < kScreenRows; ++row)
    for (int col = 0; col < kScreenCols; ++col) put_cell(row, col, ' ', color_.standard);
  move_cursor(0, 0);
}

void Console::SCROLL(int top, int left, int bottom, int right, int lines) {
  if (bottom < top || right < left || top < 0 || left < 0 || bottom >= kScreenRows ||
      right >= kScreenCols)
    return;
  const int height = bottom - top + 1;
  // 0, or a count that moves every row out, blanks the whole rectangle;
  // otherwise rows move up (lines > 0) or down (lines < 0) and the rows
  // they leave become blank.
  const int shift = (lines == 0 || std::abs(lines) >= height) ? height : lines;
  for (int i = 0; i < height; ++i) {
    const int row = shift > 0 ? top + i : bottom - i;
    const int from = row + shift;
    for (int col = left; col <= right; ++col) {
      if (from >= top && from <= bottom)
        video_.at(row, col) = video_.at(from, col);
      else
        put_cell(row, col, ' ', color_.standard);
    }
  }
}

void Console::draw_frame(int top, int left, int bottom, int right, std::string_view frame) {
  auto piece = [&](std::size_t i) { return i < frame.size() ? frame[i] : ' '; };
  const std::uint8_t attr = color_.standard;
  for (int col = left + 1; col < right; ++col) {
    put_cell(top, col, piece(1), attr);
    put_cell(bottom, col, piece(5), attr);
  }
  for (int row = top + 1; row < bottom; ++row) {
    put_cell(row, right, piece(3), attr);
    put_cell(row, left, piece(7), attr);
  }
  put_cell(top, left, piece(0), attr);
  put_cell(top, right, piece(2), attr);
  put_cell(bottom, right, piece(4), attr);
  put_cell(bottom, left, piece(6), attr);
}

std::string Console::SAVESCREEN(int top, int left, int bottom, int right) const {
  const Rect r = clip_to_screen(top, left, bottom, right);
  std::string saved;
  if (r.empty()) return saved;
  saved.reserve(2 * (r.bottom - r.top + 1) * (r.right - r.left + 1));
  for (int row = r.top; row <= r.bottom; ++row) {
    for (int col = r.left; col <= r.right; ++col) {
      saved += static_cast<char>(video_.at(row, col).ch);
      saved += static_cast<char>(video_.at(row, col).attr);
    }
  }
  return saved;
}

void Console::RESTSCREEN(int top, int left, int bottom, int right, std::string_view saved) {
  const Rect r = clip_to_screen(top, left, bottom, right);
  if (r.empty()) return;
  // A short string restores only the cells it holds; it never reads past
  // its end.
  std::size_t pos = 0;
  for (int row = r.top; row <= r.bottom; ++row) {
    for (int col = r.left; col <= r.right && pos + 1 < saved.size(); ++col, pos += 2) {
      video_.at(row, col) = Cell{static_cast<std::uint8_t>(saved[pos]),
                                 static_cast<std::uint8_t>(saved[pos + 1])};
    }
  }
}

std::string Console::SETCOLOR() { return color_string(color_); }

std::string Console::SETCOLOR(std::string_view colors) {
  std::string before = color_string(color_);
  color_ = apply_color_string(color_, colors);
  return before;
}

int Console::INKEY(double seconds) {
  if (!(seconds > 0)) return read_key_no_limit();
  const std::int64_t limit = static_cast<std::int64_t>(std::min(seconds, 1e9) * 100.0 + 0.5);
  const std::int32_t start = clock_.time_of_day();
  for (;;) {
    std::int64_t elapsed = clock_.time_of_day() - start;
    // The time of day starts again at midnight; a wait across it goes on
    // for the time that is left instead of ending or lasting a day.
    if (elapsed < 0) elapsed += kHundredthsPerDay;
    if (elapsed >= limit) return 0;
    const std::int64_t remaining_ms = (limit - elapsed) * 10;
    const auto key = keyboard_.read_key(static_cast<int>(std::min<std::int64_t>(remaining_ms, kPollMs)));
    if (key) {
      last_key_ = *key;
      return *key;
    }
  }
}

int Console::read_key_no_limit() {
  std::optional<int> key;
  // A keyboard asked to wait without limit answers with a key; asking again
  // keeps an early empty answer from being taken as one.
  while (!(key = keyboard_.read_key(-1))) {
  }
  last_key_ = *key;
  return last_key_;
}

int Console::wait_key_echo() {
  move_cursor(std::min(row_ + 1, kScreenRows - 1), 0);
  const int code = read_key_no_limit();
  if ((code >= 32 && code <= 126) || (code >= 128 && code <= 255))
    put_text(row_, col_, std::string(1, static_cast<char>(code)));
  return code;
}

void Console::SCREEN() {
  // Through the BIOS video operations, as the engine's progress bar draws,
  // so both write the same cells the same way.
  for (int row = 0; row < kScreenRows; ++row) {
    video_.set_cursor(row, 0);
    video_.write_char_attr(static_cast<std::uint8_t>(cp437::kShade), kBackgroundAttr, kScreenCols);
  }
  video_.set_cursor(kScreenRows, 0);
}

}  // namespace qox
