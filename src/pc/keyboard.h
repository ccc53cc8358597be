#pragma once
// The PC's keyboard as the console reads it: one key press at a time, as a
// key code of the screen kit (character code, 13 Enter, 27 Esc, 28 F1,
// -1..-9 F2..F10, 5 Up, ...).

#include <optional>

namespace qox {

class Keyboard {
 public:
  virtual ~Keyboard() = default;
  // Waits at most wait_ms milliseconds (a negative value: without limit) for
  // a key press and consumes it. Returns its key code, or nothing when the
  // time passed without a key.
  virtual std::optional<int> read_key(int wait_ms) = 0;
};

}  // namespace qox
