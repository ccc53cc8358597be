/*
 * Checks DriveTable against files built byte by byte: which row a key finds, what a store changes,
 * how long the file stays locked, and what row 0 shows when an open fails. The calls go in the
 * order open, find_row, then read_row or set_number on the row found, then close. Results are
 * judged from outside the object where possible, through the file's bytes, a new DriveTable,
 * dbfread or flock. A failed open waits for a key, so a script must either end in N, which throws
 * EndProgram, or remove the cause before answering Y.
 */
#include "config/drive_table.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "config/dbf_fixture.h"
#include "config/table_codes.h"
#include "config/test_machine.h"
#include "support/fake_clock.h"
#include "support/scripted_keyboard.h"
#include "support/temp_dir.h"

namespace qox::test {
namespace {

// Runs Python lines on the DBF file at path, which dbfread has opened as t:
// another reader's view of what the table holds.
CommandResult read_with_dbfread(const std::filesystem::path& path, const std::string& lines) {
  // The script stands between single quotes in the shell, so the lines passed in must use double
  // quotes only. The path goes in as an argument, quoted separately.
  return run_command("/usr/bin/python3 -c 'import dbfread, sys\n"
                     "t = dbfread.DBF(sys.argv[1])\n" +
                     lines + "' " + shell_quote(path.string()));
}

// Row order matters, since the first match wins: b stands ahead of B so that a search ignoring
// case would stop at the wrong row.
FixtureTable lookup_table() {
  FixtureTable table;
  table.fields = drive_fields();
  table.rows = {
      {{"A", "0"}},
      {{"b", "5"}},                 // lower case, ahead of the B row
      {{"B", "1"}, /*deleted=*/true},
      {{"C", "2"}},
      {{"C", "3"}},                 // never reached
      {{"D", ""}},                  // blank number
      {{"E", "x1"}},                // not a number
      {{"Q", "-1"}},
      {{"R", "+4"}},
      {{"S", "1."}},                // not a whole number
  };
  return table;
}

// letter and number are compared only when found is true; for the other cases they are fillers.
struct LookupCase {
  const char* name;
  std::string key;
  bool found;
  std::string letter;
  std::optional<int> number;
};

void PrintTo(const LookupCase& c, std::ostream* os) { *os << c.name; }

class DriveTableLookup : public ::testing::TestWithParam<LookupCase> {};

TEST_P(DriveTableLookup, FindsTheFirstRowWhoseLetterBeginsWithTheKey) {
  const LookupCase& c = GetParam();
  TempDir dir;
  write_file(dir / "DRIVES.DBF", build_table(lookup_table()));
  TestMachine m;
  DriveTable table(m.console, dir / "DRIVES.DBF");
  table.open("FMT_1", 1);
  // ASSERT, because read_row below needs a current row.
  ASSERT_EQ(table.find_row(c.key), c.found);
  if (c.found) {
    const DriveRow row = table.read_row();
    EXPECT_EQ(row.letter, c.letter);
    EXPECT_EQ(row.number, c.number);
  }
  table.close();
  // A failed open would have asked for a key and so recorded a screen.
  EXPECT_TRUE(m.watching.screens().empty()) << "a sound table asked for a key";
}

// The key must be a prefix of the letter field. "B" passes over b and stops at the deleted B row
// with number 1; "" is a prefix of anything and gives A; "AB" is longer than the one-character
// field and can't match.
INSTANTIATE_TEST_SUITE_P(
    Cases, DriveTableLookup,
    ::testing::Values(LookupCase{"first_row", "A", true, "A", 0},
                      LookupCase{"deleted_row_found_and_lower_case_skipped", "B", true, "B", 1},
                      LookupCase{"lower_case_key_finds_lower_case_row", "b", true, "b", 5},
                      LookupCase{"duplicate_letter_first_wins", "C", true, "C", 2},
                      LookupCase{"empty_key_first_row", "", true, "A", 0},
                      LookupCase{"missing_letter", "Z", false, "", std::nullopt},
                      LookupCase{"key_longer_than_letter", "AB", false, "", std::nullopt},
                      LookupCase{"digit_key", "1", false, "", std::nullopt},
                      LookupCase{"blank_number_is_no_number", "D", true, "D", std::nullopt},
                      LookupCase{"letters_are_no_number", "E", true, "E", std::nullopt},
                      LookupCase{"negative_number", "Q", true, "Q", -1},
                      LookupCase{"plus_sign", "R", true, "R", 4},
                      LookupCase{"fraction_is_no_number", "S", true, "S", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DriveTable, TableWithoutRecordsFindsNothing) {
  TempDir dir;
  FixtureTable empty;
  empty.fields = drive_fields();
  write_file(dir / "DRIVES.DBF", build_table(empty));
  TestMachine m;
  DriveTable table(m.console, dir / "DRIVES.DBF");
  table.open("FMT_1", 1);
  // Even the empty key, which matches any row, needs a row to match.
  EXPECT_FALSE(table.find_row(""));
  // With no row found there is nothing to store into, so the call returns false and the file keeps
  // its bytes, date included.
  EXPECT_FALSE(table.set_number(1));
  table.close();
  EXPECT_EQ(read_file(dir / "DRIVES.DBF"), build_table(empty));
}

// A table the way another tool may keep it: fields the system does not
// use on both sides, DRIVE_N wider than two, a deleted row.
FixtureTable wide_table() {
  FixtureTable table;
  // DRIVE_N comes before DRIVE_L here, so the fields have to be located by name and not by
  // position.
  table.fields = {{"NOTE", 'C', 6}, {"DRIVE_N", 'N', 3}, {"DRIVE_L", 'C', 1}, {"SPEED", 'N', 5, 1}};
  table.rows = {{{"first", "0", "A", "1.5"}},
                {{"gone", "9", "C", "2.0"}, /*deleted=*/true},
                {{"third", "2", "C", "3.5"}},
                {{"last", "", "D", "4.0"}}};
  return table;
}

// The offset of DRIVE_N in record 1 (the first C row) of wide_table().
constexpr std::size_t kWideHeaderLength = 32 + 4 * 32 + 1;
// One byte for the deletion flag and then the field widths: 1 + 6 + 3 + 1 + 5 = 16.
constexpr std::size_t kWideRecordLength = 1 + 6 + 3 + 1 + 5;
// The header is 32 + 4 * 32 + 1 = 161 bytes. Skipping record 0 (16), the flag (1) and NOTE (6)
// gives offset 184.
constexpr std::size_t kWideNumberOffset = kWideHeaderLength + kWideRecordLength + 1 + 6;

// Today as the header's three date bytes: years since 1900, month, day.
Bytes local_date() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm_year already counts from 1900, as the header does, but tm_mon counts from 0 and needs the
  // 1.
  return {static_cast<std::uint8_t>(local.tm_year), static_cast<std::uint8_t>(local.tm_mon + 1),
          static_cast<std::uint8_t>(local.tm_mday)};
}

TEST(DriveTable, SetNumberChangesOnlyTheNumberAndTheDate) {
  TempDir dir;
  const auto path = dir / "DRIVES.DBF";
  const Bytes before = build_table(wide_table());
  write_file(path, before);
  TestMachine m;
  // Taken before and after the store, so that a run across midnight still finds the written date
  // equal to one of the two.
  const Bytes date_before = local_date();
  {
    DriveTable table(m.console, path);
    table.open("FMTCFG", 2);
    // Finds record 1, the deleted C row, and not the third record, so the store below also shows
    // that the deletion flag is left alone.
    ASSERT_TRUE(table.find_row("C"));
    ASSERT_TRUE(table.set_number(7));
    EXPECT_EQ(table.read_row().number, 7);
    table.close();
  }
  const Bytes date_after = local_date();
  const Bytes after = read_file(path);
  // Must hold before the date is cut out below, which relies on the file having at least four
  // bytes.
  ASSERT_EQ(after.size(), before.size());
  const Bytes date(after.begin() + 1, after.begin() + 4);
  EXPECT_TRUE(date == date_before || date == date_after);
  Bytes expected = before;
  // The date actually written is copied into the expected bytes, so the rest of the file can be
  // compared exactly.
  std::copy(date.begin(), date.end(), expected.begin() + 1);
  // Numbers are stored right-aligned and padded with spaces: 7 in a width of three is two spaces
  // and the digit.
  expected[kWideNumberOffset] = ' ';
  expected[kWideNumberOffset + 1] = ' ';
  expected[kWideNumberOffset + 2] = '7';
  EXPECT_EQ(after, expected);

  // A new table object, as after a restart of the program, reads it back.
  DriveTable again(m.console, path);
  again.open("FMT_1", 1);
  ASSERT_TRUE(again.find_row("C"));
  EXPECT_EQ(again.read_row().number, 7);
  again.close();
}

TEST(DriveTable, AnotherDbfReaderReadsTheRewrittenTable) {
  TempDir dir;
  const auto path = dir / "DRIVES.DBF";
  write_file(path, build_table(wide_table()));
  TestMachine m;
  DriveTable table(m.console, path);
  table.open("FMTCFG", 2);
  // D's number is blank at first, so this store fills an empty field, and the width of three
  // leaves room for the sign.
  ASSERT_TRUE(table.find_row("D"));
  ASSERT_TRUE(table.set_number(-5));
  table.close();
  // dbfread leaves deleted rows out unless asked for them.
  const auto result = read_with_dbfread(
      path,
      "print([(r[\"DRIVE_L\"], r[\"DRIVE_N\"], r[\"NOTE\"]) for r in t])\n"
      "print([(r[\"DRIVE_L\"], r[\"DRIVE_N\"]) for r in t.deleted])");
  ASSERT_EQ(result.status, 0) << result.output;
  // The deleted C row still holds 9, and the C row that is listed still holds 2: only D changed.
  EXPECT_EQ(result.output,
            "[('A', 0, 'first'), ('C', 2, 'third'), ('D', -5, 'last')]\n[('C', 9)]\n");
}

TEST(DriveTable, NumberThatDoesNotFitIsNotStored) {
  TempDir dir;
  const auto path = dir / "DRIVES.DBF";
  FixtureTable small;
  small.fields = drive_fields();
  small.rows = {{{"A", "0"}}};
  write_file(path, build_table(small));
  TestMachine m;
  DriveTable table(m.console, path);
  table.open("FMTCFG", 2);
  ASSERT_TRUE(table.find_row("A"));
  // DRIVE_N is two characters wide and the sign takes one of them, so 100 and -10 both need three.
  // The range that fits is -9 to 99.
  EXPECT_FALSE(table.set_number(100));
  EXPECT_FALSE(table.set_number(-10));
  EXPECT_EQ(table.read_row().number, 0);
  table.close();
  // A refused number leaves the date untouched as well.
  EXPECT_EQ(read_file(path), build_table(small));

  // The same object can be opened again after close.
  table.open("FMTCFG", 2);
  ASSERT_TRUE(table.find_row("A"));
  EXPECT_TRUE(table.set_number(99));
  // A second store to the current row needs no new search, and the later value is the one that
  // stays.
  EXPECT_TRUE(table.set_number(-9));
  table.close();
  table.open("FMTCFG", 2);
  ASSERT_TRUE(table.find_row("A"));
  EXPECT_EQ(table.read_row().number, -9);
}

TEST(DriveTable, FileIsLockedFromOpenToClose) {
  TempDir dir;
  const auto path = dir / "DRIVES.DBF";
  write_file(path, build_table(delivered_drives_table()));
  // With -n flock fails at once instead of waiting, so a held lock shows as a non-zero status;
  // true is just the command to run once the lock is taken.
  const std::string try_lock = "flock -n -x " + shell_quote(path.string()) + " true";
  TestMachine m;
  DriveTable table(m.console, path);
  table.open("FMT_1", 1);
  EXPECT_NE(run_command(try_lock).status, 0) << "another program could take the table";
  table.close();
  EXPECT_EQ(run_command(try_lock).status, 0);
}

// --- the open-failure prompt -------------------------------------------

// Runs in a folder of its own, so that the line shows the short file name
// the system uses.
class OpenFailure : public ::testing::Test {
 protected:
  // The old folder is saved in the initializer, before the body changes the current one.
  OpenFailure() : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(dir_.path());
  }
  // Goes back before the members are destroyed, so that the process isn't standing in dir_'s
  // folder when dir_ goes away.
  ~OpenFailure() override { std::filesystem::current_path(previous_); }

  // Row 0 as the prompt shows it.
  static std::string prompt_row(int code) {
    // The message is padded to column 65, the 12-character question fills 65 to 76, and spaces
    // complete the 80 columns.
    std::string row = "Proc FMT_1 line 12, open error DRIVES.DBF (" + std::to_string(code) + ")";
    row.resize(65, ' ');
    row += "Retry? (Y/N)";
    row.resize(80, ' ');
    return row;
  }

  TempDir dir_;
  std::filesystem::path previous_;
  TestMachine m_;
};

TEST_F(OpenFailure, MissingFileShowsCode2UntilTheUserAnswersN) {
  // x and Enter are no answers and leave the prompt waiting; Y and y each try the open again and
  // fail; n ends it. That makes five reads, all showing the same row.
  m_.keys.push({'x', 13, 'Y', 'y', 'n'});
  DriveTable table(m_.console);
  EXPECT_THROW(table.open("FMT_1", 12), EndProgram);
  const auto& screens = m_.watching.screens();
  ASSERT_EQ(screens.size(), 5u);
  for (const auto& screen : screens) EXPECT_EQ(screen.row_text(0), prompt_row(2));
  // N leaves the screen as it was.
  EXPECT_EQ(m_.video.row_text(0), prompt_row(2));
  // A retry must not create the file it can't find.
  EXPECT_FALSE(std::filesystem::exists("DRIVES.DBF"));
}

TEST_F(OpenFailure, PromptIsInTheStandardColour) {
  // The prompt takes the colour set here, W+/R+, which is attribute 0x4F, over the whole row and
  // not just under the text.
  m_.console.SETCOLOR("W+/R+");
  m_.keys.push('N');
  DriveTable table(m_.console);
  EXPECT_THROW(table.open("FMT_1", 12), EndProgram);
  for (int col = 0; col < kScreenCols; ++col) EXPECT_EQ(m_.video.at(0, col).attr, 0x4F) << col;
}

TEST_F(OpenFailure, YesRetriesAndClearsTheRowOnceTheFileIsThere) {
  m_.keys.push({'Y'});
  // The action runs after the screen is copied and before Y is returned: the first open finds no
  // file, the retry finds one.
  m_.watching.before_read(1, [] { write_file("DRIVES.DBF", build_table(delivered_drives_table())); });
  m_.video.at(1, 0).ch = 'k';  // a row the prompt must not touch
  DriveTable table(m_.console);
  table.open("FMT_1", 12);
  // A second screen would mean that the retry had failed too.
  ASSERT_EQ(m_.watching.screens().size(), 1u);
  EXPECT_EQ(m_.video.row_text(0), std::string(80, ' '));
  for (int col = 0; col < kScreenCols; ++col) EXPECT_EQ(m_.video.at(0, col).attr, 0x07) << col;
  EXPECT_EQ(m_.video.at(1, 0).ch, 'k');
  // The retried open leaves the table ready for use, just like a first open that succeeds.
  ASSERT_TRUE(table.find_row("B"));
  EXPECT_EQ(table.read_row().number, 1);
}

TEST_F(OpenFailure, FolderInPlaceOfTheFileShowsTheSystemsCode) {
  std::filesystem::create_directory("DRIVES.DBF");
  m_.keys.push('N');
  DriveTable table(m_.console);
  EXPECT_THROW(table.open("FMT_1", 12), EndProgram);
  // The code in brackets is the system's errno value, here the one for a directory.
  EXPECT_EQ(m_.video.row_text(0), prompt_row(EISDIR));
}

TEST_F(OpenFailure, UnreadableFileShowsTheSystemsCode) {
  // Root can read the file whatever its mode, so the open would succeed and no prompt would come.
  if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
  write_file("DRIVES.DBF", build_table(delivered_drives_table()));
  ASSERT_EQ(chmod("DRIVES.DBF", 0), 0);
  m_.keys.push('N');
  DriveTable table(m_.console);
  EXPECT_THROW(table.open("FMT_1", 12), EndProgram);
  EXPECT_EQ(m_.video.row_text(0), prompt_row(EACCES));
}

// --- files that are not a drive table -----------------------------------

struct BrokenCase {
  // make is a function, so the bytes are built when the test runs and not when the list is set up.
  const char* name;
  std::function<Bytes()> make;
  int code;
};

void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.name; }

Bytes sound() { return build_table(delivered_drives_table()); }

// Shortens the file but leaves the header's counts and lengths as they were, so the header
// promises more than there is.
Bytes cut(std::size_t size) {
  Bytes bytes = sound();
  bytes.resize(size);
  return bytes;
}

// Overwrites size bytes at offset and keeps the file's length, so one header value disagrees with
// the rest.
Bytes with(std::size_t offset, std::uint32_t value, std::size_t size) {
  Bytes bytes = sound();
  patch(bytes, offset, value, size);
  return bytes;
}

Bytes table_with(std::vector<FixtureField> fields) {
  FixtureTable table;
  table.fields = std::move(fields);
  // The size comes from table.fields, because the parameter has been moved from by now. One filled
  // row keeps the file well formed, so that only the field list is at fault.
  table.rows.push_back(FixtureRow{std::vector<std::string>(table.fields.size(), "1")});
  return build_table(table);
}

// The delivered table: header 97 bytes, records of 4 bytes, 3 records,
// 1Ah at 109.
const BrokenCase kBroken[] = {
    {"empty_file", [] { return Bytes{}; }, kNotATableCode},
    {"truncated_header", [] { return cut(20); }, kNotATableCode},
    {"cut_inside_descriptors", [] { return cut(60); }, kNotATableCode},
    {"cut_inside_last_record", [] { return cut(107); }, kNotATableCode},
    {"header_length_past_end", [] { return with(kFixtureHeaderLength, 5000, 2); }, kNotATableCode},
    {"header_length_below_32", [] { return with(kFixtureHeaderLength, 10, 2); }, kNotATableCode},
    {"header_length_cuts_terminator", [] { return with(kFixtureHeaderLength, 96, 2); },
     kNotATableCode},
    {"record_length_zero", [] { return with(kFixtureRecordLength, 0, 2); }, kNotATableCode},
    {"record_length_past_end", [] { return with(kFixtureRecordLength, 60000, 2); }, kNotATableCode},
    {"record_length_too_long_for_fields", [] { return with(kFixtureRecordLength, 5, 2); },
     kNotATableCode},
    {"record_length_too_short_for_fields", [] { return with(kFixtureRecordLength, 3, 2); },
     kNotATableCode},
    {"one_record_too_many", [] { return with(kFixtureRecordCount, 4, 4); }, kNotATableCode},
    {"huge_record_count", [] { return with(kFixtureRecordCount, 0xFFFFFFFF, 4); }, kNotATableCode},
    {"field_width_too_large", [] { return with(kFixtureFirstDescriptor + 16, 200, 1); },
     kNotATableCode},
    {"no_terminator",
     [] {
       // Byte 96 is the last of the 97 header bytes, after 32 + 2 * 32 bytes of header and
       // descriptors, where the terminator belongs.
       Bytes bytes = sound();
       bytes[96] = 'X';
       return bytes;
     },
     kNotATableCode},
    {"no_drive_l", [] { return table_with({{"LETTER", 'C', 1}, {"DRIVE_N", 'N', 2}}); },
     kNoDriveFieldsCode},
    {"no_drive_n", [] { return table_with({{"DRIVE_L", 'C', 1}, {"NUMBER", 'N', 2}}); },
     kNoDriveFieldsCode},
    {"drive_n_is_character", [] { return table_with({{"DRIVE_L", 'C', 1}, {"DRIVE_N", 'C', 2}}); },
     kNoDriveFieldsCode},
    {"drive_l_is_numeric", [] { return table_with({{"DRIVE_L", 'N', 1}, {"DRIVE_N", 'N', 2}}); },
     kNoDriveFieldsCode},
    {"drive_n_has_decimals",
     [] { return table_with({{"DRIVE_L", 'C', 1}, {"DRIVE_N", 'N', 4, 1}}); }, kNoDriveFieldsCode},
};

class BrokenTable : public OpenFailure, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenTable, ShowsTheOpenFailureAndWritesNothing) {
  const Bytes bytes = GetParam().make();
  write_file("DRIVES.DBF", bytes);
  // Y shows that the retry reads the file again and ends at the same prompt; N then leaves through
  // EndProgram.
  m_.keys.push({'Y', 'N'});
  DriveTable table(m_.console);
  EXPECT_THROW(table.open("FMT_1", 12), EndProgram);
  ASSERT_EQ(m_.watching.screens().size(), 2u) << "Y did not try again";
  EXPECT_EQ(m_.watching.screens()[1].row_text(0), prompt_row(GetParam().code));
  // After a failed open the object has no table: searches and stores return false, and close may
  // still be called.
  EXPECT_FALSE(table.find_row(""));
  EXPECT_FALSE(table.set_number(1));
  table.close();
  EXPECT_EQ(read_file("DRIVES.DBF"), bytes);
}

