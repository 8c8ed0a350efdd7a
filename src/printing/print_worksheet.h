// Putting problems on paper: worksheets with their answer sheets, and the drill's missed
// problems with their answers. Every line is plain printer text placed with
// blanks and tabs; each page and each answer sheet ends with one form feed.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <variant>
#include <vector>

#include "generator/problem.h"
#include "model/operation.h"

namespace qd {

struct Context;

// One problem as it is printed. `upper` is the top number (the dividend of a division), `lower`
// the bottom number (the divisor); `sign` is '+', '-', 'x' or '/'. `answer` is filled in by the
// caller (see ExactAnswer in generator/problem.h) and is wide enough for any product of two 16-bit
// numbers.
struct WorksheetProblem {
  int16_t upper = 0;
  int16_t lower = 0;
  char sign = '+';
  int32_t answer = 0;
};

// The answer line under the problems of addition, subtraction, multiplication and variety: the
// code-page-437 character it is drawn with.
enum class AnswerLine : uint8_t {
  kDash = '-',  // the plain line
  kUnderline = '_',
  kSolid = 0xC4,  // solid horizontal line, for dot-matrix printers
  kShade = 0xB0,  // light shade, for laser printers
};

// How a division problem is written, pictured with d for the divisor and dd for the dividend:
// the separator between them and how far the bar over the dividend reaches (worksheet_layout.h).
// Numbered as the division line type menu lists them.
enum class DivisionLine : uint8_t {
  kSpacedSlash = 1,    // d / dd
  kSlash = 2,          // d /dd
  kBareSlash = 3,      // d/dd
  kSpacedBracket = 4,  // d ) dd
  kBracket = 5,        // d )dd
  kBareBracket = 6,    // d)dd
};

// A worksheet's line type: an answer line, or for division a division line.
using LineType = std::variant<AnswerLine, DivisionLine>;
inline constexpr LineType kLineDash = AnswerLine::kDash;
inline constexpr LineType kDivisionLineDefault = DivisionLine::kBracket;

// The line type a worksheet of `operation` starts with: the plain dash, for division the bracket.
constexpr LineType DefaultLineType(Operation operation) {
  return operation == Operation::kDivide ? kDivisionLineDefault : kLineDash;
}

// How the problems stand on a page: `across` in a row (1..10), `down` rows a page (1..10,
// division 1..12; kept within those), with lines of `line_type`.
struct SheetLayout {
  int across = 1;
  int down = 1;
  LineType line_type = kLineDash;
};

// Prints the problems (problems[0] is problem 1) of `operation` as a worksheet of `pages` pages
// (the worksheet options): sends the installed printer's "Set Page" codes, prints the pages with
// headings and progress on the screen, then shows the " ANSWERS " box and waits for P (answer
// sheet with the same sheet number) or Esc. Works under the PrintText profile.
//
// A give-up on an error screen stops the print at once (no form feed follows). ErrorOutcome is
// left as the last step set it; callers need not read it.
void PrintWorksheet(Context& ctx, Operation operation, std::span<const WorksheetProblem> problems,
                    const SheetLayout& layout, int pages);

// Prints a drill's missed problems on sheet `sheet_number`: up to 5 pages headed
// "#<sheet>  MISSED PROBLEMS   <date>", the answers printed under each problem; no codes, no
// progress, no answer sheet. Works under the PrintGraphic profile, so it suits the graphic drill
// screens. A give-up stops it as it stops a worksheet.
void PrintMissedProblems(Context& ctx, Operation operation,
                         std::span<const WorksheetProblem> problems, const SheetLayout& layout,
                         int sheet_number);

// A class set's pieces, each exactly as a worksheet prints but without the answer-sheet prompt
// and without marking a print job: one sheet's worksheet pages ("Set Page" codes first; the sheet
// number drawn is left in ctx.printing.sheet_number), and later its answer sheet under the sheet
// number in ctx.printing.sheet_number. False when the user gave up on an error screen.
bool PrintWorksheetPagesOnly(Context& ctx, Operation operation,
                             std::span<const WorksheetProblem> problems, const SheetLayout& layout,
                             int pages);
bool PrintAnswerSheetOnly(Context& ctx, Operation operation,
                          std::span<const WorksheetProblem> problems, const SheetLayout& layout,
                          int pages);

// One pupil's sheet of missed problems, as the class hub prints it for a teacher: the pupil's
// `name` (printer text) over the missed problems' heading "#<sheet_number>  MISSED PROBLEMS
// <date>", then as many of the problems as one page of the layout holds, laid out as the
// missed problems print, with or without the answers under each problem ("No missed problems"
// when there are none); one form feed. No job marks. False when the user gave up on an error
// screen.
bool PrintPupilMissedSheet(Context& ctx, std::string_view name, Operation operation,
                           std::span<const WorksheetProblem> problems, const SheetLayout& layout,
                           int sheet_number, bool with_answers);

// Entries 1..count of a ProblemList as printed problems, with their answers.
std::vector<WorksheetProblem> WorksheetProblemsOf(const ProblemList& list, int count);

// The heading of worksheet page `page` (kind 1) or of its answer block (kind 2, naming `title`),
// with the progress display in the title box at rows 19..21. The caller sets ErrorOutcome to 0
// first; 1 afterwards means the user gave up and printing must stop.
void PrintPageHeading(Context& ctx, std::string_view title, int16_t page, int16_t kind);

// The title boxes of the print prompts: FramedBox in fg on bg, the title at (top+1, left+5) in
// colour 1 ("WORKSHEETS" / " ANSWERS ") and "<P> - print" at (top+2, left+4) in colour 0.
void WorksheetsBox(Context& ctx, int top, int left, int width, int height, int fg, int bg);
void AnswersBox(Context& ctx, int top, int left, int width, int height, int fg, int bg);

}  // namespace qd
