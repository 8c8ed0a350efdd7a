/*
 * Prints worksheets, answer sheets and missed-problem sheets in a headless session and compares
 * the captured printer bytes. A test sets up keys and files, runs the print inside the session,
 * then cuts the stream at form feeds into sheets and at line ends into lines. Printer faults are
 * injected as well, to check both giving up and recovering. The outcome of a run is left in the
 * session's error_outcome, which is read after the run.
 */
#include "printing/print_worksheet.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "printing/header_file.h"
#include "printing/worksheet_layout.h"
#include "support/headless_session.h"

namespace qd {
namespace {

using test::HeadlessSession;

// Problems 1..count: (10 + n) + (n mod 9 + 1).
std::vector<WorksheetProblem> Additions(int count) {
  std::vector<WorksheetProblem> problems;
  for (int n = 1; n <= count; ++n) {
    // The lower number runs from 1 to 9. Problem 25 is 35 + 8, since 25 mod 9 is 7; problem 200 is
    // 210 + 3.
    auto upper = static_cast<int16_t>(10 + n), lower = static_cast<int16_t>(n % 9 + 1);
    problems.push_back({upper, lower, '+', ExactAnswer(upper, lower, '+')});
  }
  return problems;
}

// Cuts at CR LF pairs only, so a form feed stays inside its line. The piece behind the last line
// end is kept even when empty: text with n line ends gives n + 1 pieces, and empty text gives one
// empty piece. Callers subtract that extra piece when they count printed lines.
std::vector<std::string> SplitLines(const std::string& bytes) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(bytes.substr(start, end - start));
  }
  lines.push_back(bytes.substr(start));  // what follows the last line end
  return lines;
}

// The printed stream cut at its form feeds.
std::vector<std::string> Sheets(const std::string& bytes) {
  // As with lines, a stream that ends with a form feed yields a final empty piece, so four
  // finished pages count as five sheets.
  std::vector<std::string> sheets;
  size_t start = 0;
  for (size_t ff; (ff = bytes.find('\f', start)) != std::string::npos; start = ff + 1) {
    sheets.push_back(bytes.substr(start, ff - start));
  }
  sheets.push_back(bytes.substr(start));
  return sheets;
}

// Hides the three-digit sheet number but keeps the page digit, so 417-2 becomes ###-2. Two runs
// can then be compared byte for byte even when their sheet numbers differ.
std::string MaskSheetNumbers(const std::string& bytes) {
  return std::regex_replace(bytes, std::regex("[1-9][0-9][0-9]-([0-9])"), "###-$1");
}

void PrintAdditions(HeadlessSession& s, int count, int across, int down, int pages,
                    LineType line_type = kLineDash) {
  auto problems = Additions(count);
  s.Run([&](Context& ctx) {
    PrintWorksheet(ctx, Operation::kAdd, problems, {across, down, line_type}, pages);
  });
}

// With 8 problems a page, 25 problems fill three pages and leave one for the fourth. The last page
// must drop its row gap and final line end, because the form feed already ends the page.
TEST(PrintWorksheet, EndsTheLastPageRightBehindItsLastProblem) {
  // Given 25 problems, 4 across, 2 down, on 4 pages, and Esc at the answer-sheet prompt
  HeadlessSession s("<Esc>");
  PrintAdditions(s, 25, 4, 2, 4);
  auto sheets = Sheets(s.PrinterBytes());
  ASSERT_EQ(sheets.size(), 5u) << "four pages, each ended by a form feed, nothing after";
  EXPECT_EQ(sheets[4], "");
  // Then a full page is 5 heading lines and 2 rows of 3 lines, each followed by RowGap (17)
  auto full = SplitLines(sheets[0]);
  // That is 45 printed lines plus the empty piece behind the last line end.
  EXPECT_EQ(full.size(), 5u + 2 * (3 + 17) + 1) << "the page ends with a line end";
  // and page 4 holds one problem (25 = 35 + 7): its lines, no RowGap, the form feed right behind
  auto last = SplitLines(sheets[3]);
  // Five heading lines and the three lines of one problem, with no empty piece because no line end
  // follows.
  ASSERT_EQ(last.size(), 8u);
  EXPECT_EQ(last[5], std::string(17, ' ') + " 35 ");
  EXPECT_EQ(last[6], std::string(16, ' ') + "+  8 ");
  EXPECT_EQ(last[7], std::string(17, ' ') + "---") << "no line end before the form feed";
  EXPECT_EQ(s.ctx().errors.error_outcome, 1) << "Esc at the prompt";
}

