#include "screen/box_geometry.h"

#include <algorithm>

#include "pc/video_memory.h"

namespace qox {

namespace {
constexpr int kCentreRow = 11;
}

BoxGeometry box_geometry(const std::vector<std::string>& lines) {
  const int count = static_cast<int>(lines.size());
  int longest = kBoxMinLine;
  for (const std::string& line : lines) longest = std::max(longest, static_cast<int>(line.size()));

  BoxGeometry box{};
  box.width = std::min(longest + kBoxMargin, kBoxMaxInnerWidth);
  // Half the line count rounded half away from zero: 1 -> 1, 3 -> 2, 4 -> 2.
  box.top = kCentreRow - (count + 1) / 2;
  box.bottom = box.top + count + 3;
  box.left = (kScreenCols - box.width) / 2;
  box.right = box.left + box.width + 1;
  for (int i = 0; i < count; ++i) {
    const std::string& line = lines[static_cast<std::size_t>(i)];
    // Centred by the full length even when only 65 characters are shown.
    const int centred = (kScreenCols - static_cast<int>(line.size())) / 2;
    box.lines.push_back(BoxLine{box.top + 2 + i, std::max(centred, box.left),
                                line.substr(0, kBoxLineShown)});
  }
  return box;
}

}  // namespace qox
