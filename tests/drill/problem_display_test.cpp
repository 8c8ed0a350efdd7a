// Problems in large figures: where each operand, sign, bar and bracket stands, the paint of the
// digits, and the raised panels of the drill screen.
#include "drill/problem_display.h"

#include <gtest/gtest.h>

#include <string>

#include "drill/drill_panels.h"
#include "support/drill_fixture.h"
#include "support/headless_session.h"

namespace qd::test {
namespace {

constexpr int kWhite = 15;

struct Box {
  int x1, y1, x2, y2;
};

int WhiteIn(const HeadlessSession& s, const Box& b) {
  return CountPixels(s, b.x1, b.y1, b.x2, b.y2, kWhite);
}

void Draw(HeadlessSession& s, int first, int second, Operation operation) {
  s.Run([&](Context& ctx) {
    ctx.screen().SetMode(ScreenMode::Graphics);
    ctx.glyphs.Load();
    ctx.drill_screen.glyph_paint = GlyphPaintFor(5);
    DrawProblem(ctx, first, second, operation);
  });
}

// Digit places of the column layout: tens and units of the top and the bottom row.
constexpr Box kTopTens = {250, 100, 296, 146}, kTopUnits = {300, 100, 345, 146};
constexpr Box kBottomTens = {250, 160, 296, 206}, kBottomUnits = {300, 160, 345, 206};
constexpr Box kSign = {205, 160, 240, 206}, kBar = {215, 215, 350, 232};

TEST(ProblemDisplay, OneDigitOperandsStandInTheUnitsPlacesWithSignAndBar) {
  // Given 7 + 5 drawn in white
  HeadlessSession s;
  Draw(s, 7, 5, Operation::kAdd);
  // Then the 7 is above the 5 in the units column, the tens places are empty
  EXPECT_GT(WhiteIn(s, kTopUnits), 100);
  EXPECT_GT(WhiteIn(s, kBottomUnits), 100);
  EXPECT_EQ(WhiteIn(s, kTopTens), 0);
  EXPECT_EQ(WhiteIn(s, kBottomTens), 0);
  // And the plus sign stands left of the bottom row, the bar beneath
  EXPECT_GT(WhiteIn(s, kSign), 50);
  EXPECT_GT(WhiteIn(s, kBar), 500);
}

TEST(ProblemDisplay, TwoDigitOperandsUseBothPlacesOfTheirRow) {
  HeadlessSession s;
  Draw(s, 63, 7, Operation::kMultiply);
  EXPECT_GT(WhiteIn(s, kTopTens), 100);
  EXPECT_GT(WhiteIn(s, kTopUnits), 100);
  EXPECT_EQ(WhiteIn(s, kBottomTens), 0);
  EXPECT_GT(WhiteIn(s, kBottomUnits), 100);
}

TEST(ProblemDisplay, LongDivisionPutsTheDivisorLeftOfTheBracketAndTheDividendUnderIt) {
  // Given 63 / 7
  HeadlessSession s;
  Draw(s, 63, 7, Operation::kDivide);
  EXPECT_GT(WhiteIn(s, {218, 184, 258, 226}), 100) << "the divisor at x 230";
  EXPECT_GT(WhiteIn(s, {292, 184, 332, 226}), 100) << "the 6 at x 305";
  EXPECT_GT(WhiteIn(s, {336, 184, 376, 226}), 100) << "the 3 at x 345";
  EXPECT_GT(WhiteIn(s, {262, 180, 290, 240}), 50) << "the bracket's stroke";
  EXPECT_EQ(WhiteIn(s, {200, 100, 400, 170}), 0) << "the quotient's place is clear";
  EXPECT_EQ(WhiteIn(s, {150, 240, 400, 300}), 0) << "nothing in the column layout's answer area";
}

TEST(ProblemDisplay, ANewProblemClearsTheOldOneAndItsAnswer) {
  HeadlessSession s;
  s.Run([&](Context& ctx) {
    ctx.screen().SetMode(ScreenMode::Graphics);
    ctx.glyphs.Load();
    ctx.drill_screen.glyph_paint = GlyphPaintFor(5);
    DrawProblem(ctx, 63, 7, Operation::kDivide);
    ctx.drill.correct_answer = 9;
    DrawAnswerNumber(ctx, 9, 1, Operation::kDivide, PaintMode::Correct);
    DrawProblem(ctx, 7, 5, Operation::kAdd);
  });
  EXPECT_EQ(WhiteIn(s, {236, 184, 258, 218}), 0)
      << "the divisor went (clear of the new sign and bar)";
  EXPECT_EQ(CountPixels(s, 200, 100, 400, 170, 10), 0) << "the green quotient went";
  EXPECT_GT(WhiteIn(s, kTopUnits), 100);
}

TEST(ProblemDisplay, TheColourSettingNamesTheDigitsPaint) {
  struct Case {
    int setting;
    const char* paint;
  };
  const Case cases[] = {{1, "P1,1"},  {2, "P9,1"},  {3, "P11,1"}, {4, "P13,1"}, {5, "P15,1"},
                        {6, "P14,1"}, {7, "P12,1"}, {8, "P6,1"},  {12, "P12,1"}};
  for (const Case& c : cases) EXPECT_EQ(GlyphPaintFor(c.setting), c.paint) << c.setting;
}

TEST(DrillPanels, TheFrameOfEachModeHasItsKeyCapsAndInformationPanel) {
  struct Case {
    QuizMode quiz_mode;
    int panel_bottom;  // the information panel's bottom edge
    bool pause_key;
  };
  const Case cases[] = {{QuizMode::kUntimed, 85, false},
                        {QuizMode::kCountDown, 95, true},
                        {QuizMode::kSpeedTest, 110, true}};
  for (const Case& c : cases) {
    const int key1 = static_cast<int>(c.quiz_mode);
    HeadlessSession s;
    s.Run([&](Context& ctx) {
      ctx.screen().SetMode(ScreenMode::Graphics);
      DrawDrillFrame(ctx, c.quiz_mode);
    });
    // The Esc key cap's face is filled cyan; the second key cap's face only for the pause key
    EXPECT_GT(CountPixels(s, 10, 8, 40, 30, 3), 200) << "Key1 " << key1;
    EXPECT_EQ(CountPixels(s, 57, 8, 88, 30, 3) > 200, c.pause_key) << "Key1 " << key1;
    // The information panel's outline reaches its bottom edge and no further
    EXPECT_EQ(s.Pixel(500, c.panel_bottom), 1) << "Key1 " << key1;
    EXPECT_EQ(s.Pixel(500, c.panel_bottom + 1), 0) << "Key1 " << key1;
    // The message bar's face is not filled: its text row stays clear
    EXPECT_EQ(CountPixels(s, 130, 14, 420, 26, 3), 0) << "Key1 " << key1;
  }
}

}  // namespace
}  // namespace qd::test
