/*
 * Plays the script from its front: pauses use up the caller's wait and move the fake clock, and a
 * key code is handed out once it is reached.
 */
#include "support/scripted_keyboard.h"

#include <gtest/gtest.h>

namespace qox::test {

std::optional<int> ScriptedKeyboard::read_key(int wait_ms) {
  ++reads_;
  while (!script_.empty() && !script_.front().code) {
    Step& pause = script_.front();
    // A wait of 100 against a pause of 250 leaves 150 for the next read. A wait equal to the pause
    // goes on to the step behind it.
    if (wait_ms >= 0 && wait_ms < pause.idle_ms) {
      pause.idle_ms -= wait_ms;
      clock_.advance_ms(wait_ms);
      return std::nullopt;
    }
    clock_.advance_ms(pause.idle_ms);
    if (wait_ms >= 0) wait_ms -= pause.idle_ms;
    script_.pop_front();
  }
  if (!script_.empty()) {
    const int code = *script_.front().code;
    script_.pop_front();
    return code;
  }
  if (wait_ms < 0) {
    ADD_FAILURE() << "waited for a key without limit, but the key script is used up";
    throw ScriptExhausted{};
  }
  clock_.advance_ms(wait_ms);
  return std::nullopt;
}

}  // namespace qox::test
