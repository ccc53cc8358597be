#pragma once
// A fresh folder under the system's temporary folder, removed with its
// contents when the object goes.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace qox::test {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

// The whole content of a file; empty when it cannot be read.
std::vector<std::uint8_t> read_file(const std::filesystem::path& path);
// Makes bytes the whole content of a file; throws when that fails.
void write_file(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);

// Runs a shell command; its exit status and everything it printed (stdout
// and stderr together).
struct CommandResult {
  int status = -1;
  std::string output;
};
CommandResult run_command(const std::string& command);

// Quotes a text for the shell.
std::string shell_quote(const std::string& text);

}  // namespace qox::test
