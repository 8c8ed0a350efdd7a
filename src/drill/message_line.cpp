/*
 * Each helper sets the print position before printing, so it does not matter where earlier output
 * left it; the colours are those in force.
 */
#include "drill/message_line.h"

#include <cctype>

#include "console/screen.h"

namespace qd {

void ClearMessageLine(Screen& screen) {
  screen.Locate(kMessageRow, kMessageColumn);
  screen.Blanks(kMessageWidth);
}

void ShowAt(Screen& screen, int row, int column, std::string_view text) {
  screen.Locate(row, column);
  screen.Print(text);
}

void ShowLineAt(Screen& screen, int row, int column, std::string_view text) {
  screen.Locate(row, column);
  screen.PrintLine(text);
}

}  // namespace qd
