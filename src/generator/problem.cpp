#include "generator/problem.h"

namespace qd {

int16_t ProblemAnswer(const Problem& problem) {
  const int upper = problem.upper;
  const int lower = problem.lower;
  if (problem.sign == "+") return static_cast<int16_t>(upper + lower);
  if (problem.sign == "-") return static_cast<int16_t>(upper - lower);
  if (problem.sign == "x") return static_cast<int16_t>(upper * lower);
  if (problem.sign == "/" && lower != 0) return static_cast<int16_t>(upper / lower);
  return 0;
}

}  // namespace qd
