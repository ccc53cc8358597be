#pragma once
// The code page 437 characters the system draws its frames, background and
// progress bar with, named once for every layer.

#include <string_view>

namespace qox::cp437 {

// Single-line box frame.
inline constexpr char kTopLeft = '\xDA';       // ┌
inline constexpr char kHorizontal = '\xC4';    // ─
inline constexpr char kTopRight = '\xBF';      // ┐
inline constexpr char kVertical = '\xB3';      // │
inline constexpr char kBottomRight = '\xD9';   // ┘
inline constexpr char kBottomLeft = '\xC0';    // └

// The frame string of the dialog boxes, in drawing order: top-left, top,
// top-right, right, bottom-right, bottom, bottom-left, left ("┌─┐│┘─└│").
inline constexpr std::string_view kBoxFrame = "\xDA\xC4\xBF\xB3\xD9\xC4\xC0\xB3";

// Double-line frame of the title boxes and the configuration editor's boxes.
inline constexpr char kDoubleTopLeft = '\xC9';      // ╔
inline constexpr char kDoubleHorizontal = '\xCD';   // ═
inline constexpr char kDoubleTopRight = '\xBB';     // ╗
inline constexpr char kDoubleVertical = '\xBA';     // ║
inline constexpr char kDoubleBottomLeft = '\xC8';   // ╚
inline constexpr char kDoubleBottomRight = '\xBC';  // ╝

// Background fill (▒) and progress bar block (█).
inline constexpr char kShade = '\xB1';
inline constexpr char kFullBlock = '\xDB';

}  // namespace qox::cp437
