#include "generator/count_unique.h"

#include <algorithm>

#include "errors/error_handling.h"
#include "generator/problem.h"
#include "model/digit_count.h"
#include "program/context.h"

namespace qd {
namespace {

int16_t Clamped(long count) { return static_cast<int16_t>(std::clamp(count, 0L, 32767L)); }

// Pairs (upper in min_u..max_u, lower in min_l..max_l) that `allowed` accepts.
template <typename Allowed>
long CountPairs(int min_l, int max_l, int min_u, int max_u, Allowed allowed) {
  long count = 0;
  for (int u = min_u; u <= max_u; ++u) {
    for (int l = min_l; l <= max_l; ++l) {
      if (allowed(u, l)) ++count;
    }
  }
  return count;
}

}  // namespace

int16_t CountProblems(std::optional<Operation> operation, int min_l, int max_l, int min_u,
                      int max_u) {
  if (operation == Operation::kAdd || operation == Operation::kVariety) {
    const long uppers = std::max(0, max_u - min_u + 1);
    const long lowers = std::max(0, max_l - min_l + 1);
    return Clamped(uppers * lowers);
  }
  if (operation == Operation::kSubtract) {
    // An upper number below the lowest bottom number allows no difference at all, so it adds
    // nothing rather than a negative amount.
    long count = 0;
    for (int u = max_u; u >= min_u; --u) count += std::max(0, std::min(max_l, u) - min_l + 1);
    return Clamped(count);
  }
  if (operation == Operation::kMultiply) {
    return Clamped(CountPairs(min_l, max_l, min_u, max_u,
                              [](int u, int l) { return DigitCount(l) <= DigitCount(u); }));
  }
  if (operation == Operation::kDivide) {
    // A dividend of 0 is listed by no pool (its divisors all exceed it), so it counts nothing.
    return Clamped(CountPairs(min_l, max_l, min_u, max_u,
                              [](int u, int l) { return l != 0 && l <= u && u % l == 0; }));
  }
  return 0;
}

int16_t CountUnique(Context& ctx, std::optional<Operation> operation, int min_l, int max_l,
                    int min_u, int max_u, const std::function<void()>& counting) {
  PutInForce(ctx, ErrorProfile::Options);
  if (min_l == 0 && max_l == 0 && min_u == 0 && max_u == 0) return 0;
  if (counting) counting();
  return CountProblems(operation, min_l, max_l, min_u, max_u);
}

}  // namespace qd
