// The problem generator on a scripted random source: pool listing, the two shuffles, the
// repeated tail and its shuffle, random mode with its redraws, and the variety mixing rules.
#include "generator/problem_generator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "model/digit_count.h"

namespace qd {
namespace {

// A source whose draws follow one function per seeding: after the n-th Seed() the i-th draw
// is phases[n - 1](i). Phases not given draw 0. Counts seeds and draws.
class ScriptedDraws : public DrawSource {
 public:
  using Phase = std::function<float(int)>;
  explicit ScriptedDraws(std::vector<Phase> phases = {}) : phases_(std::move(phases)) {}
  void Seed() override {
    ++seeds;
    index_ = 0;
  }
  float Draw() override {
    ++draws;
    const int i = index_++;
    const int phase = seeds - 1;
    if (phase >= 0 && phase < static_cast<int>(phases_.size()) && phases_[phase]) {
      return phases_[phase](i);
    }
    return 0.0f;
  }
  int seeds = 0;
  int draws = 0;

 private:
  std::vector<Phase> phases_;
  int index_ = 0;
};

// The draw that picks `value` from low..high.
float Picking(int value, int low, int high) {
  return (static_cast<float>(value - low) + 0.5f) / static_cast<float>(high - low + 1);
}

// Draws that pick the listed values one after another, each from low..high.
ScriptedDraws::Phase Picks(std::vector<int> values, int low, int high) {
  return [=](int i) { return Picking(values.at(static_cast<size_t>(i)), low, high); };
}

// A fixed pseudo-random phase, different for each `salt`.
ScriptedDraws::Phase Scrambled(unsigned salt) {
  return [salt](int i) {
    unsigned x = (static_cast<unsigned>(i) + 1) * 2654435761u ^ (salt * 40503u);
    x ^= x >> 13;
    x *= 0x5bd1e995u;
    x ^= x >> 15;
    return static_cast<float>(x % 10000u) / 10000.0f;
  };
}

// Draws that leave every entry where it is when the shuffle picks from p+1..n (k picks k).
ScriptedDraws::Phase KeepsPlace(int first, int last) {
  return [=](int i) { return Picking(first + i, first, last); };
}

using Pair = std::pair<int, int>;
Pair PairOf(const Problem& p) { return {p.upper, p.lower}; }

std::vector<Pair> Pairs(const ProblemList& list, int first, int last) {
  std::vector<Pair> pairs;
  for (int m = first; m <= last; ++m) pairs.push_back(PairOf(list[m]));
  return pairs;
}

std::multiset<Pair> Bag(const ProblemList& list, int first, int last) {
  const auto pairs = Pairs(list, first, last);
  return {pairs.begin(), pairs.end()};
}

ProblemRanges Ranges(int min_l, int max_l, int min_u, int max_u, int unique, int key2 = 0) {
  return {static_cast<VarietyMix>(key2), min_l, max_l, min_u, max_u, unique};
}

TEST(PoolMode, ShowsEveryProblemOnceThenRepeatsTheShuffledPool) {
  // Given Add with the top number 3 and bottom numbers 0-4 (a pool of five) and 12 wanted,
  // with a tail shuffle that leaves every entry in place
  ScriptedDraws source({Scrambled(1), Scrambled(2), KeepsPlace(6, 12)});
  ProblemList list;
  GenerateProblems(source, Operation::kAdd, 12, Ranges(0, 4, 3, 3, 5), list);

  // Then entries 1-5 hold each of the five problems once
  EXPECT_EQ(Bag(list, 1, 5), (std::multiset<Pair>{{3, 0}, {3, 1}, {3, 2}, {3, 3}, {3, 4}}));
  // and entries 6-10 repeat entries 1-5, entries 11-12 repeat entries 1-2
  EXPECT_EQ(Pairs(list, 6, 10), Pairs(list, 1, 5));
  EXPECT_EQ(Pairs(list, 11, 12), Pairs(list, 1, 2));
  for (int m = 1; m <= 12; ++m) EXPECT_EQ(list[m].sign, "+") << "entry " << m;
  EXPECT_EQ(list[0].sign, "") << "entry 0 is never written";
  EXPECT_EQ(source.seeds, 3) << "seeded before each shuffle pass and before the tail shuffle";
}

TEST(PoolMode, TailShuffleMixesOnlyTheRepeatedEntries) {
  // Given the same pool once with the tail left in place and once with the tail shuffled
  ProblemList in_place, shuffled;
  ScriptedDraws keep({Scrambled(1), Scrambled(2), KeepsPlace(6, 12)});
  ScriptedDraws mix({Scrambled(1), Scrambled(2), Picks({12, 6, 9, 11, 7, 6, 8}, 6, 12)});
  GenerateProblems(keep, Operation::kAdd, 12, Ranges(0, 4, 3, 3, 5), in_place);
  GenerateProblems(mix, Operation::kAdd, 12, Ranges(0, 4, 3, 3, 5), shuffled);

  // Then entries 1-5 are alike, and entries 6-12 hold the same problems in another order
  EXPECT_EQ(Pairs(shuffled, 1, 5), Pairs(in_place, 1, 5));
  EXPECT_EQ(Bag(shuffled, 6, 12), Bag(in_place, 6, 12));
  EXPECT_NE(Pairs(shuffled, 6, 12), Pairs(in_place, 6, 12));
}

TEST(PoolMode, ListsInOrderAndSwapsNumbersButNotSigns) {
  // Given Subtract with tops 1-2 and bottoms 0-1: listed from the top down as
  // (2,0) (2,1) (1,0) (1,1); the first pass swaps k with 4, 1, 2, 3; the second leaves all
  ScriptedDraws source({Picks({4, 1, 2, 3}, 1, 4), Picks({1, 2, 3, 4}, 1, 4)});
  ProblemList list;
  GenerateProblems(source, Operation::kSubtract, 4, Ranges(0, 1, 1, 2, 4), list);

  // k=1<->4: (1,1)(2,1)(1,0)(2,0); k=2<->1: (2,1)(1,1)(1,0)(2,0); k=3<->2: (2,1)(1,0)(1,1)(2,0);
  // k=4<->3: (2,1)(1,0)(2,0)(1,1)
  EXPECT_EQ(Pairs(list, 1, 4), (std::vector<Pair>{{2, 1}, {1, 0}, {2, 0}, {1, 1}}));
  for (int m = 1; m <= 4; ++m) EXPECT_EQ(list[m].sign, "-");
}

struct PoolCase {
  const char* what;
  int operation;
  ProblemRanges ranges;
  int wanted;
  const char* sign;
  std::function<bool(int, int)> allowed;
};

TEST(PoolMode, ListsOnlyAllowedProblemsAndNoneTwice) {
  const std::vector<PoolCase> cases = {
      {"Subtract 0-9", 2, Ranges(0, 9, 0, 9, 55), 50, "-", [](int u, int l) { return u >= l; }},
      {"Divide defaults", 4, Ranges(1, 9, 1, 99, 277), 277, "/",
       [](int u, int l) { return u >= l && u % l == 0; }},
      {"Multiply 5-12 by 8-11", 3, Ranges(8, 11, 5, 12, 22), 22, "x",
       [](int u, int l) { return DigitCount(l) <= DigitCount(u); }},
  };
  for (const PoolCase& c : cases) {
    ScriptedDraws source({Scrambled(3), Scrambled(4), Scrambled(5)});
    ProblemList list;
    GenerateProblems(source, OperationNumbered(c.operation), c.wanted, c.ranges, list);
    std::set<Pair> seen;
    for (int m = 1; m <= c.wanted; ++m) {
      const Problem& p = list[m];
      EXPECT_EQ(p.sign, c.sign) << c.what << " entry " << m;
      EXPECT_TRUE(c.allowed(p.upper, p.lower))
          << c.what << ": " << p.upper << " " << p.sign << " " << p.lower << " is not allowed";
      EXPECT_GE(p.upper, c.ranges.min_u) << c.what;
      EXPECT_LE(p.upper, c.ranges.max_u) << c.what;
      EXPECT_GE(p.lower, c.ranges.min_l) << c.what;
      EXPECT_LE(p.lower, c.ranges.max_l) << c.what;
      seen.insert(PairOf(p));
    }
    EXPECT_EQ(static_cast<int>(seen.size()), c.wanted) << c.what << ": a problem came twice";
  }
}

TEST(PoolMode, AnUnderstatedUniqueStopsTheListingAtTheLimit) {
  // Given Multiply with tops and bottoms 0-99 but a stored Unique of 1 (a line edited by hand)
  ScriptedDraws source({Scrambled(6), Scrambled(7), Scrambled(8)});
  ProblemList list;
  GenerateProblems(source, Operation::kMultiply, 500, Ranges(0, 99, 0, 99, 1), list);
  // Then the pool stops one past the limit, in the last entry of the list, and holds only
  // the highest tops (listed first)
  EXPECT_EQ(list[501].sign, "x");
  for (int m = 1; m <= 501; ++m) EXPECT_GE(list[m].upper, 94) << "entry " << m;
}

TEST(PoolMode, MoreThanFiveHundredWantedIsCappedAtTheList) {
  // Given a line edited by hand that asks for 900 problems
  ScriptedDraws source({Scrambled(1), Scrambled(2), Scrambled(3)});
  ProblemList list;
  GenerateProblems(source, Operation::kAdd, 900, Ranges(0, 9, 0, 9, 100), list);
  // Then 500 are made (the list holds no more) and entry 501 is left alone
  EXPECT_EQ(list[500].sign, "+");
  EXPECT_EQ(list[501].sign, "");
}

TEST(RandomMode, DrawsTopThenBottomWithinTheRanges) {
  // Given Add with both ranges 0-99 (Unique 10000) and draws 0.5, 0.25, 0.999, 0
  ScriptedDraws source({[](int i) {
    return std::vector<float>{0.5f, 0.25f, 0.999f, 0.0f}.at(static_cast<size_t>(i));
  }});
  ProblemList list;
  GenerateProblems(source, Operation::kAdd, 2, Ranges(0, 99, 0, 99, 10000), list);
  EXPECT_EQ(PairOf(list[1]), (Pair{50, 25}));
  EXPECT_EQ(PairOf(list[2]), (Pair{99, 0}));
  EXPECT_EQ(list[2].sign, "+");
  EXPECT_EQ(source.seeds, 1);
}

TEST(RandomMode, RedrawsBothNumbersUntilThePairIsAllowed) {
  struct Case {
    const char* what;
    int operation;
    std::vector<int> picks;  // top, bottom, top, bottom ... from 0-99
    Pair expected;
    int draws;
  };
  const std::vector<Case> cases = {
      {"Subtract redraws a negative difference", 2, {3, 7, 9, 4}, {9, 4}, 4},
      {"Multiply redraws a longer bottom", 3, {5, 12, 15, 12}, {15, 12}, 4},
      {"Divide redraws an uneven quotient and a zero divisor", 4, {7, 3, 8, 0, 8, 4}, {8, 4}, 6},
      {"Divide redraws a divisor above the dividend", 4, {0, 5, 10, 5}, {10, 5}, 4},
  };
  for (const Case& c : cases) {
    ScriptedDraws source({Picks(c.picks, 0, 99)});
    ProblemList list;
    GenerateProblems(source, OperationNumbered(c.operation), 1, Ranges(0, 99, 0, 99, 5000), list);
    EXPECT_EQ(PairOf(list[1]), c.expected) << c.what;
    EXPECT_EQ(source.draws, c.draws) << c.what;
  }
}

TEST(RandomMode, ALineThatAllowsNoPairDoesNotHang) {
  // Given Divide with dividends 1-9 and divisors 20-30 (nothing divides) but a Unique above 500
  ScriptedDraws source({Scrambled(9)});
  ProblemList list;
  GenerateProblems(source, Operation::kDivide, 3, Ranges(20, 30, 1, 9, 600), list);
  // Then the generator gives up and the entries keep what they held
  EXPECT_EQ(list[1].sign, "");
}

// Variety: the mixing after the pool. With one problem U, L in the pool and two wanted, both
// entries hold U, L; the fourth seeding is the mixing, which draws the operation of each.
struct MixCase {
  const char* what;
  int key2;
  int u, l;
  int drawn1, drawn2;
  const char* sign1;
  const char* sign2;
};

TEST(VarietyMixing, EachDrawnOperationFollowsItsRules) {
  const std::vector<MixCase> cases = {
      {"addition becomes subtraction, but not right after one", 1, 7, 3, 1, 1, "-", "+"},
      {"subtraction with a negative difference becomes addition", 1, 3, 7, 2, 2, "+", "+"},
      {"subtraction stands when the difference is not negative", 1, 7, 3, 2, 2, "-", "-"},
      {"addition of equal numbers stays", 1, 4, 4, 1, 1, "+", "+"},
      {"uneven division becomes multiplication", 2, 7, 3, 4, 4, "x", "x"},
      {"drawn divisions may follow each other", 2, 6, 3, 4, 4, "/", "/"},
      {"multiplication turns into division, not twice in a row", 2, 6, 3, 3, 3, "/", "x"},
      {"a two-digit bottom stays multiplication under key 2", 2, 2, 10, 3, 3, "x", "x"},
      {"key 3 never divides", 3, 6, 3, 3, 3, "x", "x"},
      {"key 3 turns a longer bottom into addition", 3, 2, 10, 3, 3, "+", "+"},
      {"key 4 lets addition become division", 4, 6, 3, 1, 1, "/", "-"},
      {"key 4 lets subtraction become division", 4, 6, 3, 2, 2, "/", "-"},
      {"key 4: a zero divisor becomes addition", 4, 6, 0, 4, 4, "+", "+"},
      {"key 4: a two-digit divisor becomes addition", 4, 20, 10, 4, 4, "+", "+"},
      {"key 55 multiplies only", 55, 6, 3, 3, 3, "x", "x"},
      {"key 55 multiplies a two-digit bottom under a one-digit top", 55, 2, 10, 3, 3, "x", "x"},
  };
  const std::map<int, Pair> drawn_from = {
      {1, {1, 2}}, {2, {3, 4}}, {3, {1, 3}}, {4, {1, 4}}, {55, {3, 3}}};
  for (const MixCase& c : cases) {
    const auto [low, high] = drawn_from.at(c.key2);
    ScriptedDraws source({nullptr, nullptr, nullptr, Picks({c.drawn1, c.drawn2}, low, high)});
    ProblemList list;
    GenerateProblems(source, Operation::kVariety, 2, Ranges(c.l, c.l, c.u, c.u, 1, c.key2), list);
    EXPECT_EQ(list[1].sign, c.sign1) << c.what << " (first)";
    EXPECT_EQ(list[2].sign, c.sign2) << c.what << " (second)";
    EXPECT_EQ(source.seeds, 4) << c.what;
  }
}

TEST(VarietyMixing, AMultiplyOnlyWorksheetMultipliesEveryProblem) {
  // Given a Variety line of "Multiply + Divide" with bottom numbers wider than the top ones, as
  // a worksheet asks for it (key 55), from the pool and drawn at random
  for (const int unique : {30, 1000}) {
    ScriptedDraws source({Scrambled(21), Scrambled(22), Scrambled(23), Scrambled(24)});
    ProblemList list;
    GenerateProblems(source, Operation::kVariety, 30, Ranges(10, 12, 0, 9, unique, 55), list);
    // Then every problem is a multiplication
    for (int m = 1; m <= 30; ++m) EXPECT_EQ(list[m].sign, "x") << "entry " << m;
  }
}

TEST(VarietyMixing, AnUnknownKeyLeavesEveryProblemAnAddition) {
  ScriptedDraws source({Scrambled(1), Scrambled(2), Scrambled(3), Scrambled(4)});
  ProblemList list;
  GenerateProblems(source, Operation::kVariety, 20, Ranges(0, 9, 0, 9, 100, 7), list);
  for (int m = 1; m <= 20; ++m) EXPECT_EQ(list[m].sign, "+") << "entry " << m;
  EXPECT_EQ(source.seeds, 3) << "no mixing, so no seeding for it";
}

TEST(VarietyMixing, EveryAnswerIsWholeAndNotNegative) {
  // Given the default Variety line (all four operations) drawn at random and from the pool
  for (const int unique : {100, 10000}) {
    ScriptedDraws source({Scrambled(11), Scrambled(12), Scrambled(13), Scrambled(14)});
    ProblemList list;
    GenerateProblems(source, Operation::kVariety, 500, Ranges(0, 9, 0, 9, unique, 4), list);
    std::set<std::string> signs;
    for (int m = 1; m <= 500; ++m) {
      const Problem& p = list[m];
      signs.insert(p.sign);
      if (p.sign == "-") {
        EXPECT_GE(p.upper, p.lower) << "entry " << m;
      }
      if (p.sign == "/") {
        ASSERT_NE(p.lower, 0) << "entry " << m;
        EXPECT_EQ(p.upper % p.lower, 0) << "entry " << m;
        EXPECT_LT(p.lower, 10) << "entry " << m;
      }
    }
    EXPECT_EQ(signs, (std::set<std::string>{"+", "-", "x", "/"})) << "Unique " << unique;
  }
}

TEST(ProblemAnswerOf, FollowsTheSign) {
  EXPECT_EQ(ProblemAnswer({7, 3, "+"}), 10);
  EXPECT_EQ(ProblemAnswer({7, 3, "-"}), 4);
  EXPECT_EQ(ProblemAnswer({7, 3, "x"}), 21);
  EXPECT_EQ(ProblemAnswer({21, 3, "/"}), 7);
  EXPECT_EQ(ProblemAnswer({21, 0, "/"}), 0) << "a zero divisor must not crash";
  EXPECT_EQ(ExactAnswer(300, 300, 'x'), 90000) << "a printed answer is exact";
  EXPECT_EQ(ProblemAnswer({300, 300, "x"}), static_cast<int16_t>(90000))
      << "the drill's is 16 bits";
}

}  // namespace
}  // namespace qd
