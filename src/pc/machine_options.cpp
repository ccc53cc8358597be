/*
 * Turns the command line into a machine configuration or into text to show instead. Parsing starts
 * from the default machine and goes through the arguments left to right, each accepted option
 * changing the configuration built so far, so a later option overrides an earlier one. The first
 * bad argument ends the parse with a one-line error, and a help or version request ends it as
 * well. While parsing, names and values are views into argv; what outlives the call is copied into
 * strings, paths and numbers.
 */
#include "pc/machine_options.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <optional>
#include <string_view>

namespace qox {
namespace {

// The usage text and the bad-number message spell this limit out as 26, so a change here has to be
// made there too.
constexpr int kHighestDriveNumber = 26;
constexpr int kMaxTrackTimeMs = 10'000;

struct KindName {
  std::string_view name;
  DriveKind kind;
};
// Names must be lower case here, because parse_kind lowers the user's text before comparing it.
constexpr std::array<KindName, 5> kKindNames{{
    {"360k", DriveKind::k360K},
    {"720k", DriveKind::k720K},
    {"1.2m", DriveKind::k1_2M},
    {"1.44m", DriveKind::k1_44M},
    {"fixed", DriveKind::kFixed},
}};

constexpr std::string_view kUsage =
    "Usage: qoxfmt [--drive N=PATH[,KIND]]... [--track-time MS]\n"
    "Formats diskettes in the drives of a stand-in PC whose diskettes are image files.\n"
    "\n"
    "Options (of the stand-in PC; the formatter itself takes none):\n"
    "  --drive N=PATH[,KIND]  make BIOS drive N (0 to 26, DOS drive N+1) a drive of\n"
    "                         KIND with the diskette image PATH; KIND is 360k, 720k,\n"
    "                         1.2m, 1.44m or fixed (default: the kind the default\n"
    "                         machine has for N, else 1.44m)\n"
    "  --track-time MS        make every format track take MS milliseconds\n"
    "                         (0 to 10000, default 0; a real drive takes about 200)\n"
    "  --help                 show this help and exit\n"
    "  --version              show the version and exit\n"
    "\n"
    "Without options: drive 0 (A:) is a 1.44M drive with fd0.img, drive 1 (B:) a\n"
    "1.2M drive with fd1.img, drive 2 (C:) a fixed disk. A missing image is a blank\n"
    "diskette; an image without write permission is write-protected.\n";

// The lambda takes unsigned char because std::tolower is undefined for negative values, which a
// plain char above 127 can be.
std::string lower(std::string_view text) {
  std::string result(text);
  std::transform(result.begin(), result.end(), result.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return result;
}

// The whole text must be a number: "12x" stops short of end, while " 5" and "+5" fail because
// from_chars skips no blanks and takes no plus sign. "-1" does parse and is refused by the range,
// and a value too large for int comes back as an error in ec.
std::optional<int> parse_int(std::string_view text, int low, int high) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc{} || ptr != end || value < low || value > high)
    return std::nullopt;
  return value;
}

std::optional<DriveKind> parse_kind(std::string_view text) {
  const std::string name = lower(text);
  for (const KindName& entry : kKindNames)
    if (entry.name == name) return entry.kind;
  return std::nullopt;
}

// The kind a drive number takes when --drive names none.
DriveKind default_kind(int bios_number) {
  // Looks at the default machine, not at the configuration being built: after "--drive
  // 0=a.img,720k", a later "--drive 0=b.img" is a 1.44M drive again.
  for (const DriveSpec& drive : default_machine().drives)
    if (drive.bios_number == bios_number) return drive.kind;
  return DriveKind::k1_44M;
}

ParsedOptions error(std::string message) {
  ParsedOptions parsed;
  parsed.action = ParsedOptions::Action::kError;
  parsed.text = "qoxfmt: " + std::move(message);
  return parsed;
}

// Reads N=PATH[,KIND]; on failure the error message (without the program
// name) is left in message.
std::optional<DriveSpec> parse_drive(std::string_view value, std::string& message) {
  // The first equals sign ends the number, so the path may contain more of them.
  const std::size_t equals = value.find('=');
  if (equals == std::string_view::npos) {
    message = "--drive: expected N=PATH[,KIND], got '" + std::string(value) + "'";
    return std::nullopt;
  }
  const std::string_view number_text = value.substr(0, equals);
  const std::optional<int> number = parse_int(number_text, 0, kHighestDriveNumber);
  if (!number) {
    message = "--drive: bad drive number '" + std::string(number_text) + "' (use 0 to 26)";
    return std::nullopt;
  }
  DriveSpec drive;
  drive.bios_number = *number;
  drive.kind = default_kind(*number);
  std::string_view path = value.substr(equals + 1);
  // The kind follows the last comma, so a path may itself hold commas when a
  // kind is given.
  const std::size_t comma = path.rfind(',');
  // "0=a,b.img,720k" gives the path "a,b.img", but "0=a,b.img" is refused, since "b.img" is then
  // read as the kind.
  if (comma != std::string_view::npos) {
    const std::string_view kind_text = path.substr(comma + 1);
    const std::optional<DriveKind> kind = parse_kind(kind_text);
    if (!kind) {
      message = "--drive: unknown drive kind '" + std::string(kind_text) +
                "' (use 360k, 720k, 1.2m, 1.44m or fixed)";
      return std::nullopt;
    }
    drive.kind = *kind;
    path = path.substr(0, comma);
  }
  // Tested only once the kind is settled: "2=" passes because drive 2 is a fixed disk by default,
  // while "5=" falls back to 1.44M and needs a path.
  if (path.empty() && drive.kind != DriveKind::kFixed) {
    message = "--drive: missing image path in '" + std::string(value) + "'";
    return std::nullopt;
  }
  drive.image = std::filesystem::path(std::string(path));
  return drive;
}

// Keeps the list ascending with one entry per number. The old entry goes first: replacing drive 1
// in 0, 1, 2 leaves 0, 2, and the new one is inserted before 2. With no higher number present,
// place is end() and the drive is appended.
void put_drive(MachineConfig& config, DriveSpec drive) {
  auto& drives = config.drives;
  std::erase_if(drives, [&](const DriveSpec& d) { return d.bios_number == drive.bios_number; });
  const auto place = std::find_if(drives.begin(), drives.end(), [&](const DriveSpec& d) {
    return d.bios_number > drive.bios_number;
  });
  drives.insert(place, std::move(drive));
}

// Splits "--name=value" into its two parts; a bare "--name" has no value.
struct OptionWord {
  std::string_view name;
  // Empty text and no value differ: "--drive=" carries an empty value, so the next argument is not
  // taken for it.
  std::optional<std::string_view> value;
};
OptionWord split_option(std::string_view word) {
  // Splits at the first equals sign, so "--drive=0=a.img" yields "--drive" and "0=a.img".
  const std::size_t equals = word.find('=');
  if (word.starts_with("--") && equals != std::string_view::npos)
    return {word.substr(0, equals), word.substr(equals + 1)};
  return {word, std::nullopt};
}

}  // namespace

