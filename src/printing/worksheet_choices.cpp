/*
 * Runs the small dialogs that choose a line type or a page layout and writes the answers through
 * the caller's references. Both line menus share ListMenu, map its number to an enum value and
 * then repaint the area they covered. LayoutInput asks two values in turn through AskLayoutValue,
 * whose typing rules sit in NextLayoutDigits, apart from screen and keyboard.
 */
#include "printing/worksheet_choices.h"

#include <string>
#include <vector>

#include "console/key_buffer.h"
#include "console/number_format.h"
#include "errors/error_handling.h"
#include "printing/print_worksheet.h"
#include "program/context.h"
#include "ui/boxes.h"
#include "ui/popup_menu.h"
#include "ui/text_cells.h"

namespace qd {
namespace {

constexpr int kMenuTop = 4, kMenuLeft = 45;
constexpr int kInputTop = 13, kInputLeft = 20, kInputWidth = 55;
constexpr int kPromptRow = 14, kPromptColumn = 22;

int ListMenu(Context& ctx, std::vector<std::string> items) {
  PopupMenuSpec menu;
  menu.top = kMenuTop;
  menu.left = kMenuLeft;
  menu.title = "Line Type";
  menu.items = std::move(items);
  menu.mode = PopupMode::List;
  int selected_row = 1;
  return PopupMenu(ctx, menu, selected_row);
}

// One item of LayoutInput; false when left with Esc.
bool AskLayoutValue(Context& ctx, const std::string& prompt, int max, bool up_to_12,
                    int16_t& value) {
  Screen& screen = ctx.screen();
  PrintAt(screen, kPromptRow, kPromptColumn, prompt, kBlack, kCyan);
  const int value_column = kPromptColumn + static_cast<int>(prompt.size());
  // Starts from the current value, so if 1 is shown, typing 0 makes 10 straight away.
  std::string digits = std::to_string(value);
  for (;;) {
    PrintAt(screen, kPromptRow, value_column, PrintedNumber(value), kBlue, kCyan);
    std::string key =
        ctx.console.WaitKeyAmong({"0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
                                  std::string(1, keys::kEnter), std::string(1, keys::kEsc)});
    if (key[0] == keys::kEsc) return false;
    if (key[0] == keys::kEnter) return true;
    digits = NextLayoutDigits(digits, key[0], max, up_to_12);
    // Stored after every digit, so Esc does not bring the old value back; the caller has to notice
    // the false result.
    value = static_cast<int16_t>(std::stoi(digits));
  }
}

}  // namespace

// With "1" and '2' the result is "12" if `up_to_12` is set, otherwise "2". After "10" a '5' gives
// "5", as only a lone 1 can be extended.
std::string NextLayoutDigits(const std::string& digits, char digit, int max, bool up_to_12) {
  const bool after_lone_one = digits == "1";
  const bool appends =
      after_lone_one && (digit == '0' || (up_to_12 && (digit == '1' || digit == '2')));
  std::string next = appends ? digits + digit : std::string(1, digit);
  int value = std::stoi(next);
  // The 1 put in for 0 counts as typed: 0 pressed twice gives "1", then "10".
  if (value == 0) return "1";
  if (next.size() == 2 && value > max) return std::to_string(max);
  return next;
}

void LineTypeMenu(Context& ctx, AnswerLine& line) {
  switch (ListMenu(ctx, {"Underline", "Solid (^Dot matrix)", "Solid (^Laser)"})) {
    case 1:
      line = AnswerLine::kUnderline;
      break;
    case 2:
      line = AnswerLine::kSolid;
      break;
    case 3:
      line = AnswerLine::kShade;
      break;
    // Esc lands here too, so the earlier line type is overwritten, not kept.
    default:
      line = AnswerLine::kDash;
      break;
  }
  FillTextRect(ctx, 4, 45, 5, 23, kBlack, kLightGrey);
}

void DivisionLineTypeMenu(Context& ctx, DivisionLine& line) {
  // The entries are numbered as the division lines.
  int choice = ListMenu(ctx, {"1 d / dd", "2 d /dd", "3 d/dd", "4 d ) dd", "5 d )dd", "6 d)dd"});
  // The range check comes before the cast, so no number outside the six lines becomes a
  // DivisionLine.
  line = (choice >= 1 && choice <= 6) ? static_cast<DivisionLine>(choice) : DivisionLine::kBracket;
  FillTextRect(ctx, 4, 45, 13, 25, kBlack, kLightGrey);
}

void LayoutInput(Context& ctx, int16_t& across, int16_t& down, Operation operation) {
  Screen& screen = ctx.screen();
  KeyLine(screen, "   <Esc> - exit" + std::string(17, ' ') + "<0-9> - modify" +
                      std::string(17, ' ') + "<Enter> - save");
  FramedBox(ctx, kInputTop, kInputLeft, kInputWidth, 2, kBlue, kCyan);
  const int max_down = operation == Operation::kDivide ? 12 : 10;
  // Esc at the first question skips the second. The two leading blanks of the second prompt make
  // up for "down" being two letters shorter than "across", as both are drawn at the same place.
  bool done =
      AskLayoutValue(ctx, "Input number of problems across page (1 to 10):", 10, false, across) &&
      AskLayoutValue(
          ctx, "  Input number of problems down page (1 to" + NumberText(max_down) + "):", max_down,
          operation == Operation::kDivide, down);
  // 99 is outside 1 to 10, so it cannot be taken for a layout. It also replaces an `across`
  // already confirmed when Esc comes at the second question.
  if (!done) across = kLayoutInputLeft;
  FillTextRect(ctx, 13, 20, 3, 56, kBlack, kLightGrey);
}

}  // namespace qd
