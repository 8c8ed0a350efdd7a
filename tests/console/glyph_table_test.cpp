#include "console/glyph_table.h"

#include <gtest/gtest.h>

#include <string>

#include "console/screen.h"

namespace qd {
namespace {

TEST(GlyphArraysTest, LoadAppendsOneBlankToEveryEntry) {
  GlyphArrays arrays;
  arrays.Load();
  EXPECT_EQ(arrays.problem_glyphs[1], "BR7 U40 L6 U10 E5 R15 D55 L14 BE5 ");
  EXPECT_EQ(arrays.problem_glyphs[glyph::kDivisionBracket],
            "BD15 BL45 H15 R10 F5 U70 R135 D5 L125 D70 G9 BU2 ");
  EXPECT_EQ(arrays.title_letters[1],
            "U18 E7 R9 F7 D18 L6 U9 L10 D9 L7 BU13 BR7 R10 U4 H3 L5 G3 D4 BG1 ");
  EXPECT_EQ(arrays.title_letters[19], "H8 U17 R6 D15 F6 E6 U15 R6 D17 G8 L8 BE1 ");
  EXPECT_TRUE(arrays.title_letters[0].empty());
  arrays.Clear();
  EXPECT_TRUE(arrays.problem_glyphs[1].empty());
  EXPECT_TRUE(arrays.title_letters[19].empty());
}

struct Painted {
  int count = 0;
  int left = 1 << 20, right = -1, top = 1 << 20, bottom = -1;
};

// Draws `turtle` in colour 1 at `scale` from (320, 200), then paints 12 up to colour 1.
Painted DrawAndPaint(const std::string& turtle, int scale) {
  Screen screen;
  screen.SetMode(ScreenMode::Graphics);
  screen.PSet(320, 200, 0);
  screen.Draw("C1 S" + std::to_string(scale) + turtle + "P12,1");
  Painted p;
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      if (screen.PixelAt(x, y) != 12) continue;
      ++p.count;
      p.left = std::min(p.left, x);
      p.right = std::max(p.right, x);
      p.top = std::min(p.top, y);
      p.bottom = std::max(p.bottom, y);
    }
  }
  return p;
}

// Every figure ends with its pen inside its body, so the paint joined after it fills the figure
// and nothing outside it: the fill stays within the figure's size around the pen.
TEST(GlyphTableTest, EveryFigurePaintsInsideItself) {
  GlyphArrays arrays;
  arrays.Load();
  for (int i = 0; i < kProblemGlyphCount; ++i) {
    const Painted p = DrawAndPaint(arrays.problem_glyphs[static_cast<size_t>(i)], 3);
    EXPECT_GT(p.count, 20) << "problem glyph " << i << " took no paint";
    // The answer bar is the widest figure (160 units), the bracket the highest (84 units); a
    // unit is three quarters of a pixel.
    EXPECT_LE(p.right - p.left, 160 * 3 / 4) << "problem glyph " << i << " leaked";
    EXPECT_LE(p.bottom - p.top, 84 * 3 / 4) << "problem glyph " << i << " leaked";
  }
  for (int i = 1; i <= kTitleLetterCount; ++i) {
    const Painted p = DrawAndPaint(arrays.title_letters[static_cast<size_t>(i)], 4);
    EXPECT_GT(p.count, 20) << "title letter " << i << " took no paint";
    EXPECT_LE(p.right - p.left, 30) << "title letter " << i << " leaked";
    EXPECT_LE(p.bottom - p.top, 35) << "title letter " << i << " leaked";
  }
}

TEST(GlyphTableTest, HolesOfADigitStayUnpainted) {
  // The 8 has two holes: a ring of paint must leave background inside it.
  Screen screen;
  screen.SetMode(ScreenMode::Graphics);
  screen.PSet(320, 200, 0);
  GlyphArrays arrays;
  arrays.Load();
  screen.Draw("C1 S4" + arrays.problem_glyphs[8] + "P12,1");
  // At scale 4 (a unit a pixel) the upper hole spans 3..16 right of the start and 35..46 up.
  EXPECT_EQ(screen.PixelAt(320 + 10, 200 - 41), 0) << "upper hole painted";
  EXPECT_EQ(screen.PixelAt(320 + 1, 200 - 41), 12) << "body beside the hole not painted";
}

}  // namespace
}  // namespace qd
