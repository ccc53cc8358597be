// What a user gets from an installation and from the Debian package: the
// three files, a manual page that renders cleanly, a program that runs from
// the installed tree, and a package whose metadata and contents Debian's own
// tools accept.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "support/tmux_session.h"

namespace qox::test {
namespace {

namespace fs = std::filesystem;
using std::chrono::seconds;

const fs::path kBuildDir = QOX_BUILD_DIR;
const fs::path kSourceDir = QOX_SOURCE_DIR;
const std::string kVersion = QOX_VERSION;

std::string q(const fs::path& path) { return shell_quote(path.string()); }

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

bool has_line(const std::string& text, const std::string& wanted) {
  for (const auto& line : lines_of(text))
    if (line == wanted) return true;
  return false;
}

// Installs the build folder under a fresh prefix.
class InstalledTree : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto result =
        run_command("cmake --install " + q(kBuildDir) + " --prefix " + q(prefix_.path()));
    ASSERT_EQ(result.status, 0) << result.output;
  }
  fs::path installed(const std::string& relative) const { return prefix_.path() / relative; }
  // Runs the installed program without a terminal; what it wrote on stdout.
  CommandResult run_program(const std::string& arguments) const {
    return run_command("(" + q(installed("bin/qoxfmt")) + " " + arguments +
                       " </dev/null 2>/dev/null)");
  }

  TempDir prefix_;
};

TEST_F(InstalledTree, HoldsTheProgramItsPageAndTheDeliveredDriveTable) {
  const fs::path program = installed("bin/qoxfmt");
  ASSERT_TRUE(fs::is_regular_file(program));
  EXPECT_NE(fs::status(program).permissions() & fs::perms::others_exec, fs::perms::none);

  const fs::path page = installed("share/man/man1/qoxfmt.1");
  EXPECT_TRUE(fs::is_regular_file(page));

  const fs::path table = installed("share/qoxfmt/DRIVES.DBF");
  ASSERT_TRUE(fs::is_regular_file(table));
  EXPECT_EQ(read_file(table), read_file(kSourceDir / "data/DRIVES.DBF"));
}

