// The printer's byte stream cut into print jobs, as every printout front end (the PDF printer of
// the desktop, the browser's) cuts it: a job starts with the first byte after the last job and
// ends once output has been idle for kIdleSecondsAfterFormFeed after a form feed, or when the
// program ends (Finish). A subclass says what a job is made into.
#pragma once

#include <string_view>
#include <vector>

#include "host/printer_port.h"
#include "host/printout/escp_interpreter.h"

namespace qd::printout {

inline constexpr double kIdleSecondsAfterFormFeed = 3.0;

class JobPrinter : public PrinterPort {
 public:
  // A failed job makes the next write fail with device fault 25 ("PRINTER NOT READY").
  int Write(std::string_view bytes) final;
  void Tick(double monotonic_s) final;
  void Finish() final;

 protected:
  // Called at a job's first byte; false when the job cannot start (the write fails at once).
  virtual bool BeginJob() = 0;
  // Called when the job ends with its pages (empty when only codes or blanks were printed) and
  // all of its bytes; false when the job could not be delivered.
  virtual bool EndJob(std::vector<PrintedPage> pages, std::string_view bytes) = 0;
  // Subclasses call Finish() in their own destructor, while their EndJob still exists.

 private:
  void CloseJob();

  EscpInterpreter interpreter_;
  std::string bytes_;  // the open job's bytes
  bool job_open_ = false;
  bool written_since_tick_ = false;
  bool ends_with_form_feed_ = false;
  double last_output_s_ = 0;
  bool failed_job_ = false;
};

}  // namespace qd::printout
