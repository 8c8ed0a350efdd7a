// Small drawing helpers of the text screens, kept inside the menus and setup modules.
#pragma once

#include <string>
#include <string_view>

namespace qd {

class Screen;

// One character of code page 437 as a text.
inline std::string Char437(unsigned char code) { return std::string(1, static_cast<char>(code)); }

// Prints `text` at (row, column) in the colours in force, cursor hidden, leaving the print
// position behind it. Whatever lies outside the 80 x 25 screen is left out, so a box drawn near
// an edge never wraps onto the next row or scrolls the screen.
void PrintAt(Screen& screen, int row, int column, std::string_view text);

// Prints `text` at (row, column) in `foreground` on `background`.
void PrintAt(Screen& screen, int row, int column, std::string_view text, int foreground,
             int background);

}  // namespace qd
