// The icon drawn by the program's own turtle strings: the figures are really drawn and painted,
// the PNGs are square tiles with rounded corners, and the SVG shows the same pixels.
#include "icon_art.h"

#include <gtest/gtest.h>

#include <map>
#include <regex>

#include "console/palette.h"

namespace qd::icon {
namespace {

// Only attributes that occur get an entry here, but a caller's [] lookup adds a missing one with a
// count of 0. The five lookups in the next test therefore put five keys in the map by themselves,
// and its size passes 5 only when a sixth colour was drawn.
std::map<int, int> PixelsPerAttribute(const Art& art) {
  std::map<int, int> count;
  for (uint8_t a : art.attributes) ++count[a];
  return count;
}

TEST(Icon, TheArtIsTheOutlinedPaintedSumAndThePointerOnTheScreenBlue) {
  const Art art = DrawArt();
  ASSERT_EQ(art.attributes.size(), static_cast<std::size_t>(kWidth * kHeight));
  std::map<int, int> count = PixelsPerAttribute(art);
  EXPECT_GT(count[kYellow], 400) << "the digits 1 and 2, painted";
  EXPECT_GT(count[kLightRed], 150) << "the plus sign, painted";
  EXPECT_GT(count[kLightCyan], 150) << "the pointer, painted";
  EXPECT_GT(count[kBlue], 200) << "the outlines";
  EXPECT_GT(count[0], kWidth * kHeight / 2) << "the screen's blue around them";
  EXPECT_EQ(count.size(), 5u) << "no other colour: a paint that leaked would show";
  EXPECT_EQ(art.palette[0], art.palette[kBlue]) << "attribute 0 in the main screen's blue";
}

TEST(Icon, ThePngsAreSquareTilesWithRoundedTransparentCorners) {
  const Art art = DrawArt();
  for (int size : {48, 128, 256}) {
    std::vector<uint8_t> rgba = Rgba(art, size);
    ASSERT_EQ(rgba.size(), static_cast<std::size_t>(size * size * 4)) << size;
    // Each pixel takes four bytes with alpha last, row after row: at size 48, pixel (24, 0) has
    // its alpha at (0 * 48 + 24) * 4 + 3 = 99.
    auto alpha = [&](int x, int y) { return rgba[(y * size + x) * 4 + 3]; };
    EXPECT_EQ(alpha(0, 0), 0) << size;
    EXPECT_EQ(alpha(size - 1, size - 1), 0) << size;
    EXPECT_EQ(alpha(size / 2, 0), 255) << size << ": the edges are straight between the corners";
    EXPECT_EQ(alpha(size / 2, size / 2), 255) << size;
  }
}

TEST(Icon, TheSvgHasARectangleForEveryFigurePixelOfEachRow) {
  const Art art = DrawArt();
  const std::string svg = Svg(art);
  std::vector<int> covered(kHeight, 0);
  // The picture is square and kWidth units wide, so each of its kHeight rows is this many units
  // tall.
  const double row_height = kWidth / static_cast<double>(kHeight);
  std::regex rect(R"re(<rect x="(\d+)" y="([\d.]+)" width="(\d+)")re");
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), rect); it != std::sregex_iterator();
       ++it) {
    // Adding 0.5 before the cast rounds to the nearest row: a quotient of 2.999 gives row 3, where
    // plain truncation would give 2.
    int row = static_cast<int>(std::stod((*it)[2]) / row_height + 0.5);
    ASSERT_LT(row, kHeight);
    // Summing the widths makes it irrelevant whether neighbouring pixels share one rectangle.
    covered[row] += std::stoi((*it)[3]);
  }
  for (int y = 0; y < kHeight; ++y) {
    int figure = 0;
    for (int x = 0; x < kWidth; ++x) figure += art.attributes[y * kWidth + x] != 0;
    EXPECT_EQ(covered[y], figure) << "row " << y;
  }
  EXPECT_NE(svg.find("viewBox=\"0 0 144 144\""), std::string::npos) << "a square picture";
}

}  // namespace
}  // namespace qd::icon
