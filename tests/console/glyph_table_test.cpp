#include "console/glyph_table.h"

#include <gtest/gtest.h>

#include <string>

#include "console/screen.h"

namespace qd {
namespace {

// Figures are joined to the commands after them ("C1 S4" + figure + "P12,1"), so every loaded
// figure must end in exactly one blank; Clear must leave nothing behind.
TEST(GlyphArraysTest, LoadAppendsOneBlankToEveryEntry) {
  GlyphArrays arrays;
  arrays.Load();
  auto ends_in_one_blank = [](const std::string& figure) {
    return figure.size() >= 2 && figure.back() == ' ' && figure[figure.size() - 2] != ' ';
  };
  for (int i = 0; i < kProblemGlyphCount; ++i) {
    EXPECT_TRUE(ends_in_one_blank(arrays.problem_glyphs[static_cast<size_t>(i)]))
        << "problem glyph " << i << ": \"" << arrays.problem_glyphs[static_cast<size_t>(i)] << '"';
  }
  for (int i = 1; i <= kTitleLetterCount; ++i) {
    EXPECT_TRUE(ends_in_one_blank(arrays.title_letters[static_cast<size_t>(i)]))
        << "title letter " << i << ": \"" << arrays.title_letters[static_cast<size_t>(i)] << '"';
  }
  EXPECT_TRUE(arrays.title_letters[0].empty()) << "the letters count from 1";
  arrays.Clear();
  for (const std::string& figure : arrays.problem_glyphs) EXPECT_TRUE(figure.empty());
  for (const std::string& figure : arrays.title_letters) EXPECT_TRUE(figure.empty());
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
