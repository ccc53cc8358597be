// The real terminal, driven in tmux through the probe program: what a person
// sees (glyphs, colours, cursor, the size message), the keys that come back,
// and the terminal modes left behind on every way out.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/types.h>

#include <chrono>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "pc/cp437.h"
#include "pc/terminal.h"
#include "support/temp_dir.h"
#include "support/tmux_session.h"
#include "terminal/sgr_capture.h"

namespace qox::test {
namespace {

using namespace std::chrono_literals;

constexpr const char* kProbe = QOX_TERMINAL_PROBE;
constexpr const char* kUtf8 = "LC_ALL=C.UTF-8";

constexpr const char* kDone = "PROBE DONE";

// The probe in a pane, started by a shell that records the terminal modes
// before and after it and its exit status, then shows kDone and stays, so
// that the pane's modes can be read.
class ProbeRun {
 public:
  explicit ProbeRun(const std::string& probe_command, int width = 80, int height = 25)
      : tmux_("sh -c " + shell_quote("ulimit -c 0; stty -g > before; " + probe_command +
                                     "; echo $? > status; stty -g > after; echo " + kDone +
                                     "; exec sleep 600"),
              dir_.path(), width, height) {}

  explicit ProbeRun(int width = 80, int height = 25)
      : ProbeRun(std::string(kUtf8) + " " + kProbe, width, height) {}

