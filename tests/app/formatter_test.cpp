// The main menu loop and the dialogue beyond the roads: titles, timings,
// the end of the program, the drive table's part and the result table.
#include <gtest/gtest.h>

#include "app/app_harness.h"
#include "app/format_messages.h"

namespace qox::test {
namespace {

std::string title_edge(char left, char right) { return left + std::string(59, '\xCD') + right; }

void expect_title(const VideoMemory& picture, const std::string& middle) {
  EXPECT_EQ(text_at(picture, 2, 10, 61), title_edge('\xC9', '\xBB'));
  EXPECT_EQ(text_at(picture, 3, 10, 61), middle);
  EXPECT_EQ(text_at(picture, 4, 10, 61), title_edge('\xC8', '\xBC'));
  for (int row = 2; row <= 4; ++row) {
    EXPECT_EQ(picture.at(row, 10).attr, kBlue);
    EXPECT_EQ(picture.at(row, 70).attr, kBlue);
    // The background stands on both sides of the title.
    EXPECT_EQ(picture.at(row, 9).ch, 0xB1);
    EXPECT_EQ(picture.at(row, 71).ch, 0xB1);
  }
}

TEST(Formatter, TitlesOfTheDriveMenuAndTheDialogue) {
  AppHarness h;
  h.keys.push({'A', '4', kEsc, kEsc});
  h.run();
  ASSERT_EQ(h.sights().size(), 4u);
  const std::string main_middle =
      '\xBA' + std::string(19, ' ') + "DISK FORMATING UTILITY" + std::string(18, ' ') + '\xBA';
  const std::string dialogue_middle = '\xBA' + std::string(11, ' ') +
                                      "DISK FORMATING UTILITY  SINGLE DRIVE" +
                                      std::string(12, ' ') + '\xBA';
  expect_title(h.sights()[0].picture, main_middle);
  expect_title(h.sights()[2].picture, dialogue_middle);
  // The dialogue does not repaint: below its title the picture of the
  // drive menu pass stands as it was.
  EXPECT_EQ(h.sights()[2].picture.row_text(0), h.sights()[0].picture.row_text(0));
}

TEST(Formatter, EscAtTheDriveMenuClearsTheScreenAndEnds) {
  AppHarness h;
  h.keys.push(kEsc);
  h.run();
  for (int row = 0; row < kScreenRows; ++row)
    for (int col = 0; col < kScreenCols; ++col) ASSERT_EQ(h.video.at(row, col), (Cell{' ', 0x07}));
  EXPECT_EQ(h.console.ROW(), 0);
  EXPECT_EQ(h.console.COL(), 0);
  EXPECT_EQ(h.disk.calls().size(), 0u);
}

TEST(Formatter, TimedBoxesWaitTheirSecondsWithoutAKey) {
  struct Case {
    const char* name;
    std::vector<int> keys;  // up to the timed box
    std::function<void(AppHarness&)> set_up;
    int hundredths;
    int escapes = 1;  // from the question that follows the box to the end
  };
  const Case cases[] = {
      {"unsupported drive", {'P'}, [](AppHarness&) {}, 500},
      {"hard drive", {'C'}, [](AppHarness&) {}, 1000},
      {"drive number out of range", {'G'}, [](AppHarness&) {}, 1000},
      {"full format failure",
       {'A', '4', ' '},
       [](AppHarness& h) {
         h.disk.script(DiskCall::kFormatTrack, 1, FakeDisk::kEveryLaterCall,
                       FakeDisk::failure(0x40));
       },
       1000},
      // The editor's drive question follows, then the drive menu.
      {"editor: no table row", {'1', 'Z'}, [](AppHarness&) {}, 500, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AppHarness h;
    c.set_up(h);
    for (int key : c.keys) h.keys.push(key);
    h.keys.idle(30'000);
    for (int k = 0; k < c.escapes; ++k) h.keys.push(kEsc);
    h.run();
    // The box, then the question that follows once its time ran out.
    const auto& sights = h.sights();
    ASSERT_EQ(sights.size(), c.keys.size() + 1 + c.escapes);
    const Sight& box = sights[c.keys.size()];
    const Sight& next = sights[c.keys.size() + 1];
    EXPECT_EQ(next.time_of_day - box.time_of_day, c.hundredths);
  }
}

TEST(Formatter, InvalidDriveBoxStaysWhileTheKeyIsEchoed) {
  AppHarness h;
  h.keys.push({'H', 'q', kEsc});
  h.run();
  const VideoMemory& box = h.sights()[1].picture;
  // The standing box (rows 9 to 16), then the cursor on the next line.
  EXPECT_TRUE(
      shows_box(box, Box{kRed, {"INVALID DISK DRIVE ", "", " PRESS ANY KEY TO CONT.", ""}}));
  const int row = h.sights()[1].picture.cursor_row();
  EXPECT_EQ(h.sights()[1].picture.cursor_col(), 0);
  // The echoed key is on the screen of the next pass no more: the next pass
  // repaints everything.
  EXPECT_EQ(h.sights()[2].picture.at(row, 0).ch, 0xB1);
}

TEST(Formatter, FirstRowOfALetterNamesTheDrive) {
  AppHarness h;  // rows A 0 and, later, A 5
  h.keys.push({'A', '4', ' ', 'N', kEsc});
  h.run();
  const auto reads = h.disk.calls_of(DiskCall::kRead);
  ASSERT_FALSE(reads.empty());
  EXPECT_EQ(reads.front().drive, 0);
  EXPECT_EQ(h.app.state().DRTYPE, 0);
  EXPECT_EQ(h.app.state().MDRLT, "A");
  for (const auto& call : h.disk.calls_of(DiskCall::kFormatTrack)) ASSERT_EQ(call.drive, 0);
}

TEST(Formatter, NumberEditedInTheEditorIsUsedNext) {
  AppHarness h;
  // 1, B, "3" Enter, N: B now names BIOS drive 3, which is absent.
  h.keys.push({'1', 'B', '3', kEnter, 'N', 'B', ' ', kEsc});
  h.run();
  EXPECT_EQ(h.app.state().DRTYPE, 3);
  // Drive menu, editor's question, two keys in the number field, the
  // another-drive question, drive menu, then the probe's answer.
  ASSERT_EQ(h.sights().size(), 8u);
  EXPECT_TRUE(shows_box(h.sights()[6].picture,
                        Box{kRed, {"INVALID DISK DRIVE ", "", " PRESS ANY KEY TO CONT.", ""}}));
}

TEST(Formatter, MissingTableAsksToRetryAndNEnds) {
  AppHarness h(std::nullopt);
  h.keys.push({'A', 'N'});
  h.run();
  ASSERT_EQ(h.sights().size(), 2u);
  const std::string row0 = h.sights()[1].picture.row_text(0);
  EXPECT_EQ(row0.rfind("Proc FMT_1 line ", 0), 0u) << row0;
  // The table's path is long here; the line's end is under the question.
  EXPECT_NE(row0.find(", open error " + (h.dir / "DRIVES.DBF").string().substr(0, 20)),
            std::string::npos)
      << row0;
  EXPECT_EQ(row0.substr(65, 12), "Retry? (Y/N)");
  // N ends at once: the screen stays as it is, no drive is asked about.
  EXPECT_EQ(h.video.row_text(0), row0);
  EXPECT_EQ(h.disk.calls().size(), 0u);
}

TEST(FormatMessages, CodesNoDiskCanProduceFromTheDialogue) {
  struct Case {
    std::int16_t code;
    std::vector<std::string> lines;
  };
  const std::string line7 = " PRESS ANY KEY TO CONT.";
  const Case cases[] = {
      {-1, {"INVALID DRIVE", "", line7}},
      {-3, {"INVALID PARMATERS ENTERED ", "", line7}},
      {-6,
       {"WARNING  WARNING  WARNING", "", "ATTEMP TO FORMAT A HARD DRIVE", "",
        "THIS PROGRAM WILL NOT FORMAT A HARD DRIVE", "", line7}},
      {-8, {"FORMAT FAILED WITH CODE -8", "", line7}},
      {1, {"FORMAT FAILED WITH CODE 1", "", line7}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    const auto box = full_format_failure(c.code);
    ASSERT_TRUE(box);
    EXPECT_EQ(box->lines, c.lines);
    EXPECT_EQ(box->after, AfterFailure::kReturn);
  }
  EXPECT_FALSE(full_format_failure(0));
  // The quick format names only its own two failures.
  EXPECT_EQ(quick_format_failure(-6)->lines, cases[2].lines);
  for (std::int16_t code : {0, -1, -2, -3, -10}) EXPECT_FALSE(quick_format_failure(code)) << code;
}

}  // namespace
}  // namespace qox::test
