// Where a host sends the printer's bytes: nowhere, appended raw to a file, or (with the PDF
// printer) to one PDF printout per print job. Shared by every front end; chosen by --printer and
// --paper.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "console/print_job.h"
#include "host/printout/paper.h"
#include "host/printout/print_jobs.h"

namespace qd {

enum class PrinterKind { None, Raw, Pdf, Lp };

struct PrinterOptions {
  PrinterKind kind = PrinterKind::None;
  std::string raw_path;        // for PrinterKind::Raw
  std::optional<Paper> paper;  // --paper; else the printer codes', the system's, then Letter
};

// Parses the value of --printer: "pdf", "lp", "raw:FILE" or "none". False for anything else.
bool ParsePrinterKind(std::string_view value, PrinterOptions& options);
// Parses the value of --paper: "letter" or "a4". False for anything else.
bool ParsePaper(std::string_view value, PrinterOptions& options);

// What became of one finished print, for the front end to show.
struct PrintoutReport {
  bool ok = true;
  std::string message;  // "Printed: printouts/... .pdf", or what went wrong
  std::string path;     // the PDF that was made, for a viewer; empty when none
};

// What a port needs from its host.
struct PrinterPortHooks {
  std::function<printout::JobStamp()> now;  // the host's date and time, to name printouts
  // Asked before every file step of a printout: 0, or the device error to fail with (the
  // headless host's fault injection).
  std::function<int()> fault;
  std::function<void(const PrintoutReport&)> finished;  // each print that ended
};

class PrinterPort {
 public:
  virtual ~PrinterPort() = default;
  // Takes printer bytes; returns 0 or a device-error number (25 when the destination fails).
  virtual int Write(std::string_view bytes) = 0;
  // The program's print jobs (Host::PrinterJobBegins / PrinterJobEnds).
  virtual void BeginJob() {}
  virtual int EndJob(const PrintJob& /*job*/) { return 0; }
  // The host's idle tick: lets the port end a loose job that has been idle long enough.
  virtual void Tick(double /*monotonic_s*/) {}
  // Ends the job in progress (the program is ending).
  virtual void Finish() {}

  void SetHooks(PrinterPortHooks hooks) { hooks_ = std::move(hooks); }

 protected:
  printout::JobStamp Now() const { return hooks_.now ? hooks_.now() : printout::JobStamp{}; }
  int Fault() const { return hooks_.fault ? hooks_.fault() : 0; }
  // Hands a report to the front end; without one, failures go to standard error.
  void Report(const PrintoutReport& report) const;

 private:
  PrinterPortHooks hooks_;
};

std::unique_ptr<PrinterPort> MakePrinterPort(const PrinterOptions& options);

}  // namespace qd
