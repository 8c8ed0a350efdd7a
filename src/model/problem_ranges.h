// What the problem generator needs of a setup line: the Variety mix and the number ranges.
#pragma once

#include "model/operation.h"

namespace qd {

struct ProblemRanges {
  VarietyMix mix{};          // what a Variety line mixes; no mix on the other lines
  int min_l = 0, max_l = 0;  // the bottom number (divisor)
  int min_u = 0, max_u = 0;  // the top number (dividend)
  int unique = 0;            // distinct problems the ranges allow, as stored on the line
};

}  // namespace qd