// The first placeholder starts in column 16 and must be printed as it stands. The text before the
// second one is 25 + 35 = 60 columns long, so that one lies in columns 61 to 70 and becomes the
// date. The printed header is set in by six blanks.
TEST(PrintWorksheet, HeadsEachPageWithTheActiveHeaderSheetNumberAndPage) {
  HeadlessSession s("<Esc>", VirtualStart{"05-06-2026", 10 * 3600});
  s.WriteFile("QUIZDRIL.HDR",
              "Name ________  @DATE----|" + std::string(35, ' ') + "@DATE----|\r\n");
  PrintAdditions(s, 8, 2, 2, 2);
  auto sheets = Sheets(s.PrinterBytes());
  ASSERT_EQ(sheets.size(), 3u);
  const int sheet = s.ctx().printing.sheet_number;
  ASSERT_TRUE(sheet >= 100 && sheet <= 999) << sheet;
  for (int p = 1; p <= 2; ++p) {
    auto lines = SplitLines(sheets[p - 1]);
    EXPECT_EQ(lines[0], "");
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[2], "      Name ________  @DATE----|" + std::string(35, ' ') + "05-06-2026");
    EXPECT_EQ(lines[3], "      " + std::to_string(sheet) + "-" + std::to_string(p));
    EXPECT_EQ(lines[4], "");
  }
}

// The test writes no header file. The words of the blank header must not reach the paper, yet they
// stand in the first slot of the header file after the run.
TEST(PrintWorksheet, PrintsTheBlankHeaderAsSixBlanks) {
  HeadlessSession s("<Esc>");
  PrintAdditions(s, 1, 1, 1, 1);
  EXPECT_EQ(SplitLines(s.PrinterBytes())[2], "      ");
  EXPECT_EQ(SplitLines(s.ReadFile("QUIZDRIL.HDR"))[0], BlankHeader());
}

TEST(PrintWorksheet, SendsTheSetPageCodesBeforePageOneOnly) {
  HeadlessSession s("<Esc>");
  s.WriteFile("QUIZDRIL.PRN", "P\r\nSet Page,27,67,66\r\n");
  PrintAdditions(s, 8, 2, 2, 2);
  const std::string& bytes = s.PrinterBytes();
  // The literal is split after \x1b because C and B are hex digits and would otherwise be read as
  // part of the escape. The codes 27, 67, 66 are ESC, C and B.
  EXPECT_TRUE(
      bytes.starts_with("\x1b"
                        "CB\r\n"))
      << "the codes, then the first empty line";
  // Searching from offset 1 skips the leading ESC, so a second sending before page 2 would be
  // found.
  EXPECT_EQ(bytes.find("\x1b", 1), std::string::npos);
}

TEST(PrintWorksheet, PrintsTheAnswerSheetAsOneStreamWithTheSameSheetNumber) {
  // Given 200 problems of 10 x 10 on 2 pages, P at the answer-sheet prompt
  HeadlessSession s("P");
  PrintAdditions(s, 200, 10, 10, 2);
  auto sheets = Sheets(s.PrinterBytes());
  ASSERT_EQ(sheets.size(), 4u) << "2 pages, the answer sheet, nothing after its form feed";
  const std::string sheet = std::to_string(s.ctx().printing.sheet_number);
  auto answers = SplitLines(sheets[2]);
  // Then each block: empty line, empty line, title line, empty line, 10 rows, 8 gap lines
  ASSERT_EQ(answers.size(), 4u + 10 + 8 + 4 + 10);
  EXPECT_EQ(answers[2], "      ANSWER SHEET  " + sheet + "-1  Addition");
  EXPECT_EQ(answers[24], "      ANSWER SHEET  " + sheet + "-2  Addition");
  // answers end two columns left of each right edge: 11 + 2 = 13 at column 9 (edge 11)
  EXPECT_EQ(answers[4].substr(0, 9), "       13");
  EXPECT_EQ(answers[35].substr(answers[35].size() - 3), "213") << "the last answer, no line end";
  EXPECT_EQ(s.Text(21, 9, 11), "   Page  2 ") << "the progress display shows the last block";
}

