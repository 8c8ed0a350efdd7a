// Answering a problem on the drill screen as a pupil does: digits under the cursor, tries,
// the count-down and the speed clock, pause, quitting, and the feedback of sound and face.
#include "drill/answer_entry.h"

#include <gtest/gtest.h>

#include <string>

#include "drill/answer_places.h"
#include "support/drill_fixture.h"
#include "support/headless_session.h"

namespace qd::test {
namespace {

// The answer area of the column layout and one pupil of the face.
constexpr int kAreaX1 = 170, kAreaY1 = 235, kAreaX2 = 360, kAreaY2 = 290;
constexpr int kPupilX = 81, kPupilY = 135;
constexpr int kLightGreen = 10, kLightRed = 12, kWhite = 15;

int AnswerPixels(const HeadlessSession& s, int colour) {
  return CountPixels(s, kAreaX1, kAreaY1, kAreaX2, kAreaY2, colour);
}

TEST(AnswerEntry, TheFirstDigitOfATwoDigitAnswerStandsInItsPlaceAndTheCursorMovesOn) {
  // Given 7 + 5 on the screen, when the pupil types 1
  HeadlessSession s("1");
  EXPECT_FALSE(s.Run([](Context& ctx) { AnswerOnScreen(ctx, {}); }));
  // Then the 1 is painted in the tens place (pen x 267) and the units place stays empty
  EXPECT_GT(CountPixels(s, 262, 240, 300, 286, kWhite), 50);
  EXPECT_EQ(CountPixels(s, 305, 240, 350, 286, kWhite), 0);
  // And the cursor has moved from under the tens place to under the units place
  EXPECT_EQ(s.Pixel(310, 290), 1);
  EXPECT_EQ(s.Pixel(270, 290), 3);
}

TEST(AnswerEntry, AWrongAnswerShowsInRedWithAFrownATheLowToneAndTheTriesLeft) {
  // Given 7 + 5 with three tries, when the pupil types 13
  HeadlessSession s("1 3");
  EXPECT_FALSE(s.Run([](Context& ctx) { AnswerOnScreen(ctx, {}); }));
  // Then 13 is redrawn in light red, the pupils are red and 200 Hz sounded
  EXPECT_GT(AnswerPixels(s, kLightRed), 100);
  EXPECT_EQ(AnswerPixels(s, kWhite), 0);
  EXPECT_EQ(s.Pixel(kPupilX, kPupilY), kLightRed);
  EXPECT_EQ(Tones(s), "200");
  // And the tries line says two are left
  EXPECT_EQ(s.Text(kTriesRow, 58, 13), " 2 more trys ");
}

TEST(AnswerEntry, AfterTheLastWrongTryTheCorrectAnswerShowsInGreenUntilSpacebar) {
  HeadlessSession s("1 3 1 1 <text two.txt> 1 4 <text out.txt> x <Space>");
  ASSERT_TRUE(s.Run([](Context& ctx) { AnswerOnScreen(ctx, {}); }));
  EXPECT_EQ(DumpText(s, "two.txt", kTriesRow, 58, 13), " 1 more try  ");
  EXPECT_EQ(DumpText(s, "out.txt", kTriesRow, 59, 13), "No more trys ");
  EXPECT_EQ(DumpText(s, "out.txt", 2, 15, 19), "<Spacebar>-continue");
  EXPECT_EQ(s.ctx().drill.wrong_tries, 3);
  EXPECT_GT(AnswerPixels(s, kLightGreen), 100);
  EXPECT_EQ(AnswerPixels(s, kLightRed), 0);
  EXPECT_EQ(s.Pixel(kPupilX, kPupilY), kLightGreen) << "the face smiles at the correct answer";
  EXPECT_EQ(Tones(s), "200 200 200 900");
  EXPECT_EQ(s.Text(2, 14, 41), std::string(41, ' ')) << "Spacebar clears the key line";
}

TEST(AnswerEntry, ARightAnswerSmilesAndSoundsTheHighTone) {
  HeadlessSession s("1 2");
  ASSERT_TRUE(s.Run([](Context& ctx) { AnswerOnScreen(ctx, {}); }));
  EXPECT_EQ(s.ctx().drill.wrong_tries, 0);
  EXPECT_EQ(s.ctx().drill.typed_answer, 12);
  EXPECT_EQ(s.Pixel(kPupilX, kPupilY), kLightGreen);
  EXPECT_EQ(Tones(s), "900");
}

TEST(AnswerEntry, LeadingZerosBackspaceLeftAndOtherKeysEditTheAnswer) {
  struct Case {
    const char* keys;
    int first, second;
    Operation operation;
    int wrong_tries;
  };
  const Case cases[] = {
      {"0 4 0", 35, 5, Operation::kAdd, 0},                       // a leading 0 is ignored
      {"4 <BS> 4 0", 35, 5, Operation::kAdd, 0},                  // Backspace starts again
      {"3 <Left> 4 0", 35, 5, Operation::kAdd, 0},                // so does Left
      {"x <Right> <F1> <Enter> 4 0", 35, 5, Operation::kAdd, 0},  // other keys do nothing
      {"4 1 4 0", 35, 5, Operation::kAdd, 1},                     // 41 is a wrong try
      {"0 2", 12, 10, Operation::kSubtract, 1},                   // 0 is a whole one-digit answer
      {"9 8 0 1", 99, 99, Operation::kMultiply, 0},               // four digits
      {"0 9", 63, 7, Operation::kDivide, 1},                      // a one-digit quotient
  };
  for (const Case& c : cases) {
    HeadlessSession s(c.keys);
    ProblemOnScreen p;
    p.first = c.first;
    p.second = c.second;
    p.operation = c.operation;
    ASSERT_TRUE(s.Run([&](Context& ctx) { AnswerOnScreen(ctx, p); })) << c.keys;
    EXPECT_EQ(s.ctx().drill.wrong_tries, c.wrong_tries) << "keys " << c.keys;
  }
}

TEST(AnswerEntry, EscAsksToQuitAndNGoesOnWhileYQuits) {
  HeadlessSession go_on("<Esc> <text ask.txt> n 1 2");
  bool went_on = false;
  ASSERT_TRUE(go_on.Run([&](Context& ctx) { went_on = AnswerOnScreen(ctx, {}); }));
  EXPECT_EQ(DumpText(go_on, "ask.txt", 2, 28, 12), "QUIT - Y/N ?");
  EXPECT_TRUE(went_on);
  EXPECT_EQ(go_on.ctx().drill.wrong_tries, 0);

  HeadlessSession quit("1 <Esc> y");
  ASSERT_TRUE(quit.Run([&](Context& ctx) { went_on = AnswerOnScreen(ctx, {}); }));
  EXPECT_FALSE(went_on);
}

TEST(AnswerEntry, AQuitConfirmedAsTheCountDownRunsOutShowsTheAnswerThenQuits) {
  // Given 63 / 7 with a count-down of 5 seconds, when the pupil presses Esc, lets the time run
  // out at the prompt and answers Y
  ProblemOnScreen p;
  p.first = 63;
  p.second = 7;
  p.operation = Operation::kDivide;
  p.quiz_mode = QuizMode::kCountDown;
  HeadlessSession s("<Esc> <wait 6> y <text up.txt> <Space>");
  bool went_on = true;
  ASSERT_TRUE(s.Run([&](Context& ctx) { went_on = AnswerOnScreen(ctx, p); }));
  // Then the 9 shows in green above the bracket until Spacebar
  EXPECT_EQ(DumpText(s, "up.txt", 2, 15, 19), "<Spacebar>-continue");
  EXPECT_GT(CountPixels(s, 300, 120, 380, 167, kLightGreen), 100) << "the quotient's place";
  EXPECT_EQ(AnswerPixels(s, kLightGreen), 0) << "nothing in the column layout's answer place";
  // And the problem still ends as quit
  EXPECT_FALSE(went_on);
}

TEST(AnswerEntry, TheCountDownShowsEachSecondAndThenTimesUp) {
  // Given quiz mode 2 with 5 seconds, when the pupil types nothing
  HeadlessSession s("<wait 2.5> <text two.txt> <wait 4> <text up.txt> <Space>");
  ProblemOnScreen p;
  p.quiz_mode = QuizMode::kCountDown;
  ASSERT_TRUE(s.Run([&](Context& ctx) { AnswerOnScreen(ctx, p); }));
  EXPECT_EQ(DumpText(s, "two.txt", 10, 64, 9), "    3    ");
  // Then the count ends with "Time's up", the tries line goes and the problem is missed
  EXPECT_EQ(DumpText(s, "up.txt", 10, 64, 9), "Time's up");
  EXPECT_EQ(DumpText(s, "up.txt", kTriesRow, 59, 12), std::string(12, ' '));
  EXPECT_EQ(DumpText(s, "up.txt", 2, 15, 19), "<Spacebar>-continue");
  EXPECT_EQ(s.ctx().drill.wrong_tries, 1);
  EXPECT_EQ(s.ctx().drill.time_up, 1);
  EXPECT_GT(AnswerPixels(s, kLightGreen), 100);
  // And the clock ticked at 4, 3, 2 and 1 before the high tone of the time running out
  EXPECT_EQ(Tones(s), "70 70 70 70 900");
}

TEST(AnswerEntry, AHandEditedCountDownOfNoSecondsRunsOutAtTheFirstTick) {
  HeadlessSession s("<wait 1.5> <text up.txt> <Space>");
  ProblemOnScreen p;
  p.quiz_mode = QuizMode::kCountDown;
  p.time = 0;
  ASSERT_TRUE(s.Run([&](Context& ctx) { AnswerOnScreen(ctx, p); }));
  EXPECT_EQ(DumpText(s, "up.txt", 10, 64, 9), "Time's up");
  EXPECT_EQ(s.ctx().drill.wrong_tries, 1);
}

TEST(AnswerEntry, ACountFallingBelowTenLosesItsTensDigit) {
  HeadlessSession s("<wait 1.5>");
  ProblemOnScreen p;
  p.quiz_mode = QuizMode::kCountDown;
  p.time = 10;
  s.Run([&](Context& ctx) { AnswerOnScreen(ctx, p); });
  EXPECT_EQ(s.Text(10, 66, 4), "  9 ");
}

TEST(AnswerEntry, TheSpeedClockCountsUpPast99FromColumn67) {
  HeadlessSession s("<wait 2.5>");
  ProblemOnScreen p;
  p.quiz_mode = QuizMode::kSpeedTest;
  p.trys = 1;
  p.time = 98;
  s.Run([&](Context& ctx) { AnswerOnScreen(ctx, p); });
  EXPECT_EQ(s.Text(10, 66, 5), " 100 ");
  EXPECT_EQ(s.ctx().drill.seconds_count, 100);
  EXPECT_EQ(Tones(s), "70 70");
}

TEST(AnswerEntry, ASpeedTestLetsAWrongAnswerGoByButItsRetestShowsTheAnswer) {
  ProblemOnScreen p;
  p.quiz_mode = QuizMode::kSpeedTest;
  p.trys = 1;
  p.time = 0;
  HeadlessSession timed("1 3");
  ASSERT_TRUE(timed.Run([&](Context& ctx) { AnswerOnScreen(ctx, p); }))
      << "no wait after a wrong answer in a speed test";
  EXPECT_EQ(timed.ctx().drill.wrong_tries, 1);
  EXPECT_EQ(AnswerPixels(timed, kLightGreen), 0);
  EXPECT_EQ(AnswerPixels(timed, kLightRed), 0) << "nor is the wrong answer redrawn";

  p.retest = true;
  HeadlessSession retest("<wait 2.5> 1 3 <text r.txt> <Space>");
  ASSERT_TRUE(retest.Run([&](Context& ctx) { AnswerOnScreen(ctx, p); }));
  EXPECT_EQ(DumpText(retest, "r.txt", 2, 15, 19), "<Spacebar>-continue");
  EXPECT_GT(AnswerPixels(retest, kLightGreen), 100);
  EXPECT_EQ(retest.ctx().drill.seconds_count, 0) << "no clock in a retest pass";
  EXPECT_EQ(retest.Text(10, 68, 1), "0");
}

TEST(AnswerEntry, PPausesTheCountDownButNotAnUntimedDrillNorARetest) {
  ProblemOnScreen p;
  p.quiz_mode = QuizMode::kCountDown;
  HeadlessSession paused("P <wait 3> <text p.txt> x <wait 1.2>");
  paused.Run([&](Context& ctx) { AnswerOnScreen(ctx, p); });
  EXPECT_EQ(DumpText(paused, "p.txt", 2, 15, 28), "PAUSED - Any key to continue");
  EXPECT_EQ(DumpText(paused, "p.txt", 10, 68, 1), "5") << "the count stands while paused";
  EXPECT_EQ(paused.ctx().drill.pause_count, 1);
  EXPECT_EQ(paused.Text(2, 14, 41), std::string(41, ' '));
  EXPECT_EQ(paused.Text(10, 68, 1), "4") << "and goes on after the key";

  for (bool retest : {false, true}) {
    ProblemOnScreen q;
    q.quiz_mode = retest ? QuizMode::kCountDown : QuizMode::kUntimed;
    q.retest = retest;
    HeadlessSession s("P <text p.txt> 1 2");
    ASSERT_TRUE(s.Run([&](Context& ctx) { AnswerOnScreen(ctx, q); }));
    EXPECT_EQ(DumpText(s, "p.txt", 2, 15, 6), "      ") << (retest ? "retest" : "quiz mode 1");
    EXPECT_EQ(s.ctx().drill.pause_count, 0);
    EXPECT_EQ(s.ctx().drill.wrong_tries, 0);
  }
}

TEST(AnswerEntry, TheSondDigitsSwitchTonesTicksAndTheFace) {
  struct Case {
    int16_t sond;
    const char* tones;
    bool face;
  };
  const Case cases[] = {
      {0, "", false},
      {2, "200 900", false},
      {3, "", true},
      {13, "70 70 70", true},
      {1234, "70 70 200 70 900", true},
  };
  for (const Case& c : cases) {
    // Given quiz mode 2, the pupil waits two and a half seconds, answers wrong, then right
    ProblemOnScreen p;
    p.quiz_mode = QuizMode::kCountDown;
    p.time = 9;
    p.sond = c.sond;
    HeadlessSession s("<wait 2.5> 1 3 <wait 0.6> 1 2");
    ASSERT_TRUE(s.Run([&](Context& ctx) { AnswerOnScreen(ctx, p); })) << "Sond " << c.sond;
    EXPECT_EQ(Tones(s), c.tones) << "Sond " << c.sond;
    EXPECT_EQ(s.Pixel(kPupilX, kPupilY), c.face ? kLightGreen : 0) << "Sond " << c.sond;
  }
}

}  // namespace
}  // namespace qd::test
