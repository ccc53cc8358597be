#pragma once
// Code page 437, the character set of the PC's text screen: the glyph each of
// its 256 codes shows, as a Unicode code point, and the way back for typed
// characters.

#include <cstdint>
#include <optional>

namespace qox {

// The Unicode code point of the glyph a PC shows for code: the graphics of
// 01h-1Fh and 7Fh, accented letters, box drawing, shades and blocks, Greek
// and mathematical signs. 00h and FFh show as blank cells (U+0020, U+00A0).
char32_t cp437_glyph(std::uint8_t code);

// A printable ASCII character that stands in for the glyph of code on a
// terminal without wide characters: the code itself for 20h-7Eh, '-' '=' '|'
// and '+' for box drawing, '.' ':' '#' for the shades and blocks, arrows as
// '<' '>' '^' 'v', a space for the blanks, '?' for everything else.
char cp437_ascii_stand_in(std::uint8_t code);

// The code whose glyph is code_point, if any (a typed character back to the
// byte the screen kit works with).
std::optional<std::uint8_t> cp437_code_of(char32_t code_point);

}  // namespace qox
