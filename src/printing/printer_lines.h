// Printer output of the printing screens: every line is one guarded step of the print group.
#pragma once

#include <string_view>

namespace qd {

struct Context;
class PrintJobScope;

// Sends `text` and, unless `line_end` is false, CR LF, under the print profile in force. False
// when the user gave up on the error screen (ErrorOutcome 1).
bool PrinterLine(Context& ctx, std::string_view text, bool line_end = true);

// Ends a print job that ran through, as the last guarded step of the print group: a printout
// that could not be made shows the printer error and can be repeated. False on a give-up.
bool EndPrintJob(Context& ctx, PrintJobScope& job);

}  // namespace qd
