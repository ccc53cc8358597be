#pragma once
// Texts the main menu loop and the format dialogue both show: the title box
// (code page 437 double-line characters, 61 columns, at rows 2-4 from
// column 10) and the message lines every run starts with.

#include <array>
#include <string>
#include <string_view>

namespace qox {

inline constexpr int kTitleColumn = 10;
inline constexpr int kTitleTopRow = 2;  // middle line at 3, bottom at 4
inline constexpr std::string_view kTitleColor = "w+/b+";

// "╔" 59 × "═" "╗" and "╚" 59 × "═" "╝".
std::string title_top();
std::string title_bottom();
// The middle lines: "║", the title centred in 59 columns, "║".
std::string main_title_middle();      // DISK FORMATING UTILITY
std::string dialogue_title_middle();  // DISK FORMATING UTILITY  SINGLE DRIVE

inline constexpr std::string_view kLine1Warning = "WARNING  WARNING  WARNING";
inline constexpr std::string_view kLine7PressKey = " PRESS ANY KEY TO CONT.";

// The size menu lines, 20 characters each; line k offers size type k.
inline constexpr std::array<std::string_view, 5> kSizeLines = {
    "1) 5.25  (DD) 360K  ",
    "2) 3.5   (DD) 720K  ",
    "3) 5.25  (HD) 1.2Mb ",
    "4) 3.5   (HD) 1.44Mb",
    "    ESC = DONE      ",
};

}  // namespace qox
