#include "drill/drill_driver.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "console/number_format.h"
#include "console/palette.h"
#include "drill/answer_entry.h"
#include "drill/answer_places.h"
#include "drill/drill_panels.h"
#include "drill/effects.h"
#include "drill/face.h"
#include "drill/key_wait.h"
#include "drill/message_line.h"
#include "drill/problem_display.h"
#include "drill/result_record.h"
#include "drill/set_results.h"
#include "drill/timer_panel.h"
#include "errors/error_handling.h"
#include "generator/problem_generator.h"
#include "printing/print_worksheet.h"
#include "program/context.h"
#include "setup/setup_file.h"

namespace qd {

namespace {

constexpr int kPanelColumn = 59;
constexpr int kPanelWidth = 20;
constexpr int kWaitRow = 12, kWaitColumn = 24;
constexpr const char* kPreparing = "PLEASE WAIT - PREPARING PROBLEMS";

// One drill run: its setup line, its problems and the problems the pupil missed.
struct DrillRun {
  Operation operation{};
  SetupRecord setup;
  ProblemList problems{};
  std::vector<int> missed;          // problem numbers, in the order they were missed
  std::vector<AskedProblem> asked;  // every problem of the sets' first passes, in order
  int sheet_number = 0;
  bool retest_request = false;
  bool print_offered = false;
};

// A hand-edited setup line may ask for more than the list holds: keep Sets x Prbs within it.
// It may also give no try at all, which would show every answer and count it as right.
void KeepWithinList(SetupRecord& s) {
  s.prbs = std::min<int16_t>(s.prbs, kMaxProblems);
  if (s.prbs > 0) s.sets = std::min<int16_t>(s.sets, kMaxProblems / s.prbs);
  s.trys = std::max<int16_t>(s.trys, 1);
}

void ClearPanelRows(Context& ctx, bool with_row_2) {
  Screen& screen = ctx.screen();
  const QuizMode quiz_mode = ctx.drill.quiz_mode;
  const int last_row = quiz_mode == QuizMode::kSpeedTest   ? 7
                       : quiz_mode == QuizMode::kCountDown ? 6
                                                           : 5;
  for (int row = with_row_2 ? 2 : 3; row <= last_row; ++row) {
    screen.Locate(row, kPanelColumn);
    screen.Blanks(kPanelWidth);
  }
}

void PrintPanelLine(Screen& screen, int row, const std::string& label, int value,
                    const std::string& unit = {}) {
  screen.Locate(row, kPanelColumn);
  screen.Print(label);
  screen.PrintNumber(value);
  screen.PrintLine(unit);
}

void ShowSummary(Context& ctx, const SetupRecord& s) {
  Screen& screen = ctx.screen();
  PrintPanelLine(screen, 2, "Sets      =", s.sets);
  PrintPanelLine(screen, 3, "Probs/set =", s.prbs);
  PrintPanelLine(screen, 4, "Total     =", s.sets * s.prbs);
  PrintPanelLine(screen, 5, "Trys      =", s.trys);
  if (s.quiz_mode == QuizMode::kCountDown) PrintPanelLine(screen, 6, "Time      =", s.time, "sec");
}

// Loads the setup and the problems. False when the setup line could not be read.
bool Prepare(Context& ctx, DrillRun& run) {
  Screen& screen = ctx.screen();
  ctx.console.Randomize();
  run.sheet_number = static_cast<int>(std::floor(ctx.console.Random() * 900)) + 100;
  ShowLineAt(screen, kWaitRow, kWaitColumn, kPreparing);
  if (!LoadSetup(ctx, NumberOf(run.operation), run.setup, SetupScreens::kGraphic)) {
    return false;
  }
  // A colour line that cannot be read leaves the default colour.
  SetupRecord colour = DefaultSetupLine(kColorLine);
  LoadSetup(ctx, kColorLine, colour, SetupScreens::kGraphic);
  ctx.drill_screen.glyph_paint = GlyphPaintFor(colour.sets);

  SetupRecord& s = run.setup;
  KeepWithinList(s);
  DrillState& drill = ctx.drill;
  drill.quiz_mode = s.quiz_mode;
  drill.sond = s.sond;
  drill.pause_count = 0;
  drill.timer_mode = s.quiz_mode;
  if (s.quiz_mode == QuizMode::kSpeedTest) s.trys = 1;
  drill.seconds_count = s.quiz_mode == QuizMode::kSpeedTest ? int16_t{0} : s.time;
  GenerateProblems(ctx, run.operation, s.sets * s.prbs, s.Ranges(), run.problems);
  screen.Locate(kWaitRow, kWaitColumn);
  screen.Blanks(static_cast<int>(std::string_view(kPreparing).size()));
  return true;
}

// The frame, the summary and "PRESS ANY KEY TO BEGIN". False when the pupil quit.
bool ShowStart(Context& ctx, const DrillRun& run) {
  Screen& screen = ctx.screen();
  const SetupRecord& s = run.setup;
  DrawDrillFrame(ctx, s.quiz_mode);
  ShowSummary(ctx, s);
  if (s.quiz_mode == QuizMode::kSpeedTest) {
    ctx.drill.time_up = 0;
    ShowTimerPanel(ctx, 0);
  } else if (s.quiz_mode == QuizMode::kCountDown) {
    ShowTimerPanel(ctx, s.time);
  }
  if (s.quiz_mode != QuizMode::kSpeedTest && SondHas(s.sond, sond::kFace))
    ShowFace(ctx, FaceKind::Draw);
  ShowAt(screen, kMessageRow, 23, "PRESS ANY KEY TO BEGIN");
  const auto any_key = [](const std::string&) { return true; };
  return !WaitForKey(ctx, KeyLineContext::DrillSummary, any_key).empty();
}

std::string SetLabel(int set, int sets, bool retest) {
  if (retest) return "RETEST";
  return "Set" + NumberText(set) + " of" + NumberText(sets);
}

AskedProblem AskedOf(const Problem& p, const AnswerOutcome& outcome) {
  return {p.upper,        p.sign.empty() ? '+' : p.sign[0],
          p.lower,        p.answer,
          outcome.tries,  outcome.right,
          outcome.seconds};
}

// Shows problem `p` and lets the pupil answer it. False when the pupil quit.
bool RunProblem(Context& ctx, DrillRun& run, int p, int number_in_set, int count,
                const std::string& label, bool retest) {
  Screen& screen = ctx.screen();
  Console& console = ctx.console;
  const SetupRecord& s = run.setup;
  if (s.quiz_mode != QuizMode::kSpeedTest) {
    screen.Locate(kTriesRow, kPanelColumn);
    screen.Blanks(14);
  }
  if (s.quiz_mode == QuizMode::kSpeedTest && number_in_set > 1) console.timer_event().Stop();
  ShowAt(screen, 2, kPanelColumn, label);
  screen.Locate(3, kPanelColumn);
  screen.Print("Problem");
  screen.PrintNumber(number_in_set);
  screen.Print("of");
  screen.PrintNumber(count);
  if (s.quiz_mode == QuizMode::kSpeedTest && !retest && number_in_set > 1) console.TimerOn();
  if (s.quiz_mode == QuizMode::kCountDown) {
    ctx.drill.time_up = 0;
    ctx.drill.seconds_count = s.time;
    ctx.drill.timer_mode = s.quiz_mode;
    ShowTimerPanel(ctx, s.time);
  }
  Problem& problem = run.problems[p];
  const Operation problem_operation = LayoutOperationOf(problem.sign.empty() ? "+" : problem.sign);
  problem.answer = ProblemAnswer(problem);
  ctx.drill.correct_answer = problem.answer;
  screen.ResetViewport();
  if (number_in_set > 1) console.timer_event().Stop();
  DrawProblem(ctx, problem.upper, problem.lower, problem_operation);
  ctx.drill.wrong_tries = 0;
  if (!AnswerProblem(ctx, problem_operation, s.trys, s.quiz_mode, retest)) {
    console.timer_event().Off();
    return false;
  }
  if (ctx.drill.wrong_tries > 0) run.missed.push_back(p);
  if (!retest) run.asked.push_back(AskedOf(problem, ctx.drill_screen.last_answer));
  if (s.quiz_mode != QuizMode::kSpeedTest) console.timer_event().Off();
  return true;
}

// One pass over the problems of set `set`, or over the missed problems. False on quit.
bool RunPass(Context& ctx, DrillRun& run, int set) {
  const SetupRecord& s = run.setup;
  int count = s.prbs;
  int base = (set - 1) * s.prbs;
  if (run.retest_request && !run.missed.empty()) {
    count = static_cast<int>(run.missed.size());
    run.missed.clear();
    base = 0;
  }
  const bool retest = run.retest_request;
  run.retest_request = false;
  ClearPanelRows(ctx, !retest);
  const int missed_before = static_cast<int>(run.missed.size());
  const std::string label = SetLabel(set, s.sets, retest);
  for (int number_in_set = 1; number_in_set <= count; ++number_in_set) {
    if (!RunProblem(ctx, run, base + number_in_set, number_in_set, count, label, retest))
      return false;
  }
  ctx.console.timer_event().Off();
  if (retest) return true;
  RecordFinishedSet(ctx, run.operation, s, {run.problems, run.missed, run.asked}, missed_before,
                    set);
  return ShowSetResults(ctx, run.operation, s.prbs, static_cast<int16_t>(run.missed.size()), set,
                        s.sets, run.sheet_number);
}

// The missed problems move to the front of the list, in the order they were missed.
void MoveMissedToFront(DrillRun& run) {
  for (size_t j = 0; j < run.missed.size(); ++j) {
    run.problems[j + 1] = run.problems[run.missed[j]];
  }
}

void PrintMissed(Context& ctx, const DrillRun& run) {
  std::vector<WorksheetProblem> sheet;
  for (size_t j = 1; j <= run.missed.size(); ++j) {
    const Problem& p = run.problems[j];
    sheet.push_back({p.upper, p.lower, p.sign.empty() ? '+' : p.sign[0], p.answer});
  }
  PrintMissedProblems(ctx, run.operation, sheet, {10, 10, DefaultLineType(run.operation)},
                      run.sheet_number);
}

// "<P>-print missed": as many copies as the pupil asks for. False on quit.
bool OfferPrint(Context& ctx, DrillRun& run) {
  Screen& screen = ctx.screen();
  const auto space_or_p = [](const std::string& key) { return IsSpacebar(key) || key == "P"; };
  for (;;) {
    ShowAt(screen, kMessageRow, 37, "<P>-print missed");
    ShowAt(screen, kMessageRow, 15, "<Spacebar>-continue");
    const std::string key = WaitForKey(ctx, KeyLineContext::EndWithMissed, space_or_p);
    run.print_offered = true;
    if (key.empty()) return false;
    if (IsSpacebar(key)) return true;
    ClearMessageLine(screen);
    ShowAt(screen, kMessageRow, 30, "PRINTING");
    PrintMissed(ctx, run);
    PutInForce(ctx, ErrorProfile::Drill);
    ClearMessageLine(screen);
  }
}

// "<Spacebar> - retest missed problems". False on quit.
bool OfferRetest(Context& ctx, DrillRun& run) {
  Screen& screen = ctx.screen();
  screen.Locate(kCountRow, 64);
  screen.Blanks(9);
  ShowAt(screen, 2, kPanelColumn, "RETEST" + std::string(14, ' '));
  ClearPanelRows(ctx, false);
  screen.SetViewport(150, 100, 400, 300);
  screen.ClearViewport();
  ClearMessageLine(screen);
  ShowAt(screen, kMessageRow, 17, "<Spacebar> - retest missed problems");
  if (WaitForKey(ctx, KeyLineContext::RetestOffer, IsSpacebar).empty()) return false;
  run.retest_request = true;
  ClearMessageLine(screen);
  ctx.console.timer_event().Off();
  return true;
}

// All passes of set `set`: the set itself, then on the last set the offers and retest passes
// until none is missed. False on quit.
bool RunSet(Context& ctx, DrillRun& run, int set) {
  for (;;) {
    if (!RunPass(ctx, run, set)) return false;
    if (set != run.setup.sets || run.missed.empty()) return true;
    MoveMissedToFront(run);
    if (!run.print_offered && !OfferPrint(ctx, run)) return false;
    if (!OfferRetest(ctx, run)) return false;
  }
}

void RunSets(Context& ctx, DrillRun& run) {
  Screen& screen = ctx.screen();
  for (int set = 1; set <= run.setup.sets; ++set) {
    ClearMessageLine(screen);
    screen.SetColor(kBlue, kLightCyan);
    if (!RunSet(ctx, run, set)) return;
  }
}

}  // namespace

void RunDrill(Context& ctx, Operation operation) {
  PutInForce(ctx, ErrorProfile::Drill);
  DrillRun run;
  run.operation = operation;
  if (Prepare(ctx, run) && ShowStart(ctx, run)) RunSets(ctx, run);
  Screen& screen = ctx.screen();
  ctx.console.timer_event().Off();
  screen.ResetViewport();
  screen.Clear();
}

}  // namespace qd
