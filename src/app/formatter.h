#pragma once
// The application flow: the main menu loop (FMT_1, FMTERR) and the format
// dialogue (FMT_2) over the console, the drive table and the disk engine.
// One Formatter holds the application state for the whole run.

#include <string>

#include "app/app_state.h"
#include "app/format_messages.h"
#include "config/drive_table.h"
#include "disk/disk_engine.h"
#include "screen/console.h"

namespace qox {

class Formatter {
 public:
  Formatter(Console& console, DriveTable& table, DiskEngine& engine);

  // The entry procedure: sets the state up, then runs the drive menu until
  // the user presses Esc there (the screen is cleared) or answers N to the
  // drive table's open-failure question. Returns when the program ends.
  void FMT_1();
  // The invalid-drive box, left standing while one key is awaited.
  void FMTERR();
  // The format dialogue for MDRIVE, MDRLT, DRTYPE and MODE, one pass per
  // diskette; returns to the main menu.
  void FMT_2();

  const AppState& state() const { return state_; }

 private:
  enum class Pass { kNext, kEnd };
  enum class Diskette { kNext, kReturn };

  void start_up();
  Pass main_pass();
  void draw_title(const std::string& middle);
  // Turns MDRIVE into MDRLT and DRTYPE; false (after the message) when the
  // table has no usable row for it.
  bool look_up_drive();
  // Acts on STATUS; false (after the message) when the drive is refused.
  bool drive_accepted();
  void show_unsupported_drive();

  Diskette diskette_pass();
  Diskette probe_refused();
  Diskette already_formatted_menu();
  void resolve_size();
  void show_formatting_box();
  Diskette full_format();
  Diskette quick_format();
  Diskette after_failure(const FailureBox& box);
  Diskette another_disk_question();

  Console& console_;
  DriveTable& table_;
  DiskEngine& engine_;
  AppState state_;
};

}  // namespace qox
