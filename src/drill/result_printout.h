// The result report of a drill on the printer: the drill's setup, every set (two side by side)
// and the totals, ended by a form feed.
#pragma once

#include <cstdint>

#include "drill/result_report.h"
#include "model/operation.h"

namespace qd {

struct Context;

// Prints the report of the first `sets` sets of the drill of `operation`, rereading its setup
// line. Stops at once, with no form feed, when the pupil gives up a failed printer line.
void PrintResults(Context& ctx, Operation operation, int sets, int sheet_number);

}  // namespace qd
