/*
 * Each read copies the screen first, then runs an action that is due, then asks the wrapped
 * keyboard, so that read's copy lacks the action's effect.
 */
#include "support/watching_keyboard.h"

#include <utility>

namespace qox::test {

std::optional<int> WatchingKeyboard::read_key(int wait_ms) {
  screens_.push_back(video_);
  ++reads_;
  if (action_ && reads_ == action_at_) action_();
  return keys_.read_key(wait_ms);
}

void WatchingKeyboard::before_read(std::size_t read, std::function<void()> action) {
  action_at_ = read;
  action_ = std::move(action);
}

}  // namespace qox::test
