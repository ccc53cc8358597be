#pragma once
// The keyboard, clock, screen and console of one test of the config layer:
// scripted keys behind a keyboard that keeps the screen at every read.

#include "pc/video_memory.h"
#include "screen/console.h"
#include "support/fake_clock.h"
#include "support/scripted_keyboard.h"
#include "support/watching_keyboard.h"

namespace qox::test {

struct TestMachine {
  FakeClock clock;
  ScriptedKeyboard keys{clock};
  VideoMemory video;
  WatchingKeyboard watching{keys, video};
  Console console{video, watching, clock};
};

}  // namespace qox::test
