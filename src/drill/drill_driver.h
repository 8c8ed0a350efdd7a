// One drill, from the operation chosen on the main screen to its end.
#pragma once

#include <cstdint>

#include "model/operation.h"

namespace qd {

struct Context;

// Runs the drill of `operation`. Returns when the drill has
// ended, finished, quit or not started.
void RunDrill(Context& ctx, Operation operation);

}  // namespace qd
