#include "app/app_texts.h"

#include "screen/cp437_chars.h"

namespace qox {

namespace {
constexpr int kTitleInner = 59;

std::string title_edge(char left, char right) {
  std::string line(1, left);
  line.append(kTitleInner, cp437::kDoubleHorizontal);
  line += right;
  return line;
}

std::string title_middle(std::string_view text, std::size_t left_pad) {
  std::string inner(left_pad, ' ');
  inner += text;
  inner.resize(kTitleInner, ' ');
  return cp437::kDoubleVertical + inner + cp437::kDoubleVertical;
}
}  // namespace

std::string title_top() { return title_edge(cp437::kDoubleTopLeft, cp437::kDoubleTopRight); }
std::string title_bottom() {
  return title_edge(cp437::kDoubleBottomLeft, cp437::kDoubleBottomRight);
}
std::string main_title_middle() { return title_middle("DISK FORMATING UTILITY", 19); }
std::string dialogue_title_middle() {
  return title_middle("DISK FORMATING UTILITY  SINGLE DRIVE", 11);
}

}  // namespace qox
