#pragma once
// Colour strings: "W+/B+,N/W,..." naming the attributes of a colour setting.
//
// A string is up to five comma-separated pairs (standard, input, three
// further); a pair is a foreground group, "/", and a background group of
// colour letters N B G R W (either case), "+" for intensity and "*" for
// blink. Intensity and blink always land on the foreground.

#include <string>
#include <string_view>

#include "screen/console.h"

namespace qox {

// The setting with the pairs the string names changed; an empty pair (as in
// ",N/W") leaves its setting alone and pairs past the fifth are ignored.
ColorSetting apply_color_string(ColorSetting setting, std::string_view colors);

// The setting as a colour string that names every pair explicitly, so that
// apply_color_string of it gives back exactly this setting from any other.
std::string color_string(const ColorSetting& setting);

}  // namespace qox
