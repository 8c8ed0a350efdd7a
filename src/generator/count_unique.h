// How many different problems the ranges of a setup line allow.
#pragma once

#include <cstdint>
#include <string_view>

namespace qd {

struct Context;

// The count for the line named `type` ("Add", "Subtract", "Multiply", "Divide", "Variety"; any
// other name counts 0), by the same rules the generator lists its pool with. Shows the blue
// "PLEASE WAIT" bar on row 25 while it counts (left there for the caller to repaint), except
// when all four range values are 0, which counts 0 at once. Puts the Options profile in force.
int16_t CountUnique(Context& ctx, std::string_view type, int min_l, int max_l, int min_u,
                    int max_u);

// The count alone, without the screen.
int16_t CountProblems(std::string_view type, int min_l, int max_l, int min_u, int max_u);

}  // namespace qd
