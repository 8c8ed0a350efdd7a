#include "printing/printer_lines.h"

#include "errors/error_handling.h"
#include "program/context.h"

namespace qd {

bool PrinterLine(Context& ctx, std::string_view text, bool line_end) {
  return GuardedStep(ctx, ErrorGroup::Print, [&] {
           return ctx.console.printer.Print(text, line_end);
         }) != outcome::kAbandoned;
}

}  // namespace qd
