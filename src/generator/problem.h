// One arithmetic problem and the list of problems of a drill or a worksheet.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace qd {

struct Problem {
  int16_t upper = 0;   // the top number; the dividend of a division
  int16_t lower = 0;   // the bottom number; the divisor of a division
  std::string sign;    // "+", "-", "x" or "/"; empty while the entry is unused
  int16_t answer = 0;  // filled in by whoever uses the list; the generator leaves it alone
};

// The most problems a drill or a worksheet asks for (Sets x Prbs).
inline constexpr int kMaxProblems = 500;
// Entries 0 to 501: the problems are entries 1 to N; entry 0 is never written, so its sign stays
// empty, and entry 501 may be filled by a pool that overruns the limit by one.
inline constexpr int kProblemListEntries = 502;
using ProblemList = std::array<Problem, kProblemListEntries>;

// The answer by a problem's sign ('+', '-', 'x' or '/'): sum, difference, product or whole
// quotient, exact (a product of two 16-bit numbers fits); 0 for a zero divisor or any other sign.
// The printed answer sheets show it so.
int32_t ExactAnswer(int16_t upper, int16_t lower, char sign);

// The problem's answer as the drill keeps it, in 16 bits (ExactAnswer cut to them); 0 for an
// empty sign.
int16_t ProblemAnswer(const Problem& problem);

}  // namespace qd
