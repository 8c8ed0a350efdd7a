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

std::string UpperCaseKey(std::string key) {
  if (key.size() == 1) key[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(key[0])));
  return key;
}

}  // namespace qd
