#pragma once
// Dialog boxes over the console: a text in a colour, one-key question boxes
// and timed or standing message boxes, all centred around row 12.
//
// BOXASK and SAYINBOX take 1..12 values: a first text with its first "/" at
// position 2..4 is the box colour, a last number is the seconds to wait,
// every other value is a line.

#include <initializer_list>
#include <string>

#include "screen/console.h"
#include "value.h"

namespace qox {

// The text at (row, col) in the colour, then the colour put back. Draws
// nothing unless the values are number, number, text, text. Returns "".
std::string ATINSAY(Console& console, Values values);
// Shows the box, waits for one key, removes the box and returns the key code
// modulo 256 as one upper-case character.
std::string BOXASK(Console& console, Values values);
// With seconds: shows the box until a key or the time, removes it and
// returns four spaces. Without: leaves the box and returns its removal token
// (top, left, bottom, right as one byte each, then the saved rectangle).
std::string SAYINBOX(Console& console, Values values);
// Puts back the screen under a box left by SAYINBOX. Returns true.
bool POPBOX(Console& console, std::string_view token);

inline std::string ATINSAY(Console& c, std::initializer_list<Value> v) { return ATINSAY(c, Values(v.begin(), v.size())); }
inline std::string BOXASK(Console& c, std::initializer_list<Value> v) { return BOXASK(c, Values(v.begin(), v.size())); }
inline std::string SAYINBOX(Console& c, std::initializer_list<Value> v) { return SAYINBOX(c, Values(v.begin(), v.size())); }

}  // namespace qox
