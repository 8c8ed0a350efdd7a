// Whole drills as a pupil runs them from the main screen: the summary, the sets, the missed
// problems' print offer and retest passes, quitting from every wait, and the way back to the
// main screen.
#include <gtest/gtest.h>

#include <string>

#include "drill/entry_loop.h"
#include "model/drill_result.h"
#include "support/drill_fixture.h"
#include "support/headless_session.h"

namespace qd::test {
namespace {

constexpr int kPanel = 59;

// Runs the whole program with the Add line set to `setup`; the pupil chooses Add with Enter.
bool RunAddDrill(HeadlessSession& s, const DrillSetup& setup) {
  s.WriteFile("QUIZDRIL.DAT", SetupFileWith(1, setup));
  return s.Run(RunProgram);
}

DrillSetup Quiet(DrillSetup setup) {
  setup.sond = 0;
  return setup;
}

bool OnMainScreen(const HeadlessSession& s, const std::string& dump) {
  return DumpRow(s, dump, 2).find(" QUIZ DRILL ") != std::string::npos &&
         DumpRow(s, dump, 24).find("<Esc> - end") != std::string::npos;
}

int CountOf(const std::string& text, const std::string& part) {
  int count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

TEST(DrillDriver, TheSummaryShowsTheSetupOfEachQuizMode) {
  struct Case {
    int key1;
    const char* row5;
    const char* row6;
  };
  const Case cases[] = {
      {1, "Trys      = 3 ", "                "},
      {2, "Trys      = 3 ", "Time      = 5 sec"},
      {3, "Trys      = 1 ", "                "},  // a speed test has one try whatever the setup
  };
  for (const Case& c : cases) {
    DrillSetup setup;
    setup.sets = 2;
    setup.prbs = 3;
    setup.key1 = c.key1;
    HeadlessSession s("<Enter> <text sum.txt>");
    RunAddDrill(s, setup);
    EXPECT_EQ(DumpText(s, "sum.txt", 2, kPanel, 14), "Sets      = 2 ") << "Key1 " << c.key1;
    EXPECT_EQ(DumpText(s, "sum.txt", 3, kPanel, 14), "Probs/set = 3 ");
    EXPECT_EQ(DumpText(s, "sum.txt", 4, kPanel, 14), "Total     = 6 ");
    EXPECT_EQ(DumpText(s, "sum.txt", 5, kPanel, 14), c.row5) << "Key1 " << c.key1;
    EXPECT_EQ(DumpText(s, "sum.txt", 6, kPanel, std::string(c.row6).size()), c.row6)
        << "Key1 " << c.key1;
    EXPECT_EQ(DumpText(s, "sum.txt", 2, 23, 22), "PRESS ANY KEY TO BEGIN");
    if (c.key1 == 3) {
      EXPECT_EQ(DumpText(s, "sum.txt", 10, 68, 1), "0") << "the clock shows 0";
    }
    EXPECT_EQ(s.Pixel(95, 145) == 15, c.key1 != 3)
        << "Key1 " << c.key1 << ": the face's white head is drawn, but not for a speed test";
  }
}

TEST(DrillDriver, AHandEditedLineWithoutTriesStillGivesOneTryAndCountsAMiss) {
  // Given an Add line (7 + 5) edited by hand to no tries
  DrillSetup setup = Quiet({});
  setup.trys = 0;
  // When the pupil answers 13
  HeadlessSession s("<Enter> <text sum.txt> x 1 3 <text wrong.txt> <Space> <text r.txt>");
  RunAddDrill(s, setup);
  // Then the summary and the answer count one try, and the problem counts as missed
  EXPECT_EQ(DumpText(s, "sum.txt", 5, kPanel, 14), "Trys      = 1 ");
  EXPECT_EQ(DumpText(s, "wrong.txt", 5, kPanel, 13), "No more trys ");
  EXPECT_EQ(DumpText(s, "r.txt", 4, kPanel, 14), "Correct  =  0 ");
}

TEST(DrillDriver, EscAtTheSummaryThenNKeepsWaitingAndAKeyStartsTheDrill) {
  HeadlessSession s("<Enter> <Esc> <text q.txt> n <text n.txt> <Down> <text first.txt>");
  RunAddDrill(s, Quiet({}));
  EXPECT_EQ(DumpText(s, "q.txt", 2, 28, 12), "QUIT - Y/N ?");
  EXPECT_EQ(DumpText(s, "n.txt", 2, 23, 22), "PRESS ANY KEY TO BEGIN");
  EXPECT_EQ(DumpText(s, "first.txt", 2, kPanel, 10), "Set 1 of 1");
  EXPECT_EQ(DumpText(s, "first.txt", 3, kPanel, 15), "Problem 1 of 1 ");
}

TEST(DrillDriver, ADrillWithoutAMissEndsAfterItsResultsBackOnTheMainScreen) {
  DrillSetup setup = Quiet({});
  setup.prbs = 2;
  HeadlessSession s("<Enter> x 1 2 <text p2.txt> 1 2 <text r.txt> <Space> <text main.txt>");
  RunAddDrill(s, setup);
  EXPECT_EQ(DumpText(s, "p2.txt", 3, kPanel, 15), "Problem 2 of 2 ");
  EXPECT_EQ(DumpText(s, "r.txt", 2, 15, 19), "<Spacebar>-menu    ");
  EXPECT_TRUE(OnMainScreen(s, "main.txt")) << s.ReadFile("main.txt");
  EXPECT_EQ(s.PrinterBytes(), "");
}

TEST(DrillDriver, AMissInTheFirstSetIsOfferedForPrintThenRetestedAfterTheLastSet) {
  // Given three sets of four with one try, the pupil misses the first problem only
  DrillSetup setup = Quiet({});
  setup.sets = 3;
  setup.prbs = 4;
  setup.trys = 1;
  const std::string set_of_four = AnswerKeys({12, 12, 12, 12});
  HeadlessSession s("<Enter> x " + AnswerKeys({13}) + " <Space> " + AnswerKeys({12, 12, 12}) +
                    " <text r1.txt> <Space> " + set_of_four + " <Space> " + set_of_four +
                    " <Space> <text tot.txt> <Space> " +
                    "<text offer.txt> P <text printed.txt> P <Space> <text retest.txt> <Space> " +
                    "<text pass.txt> " + AnswerKeys({12}) + " <text main.txt>");
  RunAddDrill(s, setup);
  EXPECT_EQ(DumpText(s, "r1.txt", 4, kPanel, 14), "Correct  =  3 ");
  EXPECT_EQ(DumpText(s, "r1.txt", 5, kPanel, 18), "Score    =  75.0 %");
  EXPECT_EQ(DumpText(s, "tot.txt", 3, kPanel, 14), "Problems =  12");
  EXPECT_EQ(DumpText(s, "tot.txt", 4, kPanel, 15), "Correct  =  11 ");
  EXPECT_EQ(DumpText(s, "tot.txt", 2, 37, 17), "<P>-print results");
  // Then the print offer comes, and prints the missed problem as often as P is pressed
  EXPECT_EQ(DumpText(s, "offer.txt", 2, 15, 19), "<Spacebar>-continue");
  EXPECT_EQ(DumpText(s, "offer.txt", 2, 37, 16), "<P>-print missed");
  EXPECT_EQ(DumpText(s, "printed.txt", 2, 37, 16), "<P>-print missed");
  EXPECT_EQ(CountOf(s.PrinterBytes(), "MISSED PROBLEMS"), 2) << s.PrinterBytes();
  EXPECT_EQ(CountOf(s.PrinterBytes(), "\f"), 2);
  // And the retest pass asks the missed problem as problem 1 of 1
  EXPECT_EQ(DumpText(s, "retest.txt", 2, 17, 35), "<Spacebar> - retest missed problems");
  EXPECT_EQ(DumpText(s, "retest.txt", 2, kPanel, 20), "RETEST              ");
  EXPECT_EQ(DumpText(s, "pass.txt", 2, kPanel, 6), "RETEST");
  EXPECT_EQ(DumpText(s, "pass.txt", 3, kPanel, 15), "Problem 1 of 1 ");
  EXPECT_TRUE(OnMainScreen(s, "main.txt")) << s.ReadFile("main.txt");
}

TEST(DrillDriver, TheRetestAndTheMissedSheetHoldTheProblemThatWasMissed) {
  // Given a set of the two problems 10 + 0 and 11 + 0 in either order and one try; the pupil
  // answers the first right and the second wrong, prints the missed sheet and takes the retest
  DrillSetup setup = Quiet({});
  setup.prbs = 2;
  setup.trys = 1;
  setup.min_l = setup.max_l = 0;
  setup.min_u = 10;
  setup.max_u = 11;
  setup.unique = 2;
  HeadlessSession s("<Enter> x");
  int answered = 0, first = -1, missed = -1, retested = -1;
  s.OnWait([&] {
    if (!s.host().ScriptUsedUp()) return;
    const std::string label = s.WaitingRow(2).text, problem = s.WaitingRow(3).text;
    const int answer = s.ctx().drill.correct_answer;
    if (answered == 0 && problem.find("Problem 1 of 2 ") != std::string::npos) {
      first = answer;
      s.AddKeys(AnswerKeys({answer}));
    } else if (answered == 1 && problem.find("Problem 2 of 2 ") != std::string::npos) {
      missed = answer;
      s.AddKeys(AnswerKeys({answer + 1}) + " <Space> <Space> P <Space> <Space>");
    } else if (answered == 2 && label.find("RETEST") != std::string::npos &&
               problem.find("Problem 1 of 1 ") != std::string::npos) {
      retested = answer;
      s.AddKeys(AnswerKeys({answer}));
    } else {
      return;
    }
    ++answered;
  });
  RunAddDrill(s, setup);
  ASSERT_EQ(answered, 3) << s.ScreenText();
  EXPECT_NE(first, missed);
  // Then the retest asks the missed problem, and the sheet printed it with its answer
  EXPECT_EQ(retested, missed);
  EXPECT_NE(s.PrinterBytes().find(std::to_string(missed) + "\f"), std::string::npos)
      << s.PrinterBytes();
}

TEST(DrillDriver, TheMissedSheetOfADivisionDrillUsesTheDivisionLayout) {
  // Given a division drill of 6 / 3 with one try, the pupil misses it and prints the sheet
  DrillSetup setup = Quiet({});
  setup.type = "Divide";
  setup.trys = 1;
  setup.min_l = setup.max_l = 3;
  setup.min_u = setup.max_u = 6;
  HeadlessSession s("<Down> <Down> <Down> <Enter> x " + AnswerKeys({5}) + " <Space> <Space> P");
  s.WriteFile("QUIZDRIL.DAT", SetupFileWith(4, setup));
  s.Run(RunProgram);
  // Then the problem is printed as a division, divisor ) dividend, with the quotient over it
  const std::string& bytes = s.PrinterBytes();
  EXPECT_NE(bytes.find("MISSED PROBLEMS"), std::string::npos) << bytes;
  EXPECT_NE(bytes.find("         2\r\n        __\r\n      3 )6\f"), std::string::npos) << bytes;
}

TEST(DrillDriver, ARetestMissedAgainLeadsToTheRetestOfferAgainNotThePrintOffer) {
  DrillSetup setup = Quiet({});
  setup.trys = 1;
  HeadlessSession s(
      "<Enter> x 1 3 <Space> <Space> <text offer.txt> <Space> <Space> 1 3 <Space> "
      "<text again.txt> <Space> 1 2 <text main.txt>");
  RunAddDrill(s, setup);
  EXPECT_EQ(DumpText(s, "offer.txt", 2, 37, 16), "<P>-print missed");
  EXPECT_EQ(DumpText(s, "again.txt", 2, 14, 41), "   <Spacebar> - retest missed problems   ");
  EXPECT_TRUE(OnMainScreen(s, "main.txt")) << s.ReadFile("main.txt");
}

TEST(DrillDriver, EscThenNAtEveryWaitPutsItsKeyLineBackAndYEndsTheDrill) {
  struct Case {
    const char* keys;  // up to the wait
    int column;
    const char* key_line;
  };
  const Case cases[] = {
      {"<Enter>", 14, "         PRESS ANY KEY TO BEGIN"},
      {"<Enter> x 1", 14, "                              "},  // answer entry
      {"<Enter> x P", 15, "PAUSED - Any key to continue"},    // pause
      {"<Enter> x 1 3", 15, "<Spacebar>-continue"},           // correct answer shown
      {"<Enter> x 1 3 <Space>", 15, "<Spacebar>-continue   <P>-print results"},
      {"<Enter> x 1 3 <Space> <Space>", 15, "<Spacebar>-continue   <P>-print missed"},
      {"<Enter> x 1 3 <Space> <Space> <Space>", 17, "<Spacebar> - retest missed problems"},
  };
  for (const Case& c : cases) {
    DrillSetup setup = Quiet({});
    setup.trys = 1;
    setup.key1 = 2;
    setup.time = 60;
    HeadlessSession s(std::string(c.keys) +
                      " <Esc> n <text n.txt> <Esc> <text q.txt> y <text main.txt>");
    RunAddDrill(s, setup);
    const std::string line = c.key_line;
    EXPECT_EQ(DumpText(s, "n.txt", 2, c.column, line.size()), line) << c.keys;
    EXPECT_EQ(DumpText(s, "q.txt", 2, 28, 12), "QUIT - Y/N ?") << c.keys;
    EXPECT_TRUE(OnMainScreen(s, "main.txt")) << c.keys << "\n" << s.ReadFile("main.txt");
  }
}

TEST(DrillDriver, AQuitEndsTheDrillWithOnlyTheSetsFinishedBeforeItRecorded) {
  struct Case {
    const char* keys;
    int rows;  // results handed to the front end: one per finished set, one for the totals
  };
  const Case cases[] = {
      {"<Enter> x 1 2 <Space> 1 2 <Space> <Space>", 3},  // both sets, then the totals
      {"<Enter> x 1 <Esc> y", 0},                        // quit while typing the answer
      {"<Enter> x <Esc> <wait 6> y <Space>", 0},         // quit as the count-down ran out
      {"<Enter> x 1 2 <Esc> y", 1},                      // quit at the first set's results
      {"<Enter> x 1 2 <Space> 1 2 <Esc> y", 3},          // quit before the totals, recorded by then
  };
  for (const Case& c : cases) {
    DrillSetup setup = Quiet({});
    setup.sets = 2;
    setup.key1 = 2;
    HeadlessSession s(std::string(c.keys) + " <text main.txt>");
    RunAddDrill(s, setup);
    EXPECT_TRUE(OnMainScreen(s, "main.txt")) << c.keys << "\n" << s.ReadFile("main.txt");
    EXPECT_EQ(static_cast<int>(s.Results().size()), c.rows) << c.keys;
  }
}

TEST(DrillDriver, EveryProblemOfACountDownStartsAtItsTimeAgain) {
  DrillSetup setup = Quiet({});
  setup.prbs = 2;
  setup.key1 = 2;
  HeadlessSession s(
      "<Enter> x <wait 2.5> <text p1.txt> 1 2 <text p2.txt> <wait 1.2> <text p2_later.txt>");
  RunAddDrill(s, setup);
  EXPECT_EQ(DumpText(s, "p1.txt", 10, 68, 1), "3");
  EXPECT_EQ(DumpText(s, "p2.txt", 3, kPanel, 15), "Problem 2 of 2 ");
  EXPECT_EQ(DumpText(s, "p2.txt", 10, 68, 1), "5");
  EXPECT_EQ(DumpText(s, "p2_later.txt", 10, 68, 1), "4") << "the count-down itself starts again";
}

TEST(DrillDriver, ASpeedTestClocksEachSetAndTheWholeDrillButNotItsRetest) {
  DrillSetup setup = Quiet({});
  setup.sets = 2;
  setup.prbs = 2;
  setup.key1 = 3;
  HeadlessSession s(
      "<Enter> x <wait 2.2> 1 2 <wait 1.1> 1 2 <text s1.txt> <wait 3> <Space> "
      "<wait 1.1> 1 2 1 3 <text s2.txt> <Space> <text tot.txt> <Space> <Space> <Space> "
      "<wait 2> 1 3 <text wrong.txt> <Space> <Space> 1 2 <text main.txt>");
  RunAddDrill(s, setup);
  EXPECT_EQ(DumpText(s, "s1.txt", 6, kPanel, 20), "Time     =  3 s     ");
  EXPECT_EQ(DumpText(s, "s2.txt", 6, kPanel, 20), "Time     =  1 s     ");
  EXPECT_EQ(DumpText(s, "tot.txt", 6, kPanel, 15), "Time     =  4 s");
  EXPECT_EQ(DumpText(s, "tot.txt", 7, kPanel, 14), "Pauses   =  0 ");
  EXPECT_EQ(DumpText(s, "wrong.txt", 10, 64, 9), "         ") << "no clock in the retest";
  EXPECT_EQ(DumpText(s, "wrong.txt", 2, 15, 19), "<Spacebar>-continue")
      << "a retest shows the correct answer";
  EXPECT_TRUE(OnMainScreen(s, "main.txt")) << s.ReadFile("main.txt");
}

TEST(DrillDriver, ASetupThatCannotBeReadEndsTheDrillAtOnce) {
  HeadlessSession s("<disk-fault 72> <Enter> <text e.txt> <Esc> <disk-ok> <text main.txt>");
  s.Run(RunProgram);
  EXPECT_EQ(DumpText(s, "e.txt", 2, 15, 39), "DISK MEDIA ERROR      <Esc>-to continue");
  EXPECT_TRUE(OnMainScreen(s, "main.txt")) << s.ReadFile("main.txt");
}

}  // namespace
}  // namespace qd::test
