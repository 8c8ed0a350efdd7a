// The results of a set in the information panel, the totals after the last set, and the key
// prompt that leads on (or prints the result report).
#pragma once

#include <cstdint>

#include "model/operation.h"

namespace qd {

struct Context;

// The score as the results screen shows it.
inline constexpr const char* kScreenScore = "Score    = ###.# %";

// Shows set `set` of `sets` with `problems` problems, `missed_so_far` being the drill's missed
// count now (earlier sets included). Returns when the pupil presses Spacebar (true) or quit
// instead (false).
[[nodiscard]] bool ShowSetResults(Context& ctx, Operation operation, int16_t problems,
                                  int16_t missed_so_far, int set, int sets, int sheet_number);

}  // namespace qd
