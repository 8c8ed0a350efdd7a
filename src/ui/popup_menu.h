// The popup menu of the text screens: a framed box of items with hot keys and a selection bar.
#pragma once

#include <string>
#include <vector>

#include "console/palette.h"
#include "ui/boxes.h"

namespace qd {

struct Context;

struct PopupColors {
  int background = kCyan;  // the box
  int frame = kBlue;       // frame and separator
  int title = kBlue;       // title on the top border
  int item = kBlack;       // item text
  int hot_key = kRed;      // hot-key letter
  int bar = kRed;          // selection bar background (its text light grey, hot key black)
};

// The colours every menu of the program uses.
inline constexpr PopupColors kMenuColors{};

// Menu mode also returns on Left and Right (a pull-down of the menu bar); list mode does not.
enum class PopupMode { Menu, List };

// Results besides 1..n.
namespace popup_result {
inline constexpr int kEsc = 27;
inline constexpr int kLeft = 75;   // menu mode only
inline constexpr int kRight = 77;  // menu mode only
}  // namespace popup_result

inline constexpr int kMaxPopupItems = 15;

struct PopupMenuSpec {
  int top = 1;        // row of the box's top border
  int left = 1;       // column of the box's left border
  std::string title;  // on the top border, centred; may be empty
  // Items in order. The list ends at the first empty item or after 15 items. A "^" marks the
  // next character as the item's hot key and is not shown; without "^" the first character is
  // the hot key. An item starting with "-" is a separator line: not selectable, no hot key, no
  // result number (at most one per menu). Hot keys compare in upper case; the first item wins.
  std::vector<std::string> items;
  PopupColors colors = kMenuColors;
  FrameStyle style = FrameStyle::Single;
  PopupMode mode = PopupMode::Menu;
};

// Draws the menu (box width = longest item text or title + 4, height = item count + 1), puts
// its key line on row 25 and lets the user choose. `selected_row` (1-based, the separator row
// counted) is where the bar starts and, on return, where it ended: the caller keeps it to
// reopen the menu on the same item. A row that is out of range or on the separator starts on
// the first selectable row.
//
// Returns the chosen item counted over selectable items only (1..n; an item below the
// separator is its row - 1), popup_result::kEsc, or in menu mode kLeft / kRight. A hot key
// chooses at once, after drawing the bar on its item. The box stays on the screen: the caller
// clears it. Puts the MenuHelp profile in force.
int PopupMenu(Context& ctx, const PopupMenuSpec& menu, int& selected_row);

}  // namespace qd
