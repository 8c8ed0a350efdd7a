// Text cells of the text screens: a character of code page 437, text printed at a place, the
// key line of row 25.
#pragma once

#include <string>
#include <string_view>

#include "console/palette.h"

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

// Row 25 in `foreground` on `background`, cursor hidden, filled with blanks to 80 columns.
void KeyLine(Screen& screen, std::string_view text, int foreground = kLightGrey,
             int background = kBlue);

}  // namespace qd
