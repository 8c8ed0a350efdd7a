/*
 * Draws text at fixed places and reads keys for the printing screens, with KeyLine building on
 * SayAt and WaitForOneOf on UpperKey.
 */
#include "printing/screen_text.h"

#include <algorithm>
#include <cctype>

#include "console/console.h"
#include "errors/please_wait_bar.h"

namespace qd {

void SayAt(Screen& screen, int row, int column, std::string_view text, int foreground,
           int background) {
  screen.SetColor(foreground, background);
  screen.Locate(row, column, false);
  // Cuts the text at the right margin; the floor of 0 keeps a column beyond it from becoming a
  // huge unsigned length.
  screen.Print(text.substr(0, std::max(0, kTextColumns - column + 1)));
}

void KeyLine(Screen& screen, std::string_view text, int foreground, int background) {
  std::string line(text.substr(0, kTextColumns));
  line.resize(kTextColumns, ' ');
  SayAt(screen, kTextRows, 1, line, foreground, background);
}

void PleaseWait(Screen& screen) {
  screen.ShowCursor(false);
  ShowPleaseWaitBar(screen);
}

std::string UpperKey(std::string key) {
  if (key.size() == 1) key[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(key[0])));
  return key;
}

// Letters in `accepted` must be upper case, since the key is converted before the comparison.
std::string WaitForOneOf(Console& console, std::initializer_list<std::string_view> accepted) {
  console.FlushKeys();
  for (;;) {
    std::string key = UpperKey(console.PollKey());
    if (key.empty()) continue;
    if (std::find(accepted.begin(), accepted.end(), key) != accepted.end()) return key;
  }
}

}  // namespace qd
