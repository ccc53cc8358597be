// curses defines macros (timeout, clear, erase, move, refresh, ...) that
// clash with our names and the standard library; its functions are enough.
// <curses.h> and <termcap.h> stay in this file.
#define NCURSES_NOMACROS
#include "pc/terminal.h"

#include <curses.h>
#include <langinfo.h>
#include <termcap.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "pc/cp437.h"

namespace qox {

namespace {

// ---- Putting the terminal back from a signal handler --------------------
//
// A signal handler can reach no object, so what it needs is kept here, made
// ready while the terminal is taken over: the terminal modes as they were
// found and the control sequences that leave the full-screen mode. Only
// async-signal-safe calls use it (write, tcsetattr, raise).

struct RestoreRecord {
  termios modes{};
  std::array<char, 512> sequences{};
  std::size_t length = 0;
  volatile std::sig_atomic_t armed = 0;
};

RestoreRecord restore_record;

// SIGQUIT among them: Ctrl-\ still sends it from the keyboard.
constexpr std::array<int, 9> kHandledSignals = {SIGINT,  SIGQUIT, SIGTERM, SIGHUP, SIGSEGV,
                                                SIGABRT, SIGBUS,  SIGFPE,  SIGILL};
std::array<struct sigaction, kHandledSignals.size()> previous_actions;

void restore_terminal_from_record() {
  if (!restore_record.armed) return;
  restore_record.armed = 0;
  const char* data = restore_record.sequences.data();
  std::size_t left = restore_record.length;
  while (left > 0) {
    const ssize_t n = write(STDOUT_FILENO, data, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;  // the terminal is gone (SIGHUP): nothing more to do
    data += n;
    left -= static_cast<std::size_t>(n);
  }
  tcsetattr(STDOUT_FILENO, TCSANOW, &restore_record.modes);
}

extern "C" void restore_and_reraise(int signal_number) {
  restore_terminal_from_record();
  // SA_RESETHAND has put the default action back: raising the signal again
  // ends the program the way the signal would have, so the exit status
  // tells which signal it was (and a crash still dumps core).
  raise(signal_number);
}

void install_signal_handlers() {
  struct sigaction action {};
  action.sa_handler = restore_and_reraise;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESETHAND;
  for (std::size_t i = 0; i < kHandledSignals.size(); ++i)
    sigaction(kHandledSignals[i], &action, &previous_actions[i]);
}

void remove_signal_handlers() {
  for (std::size_t i = 0; i < kHandledSignals.size(); ++i)
    sigaction(kHandledSignals[i], &previous_actions[i], nullptr);
}

// Appends a terminfo string without its padding marks ("$<5>"), which only
// curses' own output routine understands.
void append_capability(const char* name) {
  const char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return;
  for (const char* p = value; *p != '\0'; ++p) {
    if (p[0] == '$' && p[1] == '<') {
      const char* end = std::strchr(p, '>');
      if (end != nullptr) {
        p = end;
        continue;
      }
    }
    if (restore_record.length < restore_record.sequences.size())
      restore_record.sequences[restore_record.length++] = *p;
  }
}

void arm_restore_record(const termios& modes) {
  restore_record.modes = modes;
  restore_record.length = 0;
  // CAN first: output may stop in the middle of a control sequence, and CAN
  // makes the terminal drop the unfinished sequence.
  restore_record.sequences[restore_record.length++] = '\x18';
  for (const char* name : {"op", "sgr0", "cnorm", "rmkx", "rmcup"}) append_capability(name);
  restore_record.armed = 1;
}

// ---- Checks before anything is touched ----------------------------------

// Looks the terminal type up without any output or mode change, so that a
// terminal that cannot be used is found out before it is touched. (A
// trial newterm would change the modes, and leaks when it fails.) Empty
// when it can be used, else the reason.
std::string check_terminal_type() {
  const char* type = std::getenv("TERM");
  if (type == nullptr || *type == '\0') return "TERM is not set";
  if (tgetent(nullptr, type) != 1) return std::string("unknown terminal type '") + type + "'";
  std::array<char, 2048> area{};
  char* next = area.data();
  if (tgetstr(const_cast<char*>("cm"), &next) == nullptr)
    return std::string("terminal type '") + type + "' cannot place the cursor";
  return {};
}

std::string check_standard_streams() {
  if (!isatty(STDIN_FILENO)) return "standard input is not a terminal";
  if (!isatty(STDOUT_FILENO)) return "standard output is not a terminal";
  return {};
}

// ---- Keys ----------------------------------------------------------------

struct KeyCode {
  int curses;
  int code;
};

// Keys curses names with constants. F13..F24 are Shift-F1..F12, F25..F36
// Ctrl-F1..F12 and F49..F60 Alt-F1..F12 in the terminfo of xterm-like
// terminals.
constexpr int kShiftF = 12, kCtrlF = 24, kAltF = 48;

void add_function_keys(std::map<int, int>& keys) {
  keys[KEY_F(1)] = 28;
  for (int n = 2; n <= 10; ++n) keys[KEY_F(n)] = 1 - n;            // -1 .. -9
  for (int n = 1; n <= 10; ++n) {
    keys[KEY_F(kShiftF + n)] = -9 - n;                               // -10 .. -19
    keys[KEY_F(kCtrlF + n)] = -19 - n;                               // -20 .. -29
    keys[KEY_F(kAltF + n)] = -29 - n;                                // -30 .. -39
  }
}

constexpr std::array<KeyCode, 12> kNamedKeys = {{
    {KEY_HOME, 1}, {KEY_END, 6},   {KEY_UP, 5},     {KEY_DOWN, 24},
    {KEY_LEFT, 19}, {KEY_RIGHT, 4}, {KEY_PPAGE, 18}, {KEY_NPAGE, 3},
    {KEY_IC, 22},  {KEY_DC, 7},    {KEY_BACKSPACE, 8}, {KEY_ENTER, 13},
}};

struct ExtendedKey {
  const char* capability;
  int code;
};

// Ctrl-arrows and friends have no curses constant; terminfo names them and
// curses gives them codes of its own when it loads the terminal.
constexpr std::array<ExtendedKey, 6> kExtendedKeys = {{
    {"kLFT5", 26}, {"kRIT5", 2}, {"kHOM5", 29}, {"kEND5", 23}, {"kPRV5", 31}, {"kNXT5", 30},
}};

// Home and End sequences that terminals (tmux and screen among them) send
// whatever TERM says; taught to curses only where terminfo does not already
// give them a meaning.
constexpr std::array<const char*, 4> kHomeSequences = {"\033[1~", "\033[7~", "\033[H", "\033OH"};
constexpr std::array<const char*, 4> kEndSequences = {"\033[4~", "\033[8~", "\033[F", "\033OF"};

void teach_sequences(const std::array<const char*, 4>& sequences, int key) {
  for (const char* sequence : sequences)
    if (key_defined(sequence) == 0) define_key(sequence, key);
}

// ---- Misc ------------------------------------------------------------------

bool locale_is_utf8() { return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0; }

int milliseconds_since(std::chrono::steady_clock::time_point start) {
  return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                              std::chrono::steady_clock::now() - start)
                              .count());
}

}  // namespace

