/*
 * Checks printed text at three levels: the characters of the rows, the colours kept for the cells
 * and the pixels drawn for them. Rows run from 1 to 25 and columns from 1 to 80, with cells of 8
 * by 14 pixels, which makes a screen of 640 by 350. The print position and colours carry over from
 * one call to the next, so the order of calls within a test matters. The screen starts in text
 * mode, and tests of graphics text switch the mode first.
 */
#include <gtest/gtest.h>

#include <string>

#include "console/font.h"
#include "console/palette.h"
#include "console/screen.h"

namespace qd {
namespace {

class ScreenTextTest : public ::testing::Test {
 protected:
  // Screen rows count from 1 but TextRows from 0, so Row(25) reads index 24.
  std::string Row(int row) const { return screen.TextRows()[static_cast<size_t>(row - 1)]; }
  // The pixel of a cell: cx 0..7, cy 0..13 inside cell (row, column).
  uint8_t CellPixel(int row, int column, int cx, int cy) const {
    // Cell (5, 10) with cx 3 and cy 6 is the pixel x = 9 * 8 + 3 = 75, y = 4 * 14 + 6 = 62.
    return screen.PixelAt((column - 1) * kCellWidth + cx, (row - 1) * kCellHeight + cy);
  }
  // Whether the pixels of cell (row, column) show `ch` in fg on bg.
  bool CellShows(int row, int column, uint8_t ch, uint8_t fg, uint8_t bg) const {
    const auto& glyph = FontGlyph(ch);
    for (int cy = 0; cy < kCellHeight; ++cy) {
      for (int cx = 0; cx < kCellWidth; ++cx) {
        // The highest bit of a glyph row is its leftmost pixel: cx 0 tests 0x80 and cx 7 tests
        // 0x01.
        const bool set = glyph[static_cast<size_t>(cy)] & (0x80 >> cx);
        if (CellPixel(row, column, cx, cy) != (set ? fg : bg)) return false;
      }
    }
    return true;
  }
  Screen screen;
};

TEST_F(ScreenTextTest, PrintingAtRow25EndingInColumn80DoesNotScroll) {
  // Given a marker on row 1 and the print position at row 25, column 71
  screen.Locate(1, 1);
  screen.Print("top");
  screen.Locate(25, 71);
  // When ten characters are printed without a line break
  screen.Print("0123456789");
  // Then nothing scrolled and the key-help text stands at the end of row 25
  EXPECT_EQ(Row(1).substr(0, 3), "top");
  EXPECT_EQ(Row(25).substr(70), "0123456789");
  EXPECT_EQ(screen.Row(), 25);
}

TEST_F(ScreenTextTest, ACharacterAfterAFullLastRowScrollsAndWraps) {
  screen.Print("top");
  screen.Locate(25, 80);
  screen.Print("x");
  EXPECT_EQ(Row(1).substr(0, 3), "top") << "the last column alone must not scroll";
  // The wrap left waiting by "x" is carried out only now: the screen scrolls, "x" moves up to row
  // 24 and "y" opens the new row 25.
  screen.Print("y");
  EXPECT_EQ(Row(24)[79], 'x');
  EXPECT_EQ(Row(25)[0], 'y');
  EXPECT_EQ(Row(1).substr(0, 3), "   ");
}

TEST_F(ScreenTextTest, ALineBreakOnRow25ScrollsEverythingUpOneRow) {
  screen.Locate(1, 1);
  screen.Print("first");
  screen.Locate(2, 1);
  screen.Print("second");
  screen.Locate(25, 1);
  screen.PrintLine("last");
  EXPECT_EQ(Row(1).substr(0, 6), "second");
  EXPECT_EQ(Row(24).substr(0, 4), "last");
  EXPECT_EQ(Row(25), std::string(80, ' '));
  EXPECT_EQ(screen.Row(), 25);
  EXPECT_EQ(screen.Column(), 1);
  // The pixels moved with the cells.
  EXPECT_TRUE(CellShows(1, 1, 's', 7, 0));
  // The row that comes in must be blank in its pixels too, or the "l" of "last" would still show
  // there.
  EXPECT_TRUE(CellShows(25, 1, ' ', 7, 0));
}

TEST_F(ScreenTextTest, AFullLineFollowedByALineBreakBreaksOnce) {
  // Eighty characters fill row 1 and leave a wrap waiting. The line break has to use up that wrap;
  // adding its own would put "next" on row 3.
  screen.PrintLine(std::string(80, '-'));
  screen.Print("next");
  EXPECT_EQ(Row(2).substr(0, 4), "next");
}

TEST_F(ScreenTextTest, TabPrintsBlanksInTheCurrentColoursUpToTheColumn) {
  // Given a red background and "ab" printed at column 1
  screen.SetColor(14, 4);
  screen.Print("ab");
  // When tabbing to column 10 and printing
  screen.Tab(10);
  screen.Print("c");
  // Then columns 3..9 are red blanks and "c" stands in column 10
  EXPECT_EQ(Row(1).substr(0, 10), "ab       c");
  for (int column = 3; column <= 9; ++column) {
    EXPECT_EQ(screen.CellAt(1, column).bg, 4) << "column " << column;
  }
}

TEST_F(ScreenTextTest, TabToAColumnAlreadyPassedGoesToTheNextRow) {
  screen.Locate(3, 1);
  screen.Print("0123456789");
  // Ten characters leave the position at column 11, past 5, so Tab moves to row 4 and prints four
  // blanks. The "x" then goes into column 5 and leaves the position at column 6.
  screen.Tab(5);
  screen.Print("x");
  EXPECT_EQ(screen.Row(), 4);
  EXPECT_EQ(Row(4).substr(0, 5), "    x");
  screen.Tab(6);  // already there: nothing printed, no new row
  EXPECT_EQ(screen.Row(), 4);
  EXPECT_EQ(screen.Column(), 6);
}

TEST_F(ScreenTextTest, TextModeCellsTakeForegroundAndBackgroundIntoTheirPixels) {
  screen.SetColor(15, 1);
  screen.Locate(5, 10);
  screen.Print("\xDB ");  // full block, then a blank
  EXPECT_EQ(CellPixel(5, 10, 3, 6), 15);
  EXPECT_EQ(CellPixel(5, 11, 3, 6), 1);
  const Cell& cell = screen.CellAt(5, 10);
  EXPECT_EQ(cell.ch, 0xDB);
  EXPECT_EQ(cell.fg, 15);
  EXPECT_EQ(cell.bg, 1);
}

TEST_F(ScreenTextTest, TextModeBackgroundsAreLimitedToTheEightLowColours) {
  screen.SetColor(7, 12);
  // 12 is 1100 in binary; without its bright bit 100 remains, which is 4.
  EXPECT_EQ(screen.Background(), 4);
}

TEST_F(ScreenTextTest, ClearFillsWithTheBackgroundAndHomes) {
  screen.Print("hello");
  screen.SetColor(7, 7);
  screen.Clear();
  EXPECT_EQ(Row(1), std::string(80, ' '));
  // The last pixel of the screen, so the fill has to reach the far corner.
  EXPECT_EQ(screen.PixelAt(639, 349), 7);
  EXPECT_EQ(screen.Row(), 1);
  EXPECT_EQ(screen.Column(), 1);
}

TEST_F(ScreenTextTest, SwitchingModeClearsAndSettingTheSameModeDoesNot) {
  screen.SetMode(ScreenMode::Graphics);
  screen.Print("kept");
  screen.SetMode(ScreenMode::Graphics);
  EXPECT_EQ(Row(1).substr(0, 4), "kept");
  screen.SetMode(ScreenMode::Text);
  EXPECT_EQ(Row(1).substr(0, 4), "    ");
  EXPECT_EQ(screen.Row(), 1);
}

TEST_F(ScreenTextTest, GraphicsTextSetsGlyphPixelsToForegroundAndTheRestToAttributeZero) {
  screen.SetMode(ScreenMode::Graphics);
  screen.SetColor(9, 0);
  // The box covers columns 1 to 12 of rows 1 and 2 completely, so the cells checked below start
  // out in colour 5.
  screen.Line(0, 0, 100, 30, 5, LineKind::FilledBox);
  screen.Locate(1, 1);
  screen.Print("\xDB ");
  EXPECT_EQ(CellPixel(1, 1, 4, 4), 9);
  EXPECT_EQ(CellPixel(1, 2, 4, 4), 0) << "the blank's cell must go to attribute 0, not stay 5";
  EXPECT_EQ(CellPixel(1, 3, 4, 4), 5) << "cells not printed keep their pixels";
}

TEST_F(ScreenTextTest, GraphicsBackgroundIsTheDisplayColourOfAttributeZero) {
  screen.SetMode(ScreenMode::Graphics);
  const uint64_t before = screen.CurrentFrame().generation;
  screen.SetColor(15, 1);  // display colour 1: blue at two-thirds
  const Frame frame = screen.CurrentFrame();
  EXPECT_EQ(frame.palette[0], (Rgb{0x00, 0x00, 0xAA}));
  EXPECT_EQ(frame.palette[15], (Rgb{0xFF, 0xFF, 0xFF}));
  EXPECT_NE(frame.generation, before) << "a palette change must be shown";
  // A low bit adds 0xAA to its colour and the matching high bit 0x55. Together they give 0xFF, the
  // full red expected below.
  screen.SetColor(15, 0x24);  // bits 2 and 5: red at two-thirds plus one-third
  EXPECT_EQ(screen.Palette()[0], (Rgb{0xFF, 0x00, 0x00}));
  screen.SetMode(ScreenMode::Text);
  EXPECT_EQ(screen.Palette()[0], (Rgb{0, 0, 0}));
}

TEST_F(ScreenTextTest, CurrentFrameShowsTheCursorOnlyInTextMode) {
  screen.Locate(3, 7, true);
  Frame frame = screen.CurrentFrame();
  EXPECT_TRUE(frame.text_mode);
  EXPECT_TRUE(frame.cursor_visible);
  EXPECT_EQ(frame.cursor_row, 3);
  EXPECT_EQ(frame.cursor_col, 7);
  // The frame points at the screen's own pixels rather than a copy, so it must not be used after
  // the screen is gone.
  EXPECT_EQ(frame.pixels, screen.Pixels().data());
  screen.SetMode(ScreenMode::Graphics);
  EXPECT_FALSE(screen.CurrentFrame().cursor_visible);
}

TEST_F(ScreenTextTest, EveryVisibleChangeBumpsTheGeneration) {
  uint64_t last = screen.CurrentFrame().generation;
  // Moves `last` forward at each call, so every check covers just the changes made since the check
  // before it.
  auto changed = [&] {
    const uint64_t now = screen.CurrentFrame().generation;
    const bool moved = now != last;
    last = now;
    return moved;
  };
  screen.Print("a");
  EXPECT_TRUE(changed()) << "print";
  screen.Locate(2, 2);
  EXPECT_TRUE(changed()) << "locate";
  screen.Clear();
  EXPECT_TRUE(changed()) << "clear";
  screen.SetMode(ScreenMode::Graphics);
  EXPECT_TRUE(changed()) << "mode";
  screen.PSet(5, 5, 3);
  EXPECT_TRUE(changed()) << "pset";
  screen.Draw("R5");
  EXPECT_TRUE(changed()) << "draw";
}

TEST_F(ScreenTextTest, PrintNumberAndPrintUsingUseTheNumberForms) {
  screen.PrintNumber(7);
  screen.Print("|");
  screen.PrintUsing("Score    = ###.# %", 85.5);
  // PrintNumber brings its own trailing blank, so " 7 |" takes 4 columns and the formatted text
  // 18, which makes the 22 compared.
  EXPECT_EQ(Row(1).substr(0, 22), " 7 |Score    =  85.5 %");
}

}  // namespace
}  // namespace qd
