/*
 * Drives the worksheet options screen with scripted keys, then checks the screen text and the
 * bytes sent to the printer. A session gets its keys first, then a setup or printer file where the
 * defaults do not suit; both must be in place before Options runs the screen, because the results
 * are read only afterwards. Setup lines come from SetupWith, which swaps one line of the default
 * file and leaves the others as they are. The typing rule for the layout numbers is checked on its
 * own from a table, without a session.
 */
#include "printing/worksheet_options.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>

#include "printing/worksheet_choices.h"
#include "setup/setup_file.h"
#include "support/case_name.h"
#include "support/headless_session.h"

namespace qd {
namespace {

using test::HeadlessSession;

// The default setup file with line `line` (1-5) replaced by `text`.
std::string SetupWith(int line, const std::string& text) {
  std::string bytes(DefaultSetupFileBytes());
  size_t start = 0;
  for (int n = 1; n < line; ++n) start = bytes.find("\r\n", start) + 2;
  size_t end = bytes.find("\r\n", start);
  return bytes.substr(0, start) + text + bytes.substr(end);
}

void Options(HeadlessSession& s, int16_t operation) {
  s.Run([operation](Context& ctx) { WorksheetOptions(ctx, OperationNumbered(operation)); });
}

// The value shown after an information-box label (row 12..17).
std::string Shown(HeadlessSession& s, int row) { return s.Text(row, 43, 24); }

// Ten sets of ten want 100 problems, and two ranges of ten numbers give 10 x 10 = 100 different
// ones. A grid of 10 by 10 holds them all on one page.
TEST(WorksheetOptions, ProposesTheLayoutAndShowsTheSetup) {
  HeadlessSession s("");  // the default Add line: 10 sets of 10, ranges 0-9
  Options(s, 1);
  EXPECT_EQ(Shown(s, 12), "Unique problems = 100   ");
  EXPECT_EQ(Shown(s, 13), "Problems wanted = 100   ");
  EXPECT_EQ(Shown(s, 14), "Number of pages = 1     ");
  EXPECT_EQ(Shown(s, 15), "Problems across = 10    ");
  EXPECT_EQ(Shown(s, 16), "Problems down   = 10    ");
  // The sample box: the upper range over the sign, the lower range and the answer line.
  EXPECT_EQ(s.Text(5, 49, 7), " 0 - 9 ");
  EXPECT_EQ(s.Text(6, 48, 8), "+ 0 - 9 ");
  EXPECT_EQ(s.Text(7, 49, 7), "------ ");
  EXPECT_EQ(s.Text(25, 1, 20), "   <Esc> - exit     ");
}

// 10 sets of 15 are 150 problems. Two pages of 9 by 9 hold 162, while 8 by 9 would hold only 144.
TEST(WorksheetOptions, ProposesTwoPagesOfNineByNineFor150) {
  HeadlessSession s("");
  s.WriteFile("QUIZDRIL.DAT", SetupWith(1, "\"Add\",10,15,3,5,1,0,1234,0,9,0,9,100"));
  Options(s, 1);
  EXPECT_EQ(Shown(s, 14), "Number of pages = 2     ");
  EXPECT_EQ(Shown(s, 15), "Problems across = 9     ");
  EXPECT_EQ(Shown(s, 16), "Problems down   = 9     ");
}

TEST(WorksheetOptions, DrawsTheDivisionSample) {
  HeadlessSession s("");  // divisors 1-9, dividends 1-99: ll = 2, K = 3
  Options(s, 4);
  // The bar covers columns 55 to 62: it starts over the bracket, the eighth character of the text
  // from column 48, and ends over the last 9 of "1 - 99".
  EXPECT_EQ(s.Text(5, 55, 8), "________");
  EXPECT_EQ(s.Text(6, 48, 15), " 1 - 9 ) 1 - 99");
  EXPECT_EQ(Shown(s, 16), "Problems down   = 10    ");
}

TEST(WorksheetOptions, ShowsTheVarietyMixAndPrintsNoDivision) {
  HeadlessSession s("<Enter> P <Esc>");  // the default variety line mixes all four
  Options(s, 5);
  EXPECT_EQ(s.Text(17, 43, 22), "Mix = Add + Sub + Mult");
  const std::string& bytes = s.PrinterBytes();
  // Without this check an empty print would pass the search for '/' below.
  ASSERT_FALSE(bytes.empty());
  EXPECT_EQ(bytes.find('/'), std::string::npos) << "no division on a worksheet";
  EXPECT_NE(bytes.find('x'), std::string::npos);
}

// The two setup lines differ only in their seventh field, 1 against 3, and that alone adds Mult to
// the mix. The trailing blanks fill the 24 columns that Shown reads.
TEST(WorksheetOptions, TheMixLineNamesTheOperationsOfEachVarietyKey) {
  const std::pair<const char*, const char*> cases[] = {
      {"\"Variety\",10,10,3,5,1,1,1234,0,9,0,9,100", "Mix = Add + Sub         "},
      {"\"Variety\",10,10,3,5,1,3,1234,0,9,0,9,100", "Mix = Add + Sub + Mult  "},
  };
  for (const auto& [line, shown] : cases) {
    HeadlessSession s("<Enter> <Esc>");
    s.WriteFile("QUIZDRIL.DAT", SetupWith(5, line));
    Options(s, 5);
    EXPECT_EQ(Shown(s, 17), shown) << line;
  }
}

// Here the seventh field is 2. The second line has three bottom numbers and ten top ones, so its
// 30 wanted problems are just as many as the ranges can give.
TEST(WorksheetOptions, MultiplyAndDivideVarietyPrintsMultiplicationOnly) {
  // The default ranges, and bottom numbers wider than the top ones (10-12 under 0-9)
  const std::pair<const char*, long> lines[] = {
      {"\"Variety\",2,5,3,5,1,2,1234,0,9,0,9,100", 10},
      {"\"Variety\",1,30,3,5,1,2,0,10,12,0,9,30", 30},
  };
  for (const auto& [line, problems] : lines) {
    SCOPED_TRACE(line);
    HeadlessSession s("<Enter> P <Esc>");
    s.WriteFile("QUIZDRIL.DAT", SetupWith(5, line));
    Options(s, 5);
    EXPECT_EQ(s.Text(17, 43, 14), "Mix = Multiply");
    const std::string& bytes = s.PrinterBytes();
    // Each problem prints one 'x' as its sign, so the count is the number of problems: 2 x 5 = 10
    // and 1 x 30 = 30. This holds only while no other text sent to the printer contains a small x.
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), 'x'), problems);
    EXPECT_EQ(bytes.find('+'), std::string::npos);
    EXPECT_EQ(bytes.find('/'), std::string::npos);
  }
}

