// The generator and the counting as the program calls them: through the console's clock-seeded
// random source and its screen.
#include <gtest/gtest.h>

#include <string>

#include "errors/error_handling.h"
#include "errors/please_wait_bar.h"
#include "generator/count_unique.h"
#include "generator/problem_generator.h"
#include "support/headless_session.h"

namespace qd {
namespace {

using test::HeadlessSession;

TEST(CountUniqueOnScreen, ShowsThePleaseWaitBarWhileItCounts) {
  HeadlessSession s;
  PutInForce(s.ctx(), ErrorProfile::PrintGraphic);
  const int16_t count = CountUnique(s.ctx(), Operation::kDivide, 1, 9, 1, 99,
                                    [&s] { ShowPleaseWaitBar(s.screen()); });
  EXPECT_EQ(count, 277);
  EXPECT_EQ(s.Row(25), std::string(34, ' ') + "PLEASE WAIT" + std::string(35, ' '));
  std::string blue_on_cyan;
  for (int i = 0; i < 80; ++i) blue_on_cyan += "13";
  EXPECT_EQ(s.RowWithColours(25).Colours(1, 80), blue_on_cyan);
  EXPECT_EQ(s.ctx().errors.in_force[static_cast<int>(ErrorGroup::Options)], ErrorProfile::Options);
}

TEST(CountUniqueOnScreen, AllRangesZeroCountsNothingAndShowsNothing) {
  HeadlessSession s;
  bool shown = false;
  EXPECT_EQ(CountUnique(s.ctx(), Operation::kAdd, 0, 0, 0, 0, [&shown] { shown = true; }), 0);
  EXPECT_FALSE(shown) << "nothing to count: no PLEASE WAIT";
  EXPECT_EQ(s.Row(25), std::string(80, ' '));
}

TEST(GenerateOnConsole, TheSameClockGivesTheSameProblems) {
  // Given two runs whose clocks stand at the same time
  ProblemList first, second, later;
  for (ProblemList* list : {&first, &second}) {
    HeadlessSession s;
    GenerateProblems(s.ctx(), Operation::kVariety, 100, {VarietyMix::kAll, 0, 9, 0, 9, 100}, *list);
  }
  {
    VirtualStart clock_on;  // the same start, 7.3 seconds later
    clock_on.seconds_since_midnight += 7.3;
    HeadlessSession s("", clock_on);
    GenerateProblems(s.ctx(), Operation::kVariety, 100, {VarietyMix::kAll, 0, 9, 0, 9, 100}, later);
  }
  auto same = [](const ProblemList& a, const ProblemList& b) {
    for (int m = 1; m <= 100; ++m) {
      if (a[m].upper != b[m].upper || a[m].lower != b[m].lower || a[m].sign != b[m].sign) {
        return false;
      }
    }
    return true;
  };
  EXPECT_TRUE(same(first, second)) << "a seeded clock must give the same problems";
  EXPECT_FALSE(same(first, later)) << "another time should give other problems";
}

}  // namespace
}  // namespace qd
