// Printer output of the printing screens: every line is one guarded step of the print group.
#pragma once

#include <string_view>

namespace qd {

struct Context;

// Sends `text` and, unless `line_end` is false, CR LF, under the print profile in force. False
// when the user gave up on the error screen (ErrorOutcome 1).
bool PrinterLine(Context& ctx, std::string_view text, bool line_end = true);

}  // namespace qd
