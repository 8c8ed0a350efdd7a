/*
 * Shows a popup menu and runs its key loop until an item is chosen or a leaving key arrives.
 * Construction turns the item texts into rows and measures the widest; the frame is then drawn
 * once, and the items again after each move of the bar. The bar's position counts separators as
 * rows, while the returned choice counts selectable rows alone, so the two numbers can differ.
 */
#include "ui/popup_menu.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "errors/error_handling.h"
#include "program/context.h"
#include "ui/text_cells.h"

namespace qd {
namespace {

constexpr int kKeyRow = 25;
constexpr int kKeyFg = 7;
constexpr int kKeyBg = 1;
constexpr int kBarText = 7;
constexpr int kBarHotKey = 0;

// One item as drawn: its text without the "^" and where its hot key stands in that text.
struct Row {
  std::string text;
  std::size_t hot_at = 0;
  bool separator = false;
  char hot_key = 0;  // upper case; 0 for a separator or an empty text
};

Row MakeRow(const std::string& item) {
  Row row;
  // front() needs a non-empty item; CollectRows stops before an empty one.
  if (item.front() == '-') {
    row.separator = true;
    return row;
  }
  row.text = item;
  const std::size_t caret = item.find('^');
  // "E^xit" becomes "Exit" with hot_at 1 and hot key X. Without a caret hot_at stays 0, making the
  // first character the hot key.
  if (caret != std::string::npos && caret + 1 < item.size()) {
    row.text.erase(caret, 1);
    row.hot_at = caret;
  } else if (caret != std::string::npos) {
    row.text.erase(caret, 1);  // a "^" with nothing after it marks nothing
  }
  if (row.hot_at < row.text.size()) {
    row.hot_key = static_cast<char>(std::toupper(static_cast<unsigned char>(row.text[row.hot_at])));
  }
  return row;
}

std::vector<Row> CollectRows(const std::vector<std::string>& items) {
  std::vector<Row> rows;
  for (const std::string& item : items) {
    // An empty item ends the list even when others follow, and items beyond kMaxPopupItems are
    // dropped.
    if (item.empty() || static_cast<int>(rows.size()) == kMaxPopupItems) break;
    rows.push_back(MakeRow(item));
  }
  return rows;
}

std::string KeyLine(PopupMode mode) {
  if (mode == PopupMode::List) {
    return "   <Esc> - exit           Arrow keys (" + Char437(25) + " " + Char437(24) +
           ") to move           <Enter> - select   ";
  }
  return "   <Esc> - exit           Arrow keys (" + Char437(27) + Char437(25) + Char437(24) +
         Char437(26) + ") to move          <Enter> - select   ";
}

class Popup {
 public:
  Popup(Context& ctx, const PopupMenuSpec& menu)
      : ctx_(ctx), screen_(ctx.screen()), menu_(menu), rows_(CollectRows(menu.items)) {
    text_width_ = static_cast<int>(menu.title.size());
    for (const Row& row : rows_)
      text_width_ = std::max(text_width_, static_cast<int>(row.text.size()));
  }

  int Run(int& selected) {
    // `selected` is the caller's variable, so the bar's last row reaches the caller even when the
    // menu is left by Esc.
    selected = FirstSelectable(selected);
    DrawFrame();
    for (;;) {
      DrawItems(selected);
      ctx_.console.FlushKeys();
      const std::string key = NextAcceptedKey();
      if (key == keys::kDown) {
        selected = Step(selected, +1);
      } else if (key == keys::kUp) {
        selected = Step(selected, -1);
      } else if (key.size() == 1 && key[0] == keys::kEnter) {
        return ResultOf(selected);
      } else if (key.size() == 1 && key[0] == keys::kEsc) {
        return popup_result::kEsc;
      } else if (key == keys::kLeft) {
        return popup_result::kLeft;
      } else if (key == keys::kRight) {
        return popup_result::kRight;
      } else {
        // NextAcceptedKey lets nothing but hot keys get this far, already in upper case as
        // RowOfHotKey expects. The redraw shows the bar on the chosen row before returning.
        selected = RowOfHotKey(key[0]);
        DrawItems(selected);
        return ResultOf(selected);
      }
    }
  }

 private:
  int Count() const { return static_cast<int>(rows_.size()); }
  bool Selectable(int row) const { return row >= 1 && row <= Count() && !rows_[row - 1].separator; }
  bool AnySelectable() const {
    return std::any_of(rows_.begin(), rows_.end(), [](const Row& r) { return !r.separator; });
  }

  int FirstSelectable(int row) const {
    if (Selectable(row)) return row;
    for (int r = 1; r <= Count(); ++r) {
      if (Selectable(r)) return r;
    }
    return 0;  // nothing to select: no bar
  }

  // One row on with wrap-around, stepping over separators.
  int Step(int row, int direction) const {
    // With separators alone the loop below would never end.
    if (!AnySelectable()) return row;
    do {
      row += direction;
      if (row > Count()) row = 1;
      if (row < 1) row = Count();
    } while (!Selectable(row));
    return row;
  }

