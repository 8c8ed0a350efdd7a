// The geometry of printed worksheets: column pitch, row and answer gaps, the division line types,
// and the printer text of one row of problems in each layout. Pure functions: what they return
// is the exact byte stream the printer gets.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "printing/print_worksheet.h"

namespace qd {

// Printer columns given to each problem column, by problems across (1..10).
int ColumnPitch(int across);
// The printer column of the last digit of both numbers of problem column `column` (1-based).
int RightEdge(int across, int column);
// Empty lines after each row of problems, and between two answer blocks, by rows down (1..12).
int RowGap(int down);
int AnswerGap(int down);

// How a division line is printed: the separator between divisor and dividend, and how many
// columns the bar over the dividend reaches left of the dividend's first digit.
struct DivisionStyle {
  std::string_view separator;
  int bar_lead = 0;
};
DivisionStyle DivisionStyleOf(DivisionLine line);

// The digits of a number: its text without the leading blank (a minus sign counts as a digit).
std::string PrintedDigits(int32_t value);
// A number as the printer shows it: a blank or minus sign, the digits, one trailing blank.
std::string NumberForm(int32_t value);

// The printer's print position while a page is built. Columns count from 1 at the left margin.
// A tab to a column the position has already passed first ends the line.
class PrinterText {
 public:
  void Tab(int column);
  void Put(std::string_view text);
  void Blanks(int count) { Put(std::string(count > 0 ? count : 0, ' ')); }
  void EndLine();
  // The bytes put since the last Take: one printer line, sent as one guarded step.
  std::string Take();
  int Column() const { return column_; }

 private:
  std::string pending_;
  int column_ = 1;
};

// One row of problems as it is printed: the problems in it (1..across of them), whether it holds
// the last problem of the print (then no line of the row is ended, so whatever follows comes right
// behind the last printed character), and the answer lines of print mode 2.
struct WorksheetRow {
  std::span<const WorksheetProblem> problems;
  int across = 1;
  bool holds_last = false;
  LineType line_type = kLineDash;
  bool with_answers = false;
};

// The printer lines of one row: first numbers, signs and second numbers, answer lines and (with
// answers) the answers, for operations 1, 2, 3 and 5. A row given a division line draws the
// plain dash.
std::vector<std::string> VerticalRowLines(PrinterText& position, const WorksheetRow& row);
// The printer lines of one division row: (with answers) the quotients, the bars, the problems.
// A row given an answer line is written as the default division line.
std::vector<std::string> DivisionRowLines(PrinterText& position, const WorksheetRow& row);
// The one answer-sheet line of a row: each answer ending two columns left of the right edge.
std::vector<std::string> AnswerSheetRowLines(PrinterText& position, const WorksheetRow& row);

}  // namespace qd
