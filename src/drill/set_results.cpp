/*
 * Shows how a finished set went and waits for the pupil's next step. ShowSetResults first records
 * the set in the tally on ctx.drill_screen, because the panel, the reward effects and the printout
 * read their figures from there. After the last set the totals replace the set's figures in the
 * same panel rows. A prompt loop then runs until Spacebar or a confirmed quit ends it, and
 * printing returns to the prompt. A false result tells the caller that the pupil quit.
 */
#include "drill/set_results.h"

#include <string>

#include "console/key_buffer.h"
#include "console/number_format.h"
#include "drill/confirm_quit.h"
#include "drill/effects.h"
#include "drill/face.h"
#include "drill/key_wait.h"
#include "drill/message_line.h"
#include "drill/result_printout.h"
#include "errors/error_handling.h"
#include "program/context.h"

namespace qd {

namespace {

constexpr int kPanelColumn = 59;
constexpr int kPromptColumn = 15;
constexpr int kSecondPromptColumn = 37;

// Pads a number to the panel's width so that a longer number printed before leaves nothing.
std::string NumberPadding(int value) {
  const int width = static_cast<int>(NumberText(value).size());
  // A number text of 3 characters gets 5 blanks, one of 8 or more gets none; the test keeps the
  // count from going negative.
  return std::string(width < 8 ? 8 - width : 0, ' ');
}

void ShowCounts(Screen& screen, int problems, int correct) {
  screen.Locate(3, kPanelColumn);
  screen.Print("Problems = ");
  screen.PrintNumber(problems);
  screen.PrintLine(NumberPadding(problems));
  screen.Locate(4, kPanelColumn);
  screen.Print("Correct  = ");
  screen.PrintNumber(correct);
  screen.Locate(5, kPanelColumn);
  screen.PrintUsing(kScreenScore, ScorePercent(correct, problems));
}

void ShowSeconds(Screen& screen, int row, int seconds) {
  screen.Locate(row, kPanelColumn);
  screen.Print("Time     = ");
  screen.PrintNumber(seconds);
  screen.PrintLine("s");
}

void ShowPauses(Screen& screen, int row, int pauses) {
  screen.Locate(row, kPanelColumn);
  screen.Print("Pauses   = ");
  screen.PrintNumber(pauses);
  screen.PrintLine();
}

void ShowSet(Context& ctx, int set) {
  Screen& screen = ctx.screen();
  const SetTally& tally = ctx.drill_screen.tally;
  screen.Locate(2, kPanelColumn);
  screen.PrintLine("SET" + NumberText(set) + std::string(14, ' '));
  ShowCounts(screen, tally.Problems(set), tally.CorrectIn(set));
  if (ctx.drill.timer_mode == QuizMode::kSpeedTest) {
    // The blanks after the label wipe a longer time shown earlier, since ShowSeconds pads nothing.
    ShowAt(screen, 6, kPanelColumn, "Time                ");
    ShowSeconds(screen, 6, tally.SecondsIn(set));
  }
}

void ShowTotals(Context& ctx, int sets) {
  Screen& screen = ctx.screen();
  const SetTally& tally = ctx.drill_screen.tally;
  ShowLineAt(screen, 2, kPanelColumn, "TOTALS ");
  ShowCounts(screen, tally.TotalProblems(sets), tally.TotalCorrect(sets));
  if (ctx.drill.timer_mode == QuizMode::kSpeedTest) {
    ShowSeconds(screen, 6, ctx.drill.seconds_count);
    ShowPauses(screen, 7, ctx.drill.pause_count);
  } else if (ctx.drill.timer_mode == QuizMode::kCountDown) {
    // A count-down has no time line in the panel, so its pauses take row 6.
    ShowPauses(screen, 6, ctx.drill.pause_count);
  }
}

void ClearViewportArea(Screen& screen, int x1, int y1, int x2, int y2) {
  screen.SetViewport(x1, y1, x2, y2);
  screen.ClearViewport();
}

// "<Spacebar> - Totals" before the totals of a drill of several sets. False on quit.
bool WaitBeforeTotals(Context& ctx) {
  Screen& screen = ctx.screen();
  ClearMessageLine(screen);
  ShowAt(screen, kMessageRow, kPromptColumn, "<Spacebar> - Totals");
  if (WaitForKey(ctx, KeyLineContext::BeforeTotals, IsSpacebar).empty()) return false;
  ClearMessageLine(screen);
  return true;
}

void ShowKeyPrompt(Context& ctx, bool last_set, int missed_so_far) {
  Screen& screen = ctx.screen();
  ClearMessageLine(screen);
  if (!last_set) {
    ShowAt(screen, kMessageRow, kPromptColumn, "<Spacebar>-continue");
    return;
  }
  // The pause key has no use any more; nor has Esc when the drill is over without a miss.
  ClearViewportArea(screen, 57, 10, 86, 30);
  if (missed_so_far == 0) {
    ClearViewportArea(screen, 10, 10, 40, 30);
    ShowAt(screen, kMessageRow, kPromptColumn, "<Spacebar>-menu    ");
  } else {
    ShowAt(screen, kMessageRow, kPromptColumn, "<Spacebar>-continue");
  }
  ShowAt(screen, kMessageRow, kSecondPromptColumn, "<P>-print results");
}

enum class PromptKey { Space, Print, Quit };

PromptKey ReadPromptKey(Context& ctx, bool last_set, int missed_so_far) {
  // Drops keys typed before the prompt was up, so they cannot skip the results.
  ctx.console.FlushKeys();
  for (;;) {
    const std::string key = UpperCaseKey(ctx.console.PollKey());
    if (IsSpacebar(key)) return PromptKey::Space;
    if (key == "P") return PromptKey::Print;
    // Esc counts only while something is left to leave: further sets, or missed problems after the
    // last set. Otherwise it is passed over like an unknown key, in step with the area
    // ShowKeyPrompt clears.
    if (!IsEscKey(key) || (last_set && missed_so_far == 0)) continue;
    const KeyLineContext context =
        last_set ? KeyLineContext::LastResultsMissed : KeyLineContext::AfterCorrectAnswer;
    if (ConfirmQuit(ctx, context) == QuitAnswer::kQuit) return PromptKey::Quit;
  }
}

}  // namespace

bool ShowSetResults(Context& ctx, Operation operation, int16_t problems, int16_t missed_so_far,
                    int set, int sets, int sheet_number) {
  PutInForce(ctx, ErrorProfile::Drill);
  // Stops the one-second event so that TimerTick cannot change the seconds while they are recorded
  // and shown; this function does not turn it on again itself.
  ctx.console.timer_event().Off();
  SetTally& tally = ctx.drill_screen.tally;
  // missed_so_far counts the whole drill, so this must come before ShowSet and MissedIn, which ask
  // the tally for this set alone.
  tally.Record(set, problems, missed_so_far, ctx.drill.seconds_count);
  ShowSet(ctx, set);

  if (tally.MissedIn(set) == 0) {
    if (SondHas(ctx.drill.sond, sond::kTune)) PlayEffect(ctx, Effect::Tune);
    if (ctx.drill.timer_mode != QuizMode::kSpeedTest && SondHas(ctx.drill.sond, sond::kFace)) {
      ShowFace(ctx, FaceKind::Flash);
    }
  }
  Screen& screen = ctx.screen();
  ClearViewportArea(screen, 150, 100, 400, 300);  // the problem goes

  const bool last_set = set == sets;
  if (last_set) {
    // A drill of one set goes straight on to its totals, which replace the set's figures at once.
    if (sets != 1 && !WaitBeforeTotals(ctx)) return false;
    ShowTotals(ctx, sets);
  }

  for (;;) {
    ShowKeyPrompt(ctx, last_set, missed_so_far);
    const PromptKey key = ReadPromptKey(ctx, last_set, missed_so_far);
    ClearMessageLine(screen);
    if (key == PromptKey::Quit) return false;
    if (key == PromptKey::Space) return true;
    // ReadPromptKey returns P after any set, though only the last one prints. In both cases the
    // next round draws the prompt afresh, since the message line was just cleared.
    if (last_set) PrintResults(ctx, operation, set, sheet_number);
  }
}

}  // namespace qd
