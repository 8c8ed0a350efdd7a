// The worksheet options screen of the "Print" menu: layout proposal, sample and information
// boxes, line type, problems across and down, printer codes, and printing.
#pragma once

#include <cstdint>

#include "model/operation.h"

namespace qd {

struct Context;

// Runs the options screen for `operation` (1 Addition, 2 Subtraction, 3 Multiplication,
// 4 Division, 5 Variety) over the grey menu screen, until Esc or a print. Nothing is saved.
// The caller clears the work area (rows 3..23) afterwards.
void WorksheetOptions(Context& ctx, Operation operation);

}  // namespace qd
