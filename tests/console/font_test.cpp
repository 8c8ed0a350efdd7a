// The font must give every character the program prints a glyph of its own, with the shapes the
// screens rely on.
#include "console/font.h"

#include <gtest/gtest.h>

#include <bit>
#include <string>
#include <vector>

namespace qd {
namespace {

int PixelCount(uint8_t ch) {
  int count = 0;
  for (uint8_t row : FontGlyph(ch)) count += std::popcount(row);
  return count;
}

std::string Picture(uint8_t ch) {
  std::string out = "\n";
  for (uint8_t row : FontGlyph(ch)) {
    for (int x = 0; x < 8; ++x) out += (row & (0x80 >> x)) ? '#' : '.';
    out += '\n';
  }
  return out;
}

struct Run {
  int first = -1, last = -1;  // columns 0..7 from the left
  bool single = true;
};

Run RowRun(uint8_t row) {
  Run run;
  for (int x = 0; x < 8; ++x) {
    if (!(row & (0x80 >> x))) continue;
    if (run.first < 0) {
      run.first = x;
    } else if (x != run.last + 1) {
      run.single = false;
    }
    run.last = x;
  }
  return run;
}

// A filled triangle pointing right (16) or left (17): every drawn row is one run standing on the
// same flat side, the runs grow to the tip and shrink again. An arrow has a shaft and a head
// that does not reach the flat side, so it fails.
void ExpectTriangle(uint8_t ch, bool points_right) {
  std::vector<Run> runs;
  for (uint8_t row : FontGlyph(ch)) {
    if (row != 0) runs.push_back(RowRun(row));
  }
  ASSERT_GE(runs.size(), 5u) << "character " << int(ch) << " is too small" << Picture(ch);
  bool shrinking = false;
  int widest = 0;
  for (size_t i = 0; i < runs.size(); ++i) {
    const Run& r = runs[i];
    EXPECT_TRUE(r.single) << "character " << int(ch) << " row has gaps" << Picture(ch);
    EXPECT_EQ(points_right ? r.first : r.last, points_right ? runs[0].first : runs[0].last)
        << "character " << int(ch) << " does not stand on one flat side" << Picture(ch);
    const int width = r.last - r.first + 1;
    widest = std::max(widest, width);
    if (i == 0) continue;
    const int before = runs[i - 1].last - runs[i - 1].first + 1;
    if (width < before) shrinking = true;
    if (shrinking) {
      EXPECT_LE(width, before) << "character " << int(ch) << " grows again" << Picture(ch);
    }
  }
  EXPECT_TRUE(shrinking) << "character " << int(ch) << " has no tip" << Picture(ch);
  EXPECT_GE(widest, 4) << Picture(ch);
}

TEST(FontTest, CharacterSixteenIsATrianglePointingRight) { ExpectTriangle(16, true); }
TEST(FontTest, CharacterSeventeenIsATrianglePointingLeft) { ExpectTriangle(17, false); }

TEST(FontTest, EveryPrintedCharacterHasAGlyphOfItsOwn) {
  // Printable ASCII, the triangles, arrows, box lines, shade and block the screens draw, and
  // the characters of code page 437 that differ from the font's source page.
  std::vector<int> printed;
  for (int ch = 33; ch <= 126; ++ch) printed.push_back(ch);
  for (int ch : {16,  17,  24,  25,  26,  27,  155, 157, 175, 176, 177, 178, 179,
                 186, 187, 188, 191, 192, 196, 200, 201, 205, 217, 218, 219}) {
    printed.push_back(ch);
  }
  for (int ch : printed) {
    EXPECT_GT(PixelCount(static_cast<uint8_t>(ch)), 0) << "character " << ch << " is blank";
  }
  for (size_t i = 0; i < printed.size(); ++i) {
    for (size_t j = i + 1; j < printed.size(); ++j) {
      const auto a = static_cast<uint8_t>(printed[i]), b = static_cast<uint8_t>(printed[j]);
      EXPECT_NE(FontGlyph(a), FontGlyph(b))
          << "characters " << printed[i] << " and " << printed[j] << " look the same" << Picture(a);
    }
  }
  EXPECT_EQ(PixelCount(' '), 0);
}

TEST(FontTest, SingleAndDoubleBoxLinesDiffer) {
  const int single[] = {196, 179, 218, 191, 192, 217};
  const int twin[] = {205, 186, 201, 187, 200, 188};
  for (int i = 0; i < 6; ++i) {
    const auto s = static_cast<uint8_t>(single[i]), d = static_cast<uint8_t>(twin[i]);
    EXPECT_NE(FontGlyph(s), FontGlyph(d)) << single[i] << " vs " << twin[i] << Picture(d);
    EXPECT_GT(PixelCount(d), PixelCount(s))
        << "double line " << twin[i] << " should be heavier" << Picture(d);
  }
  // The horizontal double line is two separate lines, the single one is one.
  int single_rows = 0, double_rows = 0;
  for (uint8_t row : FontGlyph(196)) single_rows += row == 0xFF;
  for (uint8_t row : FontGlyph(205)) double_rows += row == 0xFF;
  EXPECT_EQ(single_rows, 1) << Picture(196);
  EXPECT_EQ(double_rows, 2) << Picture(205);
}

TEST(FontTest, LightShadeIsSparseAndFullBlockIsSolid) {
  EXPECT_EQ(PixelCount(219), 8 * kGlyphRows) << Picture(219);
  const int shade = PixelCount(176);
  EXPECT_GT(shade, 8 * kGlyphRows / 8) << Picture(176);
  EXPECT_LE(shade, 8 * kGlyphRows * 3 / 8) << Picture(176);
  EXPECT_LT(PixelCount(176), PixelCount(177));
  EXPECT_LT(PixelCount(177), PixelCount(178));
}

}  // namespace
}  // namespace qd
