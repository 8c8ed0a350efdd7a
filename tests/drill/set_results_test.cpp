// The results of a set, the totals after the last set, their key prompts, and the result report
// sent to the printer from there.
#include "drill/set_results.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "support/drill_fixture.h"
#include "support/headless_session.h"

namespace qd::test {
namespace {

// Text column where the lines of the results panel start. The key prompts are read from row 2,
// left of it.
constexpr int kPanel = 59;

// The drill screen of a drill in `quiz_mode` whose sets have just been answered.
void PrepareResults(Context& ctx, QuizMode quiz_mode, int16_t sond) {
  ProblemOnScreen p;
  p.quiz_mode = quiz_mode;
  p.sond = sond;
  p.time = 0;
  ShowProblemScreen(ctx, p);
}

// The search goes on one character after each hit, so overlapping occurrences would be counted one
// by one.
int CountOf(const std::string& text, const std::string& part) {
  int count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

// The dump command stands before the Space in the script, so it catches the screen while the
// prompt is still waiting for that key. The numbers passed on are 10 problems, 1 missed, set 1 of
// 1 and sheet 345. The score is 9 of 10, or 90.0.
TEST(SetResults, ASingleSetShowsItsScoreThenTheTotalsAtOnce) {
  // Given one set of 10 with one miss, when the results are shown
  HeadlessSession s("<text r.txt> <Space>");
  // Starts as the opposite of the expected answer, so a call that never returned could not pass
  // for success.
  bool went_on = false;
  ASSERT_TRUE(s.Run([&](Context& ctx) {
    PrepareResults(ctx, QuizMode::kUntimed, 1234);
    went_on = ShowSetResults(ctx, Operation::kAdd, 10, 1, 1, 1, 345);
  }));
  // Then the totals stand in the panel with no "<Spacebar> - Totals" wait before them
  EXPECT_EQ(DumpText(s, "r.txt", 2, kPanel, 7), "TOTALS ");
  EXPECT_EQ(DumpText(s, "r.txt", 3, kPanel, 20), "Problems =  10      ");
  EXPECT_EQ(DumpText(s, "r.txt", 4, kPanel, 14), "Correct  =  9 ");
  EXPECT_EQ(DumpText(s, "r.txt", 5, kPanel, 18), "Score    =  90.0 %");
  // And the prompt offers to go on or to print
  EXPECT_EQ(DumpText(s, "r.txt", 2, 15, 19), "<Spacebar>-continue");
  EXPECT_EQ(DumpText(s, "r.txt", 2, 37, 17), "<P>-print results");
  EXPECT_TRUE(went_on);
  // The setting 1234 includes the tune, so the silence comes from the miss and not from a
  // switched-off effect.
  EXPECT_EQ(Tones(s), "") << "no tune after a set with a miss";
  EXPECT_GT(CountPixels(s, 10, 10, 40, 30, 1), 0) << "Esc keeps its key cap label";
}

TEST(SetResults, SetsWithoutAMissPlayTheTuneAndTheLastOneLeadsToTheMenu) {
  // The first two Spaces leave sets 1 and 2, the third goes from set 3 to the totals and the last
  // one leaves the totals. The Esc between the last two dumps has to change nothing.
  HeadlessSession s(
      "<text s1.txt> <Space> <Space> <text t.txt> <Space> <text tot.txt> <Esc> "
      "<text esc.txt> <Space>");
  ASSERT_TRUE(s.Run([&](Context& ctx) {
    PrepareResults(ctx, QuizMode::kUntimed, 1234);
    for (int set = 1; set <= 3; ++set) {
      // The missed count is that of the whole drill so far, so it stays 0 in all three calls. Each
      // call also enters its set in the tally, which is how the totals come to 3 * 5 = 15
      // problems.
      ASSERT_TRUE(ShowSetResults(ctx, Operation::kAdd, 5, 0, set, 3, 345));
    }
  }));
  EXPECT_EQ(DumpText(s, "s1.txt", 2, kPanel, 19), "SET 1              ");
  EXPECT_EQ(DumpText(s, "s1.txt", 5, kPanel, 18), "Score    = 100.0 %");
  // 20 characters of prompt and 21 blanks: printing is not offered before the last set.
  EXPECT_EQ(DumpText(s, "s1.txt", 2, 14, 41), " <Spacebar>-continue" + std::string(21, ' '));
  EXPECT_EQ(DumpText(s, "t.txt", 2, 15, 19), "<Spacebar> - Totals");
  EXPECT_EQ(DumpText(s, "tot.txt", 3, kPanel, 16), "Problems =  15  ");
  // The blanks after the shorter word are compared too, because the prompt before it, "<Spacebar>
  // - Totals", fills all 19 columns and must leave nothing behind.
  EXPECT_EQ(DumpText(s, "tot.txt", 2, 15, 19), "<Spacebar>-menu    ");
  EXPECT_EQ(DumpText(s, "tot.txt", 2, 37, 17), "<P>-print results");
  EXPECT_EQ(DumpText(s, "esc.txt", 2, 14, 41), DumpText(s, "tot.txt", 2, 14, 41))
      << "Esc does nothing once the drill is over without a miss";
  // The tune ends on c: once for each set
  EXPECT_EQ(CountOf(Tones(s), "523"), 3) << Tones(s);
  EXPECT_EQ(s.Pixel(81, 135), 10) << "the flashing pupils end green";
  EXPECT_EQ(CountPixels(s, 10, 10, 40, 30, 1), 0) << "the Esc key cap has lost its label";
  EXPECT_EQ(CountPixels(s, 57, 10, 86, 30, 1), 0) << "so has the pause key cap";
}

TEST(SetResults, TheFaceFlashesAfterASetWithoutAMissWhenItIsOnAndNotInASpeedTest) {
  struct Case {
    const char* what;
    QuizMode mode;
    int16_t sond;
    int16_t missed;
    int flash_phases;  // the silent clock ticks the flash's colours stand for
  };
  // The first row alone meets all the conditions. 124 holds the other three effects but no 3, and
  // the last two rows have the face on and still expect no flash, one for its miss and one for its
  // mode.
  const Case cases[] = {
      {"face on", QuizMode::kUntimed, 3, 0, 14},
      {"face off", QuizMode::kUntimed, 124, 0, 0},
      {"a miss", QuizMode::kCountDown, 3, 1, 0},
      {"speed test", QuizMode::kSpeedTest, 3, 0, 0},
  };
  for (const Case& c : cases) {
    HeadlessSession s("<Space> <Space>");
    ASSERT_TRUE(s.Run([&](Context& ctx) {
      PrepareResults(ctx, c.mode, c.sond);
      EXPECT_TRUE(ShowSetResults(ctx, Operation::kAdd, 5, c.missed, 1, 2, 345));
    })) << c.what;
    // The flash is timed with silent notes of one tick, so its length can be counted from the
    // recorded notes without real time passing.
    const auto silent_tick = [](const Note& n) {
      return n.frequency_hz == 0 && n.duration_ticks == 1;
    };
    EXPECT_EQ(std::count_if(s.Notes().begin(), s.Notes().end(), silent_tick), c.flash_phases)
        << c.what;
  }
}

TEST(SetResults, TheTotalsOfATimedDrillCountItsPauses) {
  struct Case {
    QuizMode mode;
    int row;
    const char* shown;
  };
  // A speed test uses row 6 for its time, so the pauses move down to row 7. The untimed drill has
  // the same count of 2 set below and must still leave the row blank.
  const Case cases[] = {
      {QuizMode::kCountDown, 6, "Pauses   =  2 "},
      {QuizMode::kSpeedTest, 7, "Pauses   =  2 "},
      {QuizMode::kUntimed, 6, "              "},
  };
  for (const Case& c : cases) {
    HeadlessSession s("<text r.txt> <Space>");
    ASSERT_TRUE(s.Run([&](Context& ctx) {
      PrepareResults(ctx, c.mode, 0);
      ctx.drill.pause_count = 2;
      EXPECT_TRUE(ShowSetResults(ctx, Operation::kAdd, 10, 1, 1, 1, 345));
    }));
    EXPECT_EQ(DumpText(s, "r.txt", c.row, kPanel, 14), c.shown)
        << "quiz mode " << static_cast<int>(c.mode);
  }
}

TEST(SetResults, PBeforeTheLastSetPrintsNothing) {
  // P is passed over at this prompt and the Space after it goes on. If P were taken as an answer,
  // the empty printer output could not be told from a skipped prompt.
  HeadlessSession s("P <Space>");
  ASSERT_TRUE(s.Run([&](Context& ctx) {
    PrepareResults(ctx, QuizMode::kUntimed, 0);
    EXPECT_TRUE(ShowSetResults(ctx, Operation::kAdd, 5, 2, 1, 3, 345));
  }));
  EXPECT_EQ(s.PrinterBytes(), "");
}

TEST(SetResults, EscAndYQuitFromEveryResultsPrompt) {
  struct Case {
    const char* keys;
    int set, sets, missed;
    const char* key_line;  // what "N" puts back at row 2, column 15
  };
  // Each script refuses the exit prompt once, to see the key line put back, and then accepts it.
  // The cases stop at the prompt of a middle set, the one before the totals and the one at the
  // totals. The last needs a miss, since Esc does nothing at the totals of a drill without one.
  const Case cases[] = {
      {"<Esc> n <text n.txt> <Esc> y", 1, 3, 0, "<Spacebar>-continue"},
      {"<Esc> n <text n.txt> <Esc> y", 3, 3, 1, "<Spacebar> - Totals"},
      {"<Space> <Esc> n <text n.txt> <Esc> y", 3, 3, 1, "<Spacebar>-continue"},
  };
  for (const Case& c : cases) {
    HeadlessSession s(c.keys);
    bool went_on = true;
    ASSERT_TRUE(s.Run([&](Context& ctx) {
      PrepareResults(ctx, QuizMode::kCountDown, 0);
      went_on = ShowSetResults(ctx, Operation::kAdd, 5, static_cast<int16_t>(c.missed), c.set,
                               c.sets, 345);
    })) << c.keys;
    EXPECT_EQ(DumpText(s, "n.txt", 2, 15, 19), c.key_line) << c.keys;
    EXPECT_FALSE(went_on) << c.keys;
  }
}

TEST(SetResults, ASpeedTestShowsSecondsAndPrintsTheReportByteForByte) {
  // Given a speed test of three sets whose first two are over
  VirtualStart start;
  start.date = "01-02-2026";
  HeadlessSession s("<text set.txt> <Space> <text tot.txt> P <text again.txt> P <Space>", start);
  DrillSetup setup;
  setup.type = "Multiply";
  setup.sets = 3;
  setup.prbs = 4;
  setup.trys = 1;
  setup.key1 = 3;
  setup.min_l = 0;
  setup.max_l = 9;
  setup.min_u = 2;
  setup.max_u = 12;
  setup.unique = 110;
  // The report takes its setup block from this file at the time of printing, so the file has to
  // exist before the run starts.
  s.WriteFile("QUIZDRIL.DAT", SetupFileWith(3, setup));
  ASSERT_TRUE(s.Run([&](Context& ctx) {
    PrepareResults(ctx, QuizMode::kSpeedTest, 0);
    // Just the first two sets are entered by hand. ShowSetResults enters the third from the clock
    // at 61 and the missed list at 3, which gives 61 - 35 = 26 seconds and 2 misses for that set.
    ctx.drill_screen.tally.Record(1, 4, 1, 20);
    ctx.drill_screen.tally.Record(2, 4, 1, 35);
    ctx.drill.seconds_count = 61;
    ctx.drill.pause_count = 2;
    // When the third set ends with the missed list at 3, and P is pressed twice
    EXPECT_TRUE(ShowSetResults(ctx, Operation::kMultiply, 4, 3, 3, 3, 345));
  }));
  // Then the set shows its own seconds, the totals the drill's seconds and pauses
  EXPECT_EQ(DumpText(s, "set.txt", 6, kPanel, 20), "Time     =  26 s    ");
  EXPECT_EQ(DumpText(s, "tot.txt", 6, kPanel, 16), "Time     =  61 s");
  EXPECT_EQ(DumpText(s, "tot.txt", 7, kPanel, 14), "Pauses   =  2 ");
  EXPECT_EQ(DumpText(s, "again.txt", 2, 37, 17), "<P>-print results")
      << "the prompt comes back after printing";
  // And the report was printed twice, each copy ending with its form feed
  EXPECT_EQ(s.PrinterBytes(), std::string(kSpeedTestReport) + kSpeedTestReport);
}

TEST(SetResults, AReportWhoseSetupCannotBeReadStillPrintsTheResults) {
  // The disk fails before P is pressed, so the setup cannot be read when the report is made. Esc
  // gives up the read, the results are printed all the same, and the disk is restored before the
  // Space leaves the totals. The score is 4 of 5, or 80.0.
  HeadlessSession s("<disk-fault 72> P <text e.txt> <Esc> <disk-ok> <Space>");
  ASSERT_TRUE(s.Run([&](Context& ctx) {
    PrepareResults(ctx, QuizMode::kUntimed, 0);
    EXPECT_TRUE(ShowSetResults(ctx, Operation::kAdd, 5, 1, 1, 1, 345));
  }));
  EXPECT_EQ(DumpText(s, "e.txt", 2, 15, 16), "DISK MEDIA ERROR");
  const std::string& bytes = s.PrinterBytes();
  EXPECT_NE(bytes.find("\r\n         SETUP DATA NOT AVAILABLE - DISK COULD NOT BE ACCESSED\r\n"),
            std::string::npos)
      << bytes;
  EXPECT_NE(bytes.find("         Score     =  80.0 %\r\n\f"), std::string::npos) << bytes;
}

TEST(SetResults, APrinterFailureGivenUpStopsTheReportAtOnce) {
  struct Case {
    const char* fault;
    int lines_printed;
  };
  const Case cases[] = {{"<printer-fault 27>", 0}, {"<printer-fault 27 5>", 4}};
  for (const Case& c : cases) {
    // The x is passed over by the error prompt, which waits for Esc. The second dump then shows
    // the totals prompt again, so giving up the report does not end the results screen.
    HeadlessSession s(std::string(c.fault) + " P <text e.txt> x <Esc> <text after.txt> <Space>");
    ASSERT_TRUE(s.Run([&](Context& ctx) {
      PrepareResults(ctx, QuizMode::kUntimed, 0);
      EXPECT_TRUE(ShowSetResults(ctx, Operation::kAdd, 5, 1, 1, 1, 345)) << c.fault;
    })) << c.fault;
    EXPECT_EQ(DumpText(s, "e.txt", 2, 15, 39), "PRINTER NOT READY     <Esc>-to continue")
        << c.fault;
    EXPECT_EQ(DumpText(s, "after.txt", 2, 37, 17), "<P>-print results") << c.fault;
    EXPECT_EQ(s.ctx().errors.drill_error_flag, 1) << c.fault;
    const std::string& bytes = s.PrinterBytes();
    EXPECT_EQ(CountOf(bytes, "\r\n"), c.lines_printed) << c.fault << ": " << bytes;
    EXPECT_EQ(bytes.find('\f'), std::string::npos) << "no form feed after a given-up report";
  }
}

}  // namespace
}  // namespace qd::test
