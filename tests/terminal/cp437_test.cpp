/*
 * Checks the mapping between code page 437 bytes and Unicode glyphs in both directions, and the
 * ASCII characters that replace the glyphs. Chosen codes pin down exact values; loops over the
 * code range check what must hold for the whole table.
 */
#include "pc/cp437.h"

#include <gtest/gtest.h>

#include <set>

namespace qox {
namespace {

struct KnownGlyph {
  std::uint8_t code;
  char32_t glyph;
};

TEST(Cp437, KnownCodesShowTheirGlyphs) {
  const KnownGlyph known[] = {
      {0xB1, 0x2592},  // ▒ background
      {0xDB, 0x2588},  // █ progress bar
      {0xC9, 0x2554},  // ╔
      {0xDA, 0x250C},  // ┌
      {0xD9, 0x2518},  // ┘
      {0x01, 0x263A},  // ☺
      {0x7F, 0x2302},  // ⌂
      {0xE1, 0x00DF},  // ß
      {0xFF, 0x00A0},  // non-breaking space
      {0x41, U'A'},
      {0x00, U' '},
  };
  for (const KnownGlyph& k : known)
    EXPECT_EQ(cp437_glyph(k.code), k.glyph) << "code " << int{k.code};
}

TEST(Cp437, EveryCodeButNulHasAGlyphOfItsOwn) {
  std::set<char32_t> glyphs;
  // A set drops duplicates, so 255 entries from codes 1 to 255 mean that no two share a glyph.
  // Code 0 is left out because it shows as a space, like 20h.
  for (int code = 1; code < 256; ++code) glyphs.insert(cp437_glyph(static_cast<std::uint8_t>(code)));
  EXPECT_EQ(glyphs.size(), 255u);
}

TEST(Cp437, TypedGlyphsGoBackToTheirCodes) {
  for (int code = 1; code < 256; ++code) {
    const auto byte = static_cast<std::uint8_t>(code);
    EXPECT_EQ(cp437_code_of(cp437_glyph(byte)), byte) << "code " << code;
  }
  EXPECT_EQ(cp437_code_of(U' '), 0x20);
  // Code page 437 has no euro sign, so the lookup must give no code.
  EXPECT_EQ(cp437_code_of(U'€'), std::nullopt);
}

TEST(Cp437, AsciiStandInsKeepTheShapeOfFramesAndShades) {
  const std::pair<std::uint8_t, char> cases[] = {
      {0xDA, '+'}, {0xC4, '-'}, {0xBF, '+'}, {0xB3, '|'}, {0xC0, '+'}, {0xD9, '+'},
      {0xC9, '+'}, {0xCD, '='}, {0xBA, '|'}, {0xB1, ':'}, {0xB0, '.'}, {0xDB, '#'},
      {0x41, 'A'}, {0x00, ' '}, {0xFF, ' '}, {0x82, '?'},
  };
  for (const auto& [code, ascii] : cases)
    EXPECT_EQ(cp437_ascii_stand_in(code), ascii) << "code " << int{code};
  for (int code = 0; code < 256; ++code) {
    const char c = cp437_ascii_stand_in(static_cast<std::uint8_t>(code));
    EXPECT_TRUE(c >= 0x20 && c < 0x7F) << "code " << code;
  }
}

}  // namespace
}  // namespace qox
