#pragma once
// The lines of a box drawn as text with the double-line characters, as the
// title boxes and the configuration editor's boxes are.

#include <string>
#include <string_view>

#include "screen/cp437_chars.h"

namespace qox {

// "╔", inner × "═", "╗".
inline std::string double_box_top(int inner) {
  return cp437::kDoubleTopLeft + std::string(inner, cp437::kDoubleHorizontal) +
         cp437::kDoubleTopRight;
}
// "╚", inner × "═", "╝".
inline std::string double_box_bottom(int inner) {
  return cp437::kDoubleBottomLeft + std::string(inner, cp437::kDoubleHorizontal) +
         cp437::kDoubleBottomRight;
}
// "║", inner, "║".
inline std::string double_box_middle(std::string_view inner) {
  return cp437::kDoubleVertical + std::string(inner) + cp437::kDoubleVertical;
}

}  // namespace qox
