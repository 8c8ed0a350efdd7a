/*
 * Routes a print's outcome: a set hook gets successes and failures alike, otherwise successes pass
 * silently.
 */
#include "host/printout/printer_port.h"

#include <cstdio>

namespace qd {

void PrinterPort::Report(const PrintoutReport& report) const {
  if (hooks_.finished) {
    hooks_.finished(report);
  } else if (!report.ok) {
    std::fprintf(stderr, "quizdrill: %s\n", report.message.c_str());
  }
}

}  // namespace qd
