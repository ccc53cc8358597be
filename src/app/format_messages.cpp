#include "app/format_messages.h"

#include <algorithm>

#include "app/app_texts.h"

namespace qox {

namespace {

struct TableRow {
  std::int16_t code;
  FailureBox box;
};

std::string line7() { return std::string(kLine7PressKey); }

// One BIOS status failure: its text, a spacer, the key prompt.
TableRow bios_row(std::int16_t code, std::size_t text) {
  return {code, {{std::string(kFMTERR[text]), "", line7()}, AfterFailure::kReturn}};
}

// The full-format result table, in the order the codes are documented.
const std::vector<TableRow>& full_format_table() {
  static const std::vector<TableRow> table = {
      {-1, {{"INVALID DRIVE", "", line7()}}},
      {-2, {{"INVALID SIZE FOR DISK DRIVE ", "", line7()}}},
      {-3, {{"INVALID PARMATERS ENTERED ", "", line7()}}},
      {-5,
       {{"BOOT/ROOT/FAT/DIR WRITE ERROR ", "or", "", "ATTEMPT TO FORMAT WRONG SIZE DISK IN DRIVE",
         "", line7()}}},
      {-6,
       {{std::string(kLine1Warning), "", "ATTEMP TO FORMAT A HARD DRIVE", "",
         "THIS PROGRAM WILL NOT FORMAT A HARD DRIVE", "", line7()}}},
      bios_row(-7, 9),
      bios_row(-9, 8),
      // The only failure after which the dialogue asks for a diskette again.
      {-10,
       {{std::string(kFMTERR[7]), "", "REMOVE WRITE PROTECT TAB", "", "PRESS ANY KEY TO TRY AGAIN"},
        AfterFailure::kNextDiskette}},
      bios_row(-11, 6),
      bios_row(-12, 5),
      bios_row(-13, 4),
      bios_row(-14, 3),
      bios_row(-15, 2),
      bios_row(-16, 1),
      bios_row(-17, 0),
  };
  return table;
}

const FailureBox* table_box(std::int16_t code) {
  const auto& table = full_format_table();
  const auto row = std::find_if(table.begin(), table.end(),
                                [code](const TableRow& r) { return r.code == code; });
  return row == table.end() ? nullptr : &row->box;
}

}  // namespace

std::optional<FailureBox> full_format_failure(std::int16_t code) {
  if (code == 0) return std::nullopt;
  if (const FailureBox* box = table_box(code)) return *box;
  return FailureBox{{"FORMAT FAILED WITH CODE " + std::to_string(code), "", line7()},
                    AfterFailure::kReturn};
}

std::optional<FailureBox> quick_format_failure(std::int16_t code) {
  if (code != -5 && code != -6) return std::nullopt;
  return *table_box(code);
}

}  // namespace qox
