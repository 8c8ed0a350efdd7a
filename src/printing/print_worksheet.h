// Putting problems on paper: worksheets with their answer sheets, and the drill's missed
// problems with their answers. Every line is plain printer text placed with
// blanks and tabs; each page and each answer sheet ends with one form feed.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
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

// Line types: for operations 1, 2, 3, 5 the code-page-437 byte of the answer line; for division
// 1..6 (separator and bar, see worksheet_layout.h).
inline constexpr int16_t kLineDash = 45;       // "-"
inline constexpr int16_t kLineUnderline = 95;  // "_"
inline constexpr int16_t kLineSolid = 196;     // solid horizontal line
inline constexpr int16_t kLineShade = 176;     // light shade
inline constexpr int16_t kDivisionLineDefault = 5;

// How the problems stand on a page: `across` in a row (1..10), `down` rows a page (1..10,
// division 1..12; kept within those), under the answer line of `line_type`.
struct SheetLayout {
  int across = 1;
  int down = 1;
  int16_t line_type = kLineDash;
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
