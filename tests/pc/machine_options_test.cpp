/*
 * Checks how command line words become a machine configuration, a help or version text, or an
 * error message. Each test passes its words through parse(), which builds an argument list and
 * returns the ParsedOptions to compare. Accepted and refused command lines are tables of cases,
 * each run as a test of its own under the case's name. kDefaultDrives is the shared base: accepted
 * cases state the complete drive list, including the defaults that must survive.
 */
#include "pc/machine_options.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace qox {
namespace {

using Action = ParsedOptions::Action;

// Puts the program name first, where a C argument list has it. The pointers refer to the strings
// in words, which live until this call returns. No null pointer follows the last word, so the
// count alone marks the end.
ParsedOptions parse(std::vector<std::string> words) {
  std::vector<const char*> argv{"qoxfmt"};
  for (const std::string& w : words) argv.push_back(w.c_str());
  return parse_machine_options(static_cast<int>(argv.size()), argv.data());
}

// Written out here instead of taken from default_machine(), so that the default itself is tested
// too.
const std::vector<DriveSpec> kDefaultDrives{
    {0, "fd0.img", DriveKind::k1_44M}, {1, "fd1.img", DriveKind::k1_2M}, {2, "", DriveKind::kFixed}};

TEST(MachineOptions, DefaultMachine) {
  const ParsedOptions parsed = parse({});
  EXPECT_EQ(parsed.action, Action::kRun);
  EXPECT_EQ(parsed.config.drives, kDefaultDrives);
  EXPECT_EQ(parsed.config.track_time_ms, 0);
  EXPECT_EQ(default_machine().drives, kDefaultDrives);
}

// The words of a command line, as typed.
std::string joined(const std::vector<std::string>& words) {
  std::string line;
  // The space goes before every word but the first: "--drive" and "0=a.img" become "--drive
  // 0=a.img".
  for (const std::string& w : words) line += (line.empty() ? "" : " ") + w;
  return line;
}

// A test name from the case's own name.
template <typename Case>
std::string case_name(const testing::TestParamInfo<Case>& info) {
  // GoogleTest accepts only letters, digits and underscores here, and a name may occur once in a
  // suite, so the names in both tables must keep to that.
  return info.param.name;
}

struct RunCase {
  const char* name;
  std::vector<std::string> words;
  // The complete list in number order, since the test compares whole lists.
  std::vector<DriveSpec> drives;
  int track_time_ms;
};

// GoogleTest finds this function by the argument's type and prints the command line in a failure
// instead of the raw bytes of the case.
void PrintTo(const RunCase& c, std::ostream* os) { *os << "'" << joined(c.words) << "'"; }

class MachineOptionsRun : public testing::TestWithParam<RunCase> {};

TEST_P(MachineOptionsRun, BuildsTheMachine) {
  const ParsedOptions parsed = parse(GetParam().words);
  // Stops with the parser's own message when the words are refused, as the configuration is of no
  // use then.
  ASSERT_EQ(parsed.action, Action::kRun) << parsed.text;
  EXPECT_EQ(parsed.config.drives, GetParam().drives);
  EXPECT_EQ(parsed.config.track_time_ms, GetParam().track_time_ms);
}

// An option's value may follow as the next word or after an equals sign. In "--drive=26=z.img" the
// first sign ends the option name and the second separates the drive number from the path.
INSTANTIATE_TEST_SUITE_P(
    Cases, MachineOptionsRun,
    testing::Values(
        // Each kind, in either case; a drive of its own number replaces the default's.
        RunCase{"kind_360k", {"--drive", "0=a.img,360k"},
                {{0, "a.img", DriveKind::k360K}, kDefaultDrives[1], kDefaultDrives[2]}, 0},
        RunCase{"kind_720K", {"--drive", "0=a.img,720K"},
                {{0, "a.img", DriveKind::k720K}, kDefaultDrives[1], kDefaultDrives[2]}, 0},
        RunCase{"kind_1_2M", {"--drive", "0=a.img,1.2M"},
                {{0, "a.img", DriveKind::k1_2M}, kDefaultDrives[1], kDefaultDrives[2]}, 0},
        RunCase{"kind_1_44m", {"--drive", "0=a.img,1.44m"},
                {{0, "a.img", DriveKind::k1_44M}, kDefaultDrives[1], kDefaultDrives[2]}, 0},
        RunCase{"kind_FIXED_without_image", {"--drive", "3=,FIXED"},
                {kDefaultDrives[0], kDefaultDrives[1], kDefaultDrives[2],
                 {3, "", DriveKind::kFixed}},
                0},
        // Without a kind: the default machine's kind for the number, else 1.44M.
        RunCase{"default_kind_of_drive_1", {"--drive", "1=/tmp/disks/b.img"},
                {kDefaultDrives[0], {1, "/tmp/disks/b.img", DriveKind::k1_2M}, kDefaultDrives[2]},
                0},
        RunCase{"default_kind_1_44M_for_drive_26", {"--drive=26=z.img"},
                {kDefaultDrives[0], kDefaultDrives[1], kDefaultDrives[2],
                 {26, "z.img", DriveKind::k1_44M}},
                0},
        // The kind follows the last comma; the drives stay in number order.
        RunCase{"kind_after_last_comma_and_drives_in_order",
                {"--drive", "5=x,y.img,720k", "--drive", "4=w.img"},
                {kDefaultDrives[0], kDefaultDrives[1], kDefaultDrives[2],
                 {4, "w.img", DriveKind::k1_44M}, {5, "x,y.img", DriveKind::k720K}},
                0},
        RunCase{"track_time_200", {"--track-time", "200"}, kDefaultDrives, 200},
        RunCase{"last_track_time_counts", {"--track-time=10000", "--track-time", "0"},
                kDefaultDrives, 0}),
    case_name<RunCase>);

struct ErrorCase {
  const char* name;
  std::vector<std::string> words;
  // The complete text, program name included; any change of wording in the parser needs the same
  // change here.
  std::string message;
};

void PrintTo(const ErrorCase& c, std::ostream* os) { *os << "'" << joined(c.words) << "'"; }

class MachineOptionsError : public testing::TestWithParam<ErrorCase> {};

TEST_P(MachineOptionsError, GivesOneClearLine) {
  const ParsedOptions parsed = parse(GetParam().words);
  EXPECT_EQ(parsed.action, Action::kError);
  // Exact equality also rules out a second message or a line break at the end.
  EXPECT_EQ(parsed.text, GetParam().message);
}

// Several cases sit just outside a limit: 27 and -1 for drives 0 to 26, 10001 and -1 for times 0
// to 10000. "5ms" shows that a number followed by other text is refused, not read as 5. An empty
// kind after a comma is an error, while no comma at all selects the default kind. Only a fixed
// drive is accepted without an image path.
INSTANTIATE_TEST_SUITE_P(
    Cases, MachineOptionsError,
    testing::Values(
        ErrorCase{"drive_number_27", {"--drive", "27=a.img"},
                  "qoxfmt: --drive: bad drive number '27' (use 0 to 26)"},
        ErrorCase{"drive_number_minus_1", {"--drive", "-1=a.img"},
                  "qoxfmt: --drive: bad drive number '-1' (use 0 to 26)"},
        ErrorCase{"drive_number_letter", {"--drive", "A=a.img"},
                  "qoxfmt: --drive: bad drive number 'A' (use 0 to 26)"},
        ErrorCase{"unknown_kind", {"--drive", "0=a.img,x"},
                  "qoxfmt: --drive: unknown drive kind 'x' (use 360k, 720k, 1.2m, 1.44m or fixed)"},
        ErrorCase{"empty_kind", {"--drive", "0=a.img,"},
                  "qoxfmt: --drive: unknown drive kind '' (use 360k, 720k, 1.2m, 1.44m or fixed)"},
        ErrorCase{"no_equals_sign", {"--drive", "0a.img"},
                  "qoxfmt: --drive: expected N=PATH[,KIND], got '0a.img'"},
        ErrorCase{"missing_image_path", {"--drive", "0=,720k"},
                  "qoxfmt: --drive: missing image path in '0=,720k'"},
        ErrorCase{"drive_without_value", {"--drive"},
                  "qoxfmt: --drive: missing value (N=PATH[,KIND])"},
        ErrorCase{"track_time_without_value", {"--track-time"},
                  "qoxfmt: --track-time: missing value (MS)"},
        ErrorCase{"track_time_10001", {"--track-time", "10001"},
                  "qoxfmt: --track-time: bad value '10001' (use 0 to 10000 milliseconds)"},
        ErrorCase{"track_time_with_unit", {"--track-time", "5ms"},
                  "qoxfmt: --track-time: bad value '5ms' (use 0 to 10000 milliseconds)"},
        ErrorCase{"track_time_minus_1", {"--track-time", "-1"},
                  "qoxfmt: --track-time: bad value '-1' (use 0 to 10000 milliseconds)"},
        ErrorCase{"unknown_option", {"--colour"},
                  "qoxfmt: unknown option '--colour' (see --help)"},
        ErrorCase{"argument", {"fd0.img"},
                  "qoxfmt: unexpected argument 'fd0.img' (see --help)"}),
    case_name<ErrorCase>);

TEST(MachineOptions, HelpShowsUsage) {
  // A valid option before --help doesn't keep the help from being shown.
  const ParsedOptions parsed = parse({"--drive", "0=a.img", "--help"});
  EXPECT_EQ(parsed.action, Action::kHelp);
  EXPECT_TRUE(parsed.text.starts_with("Usage: qoxfmt ")) << parsed.text;
  // Each option is looked for separately, so one failure names the option the usage text lacks.
  for (const char* option : {"--drive N=PATH[,KIND]", "--track-time MS", "--help", "--version"})
    EXPECT_NE(parsed.text.find(option), std::string::npos) << option;
}

TEST(MachineOptions, VersionLine) {
  const ParsedOptions parsed = parse({"--version"});
  EXPECT_EQ(parsed.action, Action::kVersion);
  // The version comes from the same macro the program is built with, so a new version needs no
  // change here.
  EXPECT_EQ(parsed.text, std::string("qoxfmt ") + QOX_VERSION);
}

}  // namespace
}  // namespace qox