  TmuxSession& tmux() { return tmux_; }
  bool started() { return tmux_.wait_for("PID "); }
  bool done() { return tmux_.wait_for(kDone); }
  // The pane shows nothing but kDone.
  bool shows_only_done() {
    std::string screen = tmux_.capture();
    const auto at = screen.find(kDone);
    if (at != std::string::npos) screen.erase(at, std::string(kDone).size());
    return screen.find_first_not_of(" \n") == std::string::npos;
  }
  std::string file(const std::string& name) const {
    std::ifstream in(dir_ / name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  int probe_pid() {
    std::smatch match;
    const std::string screen = tmux_.capture();
    if (!std::regex_search(screen, match, std::regex("PID ([0-9]+)"))) return -1;
    return std::stoi(match[1]);
  }
  PaneCapture capture(bool colours = false) { return PaneCapture(tmux_.capture(colours)); }
  std::string pane_flag(const std::string& name) {
    std::string value = tmux_.tmux("display-message -p -t main '#{" + name + "}'");
    while (!value.empty() && value.back() == '\n') value.pop_back();
    return value;
  }
  // Sends a key and waits until the probe shows it as its count-th key.
  bool key_reads_as(const std::string& key, int count, const std::string& code,
                    bool literal = false) {
    tmux_.send_keys(key, literal);
    return tmux_.wait_for("KEY " + std::to_string(count) + ": " + code + " ");
  }

 private:
  TempDir dir_;
  TmuxSession tmux_;
};

// ---- What the picture shows ----------------------------------------------

TEST(TerminalPicture, GlyphsStandWhereTheProbeWroteThem) {
  ProbeRun run;
  ASSERT_TRUE(run.started()) << run.tmux().capture();
  const PaneCapture pane = run.capture();
  EXPECT_EQ(pane.text(0, 0, 3), "▒▒▒");
  EXPECT_EQ(pane.text(24, 77, 3), "▒▒▒") << "bottom-right corner";
  EXPECT_EQ(pane.text(5, 19, 42), "▒┌──────────────────────────────────────┐▒");
  for (int row = 6; row <= 9; ++row) {
    EXPECT_EQ(pane.text(row, 19, 2), "▒│") << "row " << row;
    EXPECT_EQ(pane.text(row, 59, 2), "│▒") << "row " << row;
  }
  EXPECT_EQ(pane.text(10, 19, 42), "▒└──────────────────────────────────────┘▒");
  EXPECT_EQ(pane.text(7, 33, 14), "TERMINAL PROBE");
}

TEST(TerminalPicture, CursorOffTheScreenIsHiddenElseAtItsCell) {
  ProbeRun run;
  ASSERT_TRUE(run.started());
  EXPECT_EQ(run.pane_flag("cursor_flag"), "0");
  ASSERT_TRUE(run.key_reads_as("c", 1, "99"));
  EXPECT_EQ(run.pane_flag("cursor_flag"), "1");
  EXPECT_EQ(run.pane_flag("cursor_y") + "," + run.pane_flag("cursor_x"), "7,30");
  ASSERT_TRUE(run.key_reads_as("h", 2, "104"));
  EXPECT_EQ(run.pane_flag("cursor_flag"), "0");
}

TEST(TerminalPicture, PresentShowsChangesWithoutWaitingForAKey) {
  ProbeRun run;
  ASSERT_TRUE(run.started());
  run.tmux().send_keys("p", true);
  // The probe presents, then reads no key for 3 seconds.
  EXPECT_TRUE(run.tmux().wait_for("PRESENTED", 2s));
  EXPECT_TRUE(run.tmux().wait_for("KEY 1: 112 ", 100ms));
}

// How one terminal type shows the box (1Fh) and the background (0Fh).
struct ColourCase {
  const char* term;
  ShownCell box;
  ShownCell background;
};

void PrintTo(const ColourCase& c, std::ostream* os) { *os << c.term; }

class TerminalColours : public testing::TestWithParam<ColourCase> {};

// A blank shows no foreground, so curses may clear it with any foreground,
// bold or blink: only background and reverse count there.
void expect_look(const ShownCell& seen, const ShownCell& expected, const std::string& where) {
  if (seen.ch != U' ') {
    EXPECT_EQ(seen.fg, expected.fg) << where;
    EXPECT_EQ(seen.bold, expected.bold) << where;
    EXPECT_EQ(seen.blink, expected.blink) << where;
  }
  EXPECT_EQ(seen.bg, expected.bg) << where;
  EXPECT_EQ(seen.reverse, expected.reverse) << where;
}

TEST_P(TerminalColours, BoxAndBackgroundShowTheirAttributes) {
  const ColourCase& c = GetParam();
  ProbeRun run(std::string("TERM=") + c.term + " " + kUtf8 + " " + kProbe);
  ASSERT_TRUE(run.started()) << run.tmux().capture();
  const PaneCapture pane = run.capture(true);
  for (int row = 0; row < 25; ++row) {
    for (int col = 0; col < 80; ++col) {
      const bool in_box = row >= 5 && row <= 10 && col >= 20 && col <= 59;
      const bool status_text = row == 24 && col < 12;
      if (status_text) continue;
      expect_look(pane.at(row, col), in_box ? c.box : c.background,
                  "row " + std::to_string(row) + " col " + std::to_string(col));
      if (HasFailure()) return;
    }
  }
}

// fg, bg, bold, blink, reverse.
INSTANTIATE_TEST_SUITE_P(
    Terminals, TerminalColours,
    testing::Values(ColourCase{"xterm-256color", {U' ', 15, 4}, {U' ', 15, 0}},
                    ColourCase{"xterm", {U' ', 7, 4, true}, {U' ', 7, 0, true}},
                    ColourCase{"xterm-mono", {U' ', -1, -1, true, false, true}, {U' ', -1, -1, true}}),
    [](const auto& info) {
      std::string name = info.param.term;
      for (char& ch : name)
        if (ch == '-') ch = '_';
      return name;
    });

// All 256 codes, as glyphs in a UTF-8 locale and as ASCII stand-ins without.
TEST(TerminalPicture, EveryCodeShowsItsGlyph) {
  for (const bool wide : {true, false}) {
    SCOPED_TRACE(wide ? "UTF-8" : "C locale");
    ProbeRun run(std::string(wide ? kUtf8 : "LC_ALL=C") + " " + kProbe + " codes");
    ASSERT_TRUE(run.started()) << run.tmux().capture();
    const PaneCapture pane = run.capture();
    for (int code = 0; code < 256; ++code) {
      const auto byte = static_cast<std::uint8_t>(code);
      const char32_t expected =
          wide ? cp437_glyph(byte) : static_cast<char32_t>(cp437_ascii_stand_in(byte));
      const char32_t seen = pane.at(1 + code / 32, 2 * (code % 32)).ch;
      // tmux keeps a non-breaking space as a plain one in its captures.
      if (expected == 0xA0 && seen == U' ') continue;
      EXPECT_EQ(seen, expected) << "code " << code;
    }
  }
}

// ---- Keys ------------------------------------------------------------------

struct KeyCase {
  const char* key;  // tmux key name, or literal text
  int code;
  bool literal = false;
};

TEST(TerminalKeys, KeysComeBackAsTheirCodes) {
  const KeyCase keys[] = {
      {"F1", 28},        {"F2", -1},        {"F10", -9},       {"S-F1", -10},   {"S-F10", -19},
      {"C-F1", -20},     {"C-F10", -29},    {"M-F1", -30},     {"M-F10", -39},  {"Home", 1},
      {"End", 6},        {"Up", 5},         {"Down", 24},      {"Left", 19},    {"Right", 4},
      {"PPage", 18},     {"NPage", 3},      {"IC", 22},        {"DC", 7},       {"C-Left", 26},
      {"C-Right", 2},    {"C-Home", 29},    {"C-End", 23},     {"C-PPage", 31}, {"C-NPage", 30},
      {"Enter", 13},     {"Escape", 27},    {"BSpace", 8},     {"Tab", 9},      {"a", 97, true},
      {"Z", 90, true},   {"5", 53, true},   {"Space", 32},     {"ü", 0x81, true},
  };
  ProbeRun run;
  ASSERT_TRUE(run.started());
  int count = 0;
  for (const KeyCase& k : keys)
    EXPECT_TRUE(run.key_reads_as(k.key, ++count, std::to_string(k.code), k.literal))
        << k.key << "\n" << run.tmux().capture();
}

TEST(TerminalKeys, EscAnswersAtOnce) {
  ProbeRun run;
  ASSERT_TRUE(run.started());
  // curses' usual wait for the rest of an escape sequence is a full second;
  // ours is 25 ms. The bound leaves room for a busy machine.
  const auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(run.key_reads_as("Escape", 1, "27"));
  EXPECT_LT(std::chrono::steady_clock::now() - start, 700ms);
}

TEST(TerminalKeys, TimedWaitEndsWithoutKeyAndKeysStillCome) {
  ProbeRun run;
  ASSERT_TRUE(run.started());
  ASSERT_TRUE(run.key_reads_as("t", 1, "116", true));
  EXPECT_TRUE(run.tmux().wait_for("KEY 2: none ", 3s));
  EXPECT_TRUE(run.key_reads_as("F2", 3, "-1"));
}

// ---- Size ------------------------------------------------------------------

TEST(TerminalSize, TooSmallShowsTheMessageUntilLargeEnough) {
  ProbeRun run(60, 20);
  TmuxSession& tmux = run.tmux();
  ASSERT_TRUE(tmux.wait_for(Terminal::kTooSmallMessage)) << tmux.capture();
  EXPECT_EQ(tmux.capture().find("▒"), std::string::npos);
  // Keys typed blind are dropped.
  tmux.send_keys("x", true);
  tmux.resize(80, 25);
  ASSERT_TRUE(tmux.wait_for("┌───")) << tmux.capture();
  EXPECT_TRUE(tmux.wait_for_gone(Terminal::kTooSmallMessage));
  EXPECT_TRUE(run.key_reads_as("F2", 1, "-1")) << "the key typed while too small was kept";

  tmux.resize(79, 25);
  EXPECT_TRUE(tmux.wait_for(Terminal::kTooSmallMessage));
  tmux.resize(100, 30);
  ASSERT_TRUE(tmux.wait_for("┌───"));
  const PaneCapture pane = run.capture();
  EXPECT_EQ(pane.text(0, 0, 1), "▒");
  EXPECT_EQ(pane.text(0, 79, 2), "▒ ") << "the picture stands at the top-left";
  EXPECT_EQ(pane.text(24, 20, 1), "▒");
  EXPECT_EQ(pane.text(25, 0, 80), std::string(80, ' '));
}

TEST(TerminalSize, SizeMessageWrapsWholeWhenTheTerminalNarrows) {
  ProbeRun run(60, 20);
  TmuxSession& tmux = run.tmux();
  ASSERT_TRUE(tmux.wait_for(Terminal::kTooSmallMessage)) << tmux.capture();
  tmux.resize(30, 20);
  // Thirty columns take the message up to "at "; the rest stands below.
  EXPECT_TRUE(tmux.wait_for("least 80 columns by 25 rows", 5s)) << tmux.capture();
  EXPECT_EQ(tmux.capture().substr(0, 30), "qoxfmt needs a terminal of at\n");
}

// ---- Ways out ----------------------------------------------------------------

struct EndCase {
  const char* name;
  int signal;         // sent to the probe, or 0
  const char* key;    // typed instead, or nullptr
  int exit_status;    // as the shell reports it
};

void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class TerminalEnd : public testing::TestWithParam<EndCase> {};

TEST_P(TerminalEnd, TerminalIsLeftAsItWasFound) {
  const EndCase& c = GetParam();
  ProbeRun run;
  ASSERT_TRUE(run.started());
  ASSERT_EQ(run.pane_flag("alternate_on"), "1") << "the probe did take the terminal over";
  if (c.signal != 0) {
    const int pid = run.probe_pid();
    ASSERT_GT(pid, 0);
    ASSERT_EQ(kill(pid, c.signal), 0);
  } else {
    run.tmux().send_keys(c.key, true);
  }
  ASSERT_TRUE(run.done()) << run.tmux().capture();
  EXPECT_EQ(run.file("status"), std::to_string(c.exit_status) + "\n");
  EXPECT_FALSE(run.file("before").empty());
  EXPECT_EQ(run.file("after"), run.file("before"));
  EXPECT_EQ(run.pane_flag("alternate_on"), "0");
  EXPECT_EQ(run.pane_flag("cursor_flag"), "1");
  EXPECT_EQ(run.pane_flag("keypad_cursor_flag"), "0");
  // The shell may report the signal; nothing of the picture is left.
  EXPECT_EQ(run.tmux().capture().find("▒"), std::string::npos) << run.tmux().capture();
}

INSTANTIATE_TEST_SUITE_P(
    WaysOut, TerminalEnd,
    testing::Values(EndCase{"Quit", 0, "q", 0}, EndCase{"Sigterm", SIGTERM, nullptr, 128 + SIGTERM},
                    EndCase{"Sigint", SIGINT, nullptr, 128 + SIGINT},
                    EndCase{"Sigquit", SIGQUIT, nullptr, 128 + SIGQUIT},
                    EndCase{"Sighup", SIGHUP, nullptr, 128 + SIGHUP},
                    EndCase{"Sigsegv", SIGSEGV, nullptr, 128 + SIGSEGV},
                    EndCase{"Sigbus", SIGBUS, nullptr, 128 + SIGBUS},
                    EndCase{"Abort", 0, "!", 128 + SIGABRT}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Not a terminal ------------------------------------------------------------

TEST(TerminalOpen, StandardInputNotATerminalIsRefused) {
  const CommandResult result = run_command(std::string(kProbe) + " < /dev/null");
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.output, "qoxfmt: standard input is not a terminal\n");
}

struct RefusalCase {
  const char* name;
  const char* command_prefix;  // before the probe
  const char* redirection;     // after it
  const char* message;
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class TerminalRefusal : public testing::TestWithParam<RefusalCase> {};

// In a real terminal: refused with the reason, the terminal untouched.
TEST_P(TerminalRefusal, RefusesTouchingNothing) {
  const RefusalCase& c = GetParam();
  ProbeRun run(std::string(c.command_prefix) + " " + kProbe + " " + c.redirection + " 2> err");
  ASSERT_TRUE(run.done()) << run.tmux().capture();
  EXPECT_EQ(run.file("status"), "1\n");
  EXPECT_EQ(run.file("err"), std::string("qoxfmt: ") + c.message + "\n");
  EXPECT_EQ(run.file("out"), "");
  EXPECT_EQ(run.file("after"), run.file("before"));
  EXPECT_EQ(run.pane_flag("alternate_on"), "0");
  EXPECT_EQ(run.pane_flag("cursor_flag"), "1");
  EXPECT_EQ(run.pane_flag("keypad_cursor_flag"), "0");
  EXPECT_TRUE(run.shows_only_done()) << run.tmux().capture();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TerminalRefusal,
    testing::Values(
        RefusalCase{"OutputToFile", kUtf8, "> out", "standard output is not a terminal"},
        RefusalCase{"UnknownType", "TERM=no-such-terminal", "", "unknown terminal type 'no-such-terminal'"},
        RefusalCase{"NoCursorAddressing", "TERM=dumb", "", "terminal type 'dumb' cannot place the cursor"},
        RefusalCase{"NoTermSet", "unset TERM;", "", "TERM is not set"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qox::test
