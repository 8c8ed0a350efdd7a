// The printer port: where a host's printer bytes and print jobs go (nowhere, a raw file, one PDF
// printout per job), with the hooks a front end gives it. The ports themselves are made by
// host/printer_port.h (--printer); the PDF printer of this folder is one.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "console/print_job.h"
#include "host/printout/print_jobs.h"

namespace qd {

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

}  // namespace qd
