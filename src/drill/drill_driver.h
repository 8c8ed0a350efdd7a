// One drill, from the operation chosen on the main screen to its end.
#pragma once

#include <cstdint>

namespace qd {

struct Context;

// Runs the drill of operation `selection` (1 Add .. 5 Variety). Returns when the drill has
// ended, finished, quit or not started.
void RunDrill(Context& ctx, int16_t selection);

}  // namespace qd
