// The record of results: each finished set, and after the last set the drill's totals, handed to
// the record of results (Context::results), which the start-up's results port keeps.
#pragma once

#include <cstdint>
#include <vector>

#include "generator/problem.h"
#include "model/operation.h"
#include "model/setup_record.h"

namespace qd {

struct Context;

// Set `set` of the drill of `operation` is finished. `missed` holds the numbers (into
// `problems`) of every problem missed so far, `missed_before` how many of them earlier sets
// missed.
void RecordFinishedSet(Context& ctx, Operation operation, const SetupRecord& setup,
                       const ProblemList& problems, const std::vector<int>& missed,
                       int missed_before, int set);

}  // namespace qd
