/*
 * Prints worksheets, answer sheets and missed-problem sheets line by line. A layout is first
 * clamped to sizes the row arithmetic can handle; RowOf then maps a page and row to a slice of the
 * problems, the layout functions turn the slice into printer bytes, and PrintRun sends them in
 * guarded steps. A give-up travels up as a false result or through ctx.errors.error_outcome. Page
 * 1 of a worksheet puts the header and sheet number in ctx.printing; its later pages reuse both
 * and the answer sheet reuses the number, so a worksheet must be printed before its answers.
 */
#include "printing/print_worksheet.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "console/key_buffer.h"
#include "console/palette.h"
#include "errors/error_handling.h"
#include "model/operation.h"
#include "printing/header_editor.h"
#include "printing/header_file.h"
#include "printing/printer_codes.h"
#include "printing/printer_lines.h"
#include "printing/worksheet_layout.h"
#include "program/context.h"
#include "ui/boxes.h"
#include "ui/text_cells.h"

namespace qd {
namespace {

constexpr int kMissedPages = 5;
constexpr int kMissedIndent = 7;  // the blanks before the missed problems' heading
constexpr int kHeadingWorksheet = 1;
constexpr int kHeadingAnswers = 2;

// The title box and the key line while worksheets and answer sheets print.
constexpr int kBoxTop = 18, kBoxLeft = 6, kBoxWidth = 20, kBoxHeight = 4;

// An operation without a valid number gets an empty title instead of a lookup in TextsOf.
std::string_view TitleOf(Operation operation) {
  return IsOperationNumber(NumberOf(operation)) ? TextsOf(operation).title : "";
}

// Tests for kAbandoned alone; a code send that was given up has its own outcome and is checked
// separately in PrintSheetPages.
bool GaveUp(const Context& ctx) { return ctx.errors.error_outcome == outcome::kAbandoned; }

// The printer side of one print run: each printer line is one guarded step, and the print
// position is followed so that tabs know where the line stands.
class PrintRun {
 public:
  explicit PrintRun(Context& ctx) : ctx_(ctx) {}

  // Sends one printer line's bytes; false when the user gave up on the error screen.
  bool Send(std::string bytes) {
    GuardedStep(ctx_, ErrorGroup::Print, [&] { return ctx_.console.printer.Print(bytes, false); });
    return !GaveUp(ctx_);
  }
  // Text passes through position_ instead of going straight to Send, so that the tracked column
  // stays in step with what the printer receives.
  bool Line(std::string_view text) {
    position_.Put(text);
    position_.EndLine();
    return Send(position_.Take());
  }
  bool EmptyLines(int count) {
    for (int i = 0; i < count; ++i) {
      if (!Line("")) return false;
    }
    return true;
  }
  bool SendAll(const std::vector<std::string>& lines) {
    for (const auto& bytes : lines) {
      if (!Send(bytes)) return false;
    }
    return true;
  }
  bool FormFeed() {
    // The form feed bypasses PrinterText, so the tracked position is put back to its starting
    // state by hand.
    position_ = {};
    return Send("\f");
  }
  PrinterText& position() { return position_; }

