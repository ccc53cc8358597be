#pragma once
// A keyboard in front of a scripted one that keeps a copy of the screen each
// time a key is asked for, so a test can look at every prompt the code
// showed, and can run an action before a chosen read.

#include <cstddef>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "pc/keyboard.h"
#include "pc/video_memory.h"
#include "screen/console.h"
#include "support/fake_clock.h"
#include "support/scripted_keyboard.h"

namespace qox::test {

class WatchingKeyboard : public Keyboard {
 public:
  WatchingKeyboard(ScriptedKeyboard& keys, const VideoMemory& video) : keys_(keys), video_(video) {}

  std::optional<int> read_key(int wait_ms) override {
    screens_.push_back(video_);
    if (action_ && screens_.size() == action_at_) action_();
    return keys_.read_key(wait_ms);
  }
  // Runs action just before read number read (counted from 1) is answered.
  void before_read(std::size_t read, std::function<void()> action) {
    action_at_ = read;
    action_ = std::move(action);
  }
  // The screen as it was at each read, in order.
  const std::vector<VideoMemory>& screens() const { return screens_; }

 private:
  ScriptedKeyboard& keys_;
  const VideoMemory& video_;
  std::vector<VideoMemory> screens_;
  std::size_t action_at_ = 0;
  std::function<void()> action_;
};

// The keyboard, clock, screen and console of one test.
struct TestMachine {
  FakeClock clock;
  ScriptedKeyboard keys{clock};
  VideoMemory video;
  WatchingKeyboard watching{keys, video};
  Console console{video, watching, clock};
};

}  // namespace qox::test
