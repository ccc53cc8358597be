#pragma once
// A keyboard in front of another one that keeps a copy of the screen each
// time a key is asked for, so that a test can look at every prompt, box or
// input field the code showed while it waited, and that can run an action
// just before a chosen read.

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

#include "pc/keyboard.h"
#include "pc/video_memory.h"

namespace qox::test {

class WatchingKeyboard : public Keyboard {
 public:
  WatchingKeyboard(Keyboard& keys, const VideoMemory& video) : keys_(keys), video_(video) {}

  std::optional<int> read_key(int wait_ms) override;

  // Runs action just before read number read (counted from 1 over the
  // keyboard's life) is answered.
  void before_read(std::size_t read, std::function<void()> action);
  // The screen as it was at each read since the start or the last
  // forget_screens(), in order.
  const std::vector<VideoMemory>& screens() const { return screens_; }
  void forget_screens() { screens_.clear(); }

 private:
  Keyboard& keys_;
  const VideoMemory& video_;
  std::vector<VideoMemory> screens_;
  std::size_t reads_ = 0;
  std::size_t action_at_ = 0;
  std::function<void()> action_;
};

}  // namespace qox::test
