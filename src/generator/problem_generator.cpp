#include "generator/problem_generator.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "errors/error_handling.h"
#include "model/digit_count.h"
#include "program/context.h"

namespace qd {
namespace {

// Random mode gives up on a problem after this many redraws, so that a line edited by hand whose
// ranges allow no pair at all cannot hang the program.
constexpr int kMaxRedraws = 100000;

class ConsoleDraws : public DrawSource {
 public:
  explicit ConsoleDraws(Console& console) : console_(console) {}
  void Seed() override { console_.Randomize(); }
  float Draw() override { return console_.Random(); }

 private:
  Console& console_;
};

// A whole number in low..high from one draw: low + floor(d * (high - low + 1)).
int DrawIn(DrawSource& source, int low, int high) {
  const double d = source.Draw();
  const int value = low + static_cast<int>(std::floor(d * (high - low + 1)));
  return high >= low ? std::clamp(value, low, high) : value;
}

bool DividesEvenly(int upper, int lower) { return lower != 0 && upper % lower == 0; }

// Whether operation `operation` allows the pair drawn in random mode.
bool AllowedDraw(Operation operation, int upper, int lower) {
  switch (operation) {
    case Operation::kSubtract:
      return upper >= lower;
    case Operation::kMultiply:
      return DigitCount(lower) <= DigitCount(upper);
    case Operation::kDivide:
      return upper >= lower && DividesEvenly(upper, lower);
    default:
      return true;
  }
}

void DrawAtRandom(DrawSource& source, Operation operation, int count, const ProblemRanges& r,
                  ProblemList& list) {
  source.Seed();
  for (int m = 1; m <= count; ++m) {
    int upper = 0, lower = 0;
    int draws = 0;
    do {
      if (++draws > kMaxRedraws) return;
      upper = DrawIn(source, r.min_u, r.max_u);
      lower = DrawIn(source, r.min_l, r.max_l);
    } while (!AllowedDraw(operation, upper, lower));
    list[m].upper = static_cast<int16_t>(upper);
    list[m].lower = static_cast<int16_t>(lower);
    list[m].sign = std::string(TextsOf(operation).sign);
  }
}

// Lists every allowed problem once into entries 1.. and returns how many (P). Add and Variety
// stop at 500; the others may reach 501, one past the limit, which the list still holds.
int ListPool(Operation operation, const ProblemRanges& r, ProblemList& list) {
  int p = 0;
  auto add = [&](int upper, int lower) {
    ++p;
    list[p].upper = static_cast<int16_t>(upper);
    list[p].lower = static_cast<int16_t>(lower);
    list[p].sign = std::string(TextsOf(operation).sign);
  };
  if (operation == Operation::kAdd || operation == Operation::kVariety) {
    for (int u = r.min_u; u <= r.max_u; ++u) {
      for (int l = r.min_l; l <= r.max_l; ++l) {
        if (p >= kMaxProblems) return p;
        add(u, l);
      }
    }
    return p;
  }
  for (int u = r.max_u; u >= r.min_u; --u) {
    for (int l = r.min_l; l <= r.max_l; ++l) {
      if (operation != Operation::kMultiply && l > u) break;
      if (operation == Operation::kMultiply && DigitCount(l) > DigitCount(u)) continue;
      if (operation == Operation::kDivide && !DividesEvenly(u, l)) continue;
      add(u, l);
      if (p > kMaxProblems) return p;
    }
    if (operation != Operation::kMultiply && p >= kMaxProblems) return p;
  }
  return p;
}

// Swaps the numbers of entries k and j; signs stay where they are.
void SwapNumbers(ProblemList& list, int k, int j) {
  std::swap(list[k].upper, list[j].upper);
  std::swap(list[k].lower, list[j].lower);
}

void FromPool(DrawSource& source, Operation operation, int count, const ProblemRanges& r,
              ProblemList& list) {
  const int p = ListPool(operation, r, list);
  for (int pass = 0; pass < 2; ++pass) {
    source.Seed();
    for (int k = 1; k <= p; ++k) SwapNumbers(list, k, DrawIn(source, 1, p));
  }
  if (p > 0) {
    for (int d = p + 1; d <= count; ++d) {
      list[d].upper = list[d - p].upper;
      list[d].lower = list[d - p].lower;
      list[d].sign = list[d - p].sign;
    }
  }
  source.Seed();
  for (int k = p + 1; k <= count; ++k) SwapNumbers(list, k, DrawIn(source, p + 1, count));
}

struct MixRange {
  int first = 0, last = 0;
};

// The operation numbers a variety mixture draws from; none (first 0) for an unknown key.
MixRange MixOf(VarietyMix mix) {
  switch (mix) {
    case VarietyMix::kAddSubtract:
      return {1, 2};
    case VarietyMix::kMultiplyDivide:
      return {3, 4};
    case VarietyMix::kAddSubtractMultiply:
      return {1, 3};
    case VarietyMix::kAll:
      return {1, 4};
    case VarietyMix::kMultiplyOnly:
      return {3, 3};
  }
  return {};
}

// The sign of a variety problem drawn as `drawn`, after the one before it got `prev`.
std::string MixedSign(Operation drawn, VarietyMix mix, int u, int l, const std::string& prev) {
  const bool division_fits = l != 0 && DigitCount(l) == 1 && u % l == 0;
  std::string sign;
  switch (drawn) {
    case Operation::kAdd:
    case Operation::kSubtract:
      sign = drawn == Operation::kAdd ? "+" : "-";
      if (drawn == Operation::kAdd && u - l > 0 && prev != "-") sign = "-";
      if (drawn == Operation::kSubtract && u - l < 0) sign = "+";
      if (mix == VarietyMix::kAll && prev != "/" && division_fits) sign = "/";
      return sign;
    case Operation::kMultiply:
      // A worksheet of "Multiply + Divide" (multiplications only) multiplies whatever the
      // digits: an addition there would not be what its options screen says.
      sign = "x";
      if (mix != VarietyMix::kMultiplyDivide && mix != VarietyMix::kMultiplyOnly &&
          DigitCount(l) > DigitCount(u))
        sign = "+";
      if ((mix == VarietyMix::kMultiplyDivide || mix == VarietyMix::kAll) && prev != "/" &&
          division_fits)
        sign = "/";
      return sign;
    default:
      if (mix == VarietyMix::kMultiplyOnly) return "x";
      if (!division_fits) return mix == VarietyMix::kAll ? "+" : "x";
      return "/";
  }
}

void MixVariety(DrawSource& source, int count, VarietyMix mix, ProblemList& list) {
  const MixRange range = MixOf(mix);
  if (range.first == 0) return;
  source.Seed();
  for (int m = 1; m <= count; ++m) {
    const Operation drawn = OperationNumbered(DrawIn(source, range.first, range.last));
    list[m].sign = MixedSign(drawn, mix, list[m].upper, list[m].lower, list[m - 1].sign);
  }
}

}  // namespace

void GenerateProblems(DrawSource& source, Operation operation, int count,
                      const ProblemRanges& ranges, ProblemList& list) {
  if (!IsOperationNumber(NumberOf(operation))) return;
  count = std::min(count, kMaxProblems);
  if (ranges.unique > kMaxProblems) {
    DrawAtRandom(source, operation, count, ranges, list);
  } else {
    FromPool(source, operation, count, ranges, list);
  }
  if (operation == Operation::kVariety) MixVariety(source, count, ranges.mix, list);
}

void GenerateProblems(Context& ctx, Operation operation, int count, const ProblemRanges& ranges,
                      ProblemList& list) {
  PutInForce(ctx, ErrorProfile::Options);
  ConsoleDraws source(ctx.console);
  GenerateProblems(source, operation, count, ranges, list);
}

}  // namespace qd