  int ResultOf(int row) const {
    // For an item, a separator and another item, row 3 gives 2; row 0 gives 0.
    int result = 0;
    for (int r = 1; r <= row; ++r) result += Selectable(r) ? 1 : 0;
    return result;
  }

  int RowOfHotKey(char key) const {
    for (int r = 1; r <= Count(); ++r) {
      // When two rows share a hot key, the upper one wins.
      if (Selectable(r) && rows_[r - 1].hot_key == key) return r;
    }
    return 0;
  }

  bool IsHotKey(const std::string& key) const {
    if (key.size() != 1) return false;
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(key[0])));
    // Rows with an empty text carry hot key 0, so a zero character must not be looked up.
    return upper != 0 && RowOfHotKey(upper) != 0;
  }

  // Polls until a key the menu acts on arrives; a hot key comes back in upper case.
  std::string NextAcceptedKey() {
    for (;;) {
      std::string key = ctx_.console.PollKey();
      if (key.empty()) continue;
      // Tested first, so a hot key takes precedence over the other meanings of a key.
      if (IsHotKey(key)) {
        key[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(key[0])));
        return key;
      }
      // With nothing to select, Enter, Up and Down are ignored, but Esc still leaves, as do Left
      // and Right in Menu mode.
      const bool any_selectable = AnySelectable();
      if (key.size() == 1 && key[0] == keys::kEsc) return key;
      if (any_selectable && key.size() == 1 && key[0] == keys::kEnter) return key;
      if (any_selectable && (key == keys::kUp || key == keys::kDown)) return key;
      if (menu_.mode == PopupMode::Menu && (key == keys::kLeft || key == keys::kRight)) return key;
    }
  }

  void DrawFrame() {
    const PopupColors& c = menu_.colors;
    const int width = text_width_ + 4;
    // The 4 extra columns are a frame line and a blank on each side. Height Count() + 1 puts row r
    // on screen row top + r: three rows under top 5 fill 6 to 8, with the bottom line on 9.
    FramedBox(ctx_, menu_.top, menu_.left, width, Count() + 1, c.frame, c.background, menu_.style);
    PrintAt(screen_, kKeyRow, 1, KeyLine(menu_.mode), kKeyFg, kKeyBg);
    const int title_at = menu_.left + (width - static_cast<int>(menu_.title.size())) / 2;
    PrintAt(screen_, menu_.top, title_at, menu_.title, c.title, c.background);
    const FrameChars line = FrameCharsOf(menu_.style);
    for (int r = 1; r <= Count(); ++r) {
      if (!rows_[r - 1].separator) continue;
      // The two tees and text_width_ + 2 line characters add up to the box width, so the rule
      // joins both sides of the frame.
      const std::string rule = Char437(line.left_tee) +
                               std::string(static_cast<std::size_t>(text_width_ + 2),
                                           static_cast<char>(line.horizontal)) +
                               Char437(line.right_tee);
      PrintAt(screen_, menu_.top + r, menu_.left, rule, c.frame, c.background);
    }
  }

  void DrawItems(int selected) {
    const PopupColors& c = menu_.colors;
    for (int r = 1; r <= Count(); ++r) {
      // Repainting each item in its plain colours wipes the old bar, so its former row need not be
      // remembered.
      if (!rows_[r - 1].separator) DrawItem(r, c.item, c.hot_key, c.background);
    }
    if (Selectable(selected)) DrawItem(selected, kBarText, kBarHotKey, c.bar);
  }

  void DrawItem(int r, int text_color, int hot_color, int background) {
    const Row& row = rows_[r - 1];
    const std::string_view text = row.text;
    // Both cuts are held to the text's length, since substr throws when it starts beyond the end;
    // an empty text gives three empty pieces.
    const std::size_t hot = std::min(row.hot_at, text.size());
    const std::size_t after = std::min(hot + 1, text.size());
    PrintAt(screen_, menu_.top + r, menu_.left + 2, text.substr(0, hot), text_color, background);
    screen_.SetColor(hot_color, background);
    screen_.Print(text.substr(hot, after - hot));
    screen_.SetColor(text_color, background);
    screen_.Print(text.substr(after));
    // Pads to the common width so that the bar is equally long on each row; text_width_ is at
    // least the text's size, so the count is never negative.
    screen_.Blanks(text_width_ - static_cast<int>(text.size()));
  }

  Context& ctx_;
  Screen& screen_;
  // Held by reference: the spec must outlive the Popup, which PopupMenu ensures by using a
  // temporary.
  const PopupMenuSpec& menu_;
  std::vector<Row> rows_;
  int text_width_ = 0;
};

}  // namespace

int PopupMenu(Context& ctx, const PopupMenuSpec& menu, int& selected_row) {
  PutInForce(ctx, ErrorProfile::MenuHelp);
  return Popup(ctx, menu).Run(selected_row);
}

}  // namespace qd
