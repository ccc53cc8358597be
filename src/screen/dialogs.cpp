#include "screen/dialogs.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <vector>

#include "screen/box_geometry.h"
#include "screen/cp437_chars.h"

namespace qox {

namespace {

constexpr std::size_t kMaxBoxValues = 12;
constexpr std::size_t kTokenHeader = 4;

// The values of a BOXASK or SAYINBOX call, sorted out before anything is
// drawn.
struct BoxArguments {
  std::optional<std::string> colour;
  std::vector<std::string> lines;
  std::optional<double> seconds;
};

// A colour string has its first "/" at position 2, 3 or 4 (counting from 1);
// any other first text is a line.
bool looks_like_colour(const Value& value) {
  if (!is_text(value)) return false;
  const std::size_t slash = std::get<std::string>(value).find('/');
  return slash >= 1 && slash <= 3;
}

// A number standing where a line belongs is shown as its digits.
std::string line_text(const Value& value) {
  if (is_text(value)) return std::get<std::string>(value);
  char digits[32];
  std::snprintf(digits, sizeof digits, "%g", std::get<double>(value));
  return digits;
}

BoxArguments classify(Values values) {
  // Values past the twelfth are not part of the list at all.
  values = values.first(std::min(values.size(), kMaxBoxValues));
  BoxArguments args;
  if (!values.empty() && is_number(values.back())) {
    args.seconds = std::get<double>(values.back());
    values = values.first(values.size() - 1);
  }
  if (!values.empty() && looks_like_colour(values.front())) {
    args.colour = std::get<std::string>(values.front());
    values = values.subspan(1);
  }
  for (const Value& value : values) args.lines.push_back(line_text(value));
  return args;
}

// Coordinates are truncated toward zero; far-off values are held to a range
// an int takes, where they simply draw nothing.
int coordinate(double value) {
  if (std::isnan(value)) return 0;
  return static_cast<int>(std::clamp(value, -10'000.0, 10'000.0));
}

// Where the cursors stood before a box: the console's own and the visible
// one (which the background fill may have parked below the screen).
struct CursorPlace {
  int row, col, video_row, video_col;
};

CursorPlace remember_cursor(Console& console) {
  return CursorPlace{console.ROW(), console.COL(), console.video().cursor_row(),
                     console.video().cursor_col()};
}

void put_back_cursor(Console& console, const CursorPlace& place) {
  console.move_cursor(place.row, place.col);
  console.video().set_cursor(place.video_row, place.video_col);
}

// Colour, blank rectangle, frame and lines; returns the setting to put back.
std::string draw_box(Console& console, const BoxArguments& args, const BoxGeometry& box) {
  std::string kept = args.colour ? console.SETCOLOR(*args.colour) : console.SETCOLOR();
  console.SCROLL(box.top, box.left, box.bottom, box.right, 0);
  console.draw_frame(box.top, box.left, box.bottom, box.right, cp437::kBoxFrame);
  for (const BoxLine& line : box.lines) console.put_text(line.row, line.col, line.shown);
  return kept;
}

char upper_ascii(int code) {
  const int byte = ((code % 256) + 256) % 256;
  return static_cast<char>(byte >= 'a' && byte <= 'z' ? byte - 'a' + 'A' : byte);
}

}  // namespace

std::string ATINSAY(Console& console, Values values) {
  if (values.size() < 4 || !is_number(values[0]) || !is_number(values[1]) || !is_text(values[2]) ||
      !is_text(values[3]))
    return "";
  const std::string kept = console.SETCOLOR(std::get<std::string>(values[2]));
  console.put_text(coordinate(std::get<double>(values[0])), coordinate(std::get<double>(values[1])),
                   std::get<std::string>(values[3]));
  console.SETCOLOR(kept);
  return "";
}

std::string BOXASK(Console& console, Values values) {
  const BoxArguments args = classify(values);
  const CursorPlace cursor = remember_cursor(console);
  const BoxGeometry box = box_geometry(args.lines);
  const std::string saved = console.SAVESCREEN(box.top, box.left, box.bottom, box.right);
  const std::string kept = draw_box(console, args, box);
  const int code = console.INKEY(args.seconds.value_or(0));
  console.SETCOLOR(kept);
  console.RESTSCREEN(box.top, box.left, box.bottom, box.right, saved);
  put_back_cursor(console, cursor);
  return std::string(1, upper_ascii(code));
}

std::string SAYINBOX(Console& console, Values values) {
  const BoxArguments args = classify(values);
  const CursorPlace cursor = remember_cursor(console);
  const BoxGeometry box = box_geometry(args.lines);
  const std::string saved = console.SAVESCREEN(box.top, box.left, box.bottom, box.right);
  std::string result = "    ";
  if (!args.seconds) {
    result = {static_cast<char>(box.top), static_cast<char>(box.left),
              static_cast<char>(box.bottom), static_cast<char>(box.right)};
    result += saved;
  }
  const std::string kept = draw_box(console, args, box);
  if (args.seconds) {
    console.INKEY(*args.seconds);
    console.RESTSCREEN(box.top, box.left, box.bottom, box.right, saved);
  }
  put_back_cursor(console, cursor);
  console.SETCOLOR(kept);
  return result;
}

bool POPBOX(Console& console, std::string_view token) {
  if (token.size() < kTokenHeader) return true;
  auto byte = [&](std::size_t i) { return static_cast<int>(static_cast<unsigned char>(token[i])); };
  console.RESTSCREEN(byte(0), byte(1), byte(2), byte(3), token.substr(kTokenHeader));
  return true;
}

}  // namespace qox
