#include "app/app_texts.h"

#include "screen/double_box.h"

namespace qox {

namespace {
constexpr int kTitleInner = 59;

std::string title_middle(std::string_view text, std::size_t left_pad) {
  std::string inner(left_pad, ' ');
  inner += text;
  inner.resize(kTitleInner, ' ');
  return double_box_middle(inner);
}
}  // namespace

std::string title_top() { return double_box_top(kTitleInner); }
std::string title_bottom() { return double_box_bottom(kTitleInner); }
std::string main_title_middle() { return title_middle("DISK FORMATING UTILITY", 19); }
std::string dialogue_title_middle() {
  return title_middle("DISK FORMATING UTILITY  SINGLE DRIVE", 11);
}

}  // namespace qox
