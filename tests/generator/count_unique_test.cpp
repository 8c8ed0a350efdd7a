// Counting the distinct problems a setup line's ranges allow.
#include "generator/count_unique.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "generator/problem_generator.h"

namespace qd {
namespace {

struct CountCase {
  const char* type;
  int min_l, max_l, min_u, max_u;
  int expected;
};

TEST(CountProblems, CountsEachTypeByItsRule) {
  const std::vector<CountCase> cases = {
      {"Add", 0, 9, 0, 9, 100},      {"Subtract", 0, 9, 0, 9, 55},
      {"Multiply", 0, 9, 0, 9, 100}, {"Divide", 1, 9, 1, 99, 277},
      {"Variety", 0, 9, 0, 9, 100},  {"Multiply", 8, 11, 5, 12, 22},
      {"Add", 0, 99, 0, 99, 10000},  {"Subtract", 2, 5, 3, 9, 2 + 3 + 4 * 5},
      {"Add", 3, 3, 2, 6, 5},        {"Color", 0, 9, 0, 9, 0},
      {"add", 0, 9, 0, 9, 0},        {"Subtract", 5, 9, 0, 9, 15},
  };
  for (const CountCase& c : cases) {
    EXPECT_EQ(CountProblems(OperationOfLineName(c.type), c.min_l, c.max_l, c.min_u, c.max_u),
              c.expected)
        << c.type << " bottom " << c.min_l << "-" << c.max_l << ", top " << c.min_u << "-"
        << c.max_u;
  }
}

// Draws that shuffle nothing much: every draw 0.
class ZeroDraws : public DrawSource {
 public:
  void Seed() override {}
  float Draw() override { return 0.0f; }
};

TEST(CountProblems, EqualsThePoolTheGeneratorLists) {
  struct Line {
    int operation;
    const char* type;
    int min_l, max_l, min_u, max_u;
  };
  const std::vector<Line> lines = {
      {1, "Add", 2, 7, 10, 30},   {2, "Subtract", 3, 12, 5, 20}, {3, "Multiply", 5, 15, 1, 20},
      {4, "Divide", 1, 9, 1, 99}, {4, "Divide", 2, 5, 3, 40},    {5, "Variety", 0, 4, 0, 9},
  };
  for (const Line& line : lines) {
    const int count = CountProblems(OperationOfLineName(line.type), line.min_l, line.max_l,
                                    line.min_u, line.max_u);
    ASSERT_LE(count, kMaxProblems) << line.type;
    ZeroDraws source;
    ProblemList list;
    GenerateProblems(source, OperationNumbered(line.operation), kMaxProblems,
                     {VarietyMix{}, line.min_l, line.max_l, line.min_u, line.max_u, count}, list);
    std::set<std::pair<int, int>> distinct;
    for (int m = 1; m <= kMaxProblems; ++m) distinct.insert({list[m].upper, list[m].lower});
    EXPECT_EQ(static_cast<int>(distinct.size()), count)
        << line.type << ": the count and the pool disagree";
  }
}

}  // namespace
}  // namespace qd
