#include "host/headless/screen_dumps.h"

#include <gtest/gtest.h>

#include <sstream>

#include "console/screen.h"
#include "support/headless_session.h"
#include "support/png_reader.h"

namespace qd {
namespace {

std::vector<std::string> Lines(const std::string& dump) {
  std::vector<std::string> lines;
  std::istringstream in(dump);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Code points in a UTF-8 string.
std::size_t Characters(const std::string& utf8) {
  std::size_t n = 0;
  for (unsigned char c : utf8) n += (c & 0xC0) != 0x80;
  return n;
}

TEST(TextDump, IsTwentyFiveLinesOfEightyCharactersInUtf8) {
  Screen screen;
  screen.SetColor(7, 4);
  screen.Locate(1, 1);
  screen.Print("\xB0\xC9\xCD A\x10");
  screen.Locate(25, 79);
  screen.Print("\xDBz");
  std::string dump = TextDump(screen.CurrentFrame());
  ASSERT_EQ(dump.back(), '\n');
  std::vector<std::string> lines = Lines(dump);
  ASSERT_EQ(lines.size(), 25u);
  for (const std::string& line : lines) EXPECT_EQ(Characters(line), 80u) << line;
  EXPECT_EQ(lines[0].substr(0, 14), "\u2591\u2554\u2550 A\u25BA");
  EXPECT_EQ(lines[1], std::string(80, ' ')) << "trailing blanks are kept";
  EXPECT_EQ(lines[24], std::string(78, ' ') + "\u2588z");
}

TEST(AttrDump, GivesForegroundThenBackgroundAsTwoHexDigitsPerCell) {
  Screen screen;
  screen.Locate(3, 1);
  screen.SetColor(7, 4);
  screen.Print("a");
  screen.SetColor(15, 1);
  screen.Print("b");
  screen.SetColor(0, 7);
  screen.Print("c");
  std::vector<std::string> lines = Lines(AttrDump(screen.CurrentFrame()));
  ASSERT_EQ(lines.size(), 25u);
  for (const std::string& line : lines) EXPECT_EQ(line.size(), 160u);
  EXPECT_EQ(lines[2].substr(0, 6), "74F107");
  EXPECT_EQ(lines[0].substr(0, 2), "70") << "a cleared text screen is light grey on black";
}

TEST(PngDump, OnePixelPerScreenPixelWithAttributeZeroInTheDisplayColour) {
  test::ScopedTempDir dir;
  Screen screen;
  screen.SetMode(ScreenMode::Graphics);
  screen.SetColor(15, 1);  // attribute 0 shows as display colour 1 (blue)
  screen.PSet(10, 20, 4);
  screen.PSet(639, 349, 14);
  ASSERT_EQ(WritePng(screen.CurrentFrame(), "s.png"), "");
  test::RgbImage image;
  ASSERT_TRUE(test::ReadPng("s.png", image));
  ASSERT_EQ(image.width, 640);
  ASSERT_EQ(image.height, 350);
  EXPECT_EQ(image.At(0, 0), (Rgb{0, 0, 170}));
  EXPECT_EQ(image.At(10, 20), (Rgb{170, 0, 0}));
  EXPECT_EQ(image.At(11, 20), (Rgb{0, 0, 170}));
  EXPECT_EQ(image.At(639, 349), (Rgb{255, 255, 85}));
}

TEST(PngDump, AnUnwritablePathIsReported) {
  Screen screen;
  EXPECT_NE(WritePng(screen.CurrentFrame(), "/nonexistent-dir/s.png"), "");
}

}  // namespace
}  // namespace qd
