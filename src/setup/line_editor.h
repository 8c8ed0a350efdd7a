// The line editor of the setup screen: one setup line, field by field.
#pragma once

#include <string>

#include "model/setup_record.h"

namespace qd {

struct Context;

enum class LineEditResult { Done, Cancelled };

// Edits the line `record` (Type and Sets..MaxU; the colour line's colour in sets) on its row of
// the table, `position` (1..6) being the line's place in the file. Done: the line was saved, or
// a save step failed (the file then shows what was stored); Cancelled: Esc, or the save was
// declined. Nothing is written before the user confirms the save with Y.
LineEditResult EditSetupLine(Context& ctx, const SetupRecord& record, int position);

}  // namespace qd
