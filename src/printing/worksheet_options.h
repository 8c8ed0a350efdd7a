// The worksheet options screen of the "Print" menu: layout proposal, sample and information
// boxes, line type, problems across and down, printer codes, and printing.
#pragma once

#include <cstdint>

#include "generator/operation.h"

namespace qd {

struct Context;

// Runs the options screen for `operation` (1 Addition, 2 Subtraction, 3 Multiplication,
// 4 Division, 5 Variety) over the grey menu screen, until Esc or a print. Nothing is saved.
// The caller clears the work area (rows 3..23) afterwards.
void WorksheetOptions(Context& ctx, Operation operation);

// The Key2 worksheets generate with: they never mix division into variety, so "all four" becomes
// "add, subtract, multiply" and "multiply + divide" becomes multiplication only (55).
int WorksheetKey2(int key2);

}  // namespace qd
