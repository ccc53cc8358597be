#pragma once
// The drive configuration editor: changes the BIOS drive number that the
// drive table stores for one letter per pass.

#include <string>

#include "config/drive_table.h"
#include "screen/console.h"

namespace qox {

// The editor's title screen: background, then the three title lines.
void FMTCFGTI(Console& console);
// The whole editor dialogue; the selected character is kept in MDRLT.
void FMTCFG(Console& console, DriveTable& table, std::string& MDRLT);

}  // namespace qox
