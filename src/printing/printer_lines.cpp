/*
 * Runs printer calls as guarded steps and reduces the outcome to a bool: whatever is not
 * kAbandoned counts as true, so false means stop printing.
 */
#include "printing/printer_lines.h"

#include "console/printer.h"
#include "errors/error_handling.h"
#include "program/context.h"

namespace qd {

bool PrinterLine(Context& ctx, std::string_view text, bool line_end) {
  return GuardedStep(ctx, ErrorGroup::Print, [&] {
           return ctx.console.printer.Print(text, line_end);
         }) != outcome::kAbandoned;
}

bool EndPrintJob(Context& ctx, PrintJobScope& job) {
  return GuardedStep(ctx, ErrorGroup::Print, [&] { return job.End(); }) != outcome::kAbandoned;
}

}  // namespace qd
