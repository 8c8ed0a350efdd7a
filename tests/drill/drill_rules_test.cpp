// The drill's plain rules: where answers and cursors stand, the Sond switches, the count column,
// the tally and the score format, and the result report's lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/number_format.h"
#include "drill/answer_places.h"
#include "drill/effects.h"
#include "drill/result_report.h"
#include "drill/timer_panel.h"
#include "model/set_tally.h"
#include "support/drill_fixture.h"

namespace qd {
namespace {

// Column answers share their places from the right: the units digit is at 310 and each digit
// further left is 43 less (267, 224, 181), so a longer answer grows to the left. Division does not
// follow this. A one-digit quotient stands at 329, between the two places 302 and 345 of a
// two-digit one, so its places depend on the length.
TEST(AnswerPlaces, DigitsOfAnAnswerStandInTheTableOfPlaces) {
  struct Case {
    Operation operation;
    int length;
    std::vector<int> places;
  };
  const Case cases[] = {
      {Operation::kAdd, 1, {310}},
      {Operation::kSubtract, 2, {267, 310}},
      {Operation::kMultiply, 3, {224, 267, 310}},
      {Operation::kMultiply, 4, {181, 224, 267, 310}},
      {Operation::kDivide, 1, {329}},
      {Operation::kDivide, 2, {302, 345}},
  };
  for (const Case& c : cases) {
    std::vector<int> places;
    // Places are numbered from 1 at the leftmost digit, so the list is built from left to right.
    for (int i = 1; i <= c.length; ++i) places.push_back(AnswerPlace(c.operation, c.length, i));
    EXPECT_EQ(places, c.places) << "operation " << NumberOf(c.operation) << ", answer of "
                                << c.length << " digits";
  }
  EXPECT_EQ(AnswerRow(Operation::kAdd), 286);
  EXPECT_EQ(AnswerRow(Operation::kDivide), 165);
}

TEST(AnswerPlaces, TheCursorStartsUnderTheFirstPlaceAndEndsUnderTheLast) {
  struct Case {
    Operation operation;
    int length;
    int first;
  };
  // Cursor places are 44 apart, not 43 as the digits are: 302 - 3 * 44 = 170 for four digits, 302
  // - 2 * 44 = 214 for three. The gap between cursor and digit therefore widens to the left, from
  // 8 at the units to 11 at the fourth place, and one table cannot be had from the other by a
  // fixed shift. A one-digit quotient starts at 318, which is not the last place, 340.
  const Case cases[] = {
      {Operation::kAdd, 1, 302},    {Operation::kAdd, 4, 170},    {Operation::kMultiply, 3, 214},
      {Operation::kDivide, 1, 318}, {Operation::kDivide, 2, 296},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CursorFirstPlace(c.operation, c.length), c.first)
        << "operation " << NumberOf(c.operation) << ", answer of " << c.length << " digits";
  }
  EXPECT_EQ(CursorLastPlace(Operation::kAdd), 302);
  EXPECT_EQ(CursorLastPlace(Operation::kDivide), 340);
  EXPECT_EQ(CursorRow(Operation::kSubtract), 290);
  EXPECT_EQ(CursorRow(Operation::kDivide), 170);
}

// Operands have a table of their own: the tens digit of a column operand is at 265 where an answer
// has it at 267, and a two-digit dividend starts at 305 where its quotient starts at 302.
TEST(AnswerPlaces, OperandsUseTheirOwnPlacesInColumnsAndUnderTheBracket) {
  EXPECT_EQ(OperandPlaces(Operation::kAdd, 1), (std::vector<int>{310}));
  EXPECT_EQ(OperandPlaces(Operation::kMultiply, 2), (std::vector<int>{265, 310}));
  EXPECT_EQ(OperandPlaces(Operation::kDivide, 1), (std::vector<int>{325}));
  EXPECT_EQ(OperandPlaces(Operation::kDivide, 2), (std::vector<int>{305, 345}));
  EXPECT_EQ(DigitsOf(4071), (std::vector<int>{4, 0, 7, 1}));
  // Zero must give one digit. Splitting by dividing until nothing is left would give an empty
  // list, and no operand would be drawn.
  EXPECT_EQ(DigitsOf(0), (std::vector<int>{0}));
}

TEST(AnswerPlaces, EachSignIsDrawnInTheLayoutOfItsOperation) {
  EXPECT_EQ(LayoutOperationOf("+"), Operation::kAdd);
  EXPECT_EQ(LayoutOperationOf("-"), Operation::kSubtract);
  EXPECT_EQ(LayoutOperationOf("x"), Operation::kMultiply);
  EXPECT_EQ(LayoutOperationOf("/"), Operation::kDivide);
  EXPECT_EQ(LayoutOperationOf("?"), Operation::kMultiply) << "any other sign: the column layout";
}

// The setting is read as a set of decimal digits: 1 is the tick, 2 the tone, 3 the face and 4 the
// tune. Order and repetition do not matter, so 4321 equals 1234 and 22 is just the tone. Digits
// without a meaning are passed over: 9031 gives the 3 and the 1.
TEST(Sond, AnEffectIsOnWhenItsDigitOccursAnywhereInTheSetting) {
  struct Case {
    int16_t sond;
    bool tick, tone, face, tune;
  };
  const Case cases[] = {
      {1234, true, true, true, true},  {0, false, false, false, false},
      {13, true, false, true, false},  {4321, true, true, true, true},
      {4, false, false, false, true},  {5678, false, false, false, false},
      {22, false, true, false, false}, {9031, true, false, true, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SondHas(c.sond, sond::kClockTick), c.tick) << "Sond " << c.sond;
    EXPECT_EQ(SondHas(c.sond, sond::kRightWrongTone), c.tone) << "Sond " << c.sond;
    EXPECT_EQ(SondHas(c.sond, sond::kFace), c.face) << "Sond " << c.sond;
    EXPECT_EQ(SondHas(c.sond, sond::kTune), c.tune) << "Sond " << c.sond;
  }
}

TEST(TimerCount, TheCountEndsInColumn68ForOneToFourDigits) {
  EXPECT_EQ(CountColumn(1, 0), 68);
  EXPECT_EQ(CountColumn(2, 0), 67);
  EXPECT_EQ(CountColumn(3, 0), 67);
  EXPECT_EQ(CountColumn(4, 0), 66);
  // The second argument is the column in use until now. It is what comes back for five digits,
  // while for one to four digits the number of digits decides.
  EXPECT_EQ(CountColumn(5, 66), 66) << "a fifth digit keeps the column it had";
  EXPECT_EQ(CountFormat(3), "###");
}

// Record takes running figures, the length of the missed list and the clock since the drill began,
// and a set's own figures are differences to the set before. Set 3 has 3 - 1 = 2 misses, so 2 of 4
// correct, and 61 - 35 = 26 seconds. Set 2 added nothing to the list and has all 4 correct.
// Passing a set's own misses instead would spoil the set after it.
TEST(SetTally, EachSetIsMeasuredFromTheEndOfTheSetBefore) {
  // Given three sets of 4 with the missed list at 1, 1, 3 and the clock at 20, 35, 61
  SetTally tally;
  tally.Record(1, 4, 1, 20);
  tally.Record(2, 4, 1, 35);
  tally.Record(3, 4, 3, 61);
  // Then each set has its own misses, correct answers and seconds
  EXPECT_EQ(tally.CorrectIn(1), 3);
  EXPECT_EQ(tally.CorrectIn(2), 4);
  EXPECT_EQ(tally.CorrectIn(3), 2);
  EXPECT_EQ(tally.SecondsIn(1), 20);
  EXPECT_EQ(tally.SecondsIn(3), 26);
  EXPECT_EQ(tally.TotalProblems(3), 12);
  EXPECT_EQ(tally.TotalCorrect(3), 9);
}

TEST(SetTally, ScoresShowWithOneDecimalInTheirFormats) {
  struct Case {
    int correct, problems;
    const char* screen;
  };
  // The field ###.# pads to five characters, so the percent sign keeps its column. No problems at
  // all must give 0.0 and not a division by zero. The sixteenths are exact halves in binary (13 of
  // 16 is 81.25), so rounding half to even would show 81.2 where 81.3 is wanted.
  const Case cases[] = {
      {9, 10, "Score    =  90.0 %"},
      {400, 400, "Score    = 100.0 %"},
      {328, 400, "Score    =  82.0 %"},
      {0, 7, "Score    =   0.0 %"},
      {2, 3, "Score    =  66.7 %"},
      {0, 0, "Score    =   0.0 %"},
      // A score halfway between two tenths rounds up
      {13, 16, "Score    =  81.3 %"},
      {1, 16, "Score    =   6.3 %"},
      {1, 400, "Score    =   0.3 %"},
      {15, 16, "Score    =  93.8 %"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatUsing("Score    = ###.# %", ScorePercent(c.correct, c.problems)), c.screen)
        << c.correct << " of " << c.problems;
  }
}

// Builds the bytes the printer would get. A line without line_end runs straight into what follows,
// and the form feed is added here because the report's lines do not contain it.
std::string Joined(const std::vector<ReportLine>& lines) {
  std::string bytes;
  for (const ReportLine& line : lines) bytes += line.text + (line.line_end ? "\r\n" : "");
  return bytes + "\f";
}

SetupRecord SpeedTestSetup() {
  SetupRecord s;
  s.type = "Multiply";
  s.sets = 3;
  s.prbs = 4;
  s.trys = 1;
  s.time = 5;
  s.quiz_mode = QuizMode::kSpeedTest;
  s.sond = 1234;
  s.min_l = 0;
  s.max_l = 9;
  s.min_u = 2;
  s.max_u = 12;
  s.unique = 110;
  return s;
}

TEST(ResultReport, ASpeedTestPrintsItsSetupSetsInPairsAndTotals) {
  SetTally tally;
  tally.Record(1, 4, 1, 20);
  tally.Record(2, 4, 1, 35);
  tally.Record(3, 4, 3, 61);
  ReportFacts facts;
  facts.setup = SpeedTestSetup();
  facts.date = "01-02-2026";
  facts.sheet_number = 345;
  facts.quiz_mode = QuizMode::kSpeedTest;
  // The facts hold a pointer, so the tally has to live until the lines have been made.
  facts.tally = &tally;
  facts.sets = 3;
  facts.total_seconds = 61;
  facts.pauses = 2;
  // The expected text is shared with the test that prints this drill from the results screen, so a
  // change to the report's layout must hold for both.
  EXPECT_EQ(Joined(ResultReportLines(facts)), test::kSpeedTestReport);
}

TEST(ResultReport, TheSetupBlockFollowsTheQuizModeAndTheVarietyMix) {
  SetTally tally;
  tally.Record(1, 10, 1, 0);
  ReportFacts facts;
  facts.setup = SpeedTestSetup();
  facts.setup.type = "Variety";
  facts.setup.quiz_mode = QuizMode::kCountDown;
  facts.setup.key2 = VarietyMix::kAddSubtractMultiply;
  facts.setup.trys = 3;
  // The mode is given twice, in the setup and in the facts of the drill. Both are set alike here
  // so that the setup block and the results agree.
  facts.quiz_mode = QuizMode::kCountDown;
  facts.tally = &tally;
  facts.sets = 1;
  facts.pauses = 0;
  const std::string report = Joined(ResultReportLines(facts));
  EXPECT_NE(report.find("         Test mode        =  Number of trys and time\r\n"
                        "         Number of trys   =  3 \r\n"
                        "         Time allowed     =  5 \r\n"
                        "         Variety mix      =  Add + Subtract + Multiply\r\n"),
            std::string::npos)
      << report;
  EXPECT_NE(report.find("\r\n         Score     =  90.0 %\r\n"), std::string::npos) << report;
  EXPECT_EQ(report.find("secs"), std::string::npos) << "only a speed test prints seconds";
  // The pauses line carries no line end, so the form feed follows its trailing blank directly. The
  // score line that closes an untimed report does have one.
  EXPECT_TRUE(report.ends_with("\r\n         Pauses    =  0 \f")) << report;
}

TEST(ResultReport, AnUnreadableSetupLeavesANoteAndStillTheResults) {
  SetTally tally;
  tally.Record(1, 5, 0, 0);
  ReportFacts facts;
  facts.setup_loaded = false;
  facts.quiz_mode = QuizMode::kUntimed;
  facts.tally = &tally;
  facts.sets = 1;
  const std::string report = Joined(ResultReportLines(facts));
  EXPECT_NE(report.find("\r\n         SETUP\r\n\r\n"
                        "         SETUP DATA NOT AVAILABLE - DISK COULD NOT BE ACCESSED\r\n\r\n\r\n"
                        "         RESULTS\r\n"),
            std::string::npos)
      << report;
  EXPECT_EQ(report.find("Selection"), std::string::npos);
  EXPECT_TRUE(report.ends_with("         Score     = 100.0 %\r\n\f"))
      << "an untimed drill's report ends its score line, then feeds the page: " << report;
}

}  // namespace
}  // namespace qd
