#pragma once
// The drive table: the DBF file DRIVES.DBF that maps drive letters (DRIVE_L)
// to BIOS drive numbers (DRIVE_N). The file is open only between open() and
// close() of one lookup, and locked while it is.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "screen/console.h"

namespace qox {

// Thrown by DriveTable::open when the user answers N to the open-failure
// question: the program ends at once. Caught by the entry procedure.
struct EndProgram {};

struct DriveRow {
  std::string letter;         // DRIVE_L, the field's width
  std::optional<int> number;  // DRIVE_N; nothing when the field holds no number
};

class DriveTable {
 public:
  DriveTable(Console& console, std::filesystem::path file = "DRIVES.DBF");
  ~DriveTable();
  DriveTable(const DriveTable&) = delete;
  DriveTable& operator=(const DriveTable&) = delete;

  // Opens the table at its first record. On failure shows the open-failure
  // line on row 0 ("Proc " proc " line " line ", open error " file " (" code
  // ")") and "Retry? (Y/N)" at column 65, and repeats until it succeeds or the
  // user answers N (throws EndProgram). The code is the operating system's
  // error code (2: no such file) or one of config/table_codes.h (900: not a
  // DBF table, 901: no DRIVE_L or DRIVE_N field).
  // Nothing is ever written to a file that failed to open.
  void open(std::string_view proc, int line);
  // The first row in record order whose DRIVE_L begins with key
  // (case-sensitive; deletion marks not consulted) becomes the current row.
  bool find_row(std::string_view key);
  // DRIVE_L and DRIVE_N of the current row. A DRIVE_N that is blank or not a
  // whole number reads as no number.
  DriveRow read_row() const;
  // Replaces DRIVE_N of the current row, right-aligned in the field's width
  // with no decimals, and the header's date of last update; no other byte of
  // the file changes. False, and nothing changed, when it does not fit or
  // there is no current row; false also when the file could not be rewritten,
  // and then the file holds the old or the new number, never a mix of both.
  bool set_number(int number);
  // Writes any change (on disk when it returns) and closes the file.
  void close();

 private:
  struct Impl;
  Console& console_;
  std::filesystem::path file_;
  Impl* impl_ = nullptr;
};

}  // namespace qox
