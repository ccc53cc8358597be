#pragma once
// The application-state record: everything the main menu loop, the format
// dialogue and the configuration editor share for the whole run. The entry
// procedure owns the one instance; nothing else keeps application state.

#include <array>
#include <string>

namespace qox {

struct AppState {
  // Main menu loop.
  std::string MDRIVE;               // key typed at the drive menu, upper-cased
  std::string MDRLT = " ";          // DRIVE_L of the drive-table row found
  int DRTYPE = 0;                   // DRIVE_N of that row: the BIOS drive number
  std::string MODE;                 // key typed at the size menu, upper-cased
  int STATUS = 0;                   // DRIVECHK of DRTYPE for the current pass
  std::array<std::string, 5> SIZE;  // the size menu lines
  // Message lines, filled just before a box is shown.
  std::string LINE1;
  std::string LINE2;
  std::string LINE3;
  std::string LINE4;
  std::string LINE5;
  std::string LINE7;
  // Format dialogue.
  int MDR_TYPE = 0;    // DBDCHECK's answer, then the size type formatted
  int MSTAT = 0;       // result of the last QUICKFMT or DBFORMAT
  std::string CHOICE;  // key at the already-formatted menu or another-disk question
};

}  // namespace qox
