/*
 * Turns a stored setup line into a printed worksheet. The setup is loaded, its problem count and
 * page layout are worked out and shown, and Enter then generates the problems. A key loop follows
 * in which the line type, the layout and the printer codes can be changed until P prints or Esc
 * leaves. The choices live in one Worksheet object that the helpers read or change, so they are
 * gone when the screen ends. The boxes are cleared before a menu opens, and the loop draws them
 * again from that object afterwards.
 */
#include "printing/worksheet_options.h"

#include <algorithm>
#include <array>
#include <string>

#include "console/key_buffer.h"
#include "console/number_format.h"
#include "console/palette.h"
#include "errors/error_handling.h"
#include "errors/please_wait_bar.h"
#include "generator/problem_generator.h"
#include "printing/layout_proposal.h"
#include "printing/print_worksheet.h"
#include "printing/printer_codes.h"
#include "printing/worksheet_choices.h"
#include "program/context.h"
#include "setup/setup_file.h"
#include "ui/boxes.h"
#include "ui/text_cells.h"

namespace qd {
namespace {

// Screen places.
constexpr int kSampleTop = 4, kSampleLeft = 45;
constexpr int kInfoTop = 11, kInfoLeft = 40, kInfoWidth = 29, kInfoLabelColumn = 43;

// Measures the text, so a minus sign counts too: 0 gives 1, 99 gives 2.
int Digits(int value) { return static_cast<int>(std::to_string(value).size()); }

std::string Range(int low, int high) { return PrintedNumber(low) + "-" + PrintedNumber(high); }

// Filled in by WorksheetOptions and then passed by reference to the helpers. count says how many
// entries of problems belong to this worksheet.
struct Worksheet {
  Operation operation = Operation::kAdd;
  SetupRecord setup;
  int count = 0;
  PageLayout layout;
  ProblemList problems{};
  AnswerLine answer_line = AnswerLine::kDash;
  DivisionLine division_line = DivisionLine::kBracket;
};

void DrawSampleBox(Context& ctx, const Worksheet& w) {
  Screen& screen = ctx.screen();
  const SetupRecord& s = w.setup;
  const int lu = Digits(s.min_u) + Digits(s.max_u);
  const int ll = Digits(s.min_l) + Digits(s.max_l);
  // k is the digit total of the wider range; box, padding and rule grow with it. With 0 to 99 over
  // 0 to 9, lu is 3, ll is 2, k is 3 and an addition box is 15 wide.
  const int k = std::max(lu, ll);
  const int box_width = (w.operation == Operation::kDivide ? 19 : 12) + k;
  FramedBox(ctx, kSampleTop, kSampleLeft, box_width, 4, kBlue, kCyan);
  const std::string sign(TextsOf(w.operation).sample_sign);
  if (w.operation == Operation::kDivide) {
    // The bar moves right with the divisor's digits, as the dividend printed behind the divisor
    // does: 1 to 9 gives ll 2 and column 55.
    PrintAt(screen, 5, ll + 53, std::string(k + 5, '_'), kBlack, kCyan);
    PrintAt(screen, 6, 48, Range(s.min_l, s.max_l), kBlue, kCyan);
    screen.SetColor(kBlack, kCyan);
    screen.Print(sign);
    screen.SetColor(kBlue, kCyan);
    screen.Print(Range(s.min_u, s.max_u));
    return;
  }
  // The blanks push the shorter range to the right. k is the larger total, so their number is
  // never negative.
  PrintAt(screen, 5, 49, std::string(k - lu, ' ') + Range(s.min_u, s.max_u), kBlue, kCyan);
  PrintAt(screen, 6, 48, sign, kBlack, kCyan);
  screen.SetColor(kBlue, kCyan);
  screen.Print(std::string(k - ll, ' ') + Range(s.min_l, s.max_l));
  PrintAt(screen, 7, 49, std::string(k + 4, '-'), kBlack, kCyan);
}

void DrawInformationBox(Context& ctx, const Worksheet& w) {
  Screen& screen = ctx.screen();
  const bool variety = w.operation == Operation::kVariety;
  // Variety gets one row more, because its mix goes on row 17 below the five figures on rows 12 to
  // 16.
  FramedBox(ctx, kInfoTop, kInfoLeft, kInfoWidth, variety ? 7 : 6, kBlue, kCyan);
  const std::array<std::pair<const char*, int>, 5> rows{{
      {"Unique problems =", w.setup.unique},
      {"Problems wanted =", w.count},
      {"Number of pages =", w.layout.pages},
      {"Problems across =", w.layout.across},
      {"Problems down   =", w.layout.down},
  }};
  for (size_t i = 0; i < rows.size(); ++i) {
    PrintAt(screen, kInfoTop + 1 + static_cast<int>(i), kInfoLabelColumn, rows[i].first, kBlack,
            kCyan);
    screen.SetColor(kBlue, kCyan);
    screen.PrintNumber(rows[i].second);
  }
  if (variety) {
    PrintAt(screen, kInfoTop + 6, kInfoLabelColumn, "Mix = ", kBlack, kCyan);
    screen.SetColor(kBlue, kCyan);
    screen.Print(std::string(WorksheetText(w.setup.key2)));
  }
}

// The first pass: Enter prepares the problems, Esc leaves. False when left.
bool PrepareProblems(Context& ctx, Worksheet& w) {
  Screen& screen = ctx.screen();
  KeyLine(screen, "   <Esc> - exit" + std::string(44, ' ') + "<Enter> - continue");
  // Both accepted keys are one character long, so the first character tells them apart.
  if (ctx.console.WaitKeyAmong({std::string(1, keys::kEnter), std::string(1, keys::kEsc)})[0] ==
      keys::kEsc) {
    return false;
  }
  KeyLine(screen, std::string(24, ' ') + "PLEASE WAIT - PREPARING PROBLEMS", kBlue, kCyan);
  // The mix is converted in a local copy. w.setup keeps the key2 it was loaded with, which the
  // information box reads.
  ProblemRanges ranges = w.setup.Ranges();
  ranges.mix = WorksheetMix(ranges.mix);
  GenerateProblems(ctx, w.operation, w.count, ranges, w.problems);
  PutInForce(ctx, ErrorProfile::Options);
  // Set once, before the key loop starts, so a later choice from a line type menu lasts until the
  // screen ends.
  w.answer_line = AnswerLine::kDash;
  w.division_line = DivisionLine::kBracket;
  return true;
}

void ShowWorksheetKeys(Context& ctx) {
  WorksheetsBox(ctx, 18, 6, 20, 4, kBlue, kCyan);
  KeyLine(ctx.screen(),
          "   <Esc>-exit     <L>-Line type     <N>-Problems on page     "
          "<M>-Printer menu");
}

// Clears both boxes and names the choice in the WORKSHEETS box.
void ClearForChoice(Context& ctx, std::string_view title) {
  FillTextRect(ctx, 4, 35, 17, 41, kBlack, kLightGrey);
  FillTextRect(ctx, 19, 7, 2, 18, kBlack, kCyan);
  PrintAt(ctx.screen(), 20, 8, title, kBlack, kCyan);
}

void ChangeLayout(Context& ctx, Worksheet& w) {
  // LayoutInput works on copies. When it reports kLayoutInputLeft in across, the layout in w stays
  // as it was.
  int16_t across = static_cast<int16_t>(w.layout.across);
  int16_t down = static_cast<int16_t>(w.layout.down);
  LayoutInput(ctx, across, down, w.operation);
  if (across == kLayoutInputLeft) return;
  w.layout.across = across;
  w.layout.down = down;
  // The page count follows from both numbers, and the information box and the print take it from
  // here.
  w.layout.pages = PagesFor(w.count, across, down);
}

void Print(Context& ctx, const Worksheet& w) {
  // The worksheet carries both kinds of line; the operation decides which one is printed.
  const LineType line_type =
      w.operation == Operation::kDivide ? LineType(w.division_line) : LineType(w.answer_line);
  PrintWorksheet(ctx, w.operation, WorksheetProblemsOf(w.problems, w.count),
                 {w.layout.across, w.layout.down, line_type}, w.layout.pages);
}

}  // namespace

void WorksheetOptions(Context& ctx, Operation operation) {
  if (!IsOperationNumber(NumberOf(operation))) return;
  PutInForce(ctx, ErrorProfile::Options);
  Screen& screen = ctx.screen();
  PleaseWait(screen);
  Worksheet w;
  w.operation = operation;
  if (!LoadSetup(ctx, NumberOf(operation), w.setup, SetupScreens::kText)) return;
  PutInForce(ctx, ErrorProfile::Options);
  // The product of the stored figures is held to 0..kMaxProblems before the layout and the
  // generator use it.
  w.count = std::clamp(w.setup.sets * w.setup.prbs, 0, kMaxProblems);
  w.layout = ProposeLayout(w.count, operation);

  DrawSampleBox(ctx, w);
  DrawInformationBox(ctx, w);
  if (!PrepareProblems(ctx, w)) return;
  // Esc and P return from inside the loop; the other keys run on to the redraw at its end.
  for (;;) {
    ShowWorksheetKeys(ctx);
    const std::string key =
        ctx.console.WaitKeyAmong({"M", "N", "P", "L", std::string(1, keys::kEsc)});
    if (key[0] == keys::kEsc) return;
    if (key == "P") {
      Print(ctx, w);
      return;
    }
    if (key == "L") {
      ClearForChoice(ctx, "Select line type");
      if (operation == Operation::kDivide) {
        DivisionLineTypeMenu(ctx, w.division_line);
      } else {
        LineTypeMenu(ctx, w.answer_line);
      }
    } else if (key == "N") {
      ClearForChoice(ctx, "  Select number");
      ChangeLayout(ctx, w);
    } else {
      // M is the one key left here, as WaitKeyAmong was given just five.
      ClearForChoice(ctx, "Select function");
      PrinterCodeMenu(ctx, CodeMenuMode::Options);
    }
    // A menu has run since the profile was last set, so it is put in force again before the
    // redraw.
    PutInForce(ctx, ErrorProfile::Options);
    DrawSampleBox(ctx, w);
    DrawInformationBox(ctx, w);
  }
}

}  // namespace qd
