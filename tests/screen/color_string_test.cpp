/*
 * Checks the way from colour strings to attribute bytes and back. Single pairs are tested both
 * directly and through the cells a console draws, longer strings by the settings they change. The
 * last tests feed the string SETCOLOR returns back in and expect the same setting.
 */
#include <gtest/gtest.h>

#include "console_fixture.h"
#include "screen/color_string.h"

namespace qox::test {
namespace {

struct PairCase {
  const char* pair;
  std::uint8_t attr;
};

// Attribute = blink 80h + background x 16 + intensity 08h + foreground.
const PairCase kPairs[] = {
    {"W+/B+", 0x1F}, {"w+/b+", 0x1F}, {"W+/R+", 0x4F}, {"W+/r+", 0x4F},
    {"W+/B", 0x1F},  {"W/B+", 0x1F},  {"W/B*", 0x97},  {"W*/B", 0x97},
    {"N/W", 0x70},   {"W/N", 0x07},   {"BG/N", 0x03},  {"GR/N", 0x06},
    {"RB/N", 0x05},  {"n/n", 0x00},   {" W + / B ", 0x1F}, {"G+*/BR", 0xDA},
    {"W", 0x07},     {"BB/GG", 0x21},
};

TEST_F(ConsoleTest, ColourPairsGiveTheirAttributesInDrawnCells) {
  for (const PairCase& c : kPairs) {
    SCOPED_TRACE(c.pair);
    EXPECT_EQ(color_pair_attribute(c.pair), c.attr);
    console.SETCOLOR(c.pair);
    console.put_text(3, 5, "Xy");
    EXPECT_EQ(video.at(3, 5), (Cell{'X', c.attr}));
    EXPECT_EQ(video.at(3, 6), (Cell{'y', c.attr}));
  }
}

struct SettingCase {
  const char* colors;
  ColorSetting expected;  // applied to the start-up setting 07h, 70h, 0, 0, 0
};

const SettingCase kSettings[] = {
    {"W+/B+", {0x1F, 0x70, {0, 0, 0}}},
    {",GR+/B", {0x07, 0x1E, {0, 0, 0}}},
    {"W+/R+,N/W,B/G,R*/N,W+/W", {0x4F, 0x70, {0x21, 0x84, 0x7F}}},
    {"W+/R+,N/W,B/G,R*/N,W+/W,G/G", {0x4F, 0x70, {0x21, 0x84, 0x7F}}},
    {",,,,B/B", {0x07, 0x70, {0, 0, 0x11}}},
    {"", {0x07, 0x70, {0, 0, 0}}},
};

TEST(ColorString, ChangesOnlyTheSettingsTheStringGives) {
  for (const SettingCase& c : kSettings) {
    SCOPED_TRACE(c.colors);
    // An empty place keeps its old value: ",GR+/B" changes only the second setting, to 1Eh. A
    // sixth pair has no effect.
    EXPECT_EQ(apply_color_string(ColorSetting{}, c.colors), c.expected);
  }
}

TEST_F(ConsoleTest, SetColorReturnsAStringThatRestoresEveryByte) {
  const char* starts[] = {"", "W+/B+", "W+*/B,N*/W+,GR+/RB,BG*/W,W+/N", "N/N,W+*/W,G/R,B+/B,R*/G"};
  for (const char* start : starts) {
    SCOPED_TRACE(start);
    console.SETCOLOR(start);
    const ColorSetting before = console.color();
    EXPECT_EQ(console.SETCOLOR(), console.SETCOLOR());  // asking changes nothing
    const std::string restore = console.SETCOLOR("W+/R+,B/B,R/R,G/G,N/N");
    // If the setting hadn't changed, the restore below would prove nothing.
    ASSERT_NE(console.color(), before);
    console.SETCOLOR(restore);
    EXPECT_EQ(console.color(), before);
  }
}

TEST(ColorString, StartUpSettingIsWhiteOnBlackAndBlackOnWhite) {
  FakeClock clock;
  ScriptedKeyboard keys{clock};
  VideoMemory video;
  Console console{video, keys, clock};
  EXPECT_EQ(console.color().standard, 0x07);
  EXPECT_EQ(console.color().input, 0x70);
  // The starting setting differs in all five bytes, so the returned string must name every one.
  EXPECT_EQ(apply_color_string(ColorSetting{0x55, 0x66, {1, 2, 3}}, console.SETCOLOR()),
            console.color());
}

}  // namespace
}  // namespace qox::test
