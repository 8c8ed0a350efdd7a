#include <gtest/gtest.h>

#include <numbers>

#include "console/screen.h"

namespace qd {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

class ScreenGraphicsTest : public ::testing::Test {
 protected:
  void SetUp() override { screen.SetMode(ScreenMode::Graphics); }
  int CountColor(uint8_t color) const {
    int count = 0;
    for (uint8_t p : screen.Pixels()) count += p == color;
    return count;
  }
  Screen screen;
};

TEST_F(ScreenGraphicsTest, LineDrawsBothEndPointsAndSetsThePen) {
  screen.Line(10, 10, 20, 15, 4);
  EXPECT_EQ(screen.PixelAt(10, 10), 4);
  EXPECT_EQ(screen.PixelAt(20, 15), 4);
  EXPECT_EQ(CountColor(4), 11) << "one pixel per column of a shallow line";
  EXPECT_EQ(screen.PenX(), 20);
  EXPECT_EQ(screen.PenY(), 15);
}

TEST_F(ScreenGraphicsTest, BoxOutlinesAndFilledBoxFills) {
  screen.Line(10, 10, 19, 14, 2, LineKind::Box);
  EXPECT_EQ(CountColor(2), 2 * 10 + 2 * 3);
  EXPECT_EQ(screen.PixelAt(15, 12), 0) << "the inside of an outlined box stays";
  screen.Line(19, 14, 10, 10, 3, LineKind::FilledBox);  // corners in either order
  EXPECT_EQ(CountColor(3), 50);
}

TEST_F(ScreenGraphicsTest, PSetSetsOnePixelAndTheLastPointReferenced) {
  screen.PSet(100, 200, 13);
  EXPECT_EQ(screen.PixelAt(100, 200), 13);
  EXPECT_EQ(CountColor(13), 1);
  EXPECT_EQ(screen.PenX(), 100);
  EXPECT_EQ(screen.PenY(), 200);
}

TEST_F(ScreenGraphicsTest, ViewportClipsInAbsoluteCoordinatesWithAFrameOutside) {
  // Given a viewport 100..199 x 50..99, filled with 1 and framed in 14
  screen.SetViewport(100, 50, 199, 99, 1, 14);
  EXPECT_EQ(screen.PixelAt(100, 50), 1);
  EXPECT_EQ(screen.PixelAt(99, 49), 14) << "frame one pixel outside";
  EXPECT_EQ(screen.PixelAt(200, 100), 14);
  EXPECT_EQ(screen.PixelAt(150, 100), 14);
  // When a line crosses the whole screen
  screen.Line(0, 75, 639, 75, 12);
  // Then only its part inside the viewport is drawn, at the same absolute place
  EXPECT_EQ(screen.PixelAt(100, 75), 12);
  EXPECT_EQ(screen.PixelAt(199, 75), 12);
  EXPECT_EQ(screen.PixelAt(99, 75), 14) << "the frame is outside the clip";
  EXPECT_EQ(screen.PixelAt(50, 75), 0);
  EXPECT_EQ(CountColor(12), 100);
  // And after a reset the whole screen is drawable again
  screen.ResetViewport();
  screen.PSet(5, 5, 12);
  EXPECT_EQ(screen.PixelAt(5, 5), 12);
}

TEST_F(ScreenGraphicsTest, ClearWithAViewportClearsOnlyTheViewportAndItsCells) {
  // Given text on rows 1 and 2, and a viewport over row 2 only
  screen.SetColor(15, 0);
  screen.Locate(1, 1);
  screen.Print("keep this");
  screen.Locate(2, 1);
  screen.Print("erase this");
  screen.Line(0, 100, 639, 100, 6);
  screen.SetViewport(0, 14, 639, 27);
  // When the screen is cleared
  screen.Clear();
  // Then row 1 and the line stay; row 2 is blank in pixels and in the text dump
  const auto rows = screen.TextRows();
  EXPECT_EQ(rows[0].substr(0, 9), "keep this");
  EXPECT_EQ(rows[1].substr(0, 10), std::string(10, ' '));
  EXPECT_EQ(screen.PixelAt(0, 100), 6);
  for (int y = 14; y <= 27; ++y) {
    for (int x = 0; x < 80; ++x) ASSERT_EQ(screen.PixelAt(x, y), 0) << x << "," << y;
  }
  EXPECT_EQ(screen.Row(), 1);
  EXPECT_EQ(screen.Column(), 1);
}

TEST_F(ScreenGraphicsTest, ClearViewportLeavesThePrintPosition) {
  screen.SetViewport(10, 10, 20, 20, 5);
  screen.Locate(10, 30);
  screen.ClearViewport();
  EXPECT_EQ(screen.PixelAt(15, 15), 0);
  EXPECT_EQ(screen.Row(), 10);
  EXPECT_EQ(screen.Column(), 30);
}

TEST_F(ScreenGraphicsTest, CircleWithTheDefaultAspectIsFlattenedVertically) {
  // 187/256 of 100 is 73.05: the circle reaches 100 pixels sideways and 73 up and down.
  screen.Circle(320, 175, 100, 15);
  EXPECT_EQ(screen.PixelAt(420, 175), 15);
  EXPECT_EQ(screen.PixelAt(220, 175), 15);
  EXPECT_EQ(screen.PixelAt(320, 102), 15);
  EXPECT_EQ(screen.PixelAt(320, 248), 15);
  EXPECT_EQ(screen.PixelAt(320, 101), 0);
  EXPECT_EQ(screen.PixelAt(421, 175), 0);
  EXPECT_EQ(screen.PixelAt(320, 175), 0);
}

TEST_F(ScreenGraphicsTest, CircleIsSymmetricAboutBothAxes) {
  screen.Circle(300, 150, 37, 9, {}, {}, 0.6f);
  for (int dy = -40; dy <= 40; ++dy) {
    for (int dx = -40; dx <= 40; ++dx) {
      const uint8_t p = screen.PixelAt(300 + dx, 150 + dy);
      ASSERT_EQ(p, screen.PixelAt(300 - dx, 150 + dy))
          << "mirror left-right at " << dx << "," << dy;
      ASSERT_EQ(p, screen.PixelAt(300 + dx, 150 - dy)) << "mirror up-down at " << dx << "," << dy;
    }
  }
}

struct AspectCase {
  float aspect;
  int horizontal, vertical;  // radii in pixels
};

TEST_F(ScreenGraphicsTest, AspectBelowOneShrinksTheVerticalAndAboveOneTheHorizontalRadius) {
  const AspectCase cases[] = {{0.5f, 40, 20}, {1.0f, 40, 40}, {2.0f, 20, 40}, {4.0f, 10, 40}};
  for (const auto& c : cases) {
    Screen s;
    s.SetMode(ScreenMode::Graphics);
    s.Circle(200, 150, 40, 7, {}, {}, c.aspect);
    EXPECT_EQ(s.PixelAt(200 + c.horizontal, 150), 7) << "aspect " << c.aspect;
    EXPECT_EQ(s.PixelAt(200 + c.horizontal + 1, 150), 0) << "aspect " << c.aspect;
    EXPECT_EQ(s.PixelAt(200, 150 - c.vertical), 7) << "aspect " << c.aspect;
    EXPECT_EQ(s.PixelAt(200, 150 - c.vertical - 1), 0) << "aspect " << c.aspect;
  }
}

TEST_F(ScreenGraphicsTest, ArcRunsCounterClockwiseAsSeenOnTheScreen) {
  // From 0 (right) to pi/2 (up): the upper-right quarter only.
  screen.Circle(320, 175, 50, 10, 0.0f, kPi / 2, 1.0f);
  EXPECT_EQ(screen.PixelAt(370, 175), 10) << "start point, right";
  EXPECT_EQ(screen.PixelAt(320, 125), 10) << "end point, up";
  int upper_right = 0, elsewhere = 0;
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      if (screen.PixelAt(x, y) != 10) continue;
      (x >= 320 && y <= 175 ? upper_right : elsewhere)++;
    }
  }
  EXPECT_GT(upper_right, 60) << "a quarter of a circle of radius 50";
  EXPECT_EQ(elsewhere, 0) << "pixels outside the upper-right quarter";
  // An arc over the zero angle: from 3pi/2 (down) to pi/2 (up) is the right half.
  Screen other;
  other.SetMode(ScreenMode::Graphics);
  other.Circle(320, 175, 50, 10, 3 * kPi / 2, kPi / 2, 1.0f);
  EXPECT_EQ(other.PixelAt(370, 175), 10);
  EXPECT_EQ(other.PixelAt(270, 175), 0);
}

