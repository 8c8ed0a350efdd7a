#include "ui/text_cells.h"

#include <algorithm>

#include "console/screen.h"

namespace qd {

void PrintAt(Screen& screen, int row, int column, std::string_view text) {
  if (row < 1 || row > kTextRows) return;
  if (column < 1) {
    const auto skipped = static_cast<std::size_t>(1 - column);
    if (skipped >= text.size()) return;
    text.remove_prefix(skipped);
    column = 1;
  }
  if (column > kTextColumns) return;
  const auto room = static_cast<std::size_t>(kTextColumns - column + 1);
  screen.Locate(row, column, false);
  screen.Print(text.substr(0, std::min(room, text.size())));
}

void PrintAt(Screen& screen, int row, int column, std::string_view text, int foreground,
             int background) {
  screen.SetColor(foreground, background);
  PrintAt(screen, row, column, text);
}

void KeyLine(Screen& screen, std::string_view text, int foreground, int background) {
  std::string line(text.substr(0, kTextColumns));
  line.resize(kTextColumns, ' ');
  PrintAt(screen, kTextRows, 1, line, foreground, background);
}

}  // namespace qd