// ---- Terminal --------------------------------------------------------------

TerminalOpening Terminal::open(const VideoMemory& video) {
  TerminalOpening opening;
  opening.error = check_standard_streams();
  if (!opening.error.empty()) return opening;
  // The glyphs need the user's character set, wide characters above all.
  std::setlocale(LC_ALL, "");
  termios modes{};
  if (tcgetattr(STDOUT_FILENO, &modes) != 0) {
    opening.error = std::string("cannot read the terminal modes: ") + std::strerror(errno);
    return opening;
  }
  // Before curses loads anything, so that it leaves these signals to us (it
  // only catches those still at their default action).
  install_signal_handlers();
  opening.error = check_terminal_type();
  if (!opening.error.empty()) {
    remove_signal_handlers();
    return opening;
  }
  SCREEN* screen = newterm(nullptr, stdout, stdin);
  if (screen == nullptr) {
    remove_signal_handlers();
    tcsetattr(STDOUT_FILENO, TCSANOW, &modes);
    opening.error = "cannot start the terminal";
    return opening;
  }
  arm_restore_record(modes);
  opening.terminal.reset(new Terminal(video, screen));
  return opening;
}

Terminal::Terminal(const VideoMemory& video, SCREEN* screen) : video_(video), screen_(screen) {
  cbreak();  // Ctrl-C still interrupts: a way out users know
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  // Esc alone must answer at once; 25 ms still joins the bytes of a key's
  // sequence, which arrive together.
  set_escdelay(25);
  const bool wide = locale_is_utf8();
  for (int code = 0; code < 256; ++code) {
    const auto byte = static_cast<std::uint8_t>(code);
    const auto glyph = static_cast<wchar_t>(cp437_glyph(byte));
    // A glyph the terminal would not show in exactly one column would shift
    // the rest of its row.
    glyphs_[code] = (wide && wcwidth(glyph) == 1)
                        ? glyph
                        : static_cast<wchar_t>(cp437_ascii_stand_in(byte));
  }
  set_up_colours();
  learn_keys();
}

Terminal::~Terminal() {
  endwin();
  restore_record.armed = 0;
  tcsetattr(STDOUT_FILENO, TCSANOW, &restore_record.modes);
  remove_signal_handlers();
  delscreen(screen_);
}