TEST_F(ScreenGraphicsTest, PaintFillsUpToTheBorderAndNoFurther) {
  // Given a closed box of colour 1 with a stroke of colour 3 inside it
  screen.Line(50, 50, 90, 80, 1, LineKind::Box);
  screen.Line(60, 60, 70, 60, 3);
  // When painting 12 from inside up to border 1
  screen.Paint(55, 55, 12, 1);
  // Then the whole inside is 12 (the other colour painted over), the outline and outside stay
  EXPECT_EQ(CountColor(12), 39 * 29);
  EXPECT_EQ(screen.PixelAt(65, 60), 12);
  EXPECT_EQ(screen.PixelAt(50, 50), 1);
  EXPECT_EQ(screen.PixelAt(49, 50), 0);
  EXPECT_EQ(screen.PixelAt(91, 81), 0);
}

TEST_F(ScreenGraphicsTest, PaintOfTheWholeScreenStaysInsideTheViewport) {
  screen.SetViewport(200, 100, 299, 149);
  screen.Paint(250, 120, 5, 15);
  EXPECT_EQ(CountColor(5), 100 * 50);
  EXPECT_EQ(screen.PixelAt(199, 120), 0);
}

TEST_F(ScreenGraphicsTest, PaintStartingOnTheBorderColourDoesNothing) {
  screen.Line(0, 10, 639, 10, 1);
  screen.Paint(5, 10, 12, 1);
  EXPECT_EQ(CountColor(12), 0);
}

TEST_F(ScreenGraphicsTest, GraphicsOperationsDoNothingInTextMode) {
  Screen text;
  text.Line(0, 0, 639, 349, 15, LineKind::FilledBox);
  text.Circle(100, 100, 20, 15);
  text.Draw("R50");
  for (uint8_t p : text.Pixels()) ASSERT_EQ(p, 0);
}

}  // namespace
}  // namespace qd
