// The first parallel printer: a byte stream handed to the host.
#pragma once

#include <string_view>

#include "console/print_job.h"

namespace qd {

class Host;

class Printer {
 public:
  explicit Printer(Host& host) : host_(host) {}

  // Sends `text` unchanged (control codes included), then CR LF unless `line_end` is false.
  // Returns 0 or the device-error number (24, 25, 27, 57, 68 ...) of the failure.
  int Print(std::string_view text, bool line_end = true);
  // Sends a form feed (character 12) without a line end.
  int FormFeed() { return Print("\f", false); }

  // Where one print of the program begins and ends (see Host::PrinterJobBegins). EndJob returns
  // 0 or the device-error number of a printout that could not be made; calling it again repeats.
  void BeginJob();
  int EndJob(const PrintJob& job);

 private:
  Host& host_;
};

// One print job for the life of a scope: begun at once, and ended on every way out (a give-up, a
// quit) unless End was called. End is the guarded last step of a print that ran through.
class PrintJobScope {
 public:
  PrintJobScope(Printer& printer, PrintJob job) : printer_(printer), job_(job) {
    printer_.BeginJob();
  }
  ~PrintJobScope() {
    if (!ended_) printer_.EndJob(job_);
  }
  PrintJobScope(const PrintJobScope&) = delete;
  PrintJobScope& operator=(const PrintJobScope&) = delete;

  // The sheet number, once the print has drawn it.
  void SetSheetNumber(int16_t sheet_number) { job_.sheet_number = sheet_number; }
  int End() {
    ended_ = true;
    return printer_.EndJob(job_);
  }

 private:
  Printer& printer_;
  PrintJob job_;
  bool ended_ = false;
};

}  // namespace qd
