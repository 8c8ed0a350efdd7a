// How many different problems the ranges of a setup line allow.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "model/operation.h"

namespace qd {

struct Context;

// The count for a line of `operation` (none: a line of no operation, which counts 0), by the
// same rules the generator lists its pool with. Calls `counting` (the text screens show their
// "PLEASE WAIT" bar) before it counts, except when all four range values are 0, which counts 0 at
// once. Puts the Options profile in force.
int16_t CountUnique(Context& ctx, std::optional<Operation> operation, int min_l, int max_l,
                    int min_u, int max_u, const std::function<void()>& counting);

// The count alone, without the screen.
int16_t CountProblems(std::optional<Operation> operation, int min_l, int max_l, int min_u,
                      int max_u);

}  // namespace qd