MachineConfig default_machine() {
  MachineConfig config;
  config.drives = {
      {0, "fd0.img", DriveKind::k1_44M},
      {1, "fd1.img", DriveKind::k1_2M},
      {2, "", DriveKind::kFixed},
  };
  return config;
}

ParsedOptions parse_machine_options(int argc, const char* const argv[]) {
  ParsedOptions parsed;
  parsed.config = default_machine();
  for (int i = 1; i < argc; ++i) {
    const OptionWord word = split_option(argv[i]);
    if (word.name == "--help" || word.name == "-h") {
      parsed.action = ParsedOptions::Action::kHelp;
      parsed.text = std::string(kUsage);
      return parsed;
    }
    if (word.name == "--version") {
      parsed.action = ParsedOptions::Action::kVersion;
      parsed.text = std::string("qoxfmt ") + QOX_VERSION;
      return parsed;
    }
    // Names are checked before a value is fetched, so an unknown option is reported without
    // consuming the argument after it.
    if (word.name != "--drive" && word.name != "--track-time") {
      if (word.name.starts_with("-"))
        return error("unknown option '" + std::string(argv[i]) + "' (see --help)");
      return error("unexpected argument '" + std::string(argv[i]) + "' (see --help)");
    }
    std::string_view value;
    if (word.value) {
      value = *word.value;
    } else if (i + 1 < argc) {
      // Advancing i keeps the loop from reading the value as an option. The next argument is taken
      // whatever it looks like: in "--drive --help" the second word is the value, and parse_drive
      // refuses it for lacking an equals sign.
      value = argv[++i];
    } else {
      return error(std::string(word.name) + ": missing value" +
                   (word.name == "--drive" ? " (N=PATH[,KIND])" : " (MS)"));
    }
    if (word.name == "--track-time") {
      const std::optional<int> ms = parse_int(value, 0, kMaxTrackTimeMs);
      if (!ms)
        return error("--track-time: bad value '" + std::string(value) +
                     "' (use 0 to 10000 milliseconds)");
      parsed.config.track_time_ms = *ms;
      continue;
    }
    std::string message;
    std::optional<DriveSpec> drive = parse_drive(value, message);
    if (!drive) return error(message);
    put_drive(parsed.config, std::move(*drive));
  }
  return parsed;
}

}  // namespace qox