void Terminal::set_up_colours() {
  if (has_colors()) start_color();
  depth_ = colour_depth(has_colors(), COLORS, COLOR_PAIRS);
  pairs_ = COLOR_PAIRS;
  if (depth_ == ColourDepth::kNone) return;
  const int foregrounds = colour_combinations(depth_) / 8;
  for (int bg = 0; bg < 8; ++bg) {
    for (int fg = 0; fg < foregrounds; ++fg) {
      CellLook look;
      look.fg = fg;
      look.bg = bg;
      const int pair = colour_pair(look, depth_, pairs_);
      if (pair != 0) init_pair(static_cast<short>(pair), static_cast<short>(fg), static_cast<short>(bg));
    }
  }
}

void Terminal::learn_keys() {
  add_function_keys(function_keys_);
  for (const KeyCode& key : kNamedKeys) function_keys_[key.curses] = key.code;
  for (const ExtendedKey& key : kExtendedKeys) {
    const char* sequence = tigetstr(key.capability);
    if (sequence == nullptr || sequence == reinterpret_cast<char*>(-1)) continue;
    const int curses_code = key_defined(sequence);
    if (curses_code > 0) function_keys_[curses_code] = key.code;
  }
  teach_sequences(kHomeSequences, KEY_HOME);
  teach_sequences(kEndSequences, KEY_END);
}

bool Terminal::follow_size() {
  // curses notices a resize only while it reads a key; a long disk
  // operation presents without reading, so the size is asked here too.
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0)
    return false;
  if (!is_term_resized(size.ws_row, size.ws_col)) return false;
  resizeterm(size.ws_row, size.ws_col);
  return true;
}

void Terminal::present() {
  if (follow_size()) clearok(curscr, TRUE);  // terminals reflow on resize: paint all anew
  if (LINES < kScreenRows || COLS < kScreenCols)
    show_too_small();
  else
    draw_picture();
  wrefresh(stdscr);
}

void Terminal::show_too_small() {
  // Written anew each time: a resize cuts what stands on the screen to the
  // new width, and on a terminal narrower than the line it has to wrap
  // again rather than lose words.
  werase(stdscr);
  mvwaddstr(stdscr, 0, 0, kTooSmallMessage);
  curs_set(0);
  too_small_shown_ = true;
}

void Terminal::draw_picture() {
  if (too_small_shown_) {
    werase(stdscr);
    too_small_shown_ = false;
  }
  for (int row = 0; row < kScreenRows; ++row)
    for (int col = 0; col < kScreenCols; ++col) draw_cell(row, col);
  if (video_.cursor_visible()) {
    curs_set(1);
    wmove(stdscr, video_.cursor_row(), video_.cursor_col());
  } else {
    curs_set(0);
  }
}

void Terminal::draw_cell(int row, int col) {
  const Cell& cell = video_.at(row, col);
  const CellLook look = cell_look(cell.attr, depth_);
  attr_t attrs = A_NORMAL;
  if (look.bold) attrs |= A_BOLD;
  if (look.blink) attrs |= A_BLINK;
  if (look.reverse) attrs |= A_REVERSE;
  const short pair =
      depth_ == ColourDepth::kNone ? 0 : static_cast<short>(colour_pair(look, depth_, pairs_));
  const wchar_t text[2] = {glyphs_[cell.ch], L'\0'};
  cchar_t shown;
  setcchar(&shown, text, attrs, pair, nullptr);
  // The bottom-right cell of an 80x25 terminal reports an error (the cursor
  // cannot move past it) but is drawn.
  mvwadd_wch(stdscr, row, col, &shown);
}

std::optional<int> Terminal::translate(int status, unsigned key) const {
  if (status == KEY_CODE_YES) {
    const auto found = function_keys_.find(static_cast<int>(key));
    if (found == function_keys_.end()) return std::nullopt;  // KEY_RESIZE among them
    return found->second;
  }
  switch (key) {
    case '\r':
    case '\n': return 13;
    case 0x7F:
    case 0x08: return 8;  // Backspace sends DEL on most terminals
    case 0x00: return std::nullopt;  // Ctrl-Space: 0 would read as "no key"
    default: break;
  }
  if (key < 0x80) return static_cast<int>(key);  // characters and Ctrl combinations
  const auto code = cp437_code_of(static_cast<char32_t>(key));
  if (!code) return std::nullopt;
  return *code;
}

std::optional<int> Terminal::read_key(int wait_ms) {
  const auto start = std::chrono::steady_clock::now();
  for (bool first = true;; first = false) {
    present();
    int remaining = -1;
    if (wait_ms >= 0) {
      remaining = std::max(0, wait_ms - milliseconds_since(start));
      if (remaining == 0 && !first) return std::nullopt;
    }
    wtimeout(stdscr, remaining);
    wint_t key = 0;
    const int status = wget_wch(stdscr, &key);
    // A time-out or an interruption: the head of the loop decides.
    if (status == ERR) continue;
    if (too_small_shown_) continue;  // typed blind: dropped
    if (const auto code = translate(status, key)) return code;
  }
}

}  // namespace qox
