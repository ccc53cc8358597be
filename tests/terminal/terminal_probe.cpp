// A small program for the terminal tests: a picture like the background fill
// (B1h in 0Fh on every cell) with a box of single lines in 1Fh, and the key
// codes it reads echoed on row 20 ("KEY 3: -1" for the third key, F2).
// It ends on 'q'. 'c' shows the cursor at row 7, column 30, 'h' hides it
// again (row 25), 't' makes the next wait a wait of 300 ms ("KEY n: none"
// when it passes without a key), 'p' writes "PRESENTED" on row 22, presents
// and sleeps for 3 seconds without reading keys, '!' aborts. Row 24 shows "PID <pid>".
//
// With the argument "codes" the 256 codes stand in rows 1-8 instead of the
// box, code n at row 1 + n / 32, column 2 * (n % 32), in 07h.

#include <unistd.h>

#include <chrono>
#include <thread>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "pc/terminal.h"
#include "pc/video_memory.h"

namespace {

using qox::VideoMemory;

void put(VideoMemory& video, int row, int col, std::string_view text, std::uint8_t attr) {
  for (char c : text) video.at(row, col++) = qox::Cell{static_cast<std::uint8_t>(c), attr};
}

void paint_background(VideoMemory& video) {
  for (int row = 0; row < qox::kScreenRows; ++row)
    for (int col = 0; col < qox::kScreenCols; ++col) video.at(row, col) = qox::Cell{0xB1, 0x0F};
  video.set_cursor(25, 0);
}

void paint_box(VideoMemory& video) {
  constexpr int kTop = 5, kLeft = 20, kBottom = 10, kRight = 59;
  constexpr std::uint8_t kAttr = 0x1F;
  for (int row = kTop; row <= kBottom; ++row) {
    for (int col = kLeft; col <= kRight; ++col) {
      std::uint8_t ch = ' ';
      if (row == kTop || row == kBottom) ch = 0xC4;                     // ─
      if (col == kLeft || col == kRight) ch = 0xB3;                     // │
      if (row == kTop && col == kLeft) ch = 0xDA;                       // ┌
      if (row == kTop && col == kRight) ch = 0xBF;                      // ┐
      if (row == kBottom && col == kLeft) ch = 0xC0;                    // └
      if (row == kBottom && col == kRight) ch = 0xD9;                   // ┘
      video.at(row, col) = qox::Cell{ch, kAttr};
    }
  }
  put(video, 7, 33, "TERMINAL PROBE", kAttr);
}

void paint_codes(VideoMemory& video) {
  for (int code = 0; code < 256; ++code)
    video.at(1 + code / 32, 2 * (code % 32)) = qox::Cell{static_cast<std::uint8_t>(code), 0x07};
}

void show_key(VideoMemory& video, int count, const std::string& what) {
  std::string line = "KEY " + std::to_string(count) + ": " + what;
  line.resize(40, ' ');
  put(video, 20, 2, line, 0x0F);
}

}  // namespace

int main(int argc, char** argv) {
  VideoMemory video;
  paint_background(video);
  if (argc > 1 && std::string_view(argv[1]) == "codes")
    paint_codes(video);
  else
    paint_box(video);
  put(video, 24, 0, "PID " + std::to_string(getpid()), 0x0F);

  qox::TerminalOpening opening = qox::Terminal::open(video);
  if (!opening.terminal) {
    std::fprintf(stderr, "qoxfmt: %s\n", opening.error.c_str());
    return 1;
  }
  qox::Terminal& terminal = *opening.terminal;
  int wait_ms = -1;
  for (int count = 1;; ++count) {
    const auto key = terminal.read_key(wait_ms);
    wait_ms = -1;
    if (!key) {
      show_key(video, count, "none");
      continue;
    }
    show_key(video, count, std::to_string(*key));
    if (*key == 'q') break;
    if (*key == 'c') video.set_cursor(7, 30);
    if (*key == 'h') video.set_cursor(25, 0);
    if (*key == 't') wait_ms = 300;
    if (*key == '!') std::abort();
    if (*key == 'p') {
      put(video, 22, 2, "PRESENTED", 0x0F);
      terminal.present();
      std::this_thread::sleep_for(std::chrono::seconds(3));
    }
  }
  return 0;
}
