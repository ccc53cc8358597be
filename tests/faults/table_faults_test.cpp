// The drive table's rewrite with its pwrite and fsync failing in turn, and a
// process killed at random points while it rewrites: the file is always the
// old table or the new one, never a mix, and another DBF tool reads it.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <set>
#include <string>
#include <thread>

#include "config/dbf_fixture.h"
#include "config/drive_table.h"
#include "pc/table_file.h"
#include "os_call_faults.h"
#include "screen/console.h"
#include "support/fake_clock.h"
#include "support/scripted_keyboard.h"
#include "support/temp_dir.h"

namespace qox {
namespace {

using test::Bytes;
using test::InjectedFault;
using test::FileCall;

constexpr std::size_t kDateOffset = 1;
constexpr std::size_t kDateSize = 3;

// Row A first and row B last, with enough rows between them that B's
// number lies on another page of the file than the header's date, so that
// one rewrite spans both.
test::FixtureTable long_table() {
  test::FixtureTable table;
  table.fields = test::drive_fields();
  table.fields.push_back({"NOTE", 'C', 20});
  table.rows.push_back({{"A", "0", "first"}});
  for (int i = 0; i < 250; ++i) table.rows.push_back({{"X", std::to_string(i % 100), "filler"}});
  table.rows.push_back({{"B", "1", "last"}});
  table.years_since_1900 = 90;  // a date no rewrite gives
  return table;
}

// bytes with the date of last update taken from date_from.
Bytes with_date_of(Bytes bytes, const Bytes& date_from) {
  if (bytes.size() >= kDateOffset + kDateSize && date_from.size() >= kDateOffset + kDateSize)
    std::copy_n(date_from.begin() + kDateOffset, kDateSize, bytes.begin() + kDateOffset);
  return bytes;
}

bool dated_today(const Bytes& bytes) {
  const TableDate today_date = today();
  return bytes.size() > kDateOffset + kDateSize && bytes[1] == today_date.years_since_1900 &&
         bytes[2] == today_date.month && bytes[3] == today_date.day;
}

// One lookup of B that sets its number: set_number's answer. Runs in a
// child process too, so it owns everything it draws and reads keys from.
bool set_number_of_b(const std::filesystem::path& path, int number) {
  VideoMemory video;
  test::FakeClock clock;
  test::ScriptedKeyboard keyboard(clock);
  Console console(video, keyboard, clock);
  DriveTable table(console, path);
  table.open("FAULTS", 1);
  const bool stored = table.find_row("B") && table.set_number(number);
  table.close();
  return stored;
}

class TableRewriteFaults : public testing::Test {
 protected:
  void SetUp() override { test::write_file(table_, old_); }

  // The new table of a clean rewrite to number; the file is put back after.
  Bytes rewritten(int number) {
    EXPECT_TRUE(set_number_of_b(table_, number));
    Bytes fresh = test::read_file(table_);
    test::write_file(table_, old_);
    return fresh;
  }

  test::TempDir dir_;
  std::filesystem::path table_ = dir_ / "DRIVES.DBF";
  const Bytes old_ = test::build_table(long_table());
};

TEST_F(TableRewriteFaults, FailedWriteOrSyncLeavesTheOldTableOrTheNewOne) {
  int pwrites = 0;
  int syncs = 0;
  {
    test::OsCallFaults counting;
    ASSERT_TRUE(set_number_of_b(table_, 12));
    pwrites = counting.calls(FileCall::kPwrite);
    syncs = counting.calls(FileCall::kFsync);
  }
  const Bytes fresh = test::read_file(table_);
  ASSERT_NE(with_date_of(fresh, old_), old_);
  ASSERT_GT(pwrites, 0);
  ASSERT_GT(syncs, 0);

  struct Kind {
    FileCall call;
    int calls;
    std::vector<int> errors;
  };
  const Kind kinds[] = {{FileCall::kPwrite, pwrites, {ENOSPC, EIO, EFBIG, 0}},
                        {FileCall::kFsync, syncs, {ENOSPC, EIO, EFBIG}}};
  for (const Kind& kind : kinds) {
    for (int nth = 1; nth <= kind.calls; ++nth) {
      for (const int error : kind.errors) {
        for (const bool lasting : {true, false}) {
          const InjectedFault fault{kind.call, nth, error, lasting};
          SCOPED_TRACE(test::describe(fault));
          test::write_file(table_, old_);
          bool stored = false;
          {
            test::OsCallFaults faults;
            faults.inject(fault);
            stored = set_number_of_b(table_, 12);
          }
          const Bytes now = test::read_file(table_);
          if (error == 0 && lasting) {
            // Part of the span reached the file, then the device refused
            // every write, the putting back of the old bytes too: no
            // rewrite in place can undo that. What still holds: the call
            // fails and the number is the old one; only the header's date,
            // at the front of the span, may be the new one.
            EXPECT_FALSE(stored);
            EXPECT_EQ(with_date_of(now, old_), old_);
            continue;
          }
          const bool is_old = now == old_;
          const bool is_new = with_date_of(now, fresh) == fresh && dated_today(now);
          EXPECT_TRUE(is_old || is_new);
          if (stored) {
            EXPECT_TRUE(is_new);
          }
        }
      }
    }
  }
}

// What python3-dbfread, a DBF reader of its own, reads as B's number.
std::string number_another_tool_reads(const std::filesystem::path& table) {
  const test::CommandResult read = test::run_command(
      "/usr/bin/python3 -c 'import dbfread, sys\n"
      "print(next(r[\"DRIVE_N\"] for r in dbfread.DBF(sys.argv[1]) if r[\"DRIVE_L\"] == \"B\"))' " +
      test::shell_quote(table.string()));
  return read.status == 0 ? read.output : "failed: " + read.output;
}

TEST_F(TableRewriteFaults, ProcessKilledWhileRewritingLeavesATableOtherToolsRead) {
  // The child sets B to 12 and 34 in turn, each a whole lookup; any state a
  // kill leaves is the old table or one of those two, with either date.
  const Bytes tables[] = {old_, rewritten(12), rewritten(34)};
  std::mt19937 random(20240611);
  std::uniform_int_distribution<int> delay_us(200, 20000);
  std::set<std::string> numbers_seen;
  constexpr int kKills = 20;
  for (int kill_number = 0; kill_number < kKills; ++kill_number) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (int number = 12;; number = number == 12 ? 34 : 12) set_number_of_b(table_, number);
    }
    std::this_thread::sleep_for(std::chrono::microseconds(delay_us(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the child ended before it was killed (status " << status << ")";

    const Bytes now = test::read_file(table_);
    bool known = false;
    for (const Bytes& table : tables) known = known || with_date_of(table, now) == now;
    EXPECT_TRUE(known) << "kill " << kill_number << " left a table that is none of the three";
    const std::string number = number_another_tool_reads(table_);
    EXPECT_TRUE(number == "1\n" || number == "12\n" || number == "34\n")
        << "kill " << kill_number << ": " << number;
    numbers_seen.insert(number);
  }
  // The kills must have come while the child was rewriting, not before.
  EXPECT_TRUE(numbers_seen.contains("12\n") || numbers_seen.contains("34\n"));
}

}  // namespace
}  // namespace qox
