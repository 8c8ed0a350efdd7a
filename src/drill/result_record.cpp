/*
 * Turns the state of a running drill into stored results. When a set ends, RecordFinishedSet works
 * out that set's figures from the drill's running lists and hands them to ctx.results; after the
 * last set it hands over a second record for the whole drill. The lists reach back to the start of
 * the drill, so a set's own share is cut out by missed_before or by the setup's problem count.
 */
#include "drill/result_record.h"

#include <cstddef>

#include "model/set_tally.h"
#include "program/context.h"

namespace qd {
namespace {

// "7+5=12 9-3=6": the missed problems from `from` on, each with its answer.
std::string MissedText(const ProblemList& problems, const std::vector<int>& missed, size_t from) {
  std::string text;
  for (size_t j = from; j < missed.size(); ++j) {
    const Problem& p = problems[missed[j]];
    if (!text.empty()) text += ' ';
    text += std::to_string(p.upper) + (p.sign.empty() ? "+" : p.sign) + std::to_string(p.lower) +
            "=" + std::to_string(p.answer);
  }
  return text;
}

// The last `count` problems of `asked` (all of them when there are fewer).
std::vector<AskedProblem> LastOf(const std::vector<AskedProblem>& asked, int count) {
  // Comparing first keeps the unsigned subtraction from wrapping when fewer than `count` were
  // asked.
  const size_t from = asked.size() > static_cast<size_t>(count) ? asked.size() - count : 0;
  return {asked.begin() + static_cast<std::ptrdiff_t>(from), asked.end()};
}

}  // namespace

std::string RangesText(const SetupRecord& s) {
  return "Upper " + std::to_string(s.min_u) + "-" + std::to_string(s.max_u) + " Lower " +
         std::to_string(s.min_l) + "-" + std::to_string(s.max_l);
}

void RecordFinishedSet(Context& ctx, Operation operation, const SetupRecord& setup,
                       const DrillSoFar& so_far, int missed_before, int set) {
  const ProblemList& problems = so_far.problems;
  const std::vector<int>& missed = so_far.missed;
  const bool speed_test = setup.quiz_mode == QuizMode::kSpeedTest;
  const int seconds_now = ctx.drill.seconds_count;
  DrillResult result;
  result.operation = operation;
  result.quiz_mode = setup.quiz_mode;
  result.set = set;
  result.problems = setup.prbs;
  // The missed list runs over the whole drill: with 10 problems, 5 missed by now and 3 before this
  // set, 10 - (5 - 3) gives 8 right.
  result.right = setup.prbs - (static_cast<int>(missed.size()) - missed_before);
  result.score = ScorePercent(result.right, result.problems);
  if (speed_test) result.seconds = seconds_now - ctx.drill_screen.tally.SecondsSoFar(set - 1);
  result.missed = MissedText(problems, missed, static_cast<size_t>(missed_before));
  result.asked = LastOf(so_far.asked, setup.prbs);
  result.ranges = RangesText(setup);
  ctx.results.Keep(result);
  if (set != setup.sets) return;

  DrillResult totals = result;
  // Set 0 marks the record as the totals; operation, quiz mode and ranges stay as copied from the
  // last set.
  totals.set = 0;
  totals.problems = setup.sets * setup.prbs;
  totals.right = totals.problems - static_cast<int>(missed.size());
  totals.score = ScorePercent(totals.right, totals.problems);
  if (speed_test) totals.seconds = seconds_now;
  totals.missed = MissedText(problems, missed, 0);
  totals.asked = so_far.asked;
  ctx.results.Keep(totals);
}

}  // namespace qd
