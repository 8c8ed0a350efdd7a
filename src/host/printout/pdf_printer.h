// The PDF printer: each print job becomes a PDF file in printouts/ of the current directory, and
// with the queue option is then handed to the system print queue with lp.
//
// Jobs begin and end as JobPrinter (job_printer.h) cuts them. A destination
// that fails (printouts/ not writable, a PDF not written, lp missing or refusing the file) makes
// a write fail with device fault 25, which the program shows as "PRINTER NOT READY": at once
// when the job cannot start, otherwise on the next write after the failed job.
#pragma once

#include <memory>
#include <string>

#include "host/printer_port.h"
#include "host/printout/job_printer.h"

namespace qd::printout {

inline constexpr const char* kPrintoutFolder = "printouts";

struct PdfPrinterOptions {
  Paper paper = Paper::Letter;
  bool hand_to_lp = false;
  std::string lp_command = "lp";  // the program run (found through PATH), for tests
};

std::unique_ptr<PrinterPort> MakePdfPrinter(const PdfPrinterOptions& options);

}  // namespace qd::printout
