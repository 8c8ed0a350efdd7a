#include "generator/problem.h"

#include <cstdlib>

namespace qd {

int NumberDigits(int value) {
  int digits = 1;
  for (long rest = std::labs(value); rest >= 10; rest /= 10) ++digits;
  return digits;
}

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
