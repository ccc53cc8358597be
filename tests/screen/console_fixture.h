#pragma once
// A console over a fresh video memory, a scripted keyboard and a clock
// stepped by hand, with helpers to read cells back.

#include <gtest/gtest.h>

#include <string>

#include "pc/video_memory.h"
#include "screen/console.h"
#include "support/fake_clock.h"
#include "support/scripted_keyboard.h"

namespace qox::test {

class ConsoleTest : public ::testing::Test {
 protected:
  // Characters of row from col on, count of them.
  std::string text_at(int row, int col, int count) const {
    return video.row_text(row).substr(static_cast<std::size_t>(col), static_cast<std::size_t>(count));
  }
  // Fills every cell with a distinct character and attribute, so that any
  // cell a call changes or fails to put back shows.
  void fill_pattern() {
    for (int row = 0; row < kScreenRows; ++row)
      for (int col = 0; col < kScreenCols; ++col)
        video.at(row, col) = Cell{static_cast<std::uint8_t>('!' + (row * 7 + col) % 90),
                                  static_cast<std::uint8_t>((row * 13 + col * 3) % 256)};
  }

  FakeClock clock;
  ScriptedKeyboard keys{clock};
  VideoMemory video;
  Console console{video, keys, clock};
};

}  // namespace qox::test
