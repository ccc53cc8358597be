/*
 * Drives a program through the tmux command line: each operation is a shell command sent to the
 * session's own server, and the text it prints is the only answer, error messages included.
 * Waiting is polling: the pane's text or state is asked for again every 50 ms until the condition
 * holds or the time is up. The constructor starts the server that the other calls talk to, and the
 * destructor ends it.
 */
#include "support/tmux_session.h"

#include <unistd.h>

#include <atomic>
#include <thread>

#include "support/temp_dir.h"

namespace qox::test {

namespace {
std::atomic<int> session_counter{0};
}

TmuxSession::TmuxSession(const std::string& command, const std::filesystem::path& folder,
                         int width, int height) {
  // The process id keeps test processes running side by side apart, the counter the sessions
  // within one process.
  socket_ = "qoxfmt-test-" + std::to_string(getpid()) + "-" + std::to_string(session_counter++);
  target_ = "main";
  // remain-on-exit keeps the pane readable after the program ended, so a
  // test can look at the last picture and tell whether it ended.
  tmux("-f /dev/null new-session -d -s main -x " + std::to_string(width) + " -y " +
       std::to_string(height) + " -c " + shell_quote(folder.string()) + " " +
       shell_quote("TERM=xterm-256color exec " + command));
  tmux("set-option -t main remain-on-exit on");
  // The status line would take a row of the window away from the pane.
  tmux("set-option -g status off");
  resize(width, height);
}

TmuxSession::~TmuxSession() { tmux("kill-server"); }

std::string TmuxSession::tmux(const std::string& arguments) {
  return run_command("tmux -L " + socket_ + " " + arguments).output;
}

// keys goes into the shell command as it stands: several key names may follow one another with
// spaces between, but a literal text with spaces or shell characters must come already quoted, as
// by shell_quote().
void TmuxSession::send_keys(const std::string& keys, bool literal) {
  tmux("send-keys -t " + target_ + (literal ? " -l " : " ") + keys);
}

std::string TmuxSession::capture(bool colours) {
  // -N keeps the spaces at the end of each row, so a row can be compared at its full width.
  return tmux(std::string("capture-pane -p -N ") + (colours ? "-e " : "") + "-t " + target_);
}

bool TmuxSession::wait_for(const std::string& text, std::chrono::milliseconds timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  // The check comes before the clock is looked at, so even a timeout of zero gets one look at the
  // pane.
  do {
    if (capture().find(text) != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  } while (std::chrono::steady_clock::now() < end);
  return false;
}

bool TmuxSession::wait_for_gone(const std::string& text, std::chrono::milliseconds timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  do {
    if (capture().find(text) == std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  } while (std::chrono::steady_clock::now() < end);
  return false;
}

void TmuxSession::resize(int width, int height) {
  tmux("resize-window -t " + target_ + " -x " + std::to_string(width) + " -y " +
       std::to_string(height));
}

bool TmuxSession::alive() {
  // Anything but a plain "0" (a dead pane's "1", or an error because the
  // server is gone) means the program no longer runs.
  std::string dead = tmux("display-message -p -t " + target_ + " '#{pane_dead}'");
  while (!dead.empty() && (dead.back() == '\n' || dead.back() == ' ')) dead.pop_back();
  return dead == "0";
}

bool TmuxSession::wait_exit(std::chrono::milliseconds timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  do {
    if (!alive()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  } while (std::chrono::steady_clock::now() < end);
  return false;
}

int TmuxSession::pane_pid() {
  // std::stoi ignores the newline after the number and throws when the output does not begin with
  // one, as with an error message.
  return std::stoi(tmux("display-message -p -t " + target_ + " '#{pane_pid}'"));
}

}  // namespace qox::test
