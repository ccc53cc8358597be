/*
 * Converts between colour strings and the attribute bytes of a colour setting, in both directions.
 * Going in, the string is cut at commas, each pair is cut at its slash, and the groups are packed
 * into one byte: foreground in bits 0-2, intensity in bit 3, background in bits 4-6, blink in bit
 * 7. Going out, the same bits are spelled as letters. Both directions reach the setting through
 * one slot lookup, so the order of the pairs cannot differ between them.
 */
#include "screen/color_string.h"

#include <cctype>
#include <cstdint>

namespace qox {

namespace {

constexpr std::uint8_t kIntensity = 0x08;
constexpr std::uint8_t kBlink = 0x80;
constexpr int kPairsInSetting = 5;

struct Group {
  std::uint8_t colour = 0;
  std::uint8_t flags = 0;  // kIntensity and kBlink as found in the group
};

// Colour letters outside N B G R W are left to us; they add nothing.
std::uint8_t letter_bits(char c) {
  switch (std::toupper(static_cast<unsigned char>(c))) {
    case 'B': return 1;
    case 'G': return 2;
    case 'R': return 4;
    case 'W': return 7;
    default: return 0;
  }
}

Group parse_group(std::string_view text) {
  Group group;
  for (char c : text) {
    if (c == '+')
      group.flags |= kIntensity;
    else if (c == '*')
      group.flags |= kBlink;
    else
      group.colour |= letter_bits(c);
  }
  return group;
}

bool is_blank(std::string_view text) {
  return text.find_first_not_of(' ') == std::string_view::npos;
}

std::string colour_letters(std::uint8_t colour) {
  // Black needs its own letter: a skipped pair would leave the old setting in place.
  if (colour == 0) return "N";
  if (colour == 7) return "W";
  std::string letters;
  if (colour & 1) letters += 'B';
  if (colour & 2) letters += 'G';
  if (colour & 4) letters += 'R';
  return letters;
}

std::string pair_string(std::uint8_t attr) {
  std::string pair = colour_letters(attr & 0x07);
  if (attr & kIntensity) pair += '+';
  if (attr & kBlink) pair += '*';
  return pair + '/' + colour_letters((attr >> 4) & 0x07);
}

// index must be 0 to 4; 2 to 4 select further[0] to further[2].
std::uint8_t& pair_slot(ColorSetting& setting, int index) {
  if (index == 0) return setting.standard;
  if (index == 1) return setting.input;
  return setting.further[index - 2];
}

}  // namespace

std::uint8_t color_pair_attribute(std::string_view pair) {
  const std::size_t slash = pair.find('/');
  // Without a slash the whole text is foreground, on black.
  const Group fore = parse_group(pair.substr(0, slash));
  const Group back = slash == std::string_view::npos ? Group{} : parse_group(pair.substr(slash + 1));
  // A "+" or "*" written after the "/" still means the foreground: the
  // background is never bright or blinking.
  const std::uint8_t flags = fore.flags | back.flags;
  // "N/W*" gives 0x80 | 0x70 | 0 = 0xF0.
  return static_cast<std::uint8_t>(flags | (back.colour << 4) | fore.colour);
}

ColorSetting apply_color_string(ColorSetting setting, std::string_view colors) {
  for (int index = 0; index < kPairsInSetting; ++index) {
    const std::size_t comma = colors.find(',');
    const std::string_view pair = colors.substr(0, comma);
    // Only spaces count as blank; a lone "/" is a pair and sets 0x00.
    if (!is_blank(pair)) pair_slot(setting, index) = color_pair_attribute(pair);
    if (comma == std::string_view::npos) break;
    colors.remove_prefix(comma + 1);
  }
  return setting;
}

std::string color_string(const ColorSetting& setting) {
  ColorSetting copy = setting;
  std::string text;
  for (int index = 0; index < kPairsInSetting; ++index) {
    if (index > 0) text += ',';
    text += pair_string(pair_slot(copy, index));
  }
  return text;
}

}  // namespace qox
