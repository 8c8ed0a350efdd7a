// A printer port that cuts the byte stream into print jobs as every printout front end does (the
// browser's too), with PrintJobs (print_jobs.h): the program's marked prints, and loose bytes
// ended by idle time after a form feed. A subclass says what a finished job is made into.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host/printout/print_jobs.h"
#include "host/printout/printer_port.h"

namespace qd::printout {

class JobPrinter : public PrinterPort {
 public:
  // A failed loose job makes the next write fail with device fault 25 ("PRINTER NOT READY"); a
  // failed marked job fails its EndJob.
  int Write(std::string_view bytes) final;
  void BeginJob() final;
  int EndJob(const PrintJob& job) final;
  void Tick(double monotonic_s) final;
  void Finish() final;

 protected:
  // Called at a job's first byte; false when the job cannot start (the write fails at once).
  virtual bool CanStartJob() = 0;
  // Called when a job ends with its pages (empty when only codes or blanks were printed) and all
  // of its bytes; false when the job could not be delivered.
  virtual bool DeliverJob(const FinishedJob& job, std::string_view bytes) = 0;
  // Subclasses call Finish() in their own destructor, while their DeliverJob still exists.

 private:
  bool Deliver(FinishedJob job);

  PrintJobs jobs_;
  std::string bytes_;  // the open job's bytes
  bool started_ = false;
  bool failed_loose_job_ = false;
};

}  // namespace qd::printout
