#include "printing/worksheet_options.h"

#include "program/context.h"

namespace qd {

// Being written: the options screen follows.
void WorksheetOptions(Context&, int16_t) {}

}  // namespace qd
