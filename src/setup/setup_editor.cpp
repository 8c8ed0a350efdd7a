/*
 * Runs the setup table, where the user moves between the lines and resets or edits one. Run
 * alternates between Load and Choose: when Choose returns true the file may differ from the copy
 * in memory, so it is read again. After a declined or cancelled action the table is redrawn from
 * that copy instead. Editing is left to EditSetupLine, which works on the line's own row of this
 * table, so both must use the same column layout.
 */
#include "setup/setup_editor.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

#include "console/palette.h"
#include "errors/error_handling.h"
#include "errors/please_wait_bar.h"
#include "model/digit_count.h"
#include "program/context.h"
#include "setup/line_editor.h"
#include "setup/setup_editor_layout.h"
#include "setup/setup_file.h"
#include "setup/setup_line_rules.h"
#include "ui/boxes.h"

namespace qd {

using namespace setup_layout;

namespace {

using SetupLines = std::array<SetupRecord, kSetupLines>;

struct HeaderWord {
  const char* text;
  int column;
};
// The columns rise from left to right, so DrawBox can reach each word by tabbing forward.
constexpr std::array<HeaderWord, 13> kHeader = {{{"Type", 5},
                                                 {"Sets", 15},
                                                 {"Prbs", 20},
                                                 {"Trys", 25},
                                                 {"Time", 30},
                                                 {"Key1", 35},
                                                 {"Key2", 40},
                                                 {"Sond", 45},
                                                 {"MinL", 50},
                                                 {"MaxL", 55},
                                                 {"MinU", 60},
                                                 {"MaxU", 65},
                                                 {"Unique", 71}}};

std::string TableKeyLine() {
  // Characters 25, 24 and 26 of code page 437 are the down, up and right arrows.
  return "   <Esc> - exit        <" + Char437(25) + Char437(24) + Char437(26) +
         "> - move       <R> - reset        <Enter> - select   ";
}

// Cuts or pads the name to exactly kNameWidth, so the highlight fills the cell and a plain reprint
// removes all of it.
std::string NameCell(const std::string& type) {
  std::string name = type.substr(0, kNameWidth);
  name.resize(kNameWidth, ' ');
  return name;
}

class SetupScreen {
 public:
  explicit SetupScreen(Context& ctx) : ctx_(ctx), screen_(ctx.screen()) {}

  void Run() {
    // A failed load ends the screen just as leaving does, and the area is cleared in both cases.
    while (Load()) {
      if (!Choose()) break;
    }
    FillTextRect(ctx_, kBoxTop, kAreaLeft, kTableAreaExtraRows, kAreaWidth, kBlack, kLightGrey);
  }

 private:
  enum class Key { Up, Down, Reset, Edit, Leave };

  bool Load() {
    ShowPleaseWaitBar(screen_);
    if (!LoadAllSetup(ctx_, lines_)) return false;
    // The frame is drawn after the first successful load and then kept; a reload changes the table
    // rows alone.
    if (!box_drawn_) DrawBox();
    return true;
  }

  void DrawBox() {
    FramedBox(ctx_, kBoxTop, kBoxLeft, kBoxWidth, kBoxHeight, kBlue, kCyan);
    // The header words are written over the top row of the frame.
    screen_.Locate(kBoxTop, kHeader[0].column, false);
    for (const HeaderWord& word : kHeader) {
      screen_.Tab(word.column);
      screen_.Print(word.text);
    }
    screen_.PrintLine();
    box_drawn_ = true;
  }

