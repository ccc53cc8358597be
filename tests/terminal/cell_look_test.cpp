#include "pc/cell_look.h"

#include <gtest/gtest.h>

#include <set>

namespace qox {
namespace {

TEST(CellLook, PcColoursTradeBlueAndRed) {
  // PC: 0 black 1 blue 2 green 3 cyan 4 red 5 magenta 6 brown 7 white.
  // Terminal: 0 black 1 red 2 green 3 yellow 4 blue 5 magenta 6 cyan 7 white.
  const int expected[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  for (int pc = 0; pc < 8; ++pc) EXPECT_EQ(terminal_colour(pc), expected[pc]) << "PC colour " << pc;
}

struct LookCase {
  std::uint8_t attr;
  ColourDepth depth;
  CellLook look;  // fg, bg, bold, blink, reverse
};

void PrintTo(const LookCase& c, std::ostream* os) {
  *os << "attribute " << int{c.attr} << " at depth " << static_cast<int>(c.depth);
}

class CellLookTest : public testing::TestWithParam<LookCase> {};

TEST_P(CellLookTest, AttributeShowsAsExpected) {
  const LookCase& c = GetParam();
  EXPECT_EQ(cell_look(c.attr, c.depth), c.look);
}

INSTANTIATE_TEST_SUITE_P(
    Attributes, CellLookTest,
    testing::Values(
        // Bright white on blue: bright colour with 16 colours, bold with 8.
        LookCase{0x1F, ColourDepth::k16, {15, 4, false, false, false}},
        LookCase{0x1F, ColourDepth::k8, {7, 4, true, false, false}},
        // Bright white on red, bright white on black, white on black.
        LookCase{0x4F, ColourDepth::k16, {15, 1, false, false, false}},
        LookCase{0x0F, ColourDepth::k16, {15, 0, false, false, false}},
        LookCase{0x07, ColourDepth::k16, {7, 0, false, false, false}},
        // Black on white (the input pair), brown on cyan, blinking red.
        LookCase{0x70, ColourDepth::k8, {0, 7, false, false, false}},
        LookCase{0x36, ColourDepth::k8, {3, 6, false, false, false}},
        LookCase{0x84, ColourDepth::k16, {1, 0, false, true, false}},
        LookCase{0x8C, ColourDepth::k8, {1, 0, true, true, false}},
        // Without colours: plain, bold, reverse, reverse bold, blink.
        LookCase{0x07, ColourDepth::kNone, {0, 0, false, false, false}},
        LookCase{0x0F, ColourDepth::kNone, {0, 0, true, false, false}},
        LookCase{0x70, ColourDepth::kNone, {0, 0, false, false, true}},
        LookCase{0x1F, ColourDepth::kNone, {0, 0, true, false, true}},
        LookCase{0x87, ColourDepth::kNone, {0, 0, false, true, false}}));

TEST(CellLook, DepthFollowsWhatTheTerminalHas) {
  EXPECT_EQ(colour_depth(false, 256, 65536), ColourDepth::kNone);
  EXPECT_EQ(colour_depth(true, 256, 65536), ColourDepth::k16);
  EXPECT_EQ(colour_depth(true, 16, 256), ColourDepth::k16);
  EXPECT_EQ(colour_depth(true, 8, 64), ColourDepth::k8);
  EXPECT_EQ(colour_depth(true, 16, 64), ColourDepth::k8);
  EXPECT_EQ(colour_depth(true, 8, 32), ColourDepth::kNone);
}

struct PairCase {
  ColourDepth depth;
  int pairs;
};

void PrintTo(const PairCase& c, std::ostream* os) {
  *os << "depth " << static_cast<int>(c.depth) << ", " << c.pairs << " pairs";
}

class ColourPairTest : public testing::TestWithParam<PairCase> {};

// Every colour combination needs a pair of its own, within what the terminal
// has; only where pairs run short does white on black fall to pair 0.
TEST_P(ColourPairTest, CombinationsGetDistinctPairsInRange) {
  const auto [depth, pairs] = GetParam();
  const int foregrounds = colour_combinations(depth) / 8;
  std::set<int> used;
  for (int bg = 0; bg < 8; ++bg) {
    for (int fg = 0; fg < foregrounds; ++fg) {
      CellLook look;
      look.fg = fg;
      look.bg = bg;
      const int pair = colour_pair(look, depth, pairs);
      EXPECT_GE(pair, 0);
      EXPECT_LT(pair, pairs);
      used.insert(pair);
    }
  }
  EXPECT_EQ(static_cast<int>(used.size()), colour_combinations(depth));
  CellLook white_on_black;
  white_on_black.fg = 7;
  const bool short_of_pairs = pairs <= colour_combinations(depth);
  EXPECT_EQ(used.count(0), short_of_pairs ? 1u : 0u);
  EXPECT_EQ(colour_pair(white_on_black, depth, pairs) == 0, short_of_pairs);
}

INSTANTIATE_TEST_SUITE_P(Terminals, ColourPairTest,
                         testing::Values(PairCase{ColourDepth::k8, 64}, PairCase{ColourDepth::k8, 256},
                                         PairCase{ColourDepth::k16, 128},
                                         PairCase{ColourDepth::k16, 65536}));

}  // namespace
}  // namespace qox
