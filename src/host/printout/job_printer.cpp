#include "host/printout/job_printer.h"

#include <utility>

#include "console/device_errors.h"

namespace qd::printout {

int JobPrinter::Write(std::string_view bytes) {
  if (failed_job_) {
    failed_job_ = false;
    return device_error::kDeviceFault;
  }
  if (bytes.empty()) return 0;
  if (!job_open_) {
    if (!BeginJob()) return device_error::kDeviceFault;
    job_open_ = true;
  }
  interpreter_.Feed(bytes);
  bytes_.append(bytes);
  written_since_tick_ = true;
  ends_with_form_feed_ = bytes.back() == '\f';
  return 0;
}

void JobPrinter::Tick(double monotonic_s) {
  if (written_since_tick_) {
    last_output_s_ = monotonic_s;
    written_since_tick_ = false;
  }
  if (job_open_ && ends_with_form_feed_ &&
      monotonic_s - last_output_s_ >= kIdleSecondsAfterFormFeed) {
    CloseJob();
  }
}

void JobPrinter::Finish() {
  if (job_open_) CloseJob();
}

void JobPrinter::CloseJob() {
  job_open_ = false;
  ends_with_form_feed_ = false;
  std::string bytes = std::exchange(bytes_, {});
  if (!EndJob(interpreter_.Finish(), bytes)) failed_job_ = true;
}

}  // namespace qd::printout
