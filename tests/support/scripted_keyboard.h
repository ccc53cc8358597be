#pragma once
// A keyboard that hands out a script of key codes. While the script is empty
// a wait with a limit lets that much time pass on the fake clock and returns
// no key; a wait without limit on an empty script throws ScriptExhausted.

#include <deque>
#include <initializer_list>
#include <optional>
#include <string_view>

#include "pc/keyboard.h"
#include "support/fake_clock.h"

namespace qox::test {

// Thrown when code waits for a key without limit after the script is used
// up: the test fails there instead of hanging.
struct ScriptExhausted {};

class ScriptedKeyboard : public Keyboard {
 public:
  explicit ScriptedKeyboard(FakeClock& clock) : clock_(clock) {}

  std::optional<int> read_key(int wait_ms) override;

  void push(int code) { script_.push_back(Step{code, 0}); }
  void push(std::initializer_list<int> codes) {
    for (int c : codes) push(c);
  }
  // Every character of text as its own key press.
  void type(std::string_view text) {
    for (unsigned char c : text) push(c);
  }
  void idle(int ms) { script_.push_back(Step{std::nullopt, ms}); }

  bool empty() const { return script_.empty(); }
  int reads() const { return reads_; }

 private:
  struct Step {
    std::optional<int> code;
    int idle_ms;
  };
  FakeClock& clock_;
  std::deque<Step> script_;
  int reads_ = 0;
};

}  // namespace qox::test