TEST_F(InstalledTree, ManualPageRendersWithoutWarnings) {
  const std::string page = q(installed("share/man/man1/qoxfmt.1"));
  const auto warnings = run_command("(MANWIDTH=80 man --warnings -l " + page + " >/dev/null)");
  EXPECT_EQ(warnings.status, 0);
  EXPECT_EQ(warnings.output, "");

  const auto text = run_command("(MANWIDTH=80 man --warnings -l " + page + " 2>/dev/null)").output;
  for (const char* heading :
       {"NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "FILES", "EXIT STATUS", "EXAMPLES"})
    EXPECT_TRUE(has_line(text, heading)) << "no section " << heading << " in\n" << text;
  for (const std::string& word : std::vector<std::string>{
           "--drive", "--track-time", "--help", "--version", "fd0.img", "fd1.img",
           "/usr/share/qoxfmt/DRIVES.DBF", "1.44m", "fixed", "qoxfmt " + kVersion})
    EXPECT_NE(text.find(word), std::string::npos) << word << " missing from\n" << text;
}

TEST_F(InstalledTree, ProgramPrintsItsUsageWithoutATerminal) {
  const auto help = run_program("--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.output.find("--drive"), std::string::npos) << help.output;
  EXPECT_NE(help.output.find("--track-time"), std::string::npos) << help.output;
}

TEST_F(InstalledTree, ProgramPrintsTheProjectVersion) {
  const auto version = run_program("--version");
  EXPECT_EQ(version.status, 0);
  EXPECT_NE(version.output.find(kVersion), std::string::npos) << version.output;
}

// Road A, 4 on the default machine, from a folder that holds nothing but a
// copy of the installed drive table.
TEST_F(InstalledTree, FormatsA144MImageInTheCurrentFolder) {
  TempDir work;
  fs::copy_file(installed("share/qoxfmt/DRIVES.DBF"), work / "DRIVES.DBF");
  fs::permissions(work / "DRIVES.DBF", fs::perms::owner_write, fs::perm_options::add);

  // tmux does not always keep a dead pane's exit status, so a shell writes it
  // down (beside the images, in the folder the program runs in).
  TmuxSession session("sh -c " + shell_quote(q(installed("bin/qoxfmt")) + "; echo $? >exit-status"),
                      work.path());
  ASSERT_TRUE(session.wait_for("SELECT DRIVE TO FORMAT")) << session.capture();
  session.send_keys("A", true);
  ASSERT_TRUE(session.wait_for("SELECT DRIVE SIZE ")) << session.capture();
  session.send_keys("4", true);
  ASSERT_TRUE(session.wait_for("PUT DISK IN DRIVE: A")) << session.capture();
  session.send_keys("Enter");
  ASSERT_TRUE(session.wait_for(" FORMAT ANOTHER DISK (Y/N)? ", seconds(60))) << session.capture();
  session.send_keys("N", true);
  ASSERT_TRUE(session.wait_for("SELECT DRIVE TO FORMAT")) << session.capture();
  session.send_keys("Escape");
  ASSERT_TRUE(session.wait_exit()) << session.capture();
  EXPECT_EQ(read_file(work / "exit-status"), "0\n");

  ASSERT_TRUE(fs::exists(work / "fd0.img"));
  EXPECT_EQ(fs::file_size(work / "fd0.img"), 1474560u);
  const auto listing = run_command("MTOOLS_SKIP_CHECK=1 mdir -i " + q(work / "fd0.img") + " ::");
  EXPECT_EQ(listing.status, 0) << listing.output;
  EXPECT_FALSE(fs::exists(work / "fd1.img")) << "only drive A was formatted";
}

// Packs the build folder into a fresh folder.
class DebianPackage : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto result = run_command("cd " + q(out_.path()) + " && cpack -G DEB --config " +
                                    q(kBuildDir / "CPackConfig.cmake") + " -B " + q(out_.path()));
    ASSERT_EQ(result.status, 0) << result.output;
    for (const auto& entry : fs::directory_iterator(out_.path()))
      if (entry.path().extension() == ".deb") deb_ = entry.path();
    ASSERT_FALSE(deb_.empty()) << result.output;
  }

  TempDir out_;
  fs::path deb_;
};

TEST_F(DebianPackage, HoldsTheInstalledFilesUnderUsr) {
  const auto listing = run_command("dpkg-deb -c " + q(deb_));
  ASSERT_EQ(listing.status, 0) << listing.output;
  std::set<std::string> paths;
  for (const auto& line : lines_of(listing.output)) paths.insert(line.substr(line.rfind(' ') + 1));
  // Debian keeps manual pages compressed and wants a copyright file and a
  // changelog in every package.
  for (const char* path :
       {"./usr/bin/qoxfmt", "./usr/share/man/man1/qoxfmt.1.gz", "./usr/share/qoxfmt/DRIVES.DBF",
        "./usr/share/doc/qoxfmt/copyright", "./usr/share/doc/qoxfmt/changelog.gz"})
    EXPECT_TRUE(paths.count(path)) << path << " missing from\n" << listing.output;
}

TEST_F(DebianPackage, ShowsItsMetadata) {
  const auto info = run_command("dpkg-deb -I " + q(deb_));
  ASSERT_EQ(info.status, 0) << info.output;
  const std::string architecture = run_command("dpkg --print-architecture").output;
  for (const std::string& field : std::vector<std::string>{
           " Package: qoxfmt", " Version: " + kVersion, " Section: utils", " Priority: optional",
           " Architecture: " + architecture.substr(0, architecture.find('\n')),
           " Description: interactive text-mode diskette formatter"})
    EXPECT_TRUE(has_line(info.output, field)) << field << " missing from\n" << info.output;

  std::string maintainer, depends;
  for (const auto& line : lines_of(info.output)) {
    if (line.starts_with(" Maintainer: ")) maintainer = line;
    if (line.starts_with(" Depends: ")) depends = line;
  }
  EXPECT_NE(maintainer.find('<'), std::string::npos) << info.output;
  // Found from the libraries the program links, not written by hand.
  EXPECT_NE(depends.find("libc6"), std::string::npos) << info.output;
  EXPECT_NE(depends.find("libncursesw6"), std::string::npos) << info.output;
  // The long description follows the summary, one space further in.
  EXPECT_NE(info.output.find("\n  qoxfmt formats diskettes"), std::string::npos) << info.output;
}

TEST_F(DebianPackage, LintianReportsNoErrors) {
  const auto report = run_command("lintian " + q(deb_));
  std::string errors;
  for (const auto& line : lines_of(report.output))
    if (line.starts_with("E: ")) errors += line + "\n";
  EXPECT_EQ(errors, "");
  EXPECT_EQ(report.status, 0) << report.output;
}

}  // namespace
}  // namespace qox::test
