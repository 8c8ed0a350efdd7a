/*
 * Draws problems and answers as outlined figures filled with paint. DrawProblem picks the column
 * or long-division layout, clears its areas and sends digits and signs through DrawGlyph;
 * DrawAnswerNumber then puts answer digits into the same layout. The problem and typed digits
 * share the paint in ctx.drill_screen. ctx.drill.correct_answer must be set before an answer is
 * drawn, because its length decides the places.
 */
#include "drill/problem_display.h"

#include <vector>

#include "console/glyph_table.h"
#include "console/number_format.h"
#include "drill/answer_places.h"
#include "model/digit_count.h"
#include "model/setup_record.h"
#include "program/context.h"

namespace qd {

namespace {

struct Rect {
  int x1, y1, x2, y2;
};

// Column layout (add, subtract, multiply).
constexpr Rect kColumnAnswerArea = {170, 240, 370, 290};
constexpr Rect kColumnProblemArea = {200, 75, 420, 250};
constexpr int kTopRowY = 145;
constexpr int kBottomRowY = 205;
constexpr int kBarX = 285, kBarY = 250;
constexpr int kSignX = 272, kSignY = 205;

// Long division.
constexpr Rect kQuotientArea = {230, 110, 400, 170};
constexpr Rect kDivisionArea = {200, 80, 400, 300};
constexpr int kDividendRowY = 225;
constexpr int kDivisorX = 230, kDivisorY = 225;
constexpr int kBracketX = 310, kBracketY = 225;

// The areas a shown answer clears.
constexpr Rect kColumnAnswerClear = {170, 235, 360, 290};
constexpr Rect kQuotientClear = {230, 120, 400, 167};

// Leaves the viewport set to r, so callers reset it before working elsewhere.
void ClearArea(Screen& screen, const Rect& r) {
  screen.SetViewport(r.x1, r.y1, r.x2, r.y2);
  screen.ClearViewport();
}

// Pairs digits with places from the leading digit on and stops at the shorter list, so surplus
// digits are not drawn.
void DrawNumber(Context& ctx, int value, const std::vector<int>& places, int y,
                std::string_view paint) {
  const std::vector<int> digits = DigitsOf(value);
  for (size_t i = 0; i < digits.size() && i < places.size(); ++i) {
    DrawGlyph(ctx, digits[i], places[i], y, paint);
  }
}

// Everything but add and subtract gets the times sign; DrawProblem sends division to its own
// layout, so it does not come here.
int SignGlyph(Operation operation) {
  switch (operation) {
    case Operation::kAdd:
      return glyph::kPlus;
    case Operation::kSubtract:
      return glyph::kMinus;
    default:
      return glyph::kTimes;
  }
}

void DrawColumnProblem(Context& ctx, int first, int second, Operation operation) {
  Screen& screen = ctx.screen();
  const std::string& paint = ctx.drill_screen.glyph_paint;
  ClearArea(screen, kColumnAnswerArea);
  screen.ResetViewport();
  ClearArea(screen, kColumnProblemArea);
  DrawNumber(ctx, first, OperandPlaces(operation, DigitCount(first)), kTopRowY, paint);
  DrawNumber(ctx, second, OperandPlaces(operation, DigitCount(second)), kBottomRowY, paint);
  DrawGlyph(ctx, glyph::kAnswerBar, kBarX, kBarY, paint);
  DrawGlyph(ctx, SignGlyph(operation), kSignX, kSignY, paint);
}

void DrawDivisionProblem(Context& ctx, int dividend, int divisor) {
  Screen& screen = ctx.screen();
  const std::string& paint = ctx.drill_screen.glyph_paint;
  ClearArea(screen, kQuotientArea);
  screen.ResetViewport();
  ClearArea(screen, kDivisionArea);
  DrawNumber(ctx, dividend, OperandPlaces(Operation::kDivide, DigitCount(dividend)), kDividendRowY,
             paint);
  // Divisors have one digit; a wider one (a hand-edited setup) ends at the divisor's place.
  const std::vector<int> divisor_digits = DigitsOf(divisor);
  for (size_t i = 0; i < divisor_digits.size(); ++i) {
    // The last digit stands at kDivisorX and earlier ones step left: for 12, the 2 is at 230 and
    // the 1 at 230 - kCursorStep.
    const int x = kDivisorX - kCursorStep * static_cast<int>(divisor_digits.size() - 1 - i);
    DrawGlyph(ctx, divisor_digits[i], x, kDivisorY, paint);
  }
  DrawGlyph(ctx, glyph::kDivisionBracket, kBracketX, kBracketY, paint);
}

std::string PaintOf(Context& ctx, PaintMode mode) {
  switch (mode) {
    case PaintMode::Wrong:
      return "P12,1";
    case PaintMode::Correct:
      return "P10,1";
    case PaintMode::Typing:
      break;
  }
  return ctx.drill_screen.glyph_paint;
}

}  // namespace

std::string GlyphPaintFor(int colour_setting) {
  // The setup's colours 1..8; a hand-edited line may name a screen colour directly.
  const bool named = colour_setting >= 1 && colour_setting <= 8;
  const int colour = named ? ColorAttribute(colour_setting) : colour_setting;
  // The 1 is the border colour, matching the outline DrawGlyph draws, so the fill stops there.
  return "P" + std::to_string(colour) + ",1";
}

void DrawGlyph(Context& ctx, int glyph_index, int x, int y, std::string_view paint) {
  Screen& screen = ctx.screen();
  screen.PSet(x, y, 3);
  std::string turtle = "C1S" + NumberText(3);
  turtle += ctx.glyphs.problem_glyphs[glyph_index];
  // The fill starts where the glyph's string leaves the pen, so each string must end inside its
  // outline.
  turtle += paint;
  screen.Draw(turtle);
}

// For division, first is the dividend and second the divisor. On return the viewport is still the
// problem area; DrawAnswerNumber resets it for itself.
void DrawProblem(Context& ctx, int first, int second, Operation operation) {
  ctx.screen().ResetViewport();
  if (operation == Operation::kDivide) {
    DrawDivisionProblem(ctx, first, second);
  } else {
    DrawColumnProblem(ctx, first, second, operation);
  }
}

// Leaves the one-second event stopped; the caller turns it on again.
void DrawAnswerNumber(Context& ctx, int number, int shown, Operation operation, PaintMode mode) {
  Screen& screen = ctx.screen();
  // A digit is drawn with the clock held, so that a tick never lands inside a figure.
  ctx.console.timer_event().Stop();
  screen.ResetViewport();
  const std::string paint = PaintOf(ctx, mode);
  // The places follow the correct answer's length, not that of number, so a shorter wrong answer
  // still starts at the first place.
  const int length = DigitCount(ctx.drill.correct_answer);
  // With the answer 144, typing clears at shown 1 only, and shown 2 redraws the 1 and adds the 4.
  // In red or green, shown 3 also clears, removing the typed figures first.
  if (shown == 1 || (mode != PaintMode::Typing && shown == length)) {
    ClearArea(screen, operation == Operation::kDivide ? kQuotientClear : kColumnAnswerClear);
  }
  const std::vector<int> digits = DigitsOf(number);
  const int row = AnswerRow(operation);
  // If number has fewer digits than shown, drawing ends at its last digit.
  for (int i = 1; i <= shown && i <= static_cast<int>(digits.size()); ++i) {
    DrawGlyph(ctx, digits[i - 1], AnswerPlace(operation, length, i), row, paint);
  }
  screen.ResetViewport();
}

}  // namespace qd
