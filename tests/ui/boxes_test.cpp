// The framed box with its shadow and the rectangle fill.
#include "ui/boxes.h"

#include <gtest/gtest.h>

#include "support/headless_session.h"

namespace qd {
namespace {

using test::HeadlessSession;

void OnGreyScreen(HeadlessSession& s, const std::function<void(Context&)>& draw) {
  s.Run([&](Context& ctx) {
    ctx.screen().SetMode(ScreenMode::Text);
    ctx.screen().SetColor(0, 7);
    ctx.screen().Clear();
    draw(ctx);
  });
}

TEST(FramedBox, SingleFrameWithShadowRightAndBelow) {
  HeadlessSession s;
  int fg = -1, bg = -1;
  OnGreyScreen(s, [&](Context& ctx) {
    FramedBox(ctx, 5, 3, 10, 4, 1, 3);
    fg = ctx.screen().Foreground();
    bg = ctx.screen().Background();
  });
  // Columns 3..12, rows 5..9; shadow column 13 rows 6..10, shadow row 10 columns 5..13.
  EXPECT_EQ(s.CellAt(5, 3).ch, 218);
  EXPECT_EQ(s.CellAt(5, 12).ch, 191);
  EXPECT_EQ(s.CellAt(9, 3).ch, 192);
  EXPECT_EQ(s.CellAt(9, 12).ch, 217);
  EXPECT_EQ(s.CellAt(5, 4).ch, 196);
  EXPECT_EQ(s.CellAt(7, 3).ch, 179);
  EXPECT_EQ(s.CellAt(7, 12).ch, 179);
  EXPECT_EQ(s.CellAt(7, 5).ch, ' ');
  EXPECT_EQ(s.CellAt(7, 5).bg, 3) << "inside is the background colour";
  EXPECT_EQ(s.CellAt(7, 3).fg, 1) << "frame in the frame colour";
  EXPECT_EQ(s.CellAt(5, 13).ch, ' ') << "no shadow beside the top line";
  for (int row = 6; row <= 10; ++row) {
    EXPECT_EQ(s.CellAt(row, 13).ch, 219) << "right shadow row " << row;
    EXPECT_EQ(s.CellAt(row, 13).fg, 0);
    EXPECT_EQ(s.CellAt(row, 13).bg, 7);
  }
  EXPECT_EQ(s.CellAt(10, 4).ch, ' ') << "bottom shadow starts two columns in";
  EXPECT_EQ(s.CellAt(10, 5).ch, 219);
  EXPECT_EQ(fg, 1);
  EXPECT_EQ(bg, 3) << "the colour is left at frame on background";
}

TEST(FramedBox, DoubleFrame) {
  HeadlessSession s;
  OnGreyScreen(s, [](Context& ctx) { FramedBox(ctx, 2, 2, 6, 3, 0, 3, FrameStyle::Double); });
  EXPECT_EQ(s.CellAt(2, 2).ch, 201);
  EXPECT_EQ(s.CellAt(2, 7).ch, 187);
  EXPECT_EQ(s.CellAt(5, 2).ch, 200);
  EXPECT_EQ(s.CellAt(5, 7).ch, 188);
  EXPECT_EQ(s.CellAt(2, 3).ch, 205);
  EXPECT_EQ(s.CellAt(3, 2).ch, 186);
}

TEST(FramedBox, BoxAtTheScreenEdgeDoesNotScrollOrWrap) {
  HeadlessSession s;
  OnGreyScreen(s, [](Context& ctx) {
    ctx.screen().Locate(1, 1);
    ctx.screen().Print("TOP");
    FramedBox(ctx, 22, 70, 11, 3, 1, 3);
  });
  EXPECT_EQ(s.Text(1, 1, 3), "TOP") << "the screen did not scroll";
  EXPECT_EQ(s.CellAt(22, 80).ch, 191);
  EXPECT_EQ(s.CellAt(23, 1).ch, ' ') << "the shadow column past 80 is left out";
}

TEST(FillTextRect, FillsRowsTopToTopPlusExtra) {
  HeadlessSession s;
  OnGreyScreen(s, [](Context& ctx) {
    ctx.screen().SetColor(0, 7);
    for (int row = 1; row <= 6; ++row) {
      ctx.screen().Locate(row, 1);
      ctx.screen().Print("XXXXXXXXXX");
    }
    FillTextRect(ctx, 2, 3, 3, 4, 1, 4);
  });
  EXPECT_EQ(s.Text(1, 1, 10), "XXXXXXXXXX");
  for (int row = 2; row <= 5; ++row) EXPECT_EQ(s.Text(row, 1, 10), "XX    XXXX") << "row " << row;
  EXPECT_EQ(s.Text(6, 1, 10), "XXXXXXXXXX");
  EXPECT_EQ(s.CellAt(3, 3).bg, 4);
  EXPECT_EQ(s.CellAt(3, 3).fg, 1);
}

}  // namespace
}  // namespace qd
