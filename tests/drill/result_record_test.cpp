// The record of results: what the drill hands the front end for its last set and the totals.
#include "drill/result_record.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "model/drill_result.h"
#include "model/set_tally.h"
#include "support/headless_session.h"

namespace qd {
namespace {

using test::HeadlessSession;

TEST(RecordFinishedSet, TheLastSetCountsItsOwnMissesAndSecondsAndTheTotalsTheWholeDrills) {
  struct Case {
    QuizMode mode;
    std::optional<int> set_seconds;
    std::optional<int> total_seconds;
  };
  const std::vector<Case> cases = {
      {QuizMode::kSpeedTest, 25, 65},
      {QuizMode::kUntimed, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    // Given a drill of 2 sets of 4 additions: set 1 missed problem 2 and ended at 40 s, set 2
    // missed problem 6 and ends at 65 s
    HeadlessSession s;
    SetupRecord setup;
    setup.sets = 2;
    setup.prbs = 4;
    setup.quiz_mode = c.mode;
    setup.min_u = 1;
    setup.max_u = 12;
    setup.min_l = 0;
    setup.max_l = 9;
    ProblemList problems{};
    problems[2] = {7, 5, "+", 12};
    problems[6] = {9, 3, "+", 12};
    const std::vector<int> missed{2, 6};
    std::vector<AskedProblem> asked;
    for (int i = 1; i <= 8; ++i) asked.push_back({i, '+', 1, i + 1, 1, true, 1.0 * i});
    // When set 2 is finished
    s.Run([&](Context& ctx) {
      ctx.drill_screen.tally.Record(1, 4, 1, 40);
      ctx.drill.seconds_count = 65;
      RecordFinishedSet(ctx, Operation::kAdd, setup, {problems, missed, asked}, 1, 2);
    });
    // Then the set and the totals were handed over, each with its own part of the drill
    const std::vector<DrillResult>& results = s.Results();
    const int mode = static_cast<int>(c.mode);
    const std::vector<AskedProblem> set_2(asked.begin() + 4, asked.end());
    ASSERT_EQ(results.size(), 2u) << "mode " << mode;
    EXPECT_EQ(results[0], (DrillResult{Operation::kAdd, c.mode, 2, 4, 3, 75.0f, c.set_seconds,
                                       "9+3=12", set_2, "Upper 1-12 Lower 0-9"}))
        << "mode " << mode;
    EXPECT_EQ(results[1], (DrillResult{Operation::kAdd, c.mode, 0, 8, 6, 75.0f, c.total_seconds,
                                       "7+5=12 9+3=12", asked, "Upper 1-12 Lower 0-9"}))
        << "mode " << mode;
  }
}

}  // namespace
}  // namespace qd