TEST(WorksheetOptions, EscBeforeThePreparationLeavesWithoutProblems) {
  HeadlessSession s("<Esc>");
  bool returned = false;
  s.Run([&](Context& ctx) {
    WorksheetOptions(ctx, Operation::kAdd);
    // Set only after the call has come back, so the flag proves that Esc ended the screen itself.
    returned = true;
  });
  EXPECT_TRUE(returned);
  EXPECT_EQ(s.PrinterBytes(), "");
}

// 4 across and 5 down make 20 problems a page, so 100 problems need 5 pages.
TEST(WorksheetOptions, ANewLayoutGivesTheNumberOfPages) {
  HeadlessSession s("<Enter> N 4 <Enter> 5 <Enter>");
  Options(s, 1);
  EXPECT_EQ(Shown(s, 14), "Number of pages = 5     ");
  EXPECT_EQ(Shown(s, 15), "Problems across = 4     ");
  EXPECT_EQ(Shown(s, 16), "Problems down   = 5     ");

  // Both numbers are typed before Esc replaces the last Enter, so the 4 already entered must be
  // dropped as well.
  HeadlessSession left("<Enter> N 4 <Enter> 5 <Esc>");
  Options(left, 1);
  EXPECT_EQ(Shown(left, 15), "Problems across = 10    ") << "Esc keeps the old layout";
}

