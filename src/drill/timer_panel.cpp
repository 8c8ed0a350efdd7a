/*
 * Keeps the on-screen seconds count of a timed drill going. ShowTimerPanel draws the panel and
 * arms the one-second event; each event then runs TimerTick, which changes
 * ctx.drill.seconds_count, redraws it and notes the end of a count-down in time_up. Both share the
 * start column kept in ctx.drill_screen, so the panel must be shown before the first tick.
 */
#include "drill/timer_panel.h"

#include <limits>

#include "drill/answer_places.h"
#include "drill/drill_panels.h"
#include "drill/effects.h"
#include "model/digit_count.h"
#include "program/context.h"

namespace qd {

namespace {

constexpr int kCountClearColumn = 64;
constexpr int kCountClearWidth = 9;
constexpr int kTensColumn = 67;
constexpr int kTriesRow = 5;
constexpr int kTriesColumn = 59;
constexpr int kTriesWidth = 12;

void ShowCount(Screen& screen, int column, int count) {
  screen.Locate(kCountRow, column);
  screen.PrintUsing(CountFormat(DigitCount(count)), count);
  screen.PrintLine();
}

}  // namespace

void ShowTimerPanel(Context& ctx, int count) {
  Screen& screen = ctx.screen();
  DrawPanel(ctx, 490, 150, 50, 135, PanelStyle::Plain);
  screen.Locate(kCountRow, kCountClearColumn);
  // The nine columns 64 to 72 are just the width of "Time's up", which an earlier count-down may
  // have left here.
  screen.Blanks(kCountClearWidth);
  screen.PrintLine();
  ctx.drill_screen.count_column = CountColumn(DigitCount(count), ctx.drill_screen.count_column);
  ShowCount(screen, ctx.drill_screen.count_column, count);
  // The handler holds ctx by reference, so the context must outlive the armed event.
  ctx.console.ArmTimer([&ctx] { TimerTick(ctx); });
}

void TimerTick(Context& ctx) {
  DrillState& drill = ctx.drill;
  Screen& screen = ctx.screen();
  if (drill.timer_mode == QuizMode::kCountDown) --drill.seconds_count;
  // A speed test that runs for more than nine hours stops its clock at the largest count.
  if (drill.timer_mode == QuizMode::kSpeedTest &&
      drill.seconds_count < std::numeric_limits<int16_t>::max()) {
    ++drill.seconds_count;
  }
  const int digits = DigitCount(drill.seconds_count);
  int& column = ctx.drill_screen.count_column;
  // Five digits keep the column of the four-digit count before them: 10000 still starts at 66, as
  // 9999 did.
  column = CountColumn(digits, column);

  if (drill.seconds_count > 0 || drill.timer_mode == QuizMode::kSpeedTest) {
    if (SondHas(drill.sond, sond::kClockTick)) {
      PlayEffect(ctx, Effect::Tick);
      ctx.console.TimerOn();
    }
  } else {
    ctx.console.timer_event().Off();
    if (SondHas(drill.sond, sond::kRightWrongTone)) PlayEffect(ctx, Effect::Right);
    drill.time_up = 1;
  }

  if (drill.timer_mode == QuizMode::kCountDown && digits == 1) {
    // Going from 10 to 9 moves the start from column 67 to 68, so the old tens digit at 67 has to
    // be wiped.
    screen.Locate(kCountRow, kTensColumn);
    screen.Blanks(1);
  }
  // A hand-edited count-down of 0 seconds runs out below 0: it is over all the same.
  if (drill.timer_mode == QuizMode::kCountDown && drill.seconds_count <= 0) {
    screen.Locate(kCountRow, kCountClearColumn);
    screen.PrintLine("Time's up");
    screen.Locate(kTriesRow, kTriesColumn);
    screen.Blanks(kTriesWidth);
    screen.PrintLine();
  } else {
    ShowCount(screen, column, drill.seconds_count);
  }
}

}  // namespace qd
