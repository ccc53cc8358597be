#pragma once
// The progress bar of the full and the quick format on screen rows 20 and 21,
// drawn only through the BIOS video operations (write character and
// attribute, set cursor position).

#include <cstdint>

#include "disk/disk_services.h"

namespace qox {

inline constexpr std::uint8_t kProgressLabelRow = 20;
inline constexpr std::uint8_t kProgressBarRow = 21;
inline constexpr std::uint8_t kFullBlock = 0xDB;
inline constexpr std::uint8_t kProgressFrameAttr = 0x01;  // blue bar on row 21
inline constexpr std::uint8_t kProgressLabelRowAttr = 0x03;
inline constexpr std::uint8_t kProgressLabelAttr = 0x30;
inline constexpr std::uint8_t kProgressDoneAttr = 0x0E;  // yellow
inline constexpr std::uint8_t kBackgroundShade = 0xB1;
inline constexpr std::uint8_t kBackgroundAttr = 0x0F;

// Row 21 blue, row 20 cyan with the labels 0% 25% 50% 75% 100%; the cursor
// ends at row 0, column 0.
void draw_progress_frame(DiskServices& services);

// After both heads of cylinder `cylinder` are done: two yellow cells at
// columns 2n, 2n+1 when the highest cylinder is 39, else one at column n.
// The cursor is left on the first of them.
void advance_progress(DiskServices& services, std::uint8_t cylinder,
                      std::uint8_t highest_cylinder);

// count yellow cells on row 21 from column col; the cursor is left on col.
void fill_progress(DiskServices& services, std::uint8_t col, std::uint16_t count);

// Rows 20 and 21 back to the background pattern: 160 cells of B1h in 0Fh
// from row 20, column 0, where the cursor stays.
void wipe_progress(DiskServices& services);

}  // namespace qox
