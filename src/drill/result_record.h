// The record of results: each finished set, and after the last set the drill's totals, handed to
// the record of results (Context::results), which the start-up's results port keeps.
#pragma once

#include <vector>

#include "generator/problem.h"
#include "model/drill_result.h"
#include "model/operation.h"
#include "model/setup_record.h"

namespace qd {

struct Context;

// What a drill run has done so far.
struct DrillSoFar {
  const ProblemList& problems;
  const std::vector<int>& missed;  // numbers (into `problems`) of every problem missed so far
  const std::vector<AskedProblem>& asked;  // every problem met so far, the current set's last
};

// Set `set` of the drill of `operation` is finished; `missed_before` of the missed problems
// were missed in earlier sets.
void RecordFinishedSet(Context& ctx, Operation operation, const SetupRecord& setup,
                       const DrillSoFar& so_far, int missed_before, int set);

// "Upper 1-9 Lower 1-9": the number ranges of a setup line, as the result report shows them.
std::string RangesText(const SetupRecord& setup);

}  // namespace qd
