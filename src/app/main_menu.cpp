// The main menu loop: FMT_1 and FMTERR.
#include <string>

#include "app/app_texts.h"
#include "app/formatter.h"
#include "config/drive_editor.h"
#include "screen/dialogs.h"

namespace qox {

namespace {
constexpr int kEsc = key::kEsc;
constexpr double kUnsupportedSeconds = 5;
constexpr double kWarningSeconds = 10;

// DRIVECHK answers the main loop acts on.
constexpr int kNoSuchDrive = 0;
constexpr int kFixedDisk = 3;
constexpr int kDriveOutOfRange = -1;

bool is_menu_letter(const std::string& key) {
  return key.size() == 1 && key[0] >= 'A' && key[0] <= 'O';
}
}  // namespace

Formatter::Formatter(Console& console, DriveTable& table, DiskEngine& engine)
    : console_(console), table_(table), engine_(engine) {}

void Formatter::start_up() {
  for (std::size_t k = 0; k < kSizeLines.size(); ++k) state_.SIZE[k] = kSizeLines[k];
  state_.MDRLT = " ";
  state_.DRTYPE = 0;
  state_.LINE1 = kLine1Warning;
  state_.LINE7 = kLine7PressKey;
}

void Formatter::FMT_1() {
  start_up();
  try {
    while (main_pass() == Pass::kNext) {
    }
  } catch (const EndProgram&) {
    // N at the drive table's open-failure question: the program ends with
    // the screen as it stands.
  }
}

void Formatter::draw_title(const std::string& middle) {
  ATINSAY(console_,
          {double(kTitleTopRow), double(kTitleColumn), std::string(kTitleColor), title_top()});
  ATINSAY(console_,
          {double(kTitleTopRow + 1), double(kTitleColumn), std::string(kTitleColor), middle});
  ATINSAY(console_, {double(kTitleTopRow + 2), double(kTitleColumn), std::string(kTitleColor),
                     title_bottom()});
}

Formatter::Pass Formatter::main_pass() {
  console_.SCREEN();
  draw_title(main_title_middle());
  state_.MDRIVE =
      BOXASK(console_, {"W+/B+", "SELECT DRIVE TO FORMAT", "      ", "SELECT DRIVE AS",
                        "A,B,C,D,..... OR O ", "", "1) = CONFIGURE DRIVES", "   ", "ESC = QUIT"});
  if (console_.LASTKEY() == kEsc) {
    console_.clear_screen();
    return Pass::kEnd;
  }
  if (state_.MDRIVE == "1") {
    FMTCFG(console_, table_, state_.MDRLT);
    console_.clear_screen();
    return Pass::kNext;
  }
  if (!is_menu_letter(state_.MDRIVE)) {
    show_unsupported_drive();
    return Pass::kNext;
  }
  if (!look_up_drive() || !drive_accepted()) return Pass::kNext;

  std::vector<Value> size_menu = {"W+/B+", "SELECT DRIVE SIZE ", "      "};
  for (int k = 0; k < 4; ++k) size_menu.emplace_back(state_.SIZE[k]);
  size_menu.emplace_back(" ");
  size_menu.emplace_back(state_.SIZE[4]);
  state_.MODE = BOXASK(console_, Values(size_menu));
  // The size key is not checked here: the dialogue resolves or refuses it.
  if (console_.LASTKEY() != kEsc) FMT_2();
  return Pass::kNext;
}

void Formatter::show_unsupported_drive() {
  SAYINBOX(console_, {"W+/R+", "UNSUPPORTED DRIVE SELECTED", " ", "PRESS ANY KEY TO CONT.",
                      kUnsupportedSeconds});
}

bool Formatter::look_up_drive() {
  table_.open("FMT_1", __LINE__);
  bool usable = false;
  if (table_.find_row(state_.MDRIVE)) {
    const DriveRow row = table_.read_row();
    // A row whose DRIVE_N holds no number names no drive: it is refused like
    // a missing row rather than handed to the engine as drive 0.
    if (row.number) {
      state_.MDRLT = row.letter;
      state_.DRTYPE = *row.number;
      usable = true;
    }
  }
  if (!usable) show_unsupported_drive();
  table_.close();
  return usable;
}

bool Formatter::drive_accepted() {
  state_.STATUS = engine_.DRIVECHK({double(state_.DRTYPE)});
  switch (state_.STATUS) {
    case kNoSuchDrive:
      FMTERR();
      return false;
    case kFixedDisk:
      state_.LINE2 = "ATTEMP TO FORMAT A HARD DRIVE";
      state_.LINE3 = "THIS PROGRAM WILL NOT FORMAT A HARD DRIVE";
      SAYINBOX(console_, {"W+/R+", state_.LINE1, "", state_.LINE2, "", state_.LINE3, "",
                          state_.LINE7, kWarningSeconds});
      return false;
    case kDriveOutOfRange:
      SAYINBOX(console_, {"W+/R+", "INVALID PARMATERS ENTERED ", "", "PRESS ANY KEY TO CONT.",
                          kWarningSeconds});
      return false;
    default:
      // Removable, or a drive DOS answered with an error about: go on.
      return true;
  }
}

void Formatter::FMTERR() {
  state_.LINE7 = kLine7PressKey;
  state_.LINE3 = "INVALID DISK DRIVE ";
  // The last value is an empty line, not a number: the box stays up while
  // the key is awaited and the next repaint removes it.
  SAYINBOX(console_, {"W+/R+", state_.LINE3, "", state_.LINE7, ""});
  console_.wait_key_echo();
}

}  // namespace qox
