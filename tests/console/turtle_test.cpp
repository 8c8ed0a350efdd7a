/*
 * Drives Screen::Draw with turtle strings in graphics mode and checks where the pen ends and which
 * pixels are lit. Each test starts with the pen on a blank screen, so a pixel of another colour
 * than 0 came from the string under test. Tables of cases build their own Screen instead, because
 * scale and colour outlast a Draw call.
 */
#include <gtest/gtest.h>

#include "console/screen.h"

namespace qd {
namespace {

class TurtleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    screen.SetMode(ScreenMode::Graphics);
    screen.SetColor(15, 0);
    // PSet places the pen without adding to Drawn(), since colour 0 is what Drawn() leaves out.
    screen.PSet(320, 175, 0);  // the pen's start, drawn in the background
  }
  int CountColor(uint8_t color) const {
    int count = 0;
    for (uint8_t p : screen.Pixels()) count += p == color;
    return count;
  }
  int Drawn() const { return kScreenWidth * kScreenHeight - CountColor(0); }
  Screen screen;
};

TEST_F(TurtleTest, BlankMovesOnlyMoveThePen) {
  screen.Draw("BR18 BU31");
  EXPECT_EQ(screen.PenX(), 338);
  EXPECT_EQ(screen.PenY(), 144);
  EXPECT_EQ(Drawn(), 0);
}

struct ScaleCase {
  const char* turtle;
  int distance;  // pixels moved up
};

TEST_F(TurtleTest, ScaleMultipliesByAQuarterAndTruncates) {
  // Distance is number times scale over 4, cut to whole pixels: S3 U10 gives 30 / 4 = 7, and S5 U3
  // gives 15 / 4 = 3. S0 moves like S4, and spaces inside a command are skipped.
  const ScaleCase cases[] = {{"S8 U10", 20}, {"S3 U10", 7},  {"S4 U10", 10}, {"S0 U10", 10},
                             {"S3 U1", 0},   {"S 3U 10", 7}, {"S5 U3", 3}};
  for (const auto& c : cases) {
    Screen s;
    s.SetMode(ScreenMode::Graphics);
    s.PSet(100, 100, 0);
    s.Draw(c.turtle);
    EXPECT_EQ(s.PenY(), 100 - c.distance) << c.turtle;
    int lit = 0;
    for (int y = 0; y < kScreenHeight; ++y) lit += s.PixelAt(100, y) != 0;
    // A stroke of n pixels lights n + 1, so S3 U1, which moves 0, still lights its starting pixel.
    EXPECT_EQ(lit, c.distance + 1) << c.turtle << ": both end points are drawn";
  }
}

TEST_F(TurtleTest, ScaleAndColourStayForLaterStrings) {
  screen.Draw("S8 C4");
  screen.Draw("R5");
  // R5 at scale 8 moves 10 pixels, from 320 to 330; the later R1 moves 2, to 332.
  EXPECT_EQ(screen.PenX(), 330) << "scale 8 kept";
  EXPECT_EQ(screen.PixelAt(330, 175), 4) << "colour 4 kept";
  screen.SetForeground(2);
  screen.Draw("R1");
  EXPECT_EQ(screen.PixelAt(332, 175), 4) << "a colour set by C outlasts the foreground";
}

TEST_F(TurtleTest, WithoutAColourCommandTheForegroundDraws) {
  screen.SetForeground(11);
  screen.Draw("D3");
  EXPECT_EQ(screen.PixelAt(320, 178), 11);
}

struct MoveCase {
  const char* turtle;
  int dx, dy;
};

TEST_F(TurtleTest, EachLetterMovesItsWayAndAMissingNumberIsOne) {
  const MoveCase cases[] = {{"U2", 0, -2}, {"D2", 0, 2},   {"L2", -2, 0}, {"R2", 2, 0},
                            {"E2", 2, -2}, {"F2", 2, 2},   {"G2", -2, 2}, {"H2", -2, -2},
                            {"U", 0, -1},  {"u 4", 0, -4}, {"BR", 1, 0},  {"R3L", 2, 0}};
  for (const auto& c : cases) {
    Screen s;
    s.SetMode(ScreenMode::Graphics);
    s.PSet(50, 50, 0);
    s.Draw(c.turtle);
    EXPECT_EQ(s.PenX(), 50 + c.dx) << c.turtle;
    EXPECT_EQ(s.PenY(), 50 + c.dy) << c.turtle;
  }
}

TEST_F(TurtleTest, NDrawsAndReturnsThePen) {
  screen.Draw("NR10 NU5");
  EXPECT_EQ(screen.PenX(), 320);
  EXPECT_EQ(screen.PenY(), 175);
  EXPECT_EQ(screen.PixelAt(330, 175), 15);
  EXPECT_EQ(screen.PixelAt(320, 170), 15);
  // NR10 lights 11 pixels and NU5 lights 6, but both include the start, which counts once.
  EXPECT_EQ(Drawn(), 11 + 5);
}

TEST_F(TurtleTest, DiagonalStrokeLightsEveryStep) {
  screen.Draw("F4");
  for (int i = 0; i <= 4; ++i) EXPECT_EQ(screen.PixelAt(320 + i, 175 + i), 15) << i;
  EXPECT_EQ(Drawn(), 5);
}

TEST_F(TurtleTest, PaintFillsTheOutlineAndStopsAtIt) {
  // Given a 20 x 10 outline in colour 1, the pen moved inside it
  screen.Draw("C1 R20 D10 L20 U10 BF2");
  // When painting 12 up to colour 1, as the drill's paint command is joined
  screen.Draw("P 12,1");
  // Then the 19 x 9 inside is filled and the outline and outside are untouched
  EXPECT_EQ(CountColor(12), 19 * 9);
  // The outline is 21 x 11 pixels with its corners, so its edge holds 2 * (20 + 10) = 60.
  EXPECT_EQ(CountColor(1), 60);
  EXPECT_EQ(screen.PixelAt(319, 176), 0);
}

TEST_F(TurtleTest, TheSameMovesFromTheSameStartEndAlike) {
  const char* moves = "S3 BL5 H10 U11 E10 R20 F10 BD28 G5";
  screen.Draw(moves);
  const int x = screen.PenX(), y = screen.PenY();
  // PSet puts the pen back but leaves the scale; the string sets S3 itself, so both runs use the
  // same scale.
  screen.PSet(320, 175, 0);
  screen.Draw(moves);
  EXPECT_EQ(screen.PenX(), x);
  EXPECT_EQ(screen.PenY(), y);
}

TEST_F(TurtleTest, MovesOffTheScreenAreClippedWithoutHarm) {
  screen.Draw("BL400 R2000 BU1000 D32767");
  // The pen keeps its place beyond the edges: it goes to x = -80, then to 1920, while row 175 is
  // lit from edge to edge.
  EXPECT_EQ(screen.PenX(), 320 - 400 + 2000);
  EXPECT_EQ(screen.PixelAt(0, 175), 15);
  EXPECT_EQ(screen.PixelAt(639, 175), 15);
}

}  // namespace
}  // namespace qd
