// The format dialogue: FMT_2, one pass per diskette.
#include <string>
#include <vector>

#include "app/app_texts.h"
#include "app/formatter.h"
#include "screen/dialogs.h"

namespace qox {

namespace {
constexpr int kEsc = key::kEsc;

// DBDCHECK answers the dialogue acts on; 1..4 are the size types found.
constexpr int kProbeInvalidDrive = -3;
constexpr int kProbeNotReady = -1;

bool is_size_type(int value) { return value >= 1 && value <= 4; }

std::string size_label(int size_type) { return std::string(kSizeLabels[size_type - 1]); }
}  // namespace

void Formatter::FMT_2() {
  state_.LINE1 = kLine1Warning;
  state_.LINE7 = kLine7PressKey;
  state_.LINE4 = kInvalidSizeLabel;
  while (diskette_pass() == Diskette::kNext) {
  }
}

Formatter::Diskette Formatter::diskette_pass() {
  // The background is not repainted: the title goes over what stands.
  draw_title(dialogue_title_middle());
  BOXASK(console_, {"W+/B+", "PUT DISK IN DRIVE: " + state_.MDRIVE, "  ",
                    " AND PRESS ANY KEY TO CONT.", "ESC = QUIT"});
  if (console_.LASTKEY() == kEsc) return Diskette::kReturn;

  state_.MDR_TYPE = engine_.DBDCHECK({double(state_.DRTYPE)});
  if (state_.MDR_TYPE == kProbeInvalidDrive || state_.MDR_TYPE == kProbeNotReady)
    return probe_refused();
  if (is_size_type(state_.MDR_TYPE)) return already_formatted_menu();
  // Not formatted (or of no known size): full format without asking.
  return full_format();
}

Formatter::Diskette Formatter::probe_refused() {
  if (state_.MDR_TYPE == kProbeInvalidDrive) {
    state_.LINE3 = "INVALID DISK DRIVE ";
    SAYINBOX(console_, {"W+/R+", state_.LINE3, state_.LINE7, ""});
    console_.wait_key_echo();
    return Diskette::kReturn;
  }
  state_.LINE3 = "DISK DRIVE NOT READY OR DOOR OPEN";
  state_.LINE5 = "PLEASE CHECK DRIVE ";
  SAYINBOX(console_, {"W+/R+", state_.LINE3, state_.LINE5, state_.LINE7, "", "ESC = QUIT"});
  return console_.wait_key_echo() == kEsc ? Diskette::kReturn : Diskette::kNext;
}

Formatter::Diskette Formatter::already_formatted_menu() {
  state_.CHOICE = BOXASK(console_, {"W+/r+", std::string(kFMTMSG[0]), "", std::string(kFMTMSG[1]),
                                    "", std::string(kFMTMSG[2]), std::string(kFMTMSG[3]),
                                    std::string(kFMTMSG[4]), "", std::string(kFMTMSG[5])});
  resolve_size();
  if (state_.CHOICE == "1") return quick_format();
  if (state_.CHOICE == "3") return Diskette::kReturn;
  if (state_.CHOICE == "2") return full_format();
  // Enter, Esc and every other key: another diskette.
  return Diskette::kNext;
}

void Formatter::resolve_size() {
  const std::string& m = state_.MODE;
  if (m.size() == 1 && m[0] >= '1' && m[0] <= '4') {
    // The key typed at the size menu wins over what the probe found.
    state_.MDR_TYPE = m[0] - '0';
    state_.LINE4 = size_label(state_.MDR_TYPE);
  } else if (is_size_type(state_.MDR_TYPE)) {
    state_.LINE4 = size_label(state_.MDR_TYPE);
  }
  // Otherwise MDR_TYPE goes to DBFORMAT as the probe left it (and is
  // refused there) and LINE4 keeps what it held.
}

void Formatter::show_formatting_box() {
  state_.LINE3 = "FORMATING DISK IN DRIVE  " + state_.MDRLT + ":";
  // Not timed: the box stays while the engine works.
  SAYINBOX(console_, {"W+/B+", state_.LINE3, state_.LINE4});
}

Formatter::Diskette Formatter::full_format() {
  resolve_size();
  show_formatting_box();
  state_.MSTAT = engine_.DBFORMAT({double(state_.DRTYPE), double(state_.MDR_TYPE)});
  const auto failure = full_format_failure(static_cast<std::int16_t>(state_.MSTAT));
  return failure ? after_failure(*failure) : another_disk_question();
}

Formatter::Diskette Formatter::quick_format() {
  show_formatting_box();
  state_.MSTAT = engine_.QUICKFMT({double(state_.DRTYPE), double(state_.MDR_TYPE)});
  const auto failure = quick_format_failure(static_cast<std::int16_t>(state_.MSTAT));
  return failure ? after_failure(*failure) : another_disk_question();
}

Formatter::Diskette Formatter::after_failure(const FailureBox& box) {
  std::vector<Value> values = {"W+/R+"};
  values.insert(values.end(), box.lines.begin(), box.lines.end());
  values.emplace_back(kFailureBoxSeconds);
  SAYINBOX(console_, Values(values));
  // Removes the formatting box and whatever the engine drew.
  console_.SCREEN();
  return box.after == AfterFailure::kNextDiskette ? Diskette::kNext : Diskette::kReturn;
}

Formatter::Diskette Formatter::another_disk_question() {
  state_.CHOICE = BOXASK(console_, {"W+/B+", "", " FORMAT ANOTHER DISK (Y/N)? ", ""});
  return state_.CHOICE == "Y" ? Diskette::kNext : Diskette::kReturn;
}

}  // namespace qox
