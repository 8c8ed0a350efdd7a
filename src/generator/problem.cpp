/*
 * Works out answers in 32 bits and narrows them only for the drill.
 */
#include "generator/problem.h"

namespace qd {

int32_t ExactAnswer(int16_t upper, int16_t lower, char sign) {
  switch (sign) {
    case '+':
      return int32_t{upper} + lower;
    case '-':
      return int32_t{upper} - lower;
    case 'x':
      return int32_t{upper} * lower;
    case '/':
      return lower == 0 ? 0 : int32_t{upper} / lower;
    default:
      return 0;
  }
}

int16_t ProblemAnswer(const Problem& problem) {
  if (problem.sign.size() != 1) return 0;
  // The cast keeps the low 16 bits: 300 x 300 = 90000 becomes 24464.
  return static_cast<int16_t>(ExactAnswer(problem.upper, problem.lower, problem.sign[0]));
}

}  // namespace qd
