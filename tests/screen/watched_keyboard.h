#pragma once
// A keyboard that hands out another keyboard's keys and keeps the picture
// the video memory showed at each wait, so that what stood on the screen
// while a routine waited (a box, an input field) can be checked afterwards.

#include <optional>
#include <vector>

#include "pc/keyboard.h"
#include "pc/video_memory.h"

namespace qox::test {

class WatchedKeyboard : public Keyboard {
 public:
  WatchedKeyboard(Keyboard& keys, const VideoMemory& video) : keys_(keys), video_(video) {}
  std::optional<int> read_key(int wait_ms) override {
    seen.push_back(video_);
    return keys_.read_key(wait_ms);
  }
  std::vector<VideoMemory> seen;

 private:
  Keyboard& keys_;
  const VideoMemory& video_;
};

}  // namespace qox::test
