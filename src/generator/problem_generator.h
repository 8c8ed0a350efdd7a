// Turns one setup line into the problems of a drill or a worksheet.
#pragma once

#include <cstdint>

#include "generator/problem.h"
#include "model/operation.h"
#include "model/problem_ranges.h"

namespace qd {

struct Context;

// Where the generator's chance comes from: the console's clock-seeded source in the program, a
// fixed sequence in tests.
class DrawSource {
 public:
  virtual ~DrawSource() = default;
  // Seeds the source from the clock.
  virtual void Seed() = 0;
  // A draw in [0, 1).
  virtual float Draw() = 0;
};

// Fills entries 1 to `count` of `list` for `operation` (nothing for a number outside 1-5). With
// more than 500 distinct problems (ranges.unique) each problem is drawn at random within the
// ranges; otherwise every allowed problem is listed once, shuffled, and the shuffled pool repeated
// (its repeats shuffled among themselves) when more are wanted, so no problem shows twice before
// all have shown. Variety then turns each problem into one of the operations its Key2 names,
// keeping answers whole and non-negative. `count` is capped at 500. Puts the Options error profile
// in force; prints nothing. Draws through ctx.console.Random, seeded from the console's clock.
void GenerateProblems(Context& ctx, Operation operation, int count, const ProblemRanges& ranges,
                      ProblemList& list);

// The same, drawing from `source`.
void GenerateProblems(DrawSource& source, Operation operation, int count,
                      const ProblemRanges& ranges, ProblemList& list);

}  // namespace qd
