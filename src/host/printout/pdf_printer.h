// The PDF printer: each print job becomes a PDF file in printouts/ of the current directory, and
// with the queue option is then handed to the system print queue with lp.
//
// A job starts with the first byte after the last job and ends once output has been idle for
// kIdleSecondsAfterFormFeed after a form feed, or when the program ends (Finish). A destination
// that fails (printouts/ not writable, a PDF not written, lp missing or refusing the file) makes
// a write fail with device fault 25, which the program shows as "PRINTER NOT READY": at once
// when the job cannot start, otherwise on the next write after the failed job.
#pragma once

#include <memory>
#include <string>

#include "host/printer_port.h"

namespace qd::printout {

inline constexpr double kIdleSecondsAfterFormFeed = 3.0;
inline constexpr const char* kPrintoutFolder = "printouts";

struct PdfPrinterOptions {
  Paper paper = Paper::Letter;
  bool hand_to_lp = false;
  std::string lp_command = "lp";  // the program run (found through PATH), for tests
};

std::unique_ptr<PrinterPort> MakePdfPrinter(const PdfPrinterOptions& options);

}  // namespace qd::printout
