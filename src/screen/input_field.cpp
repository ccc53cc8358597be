// The two-position numeric input field of the configuration editor.
#include <algorithm>
#include <cctype>
#include <string>

#include "screen/console.h"

namespace qox {

namespace {

constexpr int kFieldWidth = 2;

// The value right-aligned in the two positions; blank when there is none,
// "**" when it does not fit (Enter alone then still keeps it).
std::string field_text(std::optional<int> value) {
  if (!value) return std::string(kFieldWidth, ' ');
  const std::string digits = std::to_string(*value);
  if (digits.size() > static_cast<std::size_t>(kFieldWidth)) return std::string(kFieldWidth, '*');
  return std::string(kFieldWidth - digits.size(), ' ') + digits;
}

// Spaces ignored, an optional leading sign, then the digits up to the first
// other character. A field that holds no digit at all ("+", "-" or blank)
// reads as no number, and the caller then keeps the value the field opened
// with.
std::optional<int> read_field(const std::string& text) {
  std::string packed;
  for (char c : text)
    if (c != ' ') packed += c;
  std::size_t pos = 0;
  bool negative = false;
  if (pos < packed.size() && (packed[pos] == '-' || packed[pos] == '+')) negative = packed[pos++] == '-';
  int number = 0;
  bool any_digit = false;
  for (; pos < packed.size() && std::isdigit(static_cast<unsigned char>(packed[pos])); ++pos) {
    number = number * 10 + (packed[pos] - '0');
    any_digit = true;
  }
  if (!any_digit) return std::nullopt;
  return negative ? -number : number;
}

bool is_field_char(int code) { return (code >= '0' && code <= '9') || code == '+' || code == '-'; }

// Removes the character at pos; the rest moves left and a space fills in.
void remove_at(std::string& text, int pos) {
  text.erase(static_cast<std::size_t>(pos), 1);
  text += ' ';
}

}  // namespace

void Console::show_field(int row, int col, std::string_view text, int pos) {
  for (int i = 0; i < kFieldWidth; ++i) put_cell(row, col + i, text[i], color_.input);
  move_cursor(row, col + pos);
}

std::optional<int> Console::input_number(int row, int col, std::optional<int> value) {
  std::string text = field_text(value);
  int pos = 0;
  bool typed = false;   // a character went in: the next one no longer clears
  bool edited = false;  // the positions changed, so ending reads them
  bool done = false;
  while (!done) {
    show_field(row, col, text, pos);
    const int code = read_key_no_limit();
    if (code == key::kEsc) {
      // Whatever was typed is dropped: the opening value stands.
      edited = false;
      done = true;
    } else if (code == key::kEnter) {
      done = true;
    } else if (is_field_char(code)) {
      if (!typed) {
        text = std::string(kFieldWidth, ' ');
        pos = 0;
      }
      typed = edited = true;
      text[pos] = static_cast<char>(code);
      // Typing into the last position ends the input as Enter would.
      done = pos == kFieldWidth - 1;
      pos = std::min(pos + 1, kFieldWidth - 1);
    } else if (code == key::kLeft) {
      pos = std::max(pos - 1, 0);
    } else if (code == key::kRight) {
      pos = std::min(pos + 1, kFieldWidth - 1);
    } else if (code == key::kBackspace && pos > 0) {
      remove_at(text, --pos);
      edited = true;
    } else if (code == key::kDel) {
      remove_at(text, pos);
      edited = true;
    }
    // Every other key, printable or not, is refused and changes nothing.
  }
  // Backspace and Del count as editing as well as typing does, so the value
  // read is the one the user sees; positions without a digit keep the value.
  if (edited) {
    if (const std::optional<int> read = read_field(text)) value = read;
  }
  show_field(row, col, field_text(value), kFieldWidth);
  return value;
}

}  // namespace qox
