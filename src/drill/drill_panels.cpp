/*
 * Draws the drill screen's raised panels with turtle strings. DrawDrillFrame gives each panel a
 * place and a style, and DrawPanel outlines it, fills its parts and adds any key label last. Pen
 * position, colour and scale carry over between Draw calls, so their order matters.
 */
#include "drill/drill_panels.h"

#include <string>

#include "console/number_format.h"
#include "program/context.h"

namespace qd {

namespace {

std::string N(int value) { return NumberText(value); }

void DrawEscLabel(Screen& screen, int x, int y) {
  screen.PSet(x, y, 1);
  screen.Draw("BR18 BU31");
  // Each letter starts from where the one before left the pen.
  screen.Draw("S3R7 BL7 D6 R5 BL5 D6 R7 BL7 ");               // E
  screen.Draw("S3BR12 H2 F2 R3 E2 U2 H2 L3 H2 U2 E2 R3 F2");  // S
  screen.Draw("S3BD6 BR11 G2 L3 H3 U3 E3 R3 F2");             // C
}

void DrawPauseLabel(Screen& screen, int x, int y) {
  screen.PSet(x, y, 1);
  screen.Draw("BR27 BU19");
  screen.Draw("S3U12 R8 F2 D4 G2 L8");  // P
}

struct PanelPlace {
  int x, y, height, width;
};

// A unit at scale 3 is three quarters of a pixel, so neighbours meet: the Esc key ends at 2 + 63 *
// 0.75, about 49, where the second key starts.
constexpr PanelPlace kEscKey = {2, 38, 50, 63};
constexpr PanelPlace kMessageBar = {96, 38, 50, 466};
constexpr PanelPlace kSecondKey = {49, 38, 50, 63};
// The information panel grows with the rows a quiz mode shows.
constexpr PanelPlace kUntimedInfoPanel = {445, 85, 112, 255};
// A taller panel needs a lower bottom edge to keep its top on the screen: 95 - 126 * 0.75 is just
// above 0.
constexpr PanelPlace kCountDownInfoPanel = {445, 95, 126, 255};
constexpr PanelPlace kSpeedTestInfoPanel = {445, 110, 146, 255};

// A mode read from a hand-edited file outside the three gets the untimed drill's panel.
const PanelPlace& InfoPanelOf(QuizMode quiz_mode) {
  switch (quiz_mode) {
    case QuizMode::kCountDown:
      return kCountDownInfoPanel;
    case QuizMode::kSpeedTest:
      return kSpeedTestInfoPanel;
    default:
      return kUntimedInfoPanel;
  }
}

void Draw(Context& ctx, const PanelPlace& p, PanelStyle style) {
  DrawPanel(ctx, p.x, p.y, p.height, p.width, style);
}

}  // namespace

void DrawPanel(Context& ctx, int x, int y, int h, int w, PanelStyle style) {
  Screen& screen = ctx.screen();
  screen.PSet(x, y, 1);
  // Every figure of the drill screen is outlined in colour 1; the panels' fills stop at it.
  screen.Draw("C1S3");
  screen.Draw("U" + N(h) + "R" + N(w) + "D" + N(h) + "L" + N(w));
  // Traces the inner rectangle 10 units in, with a spur to each outer corner, and ends inside the
  // face. Height and width must exceed 20.
  screen.Draw("E10 U" + N(h - 20) + " H10 F10 R" + N(w - 20) + "E10 G10 D" + N(h - 20) +
              "F10 H10 L" + N(w - 20) + "BE10");
  if (style != PanelStyle::Plain) screen.Draw("P3,1");
  // From here the pen visits the bottom, top, right and left bevels, filling each from a point
  // about 5 units in.
  screen.Draw("BG15");
  screen.Draw("BR" + N(w / 2));
  screen.Draw("P7,1");
  screen.Draw("BU" + N(h - 10));
  screen.Draw("P15,1");
  screen.Draw("BR" + N(w / 2 - 10) + "BD" + N(h / 2));
  screen.Draw("P7,1");
  screen.Draw("BL" + N(w - 10));
  screen.Draw("P15,1");
  if (style == PanelStyle::EscKey) DrawEscLabel(screen, x, y);
  if (style == PanelStyle::PauseKey) DrawPauseLabel(screen, x, y);
}

void DrawDrillFrame(Context& ctx, QuizMode quiz_mode) {
  Draw(ctx, kEscKey, PanelStyle::EscKey);
  Draw(ctx, kMessageBar, PanelStyle::Plain);
  Draw(ctx, InfoPanelOf(quiz_mode), PanelStyle::Plain);
  Draw(ctx, kSecondKey,
       quiz_mode == QuizMode::kCountDown || quiz_mode == QuizMode::kSpeedTest ? PanelStyle::PauseKey
                                                                              : PanelStyle::Plain);
}

}  // namespace qd
