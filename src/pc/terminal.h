#pragma once
// The stand-in PC's screen and keyboard on the terminal the program runs in
// (standard input and output), through curses.
//
// The 80x25 picture of the video memory stands at the top-left of the
// terminal: code page 437 glyphs as Unicode (ASCII stand-ins where the locale
// has no wide characters), attributes as colours in PC order (plain, reverse
// and bold without colours), the cursor at its cell or hidden when off the
// screen. A terminal smaller than 80x25 shows one line saying so instead.
//
// The terminal is left as it was found when the object goes and when the
// program ends by SIGINT, SIGQUIT, SIGTERM, SIGHUP or a crash signal (SIGSEGV,
// SIGABRT, SIGBUS, SIGFPE, SIGILL); the signal then ends the program with
// its default action. Only one Terminal may exist at a time.

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "pc/cell_look.h"
#include "pc/display.h"
#include "pc/keyboard.h"
#include "pc/video_memory.h"

struct screen;  // curses' own screen record

namespace qox {

class Terminal;

struct TerminalOpening {
  std::unique_ptr<Terminal> terminal;  // empty when the terminal cannot be used
  std::string error;                   // then the reason, one line
};

class Terminal : public Keyboard, public Display {
 public:
  // Takes over the terminal to show video. Fails, touching nothing, when
  // standard input or output is not a terminal or the terminal type is
  // unknown or cannot place the cursor.
  static TerminalOpening open(const VideoMemory& video);
  ~Terminal() override;
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  // Brings the terminal up to date with the video memory (or the size
  // message). Does not wait.
  void present() override;

  // Redraws, then waits for a key (see Keyboard). Keys the system has no
  // code for are skipped. While the terminal is too small the picture is
  // replaced by the size message and keys typed are dropped: the user cannot
  // see what they would answer. A wait with a limit ends at its time either
  // way.
  std::optional<int> read_key(int wait_ms) override;

  // The line shown instead of the picture on a terminal below 80x25.
  static constexpr const char* kTooSmallMessage =
      "qoxfmt needs a terminal of at least 80 columns by 25 rows";

 private:
  Terminal(const VideoMemory& video, struct ::screen* screen);
  void set_up_colours();
  void learn_keys();
  bool follow_size();
  void draw_picture();
  void draw_cell(int row, int col);
  void show_too_small();
  std::optional<int> translate(int status, unsigned key) const;

  const VideoMemory& video_;
  struct ::screen* screen_;
  std::array<wchar_t, 256> glyphs_{};  // what each code page 437 code shows as
  ColourDepth depth_ = ColourDepth::kNone;
  int pairs_ = 0;
  bool too_small_shown_ = false;
  std::map<int, int> function_keys_;  // curses key code -> key code
};

}  // namespace qox