 private:
  Context& ctx_;
  PrinterText position_;
};

// Which problems a row of a page holds, counted from 0; empty past the last problem.
struct RowRange {
  int first = 0;
  int size = 0;
  bool holds_last = false;
};
// With 5 across, 4 down and 23 problems, page 2 row 1 starts at 20, has size 3 and holds the last
// problem. Row 2 would start at 25; 23 - 25 is clamped to size 0, which callers take as the end of
// the problems.
RowRange RowOf(int page, int row, int across, int down, int count) {
  RowRange range;
  range.first = (page - 1) * down * across + (row - 1) * across;
  range.size = std::clamp(count - range.first, 0, across);
  range.holds_last = range.size > 0 && range.first + range.size >= count;
  return range;
}

// Call this only for a range whose size is not 0: past the last problem, `first` can lie beyond
// the span, and subspan does not allow such an offset.
WorksheetRow MakeRow(std::span<const WorksheetProblem> problems, const RowRange& range, int across,
                     LineType line_type, bool with_answers) {
  return {problems.subspan(range.first, range.size), across, range.holds_last, line_type,
          with_answers};
}

std::vector<std::string> ProblemRowLines(PrintRun& run, Operation operation,
                                         const WorksheetRow& row) {
  return operation == Operation::kDivide ? DivisionRowLines(run.position(), row)
                                         : VerticalRowLines(run.position(), row);
}

int RowGapOf(Operation operation, int down) {
  return RowGap(down) + (operation == Operation::kDivide ? 1 : 0);
}

// The rows of one page; true when it printed the last problem. `stopped` reports a give-up.
bool PrintProblemRows(PrintRun& run, Operation operation,
                      std::span<const WorksheetProblem> problems, int page, int across, int down,
                      int count, LineType line_type, bool with_answers, bool& stopped) {
  // A false result means either a full page with problems still to come or a give-up; only
  // `stopped` tells them apart. It is set to true here but never cleared, so the caller must pass
  // it in as false.
  for (int r = 1; r <= down; ++r) {
    RowRange range = RowOf(page, r, across, down, count);
    if (range.size == 0) return true;
    WorksheetRow row = MakeRow(problems, range, across, line_type, with_answers);
    if (!run.SendAll(ProblemRowLines(run, operation, row))) {
      stopped = true;
      return false;
    }
    // Returning before the gap keeps empty lines from following the last problem. A full page with
    // more to come does get the gap after its bottom row.
    if (range.holds_last) return true;
    if (!run.EmptyLines(RowGapOf(operation, down))) {
      stopped = true;
      return false;
    }
  }
  return false;
}

void AnswerSheetPrompt(Context& ctx) {
  Screen& screen = ctx.screen();
  KeyLine(screen, "");
  AnswersBox(ctx, kBoxTop, kBoxLeft, kBoxWidth, kBoxHeight, kBlue, kCyan);
  KeyLine(screen, "   <Esc> - exit");
}

// The answer blocks of every page and the one form feed at the end; false on a give-up.
bool PrintAnswerSheet(Context& ctx, PrintRun& run, Operation operation,
                      std::span<const WorksheetProblem> problems, int across, int down, int pages,
                      int count) {
  for (int p = 1; p <= pages; ++p) {
    // PrintPageHeading returns nothing, so its failure shows only in this outcome; an old value
    // left here would look like a new give-up.
    ctx.errors.error_outcome = outcome::kGoOn;
    PrintPageHeading(ctx, TitleOf(operation), static_cast<int16_t>(p), kHeadingAnswers);
    if (GaveUp(ctx)) return false;
    bool last_printed = false;
    for (int r = 1; r <= down && !last_printed; ++r) {
      RowRange range = RowOf(p, r, across, down, count);
      if (range.size == 0) break;
      // The answer sheet uses the plain dash whatever line type the worksheet had.
      WorksheetRow row = MakeRow(problems, range, across, kLineDash, false);
      if (!run.SendAll(AnswerSheetRowLines(run.position(), row))) return false;
      last_printed = range.holds_last;
    }
    // Looks ahead to the first row of the next page, so the gap goes between two answer blocks and
    // not after the last one. With no problems at all, one heading and the form feed are still
    // printed.
    if (last_printed || RowOf(p + 1, 1, across, down, count).size == 0) break;
    if (!run.EmptyLines(AnswerGap(down))) return false;
  }
  return run.FormFeed();
}

// The worksheet pages, from the "Set Page" codes to the last form feed; false when stopped.
bool PrintSheetPages(Context& ctx, PrintRun& run, Operation operation,
                     std::span<const WorksheetProblem> problems, int across, int down, int pages,
                     int count, LineType line_type) {
  ctx.errors.error_outcome = outcome::kGoOn;
  PutInForce(ctx, ErrorProfile::PrintText);
  for (int p = 1; p <= pages; ++p) {
    if (p == 1) {
      PrinterCodeMenu(ctx, CodeMenuMode::SetPage);
      // Only a give-up while sending codes stops the print. If the installed printer could not be
      // read, the outcome is a different one, and the pages print without codes once it is reset
      // below.
      if (ctx.errors.error_outcome == outcome::kCodeSendGivenUp) return false;
    }
    ctx.errors.error_outcome = outcome::kGoOn;
    PrintPageHeading(ctx, TitleOf(operation), static_cast<int16_t>(p), kHeadingWorksheet);
    if (GaveUp(ctx)) return false;
    // The heading was sent through a PrintRun of its own, so this run's position has to start
    // afresh for the problem rows.
    run.position() = {};
    bool stopped = false;
    bool last = PrintProblemRows(run, operation, problems, p, across, down, count, line_type, false,
                                 stopped);
    // The form feed comes before the test for the last problem, so the final page is ejected too.
    // The loop then ends even if `pages` asks for more.
    if (stopped || !run.FormFeed()) return false;
    if (last) break;
  }
  return true;
}

void PrintWorksheetPages(Context& ctx, Operation operation,
                         std::span<const WorksheetProblem> problems, int across, int down,
                         int pages, int count, LineType line_type) {
  PrintJobScope job(ctx.console.printer, {PrintJobKind::Worksheet, operation, 0});
  PrintRun run(ctx);
  const bool printed =
      PrintSheetPages(ctx, run, operation, problems, across, down, pages, count, line_type);
  // The sheet number is drawn while page 1's heading prints, so the job can be given it only after
  // the pages have run.
  job.SetSheetNumber(ctx.printing.sheet_number);
  if (!printed) return;

  AnswerSheetPrompt(ctx);
  if (ctx.console.WaitKeyAmong({"P", std::string(1, keys::kEsc)}) != "P") {
    // The worksheet itself is complete when the user declines the answers, so the job is ended
    // normally; after a give-up, EndPrintJob is not called. The outcome is still set to
    // kAbandoned, the same value a give-up leaves.
    EndPrintJob(ctx, job);
    ctx.errors.error_outcome = outcome::kAbandoned;
    return;
  }
  if (PrintAnswerSheet(ctx, run, operation, problems, across, down, pages, count)) {
    EndPrintJob(ctx, job);
  }
}

std::string MissedHeading(Context& ctx, int sheet_number) {
  return std::string(kMissedIndent, ' ') + "#" + std::to_string(sheet_number) +
         "  MISSED PROBLEMS   " + ctx.console.Date();
}

void PrintMissedPages(Context& ctx, Operation operation, std::span<const WorksheetProblem> problems,
                      int across, int down, int sheet_number, int count, LineType line_type) {
  PutInForce(ctx, ErrorProfile::PrintGraphic);
  PrintJobScope job(ctx.console.printer,
                    {PrintJobKind::MissedProblems, operation, static_cast<int16_t>(sheet_number)});
  PrintRun run(ctx);
  const std::string heading = MissedHeading(ctx, sheet_number);
  for (int p = 1; p <= kMissedPages; ++p) {
    // Tested before the heading, so an empty list puts nothing on paper. The page limit also cuts
    // long lists: at 4 across and 5 down, problems after the 100th are not printed.
    if (RowOf(p, 1, across, down, count).size == 0) break;
    if (!run.EmptyLines(2) || !run.Line(heading) || !run.EmptyLines(2)) return;
    bool stopped = false;
    bool last = PrintProblemRows(run, operation, problems, p, across, down, count, line_type, true,
                                 stopped);
    if (stopped || !run.FormFeed()) return;
    if (last) break;
  }
  EndPrintJob(ctx, job);
}

// The layout kept within what the layout rules handle, and the problems counted.
struct Clamped {
  int across = 1, down = 1, count = 0;
};
// At least 1 across and 1 down keeps RowOf moving forward, and taking the count from the span
// keeps its slices inside the problems. The number of pages is not clamped.
Clamped ClampedInputs(Operation operation, std::span<const WorksheetProblem> problems,
                      const SheetLayout& layout) {
  const int max_down = operation == Operation::kDivide ? 12 : 10;
  return {std::clamp(layout.across, 1, 10), std::clamp(layout.down, 1, max_down),
          static_cast<int>(problems.size())};
}

// The progress display inside the title box, and the key line it clears.
void ShowProgress(Context& ctx, int page) {
  Screen& screen = ctx.screen();
  KeyLine(screen, "", kCyan, kBlue);
  // In the box at row 18, column 6, the title and "<P> - print" lie within columns 10 to 20. These
  // texts cover columns 10 to 23 and 8 to 23, so their blanks are needed to wipe out the prompt.
  PrintAt(screen, 19, 10, "Downloading to", kBlack, kCyan);
  PrintAt(screen, 20, 8, "    printer     ", kBlack, kCyan);
  PrintAt(screen, 21, 9, "   Page ", kBlack, kCyan);
  screen.SetColor(kBlue, kCyan);
  // PrintNumber is given no position: the number follows the "Page" text just printed, so nothing
  // may move the cursor in between.
  screen.PrintNumber(page);
}

void TitleBox(Context& ctx, std::string_view title, int top, int left, int width, int height,
              int fg, int bg) {
  FramedBox(ctx, top, left, width, height, fg, bg);
  PrintAt(ctx.screen(), top + 1, left + 5, title, kBlue, bg);
  PrintAt(ctx.screen(), top + 2, left + 4, "<P> - print", kBlack, bg);
}

}  // namespace

std::vector<WorksheetProblem> WorksheetProblemsOf(const ProblemList& list, int count) {
  // Entry 0 is not a problem: a list of size 11 gives at most 10, and entry 1 becomes problems[0].
  count = std::clamp(count, 0, static_cast<int>(list.size()) - 1);
  std::vector<WorksheetProblem> problems;
  problems.reserve(count);
  for (int n = 1; n <= count; ++n) {
    const Problem& p = list[n];
    // A missing sign counts as addition, both for the printed sign and for the answer worked out
    // from it.
    char sign = p.sign.empty() ? '+' : p.sign[0];
    problems.push_back({p.upper, p.lower, sign, ExactAnswer(p.upper, p.lower, sign)});
  }
  return problems;
}

void PrintWorksheet(Context& ctx, Operation operation, std::span<const WorksheetProblem> problems,
                    const SheetLayout& layout, int pages) {
  const Clamped c = ClampedInputs(operation, problems, layout);
  PrintWorksheetPages(ctx, operation, problems, c.across, c.down, pages, c.count, layout.line_type);
}

void PrintMissedProblems(Context& ctx, Operation operation,
                         std::span<const WorksheetProblem> problems, const SheetLayout& layout,
                         int sheet_number) {
  const Clamped c = ClampedInputs(operation, problems, layout);
  PrintMissedPages(ctx, operation, problems, c.across, c.down, sheet_number, c.count,
                   layout.line_type);
}

bool PrintWorksheetPagesOnly(Context& ctx, Operation operation,
                             std::span<const WorksheetProblem> problems, const SheetLayout& layout,
                             int pages) {
  const Clamped c = ClampedInputs(operation, problems, layout);
  PrintRun run(ctx);
  return PrintSheetPages(ctx, run, operation, problems, c.across, c.down, pages, c.count,
                         layout.line_type);
}

bool PrintAnswerSheetOnly(Context& ctx, Operation operation,
                          std::span<const WorksheetProblem> problems, const SheetLayout& layout,
                          int pages) {
  const Clamped c = ClampedInputs(operation, problems, layout);
  // No number is drawn for an answer sheet, so ctx.printing.sheet_number must already hold that of
  // the matching worksheet.
  PutInForce(ctx, ErrorProfile::PrintText);
  PrintRun run(ctx);
  return PrintAnswerSheet(ctx, run, operation, problems, c.across, c.down, pages, c.count);
}

bool PrintPupilMissedSheet(Context& ctx, std::string_view name, Operation operation,
                           std::span<const WorksheetProblem> problems, const SheetLayout& layout,
                           int sheet_number, bool with_answers) {
  const Clamped c = ClampedInputs(operation, problems, layout);
  // Cutting the count to one page makes the last row that fits hold the last problem. At 4 across
  // and 5 down, 23 problems become 20, and row 5 ends the sheet without a gap after it.
  const int count = std::min(c.count, c.across * c.down);
  PutInForce(ctx, ErrorProfile::PrintGraphic);
  PrintRun run(ctx);
  const std::string indent(kMissedIndent, ' ');
  // The name takes the place of one empty line, so the problems start after five lines, just as on
  // the pages of PrintMissedPages.
  if (!run.EmptyLines(1) || !run.Line(indent + std::string(name)) ||
      !run.Line(MissedHeading(ctx, sheet_number)) || !run.EmptyLines(2)) {
    return false;
  }
  if (count == 0) return run.Line(indent + "No missed problems") && run.FormFeed();
  bool stopped = false;
  PrintProblemRows(run, operation, problems, 1, c.across, c.down, count, layout.line_type,
                   with_answers, stopped);
  return !stopped && run.FormFeed();
}

void PrintPageHeading(Context& ctx, std::string_view title, int16_t page, int16_t kind) {
  PutInForce(ctx, ErrorProfile::PrintText);
  ctx.console.Randomize();
  PrintingState& state = ctx.printing;
  // Only the first worksheet page fetches the header and draws a number; doing so on later pages
  // would give one sheet several numbers.
  if (kind == kHeadingWorksheet && page == 1) {
    HeaderEditor(ctx, state.run_header, HeaderMode::ActiveHeader);
    // HeaderEditor works under the Quiet profile here, so PrintText is put back before anything is
    // printed.
    PutInForce(ctx, ErrorProfile::PrintText);
    // A random value from 0 up to but not including 1 gives a three-digit number from 100 to 999;
    // 0.5 gives 550.
    state.sheet_number = static_cast<int16_t>(std::floor(ctx.console.Random() * 900) + 100);
  }
  // A blank header still prints as a line of its own, so the heading keeps its height and the
  // problems stay in place.
  const std::string header = state.run_header == BlankHeader() ? "" : state.run_header;
  const std::string page_text = std::to_string(state.sheet_number) + "-" + std::to_string(page);

  PrintRun run(ctx);
  if (!run.Line("")) return;
  ShowProgress(ctx, page);
  if (kind == kHeadingWorksheet) {
    if (!run.Line("") || !run.Line("      " + header) || !run.Line("      " + page_text)) return;
  } else {
    if (!run.Line("") ||
        !run.Line("      ANSWER SHEET  " + page_text + "  " + std::string(title))) {
      return;
    }
  }
  // The result can be ignored because callers learn of a give-up from error_outcome.
  run.Line("");
}

void WorksheetsBox(Context& ctx, int top, int left, int width, int height, int fg, int bg) {
  TitleBox(ctx, "WORKSHEETS", top, left, width, height, fg, bg);
}

void AnswersBox(Context& ctx, int top, int left, int width, int height, int fg, int bg) {
  TitleBox(ctx, " ANSWERS ", top, left, width, height, fg, bg);
}

}  // namespace qd