TEST(WorksheetOptions, EscInTheLineTypeMenuChoosesThePlainLine) {
  // Underline first, then the menu again and Esc: the worksheet prints "-" answer lines.
  HeadlessSession s("<Enter> L U L <Esc> P <Esc>");
  Options(s, 1);
  const std::string& bytes = s.PrinterBytes();
  EXPECT_EQ(bytes.find('_'), std::string::npos);
  EXPECT_NE(bytes.find("--"), std::string::npos);

  // The first L opens the menu and the second picks the laser line in it, which prints as bytes
  // B0.
  HeadlessSession laser("<Enter> L L P <Esc>");
  Options(laser, 1);
  EXPECT_NE(laser.PrinterBytes().find("\xb0\xb0"), std::string::npos);
}

TEST(WorksheetOptions, TheDivisionLineTypeReachesTheWorksheet) {
  HeadlessSession s("<Enter> L 1 P <Esc>");
  Options(s, 4);
  EXPECT_NE(s.PrinterBytes().find(" / "), std::string::npos);
  // Type 1 is chosen first, so that Esc has to replace an earlier choice and not merely leave the
  // default alone.
  HeadlessSession esc("<Enter> L 1 L <Esc> P <Esc>");
  Options(esc, 4);
  EXPECT_EQ(esc.PrinterBytes().find(" / "), std::string::npos);
  EXPECT_NE(esc.PrinterBytes().find(" )"), std::string::npos) << "Esc gives type 5";
}

TEST(WorksheetOptions, ThePrinterMenuSendsACodeLineAndTheScreenComesBack) {
  HeadlessSession s("<Enter> M <Enter>");
  s.WriteFile("QUIZDRIL.PRN", "Room printer\r\nBold On,27,69\r\n");
  Options(s, 1);
  // The code line's decimal numbers 27 and 69 are ESC and E. The literal is split because E is a
  // hex digit and would otherwise be read as part of the \x escape.
  EXPECT_EQ(s.PrinterBytes(),
            "\x1b"
            "E");
  EXPECT_EQ(Shown(s, 13), "Problems wanted = 100   ") << "the boxes are drawn again";
  EXPECT_EQ(s.Text(19, 11, 10), "WORKSHEETS");
  EXPECT_EQ(s.Text(25, 1, 13), "   <Esc>-exit");
}

// One key press: the digits so far, the digit typed, the highest number allowed, the flag for
// fields up to 12, and the digits that must result.
struct DigitCase {
  std::string digits;
  char digit;
  int max;
  bool up_to_12;
  std::string after;
};

class LayoutDigits : public ::testing::TestWithParam<DigitCase> {};

// A digit is appended if the number stays within the limit, as 1 then 2 gives 12 up to 12.
// Otherwise it usually starts the number anew, as 10 then 5 gives 5; but 7 then 0 gives 1, not 0.
TEST_P(LayoutDigits, FollowTheTypingRules) {
  const auto& c = GetParam();
  EXPECT_EQ(NextLayoutDigits(c.digits, c.digit, c.max, c.up_to_12), c.after)
      << "\"" << c.digits << "\" then " << c.digit;
}

INSTANTIATE_TEST_SUITE_P(
    Typing, LayoutDigits,
    ::testing::Values(DigitCase{"1", '0', 10, false, "10"}, DigitCase{"7", '0', 10, false, "1"},
                      DigitCase{"1", '1', 10, false, "1"}, DigitCase{"1", '2', 12, true, "12"},
                      DigitCase{"1", '1', 12, true, "11"}, DigitCase{"1", '3', 12, true, "3"},
                      DigitCase{"10", '5', 10, false, "5"}, DigitCase{"5", '8', 10, false, "8"}),
    test::NumberedCaseName([](const DigitCase& c) {
      return c.digits + " then " + c.digit + " up to " + std::to_string(c.max);
    }));

}  // namespace
}  // namespace qd
