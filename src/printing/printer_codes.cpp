#include "printing/printer_codes.h"

#include "program/context.h"

namespace qd {

// Being written: the printer installation and code menu follow.
void InstallPrinter(Context&) {}
void PrinterCodeMenu(Context&, CodeMenuMode) {}

}  // namespace qd
