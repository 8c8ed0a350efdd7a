// The PDF printer: each print job becomes one PDF in printouts/ of the current directory, named
// for what it holds (printout_names.h), and with the queue option is then handed to the system
// print queue with lp.
//
// Jobs are cut by PrintJobs (print_jobs.h). A job's PDF is drawn in memory when the job ends and
// only then written, through a temporary file renamed into place (printout_file.h): a full disk
// or a kill in the middle never leaves an empty or cut PDF. A destination that fails is device
// fault 25, which the program shows as "PRINTER NOT READY": at once when printouts/ cannot be
// written at a job's first byte; at the job's end when its PDF cannot be written or the queue
// refuses it, where repeating the end tries again; a loose job's failure on the next write.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "host/printout/printer_port.h"

namespace qd::printout {

inline constexpr const char* kPrintoutFolder = "printouts";
inline constexpr double kLpWaitSeconds = 15;

struct PdfPrinterOptions {
  std::optional<Paper> paper;  // --paper; none: the codes' paper, the system's, then Letter
  bool hand_to_lp = false;
  std::string lp_command = "lp";  // the program run (found through PATH), for tests
  // How long the end of a job waits for lp at most before it says PRINTER NOT READY; a repeat
  // waits for the same lp again, never starting a second one for the job.
  double lp_wait_seconds = kLpWaitSeconds;
  std::optional<Paper> system_paper_for_tests;  // used instead of the system's setting
};

std::unique_ptr<PrinterPort> MakePdfPrinter(const PdfPrinterOptions& options);

}  // namespace qd::printout
