// Row 2 of the drill screen, columns 14-54: the message bar's line for key prompts, and the
// small printing helpers the drill screens share.
#pragma once

#include <string>
#include <string_view>

namespace qd {

class Screen;

inline constexpr int kMessageRow = 2;
inline constexpr int kMessageColumn = 14;
inline constexpr int kMessageWidth = 41;

// Prints 41 blanks over the message line.
void ClearMessageLine(Screen& screen);
// Prints `text` at (row, column), the print position left behind it.
void ShowAt(Screen& screen, int row, int column, std::string_view text);
// The same, ended with a line end.
void ShowLineAt(Screen& screen, int row, int column, std::string_view text);

}  // namespace qd