  void DrawTable() {
    for (int n = 1; n <= kSetupLines; ++n) {
      const SetupRecord& line = lines_[static_cast<std::size_t>(n - 1)];
      PrintAt(screen_, kBoxTop + n, kNameColumn, line.type.substr(0, kNameWidth), kBlack, kCyan);
      const SetupValues values = line.Values();
      // The colour line stores its colour in Sets and shows no other field.
      const int last = n == kColorLine ? field::kSets : field::kMaxU;
      for (int f = field::kSets; f <= last; ++f) {
        TabTo(screen_, FieldColumn(f));
        screen_.PrintNumber(values[static_cast<std::size_t>(f - 1)]);
      }
      if (n == kColorLine) continue;
      TabTo(screen_, kUniqueColumn);
      screen_.PrintNumber(line.unique);
      // The blanks wipe digits left by a longer count, for instance when 100 becomes 9. The lower
      // bound covers a count wider than its column.
      screen_.Blanks(std::max(0, kUniqueWidth - DigitCount(line.unique)));
    }
  }

  void DrawNames(int selected) {
    for (int n = 1; n <= kSetupLines; ++n) {
      PrintAt(screen_, kBoxTop + n, kNameColumn,
              NameCell(lines_[static_cast<std::size_t>(n - 1)].type), kBlack, kCyan);
    }
    // selected counts from 0 and the rows from 1. This comes after the loop, so the highlight
    // replaces the plain name.
    PrintAt(screen_, kBoxTop + 1 + selected, kNameColumn,
            NameCell(lines_[static_cast<std::size_t>(selected)].type), kLightGrey, kRed);
    screen_.SetColor(kBlack, kCyan);
  }

  Key WaitKey() {
    // Keys typed ahead are dropped, so a held arrow key does not run on after the redraw.
    ctx_.console.FlushKeys();
    for (;;) {
      const std::string key = ctx_.console.PollKey();
      if (key == keys::kUp) return Key::Up;
      if (key == keys::kDown) return Key::Down;
      if (key == keys::kRight) return Key::Edit;
      // Skips an empty poll as well as longer key codes not handled above.
      if (key.size() != 1) continue;
      if (key[0] == keys::kEnter) return Key::Edit;
      if (key[0] == keys::kEsc) return Key::Leave;
      if (std::toupper(static_cast<unsigned char>(key[0])) == 'R') return Key::Reset;
    }
  }

  // Shows the table and lets the user pick a line. True: the file changed (or may have), so
  // the table is read again; false: leave the screen.
  bool Choose() {
    for (;;) {
      // Also repairs the row after a cancelled edit, which may have left typed values on the
      // screen.
      DrawTable();
      PrintAt(screen_, kKeyRow, 1, TableKeyLine(), kLightGrey, kBlue);
      // The selection returns to the first line after an action that changed nothing, as it does
      // after a reload.
      int selected = 0;
      // Moving repeats just this inner loop, so the names are redrawn but not the numbers.
      for (bool acted = false; !acted;) {
        DrawNames(selected);
        const SetupRecord& line = lines_[static_cast<std::size_t>(selected)];
        switch (WaitKey()) {
          case Key::Down:
            selected = (selected + 1) % kSetupLines;
            break;
          case Key::Up:
            // Adding kSetupLines first keeps the remainder from going negative: with six lines, 0
            // becomes 5.
            selected = (selected + kSetupLines - 1) % kSetupLines;
            break;
          case Key::Leave:
            return false;
          case Key::Reset:
            // Anything but a refusal leads to a reload, a failed save included, since the file may
            // have been touched.
            if (SaveSetup(ctx_, line.type, line.Values(), SaveMode::Reset) != SaveResult::Declined)
              return true;
            acted = true;
            break;
          case Key::Edit:
            // The editor wants the place counted from 1. It takes its own copy of the values, so
            // lines_ still holds the loaded ones after a cancel.
            if (EditSetupLine(ctx_, line, selected + 1) == LineEditResult::Done) return true;
            acted = true;
            break;
        }
      }
    }
  }

  Context& ctx_;
  Screen& screen_;
  SetupLines lines_;
  bool box_drawn_ = false;
};

}  // namespace

void SetupEditor(Context& ctx) {
  PutInForce(ctx, ErrorProfile::SetupText);
  SetupScreen(ctx).Run();
}

}  // namespace qd
