/*
 * Lays out rows of worksheet problems as printer bytes, one string for each printed line. The row
 * functions work out columns from RightEdge and pass a callback to RowLine, which runs it for each
 * problem and takes the bytes. PrinterText carries the print column from one line to the next, so
 * the same object has to be used in printing order.
 */
#include "printing/worksheet_layout.h"

#include <algorithm>
#include <array>
#include <variant>

namespace qd {
namespace {

// Index 0 is unused: across and down count from 1.
constexpr std::array<int, 11> kColumnPitch{0, 36, 24, 20, 16, 14, 12, 10, 9, 8, 7};
// Indexed by the problems down a page, 1 to 12; index 0 is only a filler here as well.
constexpr std::array<int, 13> kRowGap{0, 17, 17, 17, 12, 9, 7, 5, 4, 3, 3, 2, 2};
constexpr std::array<int, 13> kAnswerGap{0, 0, 0, 0, 0, 0, 0, 0, 0, 9, 8, 7, 6};

// A variant holding a division line gives the dash instead of throwing.
AnswerLine AnswerLineOf(LineType line_type) {
  const AnswerLine* line = std::get_if<AnswerLine>(&line_type);
  return line ? *line : AnswerLine::kDash;
}

DivisionLine DivisionLineOf(LineType line_type) {
  const DivisionLine* line = std::get_if<DivisionLine>(&line_type);
  return line ? *line : DivisionLine::kBracket;
}

// Counts the minus sign too: -12 is 3 wide.
int Width(int32_t value) { return static_cast<int>(PrintedDigits(value).size()); }

// Tab so that a number printed in its number form ends its last digit at `right`.
void TabForNumberEndingAt(PrinterText& position, int right, int32_t value) {
  // The number form of a negative value has no leading blank, so its sign takes that place.
  position.Tab(right - Width(value) + (value < 0 ? 1 : 0));
}

// Runs `print_column` for the row's columns and ends the line unless the row holds the last
// problem; returns the bytes of that printer line.
template <typename PrintColumn>
std::string RowLine(PrinterText& position, const WorksheetRow& row, PrintColumn print_column) {
  for (size_t i = 0; i < row.problems.size(); ++i) {
    print_column(static_cast<int>(i) + 1, row.problems[i]);
  }
  // Without this line end the column stays where it is, and the next line's first Tab, going back
  // left, puts the CR LF in front of its own text.
  if (!row.holds_last) position.EndLine();
  return position.Take();
}

}  // namespace

int ColumnPitch(int across) { return kColumnPitch[std::clamp(across, 1, 10)]; }

// Two across gives columns ending at 28 and 52. For 1 to 10 across, the last edge is never beyond
// 76.
int RightEdge(int across, int column) { return ColumnPitch(across) * column + 4; }

int RowGap(int down) { return kRowGap[std::clamp(down, 1, 12)]; }

int AnswerGap(int down) { return kAnswerGap[std::clamp(down, 1, 12)]; }

DivisionStyle DivisionStyleOf(DivisionLine line) {
  switch (line) {
    case DivisionLine::kSpacedSlash:
      return {" / ", 1};
    case DivisionLine::kSlash:
      return {" /", 0};
    case DivisionLine::kBareSlash:
      return {"/", 0};
    case DivisionLine::kSpacedBracket:
      return {" ) ", 2};
    case DivisionLine::kBracket:
      return {" )", 1};
    case DivisionLine::kBareBracket:
      return {")", 1};
  }
  // Recurses once at most, since kBracket has its own case.
  return DivisionStyleOf(DivisionLine::kBracket);  // no line of the menu's: the default
}

std::string PrintedDigits(int32_t value) { return std::to_string(value); }

std::string NumberForm(int32_t value) {
  return (value < 0 ? "" : " ") + PrintedDigits(value) + " ";
}

void PrinterText::Tab(int column) {
  column = std::max(column, 1);  // numbers too wide for their column start at the margin
  // A printer cannot go back, so a column already passed is reached on a new line: Tab(5) at
  // column 9 gives CR LF and 4 blanks.
  if (column_ > column) EndLine();
  if (column_ < column) Put(std::string(column - column_, ' '));
}

void PrinterText::Put(std::string_view text) {
  pending_ += text;
  // Counts every character as one column, so line breaks must go through EndLine.
  column_ += static_cast<int>(text.size());
}

void PrinterText::EndLine() {
  pending_ += "\r\n";
  column_ = 1;
}

std::string PrinterText::Take() {
  std::string bytes;
  // Only the bytes are handed over; `column_` stays, because the next Tab depends on it.
  bytes.swap(pending_);
  return bytes;
}

// Lines the digits up at the right edge. One across has its edge at 40: for 12 + 5 the wider
// number has 2 digits, so the sign goes to column 37, the 5 to 40, the answer line to 38 through
// 40 and the answer 17 to 39 and 40.
std::vector<std::string> VerticalRowLines(PrinterText& position, const WorksheetRow& row) {
  auto right = [&](int c) { return RightEdge(row.across, c); };
  auto wider = [](const WorksheetProblem& p) { return std::max(Width(p.upper), Width(p.lower)); };
  std::vector<std::string> lines;
  lines.push_back(RowLine(position, row, [&](int c, const WorksheetProblem& p) {
    TabForNumberEndingAt(position, right(c), p.upper);
    position.Put(NumberForm(p.upper));
  }));
  lines.push_back(RowLine(position, row, [&](int c, const WorksheetProblem& p) {
    int m = wider(p);
    position.Tab(right(c) - m - 1);
    position.Put(std::string(1, p.sign));
    // A negative number has no leading blank in its number form, so one more is added here to keep
    // the last digit in place.
    position.Blanks(m - Width(p.lower) + (p.lower < 0 ? 1 : 0));
    position.Put(NumberForm(p.lower));
  }));
  // The enum's value is itself the character printed.
  const char line_char = static_cast<char>(AnswerLineOf(row.line_type));
  lines.push_back(RowLine(position, row, [&](int c, const WorksheetProblem& p) {
    int m = wider(p);
    position.Tab(right(c) - m);
    position.Put(std::string(m + 1, line_char));
  }));
  if (row.with_answers) {
    lines.push_back(RowLine(position, row, [&](int c, const WorksheetProblem& p) {
      position.Tab(right(c) - Width(p.answer) + 1);
      position.Put(PrintedDigits(p.answer));
    }));
  }
  return lines;
}

// The answer comes first because it stands above the bar. With the edge at 40, 84 divided by 7 in
// the " )" style puts 7 at column 35, the bracket at 37 and 84 at 38 and 39. The bar is 2 + 1 wide
// and covers 37 to 39, and the answer 12 sits right above the 84.
std::vector<std::string> DivisionRowLines(PrinterText& position, const WorksheetRow& row) {
  auto right = [&](int c) { return RightEdge(row.across, c); };
  const DivisionStyle style = DivisionStyleOf(DivisionLineOf(row.line_type));
  std::vector<std::string> lines;
  if (row.with_answers) {
    lines.push_back(RowLine(position, row, [&](int c, const WorksheetProblem& p) {
      position.Tab(right(c) - Width(p.answer));
      position.Put(PrintedDigits(p.answer));
    }));
  }
  lines.push_back(RowLine(position, row, [&](int c, const WorksheetProblem& p) {
    int bar = Width(p.upper) + style.bar_lead;
    position.Tab(right(c) - bar);
    position.Put(std::string(bar, '_'));
  }));
  lines.push_back(RowLine(position, row, [&](int c, const WorksheetProblem& p) {
    int width = Width(p.lower) + static_cast<int>(style.separator.size()) + Width(p.upper);
    position.Tab(right(c) - width);
    position.Put(PrintedDigits(p.lower));
    position.Put(style.separator);
    position.Put(PrintedDigits(p.upper));
  }));
  return lines;
}

// Answers end two columns before the right edge: with the edge at 40, 12 takes columns 37 and 38.
std::vector<std::string> AnswerSheetRowLines(PrinterText& position, const WorksheetRow& row) {
  return {RowLine(position, row, [&](int c, const WorksheetProblem& p) {
    position.Tab(RightEdge(row.across, c) - Width(p.answer) - 1);
    position.Put(PrintedDigits(p.answer));
  })};
}

}  // namespace qd
