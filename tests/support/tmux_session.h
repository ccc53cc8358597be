#pragma once
// A program running in a detached tmux session of its own (its own server
// socket), to be driven with keys and read back as text or with colours.

#include <chrono>
#include <filesystem>
#include <string>

namespace qox::test {

class TmuxSession {
 public:
  // Starts command in a new session of width x height, in folder.
  TmuxSession(const std::string& command, const std::filesystem::path& folder, int width = 80,
              int height = 25);
  ~TmuxSession();
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  // tmux send-keys with these arguments (key names such as Escape, F2, Up,
  // or a literal text with literal = true).
  void send_keys(const std::string& keys, bool literal = false);
  // The pane's text, one line per row; with colours: escape sequences too.
  std::string capture(bool colours = false);
  // Waits until the pane shows text (up to timeout); true when it did.
  bool wait_for(const std::string& text,
                std::chrono::milliseconds timeout = std::chrono::seconds(10));
  // Waits until the pane no longer shows text.
  bool wait_for_gone(const std::string& text,
                     std::chrono::milliseconds timeout = std::chrono::seconds(10));
  // Resizes the window.
  void resize(int width, int height);
  // True while the program in the pane runs.
  bool alive();
  // Waits until the program ended; true when it did within timeout.
  bool wait_exit(std::chrono::milliseconds timeout = std::chrono::seconds(10));
  // The pane's process id.
  int pane_pid();
  // Runs a tmux command against this session's server; its output.
  std::string tmux(const std::string& arguments);

 private:
  std::string socket_;
  std::string target_;
};

}  // namespace qox::test