TEST(PrintWorksheet, RowGapsKeepEveryFullPageWithin65Lines) {
  for (int down = 1; down <= 10; ++down) {
    HeadlessSession s("<Esc>");
    // Two full pages are ordered so that page 1 is not the last and keeps its final gap. With 2
    // rows it has 5 + 2 * 20 = 45 lines; with 10 rows the limit of 65 leaves at most 3 gap lines a
    // row.
    PrintAdditions(s, 2 * down * 3, 3, down, 2);
    auto page = SplitLines(Sheets(s.PrinterBytes())[0]);
    EXPECT_EQ(page.size() - 1, 5u + down * (3 + RowGap(down))) << down << " rows";
    EXPECT_LE(page.size() - 1, 65u);
  }
}

TEST(PrintWorksheet, DivisionPagesUseTheChosenLineType) {
  std::vector<WorksheetProblem> problems{{144, 12, '/', 12}, {81, 9, '/', 9}};
  HeadlessSession s("<Esc>");
  s.Run([&](Context& ctx) {
    PrintWorksheet(ctx, Operation::kDivide, problems, {1, 2, DivisionLine::kSpacedBracket}, 1);
  });
  auto lines = SplitLines(Sheets(s.PrinterBytes())[0]);
  // A division problem has two lines instead of three, and the extra empty line makes up for it: 2
  // + 18 = 20 lines from row to row, as 3 + 17 in addition.
  ASSERT_EQ(lines.size(), 5u + 2 + 18 + 2) << "RowGap(2) + 1 empty lines between the rows";
  // The bar starts above the bracket and ends above the last digit of 144.
  EXPECT_EQ(lines[5], std::string(34, ' ') + "_____");
  EXPECT_EQ(lines[6], std::string(31, ' ') + "12 ) 144");
}

TEST(PrintWorksheet, AGiveUpStopsAtOnceWithoutFormFeedOrPrompt) {
  // The fifth printer line fails; the teacher gives up.
  HeadlessSession s("<printer-fault 27 5> x <Esc>");
  auto problems = Additions(4);
  s.Run([&](Context& ctx) {
    // Takes the x, so that the fault is in force before printing begins; the Esc is left to answer
    // the printer message.
    ctx.console.WaitKey();
    PrintWorksheet(ctx, Operation::kAdd, problems, {2, 2, kLineDash}, 1);
  });
  // Four line ends leave five pieces, the last one empty.
  EXPECT_EQ(SplitLines(s.PrinterBytes()).size(), 5u) << "four lines went out";
  EXPECT_EQ(s.PrinterBytes().find('\f'), std::string::npos);
  EXPECT_EQ(s.Text(25, 19, 19), " PRINTER NOT READY ") << "no answer-sheet prompt followed";
  EXPECT_EQ(s.ctx().errors.error_outcome, 1);
}

TEST(PrintWorksheet, AGiveUpWhileSendingSetPageStopsBeforeTheHeading) {
  HeadlessSession s("<printer-fault 27> x <Esc>");
  s.WriteFile("QUIZDRIL.PRN", "P\r\nSet Page,27,67,66\r\n");
  auto problems = Additions(4);
  s.Run([&](Context& ctx) {
    ctx.console.WaitKey();
    PrintWorksheet(ctx, Operation::kAdd, problems, {2, 2, kLineDash}, 1);
  });
  EXPECT_EQ(s.PrinterBytes(), "");
  // Giving up during the Set Page codes is reported as 3, while giving up within a page or at the
  // answer-sheet prompt gives 1.
  EXPECT_EQ(s.ctx().errors.error_outcome, 3);
}

