// qoxfmt: the diskette formatter on the stand-in PC. The options describe
// the machine (its drives and their images); the formatter takes none.
#include <exception>
#include <iostream>

#include "app/formatter.h"
#include "config/drive_table.h"
#include "disk/disk_engine.h"
#include "pc/machine_options.h"
#include "pc/stand_in_pc.h"
#include "pc/system_clock.h"
#include "pc/terminal.h"
#include "pc/video_memory.h"
#include "screen/console.h"

namespace {

constexpr int kExitTerminal = 1;
constexpr int kExitUsage = 2;

// Builds the machine on the terminal and runs the formatter to its end.
// Everything made here is gone, the terminal restored, when it returns.
int run_formatter(const qox::MachineConfig& config) {
  qox::VideoMemory video;
  qox::TerminalOpening opening = qox::Terminal::open(video);
  if (!opening.terminal) {
    std::cerr << "qoxfmt: " << opening.error << '\n';
    return kExitTerminal;
  }
  qox::Terminal& terminal = *opening.terminal;
  qox::SystemClock clock;
  qox::StandInPc pc(config, video, clock, &terminal);
  qox::Console console(video, terminal, clock);
  qox::DriveTable table(console, "DRIVES.DBF");
  qox::DiskEngine engine(pc);
  qox::Formatter formatter(console, table, engine);
  formatter.FMT_1();
  return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
  const qox::ParsedOptions options = qox::parse_machine_options(argc, argv);
  switch (options.action) {
    case qox::ParsedOptions::Action::kHelp:
    case qox::ParsedOptions::Action::kVersion:
      std::cout << options.text;
      if (!options.text.empty() && options.text.back() != '\n') std::cout << '\n';
      return 0;
    case qox::ParsedOptions::Action::kError:
      std::cerr << options.text << '\n';
      return kExitUsage;
    case qox::ParsedOptions::Action::kRun:
      break;
  }
  try {
    return run_formatter(options.config);
  } catch (const std::exception& error) {
    // Reported once the terminal is back to normal, so that it can be read.
    std::cerr << "qoxfmt: " << error.what() << '\n';
    return kExitTerminal;
  }
}