// Some cases in numbers: cut(107) ends inside the third record, which covers 105 to 108; four
// records would need 97 + 4 * 4 = 113 bytes, past the end mark at 109; a record length of 5 or 3
// disagrees with flag and fields, 1 + 1 + 2 = 4.
INSTANTIATE_TEST_SUITE_P(Cases, BrokenTable, ::testing::ValuesIn(kBroken),
                         [](const auto& info) { return std::string(info.param.name); });

// --- the table delivered with the system -------------------------------

TEST(DeliveredTable, IsTheGeneratorsTableAndOtherToolsReadIt) {
  const auto path = std::filesystem::path(QOX_SOURCE_DIR) / "data" / "DRIVES.DBF";
  // Holds only while build_table gives the same bytes on any day. A change to
  // delivered_drives_table() means writing data/DRIVES.DBF anew with make_drives_dbf.
  EXPECT_EQ(read_file(path), build_table(delivered_drives_table()));
  const auto result = read_with_dbfread(
      path,
      "print(t.dbversion, [(f.name, f.type, f.length, f.decimal_count) for f in t.fields])\n"
      "print([(r[\"DRIVE_L\"], r[\"DRIVE_N\"]) for r in t])");
  ASSERT_EQ(result.status, 0) << result.output;
  // The first words are dbfread's name for the file's version byte.
  EXPECT_EQ(result.output,
            "FoxBASE+/Dbase III plus, no memory [('DRIVE_L', 'C', 1, 0), ('DRIVE_N', 'N', 2, 0)]\n"
            "[('A', 0), ('B', 1), ('C', 2)]\n");
}

}  // namespace
}  // namespace qox::test