// Every printer write of a worksheet with its answer sheet fails once in turn; the teacher sees
// " PRINTER NOT READY ", puts it right and presses a key, and the print comes out whole.
TEST(PrintWorksheet, RecoversFromAPrinterFaultAtEveryStep) {
  auto problems = Additions(5);
  // Prints once with the printer failing at write fail_at, or without a fault for 0, and returns
  // the number of printer operations. Bytes and error count come back through the references.
  auto run = [&](int fail_at, std::string& bytes, int& errors_seen) {
    HeadlessSession s;
    bool fault_on = fail_at > 0;
    if (fault_on) s.SetFault(Device::Printer, 27, fail_at);
    errors_seen = 0;
    bool asked_for_answers = false;
    // The handler plays the teacher each time the session waits for a key. The two flags make it
    // answer the fault and the answer-sheet prompt once each.
    s.OnWait([&] {
      const std::string row = s.WaitingRow(25).text;
      if (fault_on && row.find(" PRINTER NOT READY ") != std::string::npos) {
        ++errors_seen;
        fault_on = false;
        // The fault is lifted before the key is queued, because the key makes the program try the
        // failed write again.
        s.SetFault(Device::Printer, 0);
        s.AddKeys("<Space>");
      } else if (!asked_for_answers && row.starts_with("   <Esc> - exit   ")) {
        asked_for_answers = true;
        s.AddKeys("P");
      }
    });
    s.Run([&](Context& ctx) {
      PrintWorksheet(ctx, Operation::kAdd, problems, {2, 2, kLineDash}, 2);
    });
    bytes = s.PrinterBytes();
    return s.host().Operations(Device::Printer);
  };
  std::string clean;
  int errors = 0;
  // The faultless run gives both the expected bytes and the number of writes, which bounds the
  // loop below.
  const long writes = run(0, clean, errors);
  ASSERT_GT(writes, 20);
  for (int k = 1; k <= writes; ++k) {
    std::string bytes;
    run(k, bytes, errors);
    // Exactly one message shows that the fault did strike and that the repeated write went
    // through.
    EXPECT_EQ(errors, 1) << "write " << k;
    EXPECT_EQ(MaskSheetNumbers(bytes), MaskSheetNumbers(clean)) << "write " << k << " failed";
  }
}

TEST(PrintWorksheet, TheAnswerSheetOfADrillsProblemsWorksOutEachAnswerByItsSign) {
  // Given a Variety list of every sign, the quotient's remainder dropped, a product past 32767
  ProblemList list{};
  // The list is filled from index 1, and WorksheetProblemsOf is asked for 5 problems.
  list[1] = {7, 3, "+"};
  list[2] = {7, 3, "-"};
  list[3] = {300, 200, "x"};
  list[4] = {23, 3, "/"};
  list[5] = {5, 9, "-"};
  HeadlessSession s("P");
  s.Run([&](Context& ctx) {
    PrintWorksheet(ctx, Operation::kVariety, WorksheetProblemsOf(list, 5), {5, 1, kLineDash}, 1);
  });
  auto sheets = Sheets(s.PrinterBytes());
  ASSERT_EQ(sheets.size(), 3u) << "the page, the answer sheet, nothing after its form feed";
  auto answers = SplitLines(sheets[1]);
  ASSERT_GE(answers.size(), 5u);
  // 23 / 3 gives 7, 300 x 200 gives 60000 without wrapping at 16 bits, and 5 - 9 keeps its minus
  // sign.
  EXPECT_EQ(answers[4], "              10             4         60000             7            -4");
}

// The sheet number 417 is passed in by the caller, and no key is queued because no prompt is
// expected. The stream is not cut into sheets, so the form feed shows at the end of the answer
// line.
TEST(PrintMissed, PrintsTheAnswersUnderTheProblemsWithTheDrillsSheetNumber) {
  std::vector<WorksheetProblem> problems{{123, 5, '+', 128}, {7, 6, 'x', 42}};
  HeadlessSession s("", VirtualStart{"02-03-2026", 9 * 3600});
  s.Run([&](Context& ctx) {
    PrintMissedProblems(ctx, Operation::kVariety, problems, {10, 10, kLineDash}, 417);
  });
  auto lines = SplitLines(s.PrinterBytes());
  ASSERT_EQ(lines.size(), 9u);
  EXPECT_EQ(lines[2], "       #417  MISSED PROBLEMS   02-03-2026");
  EXPECT_EQ(lines[5], "        123      7 ");
  EXPECT_EQ(lines[6], "      +   5    x 6 ");
  EXPECT_EQ(lines[6].substr(6, 1), "+");
  EXPECT_EQ(lines[8], "        128     42\f");
}

}  // namespace
}  // namespace qd
