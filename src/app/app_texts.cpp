#include "app/app_texts.h"

namespace qox {

namespace {
constexpr int kTitleInner = 59;

std::string title_edge(char left, char right) {
  std::string line(1, left);
  line.append(kTitleInner, kBoxHorizontal);
  line += right;
  return line;
}
}  // namespace

std::string title_top() { return title_edge(kBoxTopLeft, kBoxTopRight); }
std::string title_bottom() { return title_edge(kBoxBottomLeft, kBoxBottomRight); }

std::string title_middle(std::string_view text, int left_pad) {
  std::string inner(static_cast<std::size_t>(left_pad), ' ');
  inner += text;
  inner.resize(kTitleInner, ' ');
  return kBoxVertical + inner + kBoxVertical;
}

}  // namespace qox
