#include "config/drive_editor.h"

#include <string_view>

#include "screen/dialogs.h"
#include "screen/double_box.h"

namespace qox {
namespace {

constexpr std::string_view kTitleColor = "w+/b+";
constexpr std::string_view kBoxColor = "W+/B+";
constexpr std::string_view kNotFoundColor = "W+/R+";

// The line number the open-failure line names for the editor's lookup.
constexpr int kOpenLine = 4;

// The number field inside the input box.
constexpr int kNumberRow = 13;
constexpr int kNumberCol = 38;

void say_at(Console& console, int row, int col, std::string_view color, const std::string& text) {
  ATINSAY(console, {double(row), double(col), std::string(color), text});
}

// The drive box (rows 7-9) and the input box (rows 11-14), top line first.
void draw_edit_boxes(Console& console, const std::string& selected) {
  const std::string drive = " EDIT DRIVE NUMBER FOR DRIVE " + selected + ":    ";
  say_at(console, 7, 21, kBoxColor, double_box_top(35));
  say_at(console, 8, 21, kBoxColor, double_box_middle(drive));
  say_at(console, 9, 21, kBoxColor, double_box_bottom(35));
  say_at(console, 11, 15, kBoxColor, double_box_top(47));
  say_at(console, 12, 15, kBoxColor,
         double_box_middle(" ENTER NEW DRIVE NUMBER OR PRESS ENTER TO QUIT "));
  say_at(console, 13, 15, kBoxColor, double_box_middle(std::string(47, ' ')));
  say_at(console, 14, 15, kBoxColor, double_box_bottom(47));
}

// The selected character with trailing spaces removed.
std::string_view lookup_key(std::string_view selected) {
  const auto end = selected.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string_view{} : selected.substr(0, end + 1);
}

// Edits DRIVE_N of the current row in the number field; stores it only
// when the field ends on another number than it opened with.
void edit_number(Console& console, DriveTable& table) {
  const std::optional<int> current = table.read_row().number;
  const std::optional<int> entered = console.input_number(kNumberRow, kNumberCol, current);
  if (entered && entered != current) table.set_number(*entered);
}

}  // namespace

void FMTCFGTI(Console& console) {
  console.SCREEN();
  say_at(console, 2, 10, kTitleColor, double_box_top(59));
  say_at(console, 3, 10, kTitleColor,
         double_box_middle("        DISK FORMATING UTILITY  DRIVE CONFIGURATION        "));
  say_at(console, 4, 10, kTitleColor, double_box_bottom(59));
}

void FMTCFG(Console& console, DriveTable& table, std::string& MDRLT) {
  for (;;) {
    FMTCFGTI(console);
    MDRLT = BOXASK(console, {std::string(kBoxColor), "SELECT DRIVE TO CONFIG", "      ",
                             "SELECT DRIVE AS", "A,B,C,D,..... OR Z ", "   ", "ESC = QUIT"});
    if (console.LASTKEY() == key::kEsc) {
      console.clear_screen();
      return;
    }
    table.open("FMTCFG", kOpenLine);
    if (!table.find_row(lookup_key(MDRLT))) {
      SAYINBOX(console, {std::string(kNotFoundColor), "UNSUPPORTED DRIVE SELECTED", " ",
                         "PRESS ANY KEY TO CONT.", 5.0});
      table.close();
      continue;
    }
    draw_edit_boxes(console, MDRLT);
    edit_number(console, table);
    table.close();
    console.SCREEN();
    const std::string again =
        BOXASK(console, {std::string(kBoxColor), "SELECT ANOTHER DRIVE TO CONFIG (Y/N)"});
    if (again != "Y") return;
  }
}

}  // namespace qox
