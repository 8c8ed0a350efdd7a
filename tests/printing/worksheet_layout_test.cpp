#include "printing/worksheet_layout.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "support/case_name.h"

namespace qd {
namespace {

// The printer lines of a byte stream, split at CR LF (the last piece may lack its line end).
std::vector<std::string> Lines(const std::vector<std::string>& chunks) {
  std::string all = std::accumulate(chunks.begin(), chunks.end(), std::string());
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = all.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(all.substr(start, end - start));
  }
  lines.push_back(all.substr(start));
  return lines;
}

// The text of printer columns first..last (1-based) of a line, blanks beyond its end.
std::string Columns(const std::string& line, int first, int last) {
  std::string padded = line + std::string(120, ' ');
  return padded.substr(first - 1, last - first + 1);
}

TEST(ColumnPitch, NarrowsAsMoreGoAcrossAndKeepsEveryColumnOnTheLine) {
  for (int across = 1; across <= 10; ++across) {
    EXPECT_GE(ColumnPitch(across), 7) << "ten across, the narrowest, are 7 apart; " << across;
    if (across > 1) {
      EXPECT_LT(ColumnPitch(across), ColumnPitch(across - 1)) << "across " << across;
    }
    for (int column = 2; column <= across; ++column) {
      EXPECT_EQ(RightEdge(across, column) - RightEdge(across, column - 1), ColumnPitch(across))
          << "columns of " << across << " across stand one pitch apart";
    }
    EXPECT_EQ(RightEdge(across, 1), ColumnPitch(across) + 4) << "a margin of 4 before column 1";
    EXPECT_LE(RightEdge(across, across), 76) << "the last of " << across << " across";
  }
}

// A row takes 3 lines and its gap; the page has 5 lines of heading. The gap is the widest that
// still fits 65 lines, up to 17; only blocks of 9 rows or more get an answer gap.
TEST(RowGap, GivesEachDownItsGaps) {
  for (int down = 1; down <= 12; ++down) {
    const bool wider_overflows = 5 + down * (3 + RowGap(down) + 1) > 65;
    EXPECT_TRUE(RowGap(down) == 17 || wider_overflows)
        << "a wider gap still fits " << down << " down";
    EXPECT_LE(RowGap(down), 17) << "down " << down;
    if (down > 1) {
      EXPECT_LE(RowGap(down), RowGap(down - 1)) << "down " << down;
    }
    if (down <= 8) {
      EXPECT_EQ(AnswerGap(down), 0) << "down " << down;
    }
  }
}

TEST(RowGap, KeepsEveryFullPageWithin65Lines) {
  for (int down = 1; down <= 10; ++down) {
    EXPECT_LE(5 + down * (3 + RowGap(down)), 65) << "vertical page with " << down << " rows";
  }
  for (int down = 1; down <= 12; ++down) {
    EXPECT_LE(5 + down * (2 + RowGap(down) + 1), 65) << "division page with " << down << " rows";
  }
}

TEST(AnswerGap, MakesBlocksOf9To12RowsTake22Lines) {
  for (int down = 9; down <= 12; ++down) {
    EXPECT_EQ(4 + down + AnswerGap(down), 22) << "answer block of " << down << " rows";
  }
}

TEST(VerticalRow, Places123Over5AtTheRightEdgeOfTenAcross) {
  // Given a full row of 10 across whose first problem is 123 + 5
  std::vector<WorksheetProblem> problems(10, {7, 2, '+', 9});
  problems[0] = {123, 5, '+', 128};
  PrinterText position;
  WorksheetRow row{problems, 10, false, kLineDash, false};

  // When it is laid out
  auto lines = Lines(VerticalRowLines(position, row));

  // Then column 1 (right edge 11) holds 123 in 9..11, the sign in 7, 5 in 11, the line in 8..11
  ASSERT_EQ(lines.size(), 4u) << "three ended lines and nothing behind them";
  EXPECT_EQ(Columns(lines[0], 1, 12), "        123 ");
  EXPECT_EQ(Columns(lines[1], 1, 12), "      +   5 ");
  EXPECT_EQ(Columns(lines[2], 1, 12), "       ---- ");
  EXPECT_EQ(lines[3], "");
  // and column 10 (right edge 74) holds the single digits at 74, the sign two columns left
  EXPECT_EQ(Columns(lines[0], 72, 75), "  7 ");
  EXPECT_EQ(Columns(lines[1], 72, 75), "+ 2 ");
  EXPECT_EQ(Columns(lines[2], 72, 75), " -- ");
}

TEST(VerticalRow, PrintsEachProblemsOwnSignAndTheLineTypeByte) {
  std::vector<WorksheetProblem> problems{{12, 3, '-', 9}, {4, 6, 'x', 24}};
  PrinterText position;
  WorksheetRow row{problems, 2, false, AnswerLine::kSolid, false};
  auto lines = Lines(VerticalRowLines(position, row));
  // Right edges 28 and 52 at 2 across.
  EXPECT_EQ(Columns(lines[1], 25, 28), "-  3");
  EXPECT_EQ(Columns(lines[1], 50, 52), "x 6");
  EXPECT_EQ(Columns(lines[2], 26, 28), "\xC4\xC4\xC4");
  EXPECT_EQ(Columns(lines[2], 51, 52), "\xC4\xC4");
}

TEST(VerticalRow, WithAnswersEndsEachAnswerAtTheRightEdge) {
  std::vector<WorksheetProblem> problems{{99, 1, '+', 100}, {5, 4, '+', 9}};
  PrinterText position;
  WorksheetRow row{problems, 10, false, kLineDash, true};
  auto lines = Lines(VerticalRowLines(position, row));
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(Columns(lines[3], 1, 18), "        100      9");
}

TEST(VerticalRow, HoldingTheLastProblemEndsNoLine) {
  // Given the last row of a print with one problem at 4 across (right edge 20)
  std::vector<WorksheetProblem> problems{{25, 7, '+', 32}};
  PrinterText position;
  WorksheetRow row{problems, 4, true, kLineDash, false};
  // When it is laid out, each later line starts a new line through its tab, the last one not ended
  std::string all;
  for (const auto& chunk : VerticalRowLines(position, row)) all += chunk;
  EXPECT_EQ(all, std::string(17, ' ') + " 25 \r\n" + std::string(16, ' ') + "+  7 \r\n" +
                     std::string(17, ' ') + "---");
}

struct DivisionCase {
  LineType line_type;
  const char* name;
  std::string problem_line;  // columns 30..40
  std::string bar_line;      // columns 30..40
};

class DivisionRow : public testing::TestWithParam<DivisionCase> {};

TEST_P(DivisionRow, Places144Over12ForEachLineType) {
  // Given 144 divided by 12 at 1 across (right edge 40)
  std::vector<WorksheetProblem> problems{{144, 12, '/', 12}};
  PrinterText position;
  WorksheetRow row{problems, 1, false, GetParam().line_type, false};
  auto lines = Lines(DivisionRowLines(position, row));
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(Columns(lines[0], 30, 40), GetParam().bar_line) << "bar line";
  EXPECT_EQ(Columns(lines[1], 30, 40), GetParam().problem_line) << "problem line";
}

INSTANTIATE_TEST_SUITE_P(
    EveryLineType, DivisionRow,
    testing::Values(
        DivisionCase{DivisionLine::kSpacedSlash, "SpacedSlash", "  12 / 144 ", "      ____ "},
        DivisionCase{DivisionLine::kSlash, "Slash", "   12 /144 ", "       ___ "},
        DivisionCase{DivisionLine::kBareSlash, "BareSlash", "    12/144 ", "       ___ "},
        DivisionCase{DivisionLine::kSpacedBracket, "SpacedBracket", "  12 ) 144 ", "     _____ "},
        DivisionCase{DivisionLine::kBracket, "Bracket", "   12 )144 ", "      ____ "},
        DivisionCase{DivisionLine::kBareBracket, "BareBracket", "    12)144 ", "      ____ "},
        // an answer line is no division line: the default is printed
        DivisionCase{AnswerLine::kUnderline, "AnswerLine", "   12 )144 ", "      ____ "}),
    test::NumberedCaseName([](const DivisionCase& c) { return c.name; }));

TEST(DivisionRowWithAnswers, EndsTheQuotientOverTheDividendsLastDigit) {
  std::vector<WorksheetProblem> problems{{144, 12, '/', 12}, {81, 9, '/', 9}};
  PrinterText position;
  WorksheetRow row{problems, 10, false, kDivisionLineDefault, true};
  auto lines = Lines(DivisionRowLines(position, row));
  ASSERT_EQ(lines.size(), 4u);
  // Right edges 11 and 18: quotients end at 10 and 17, over the dividends' last digits.
  EXPECT_EQ(Columns(lines[0], 1, 18), "        12      9 ");
  EXPECT_EQ(Columns(lines[2], 1, 18), "   12 )144  9 )81 ");
}

TEST(PrinterText, TabsToColumnsAndEndsTheLineOnlyWhenThePositionIsPast) {
  PrinterText position;
  position.Tab(-4);  // a number wider than its column: at the margin, no empty line before it
  position.Put("123456");
  position.Tab(7);
  position.Put("x");
  position.Tab(3);
  position.Put("y");
  EXPECT_EQ(position.Take(), "123456x\r\n  y");
  EXPECT_EQ(position.Column(), 4);
}

TEST(AnswerSheetRow, EndsEachAnswerTwoColumnsLeftOfTheRightEdge) {
  std::vector<WorksheetProblem> problems{{6, 7, 'x', 42}, {1, 1, '+', 2}, {9, 9, 'x', 81}};
  PrinterText position;
  WorksheetRow row{problems, 3, true, kLineDash, false};
  auto lines = Lines(AnswerSheetRowLines(position, row));
  // Right edges 24, 44, 64: answers end at 22, 42, 62; the last row ends no line.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0],
            std::string(20, ' ') + "42" + std::string(19, ' ') + "2" + std::string(18, ' ') + "81");
}

}  // namespace
}  // namespace qd
