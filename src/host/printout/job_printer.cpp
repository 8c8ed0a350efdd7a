/*
 * Feeds each write both to jobs_, which cuts the stream into jobs, and to bytes_, which keeps the
 * open job's raw bytes. Whatever ends a job goes through Deliver, which resets started_ and bytes_
 * before it calls the subclass.
 */
#include "host/printout/job_printer.h"

#include <utility>

#include "console/device_errors.h"

namespace qd::printout {

int JobPrinter::Write(std::string_view bytes) {
  // Reports an earlier failure once: these bytes are dropped and the flag is cleared, so the next
  // write is tried normally.
  if (failed_loose_job_) {
    failed_loose_job_ = false;
    return device_error::kDeviceFault;
  }
  if (bytes.empty()) return 0;
  if (!started_) {
    if (!CanStartJob()) return device_error::kDeviceFault;
    started_ = true;
  }
  jobs_.Write(bytes, Now());
  bytes_.append(bytes);
  return 0;
}

void JobPrinter::BeginJob() {
  if (auto loose = jobs_.Begin(Now())) failed_loose_job_ = !Deliver(std::move(*loose));
}

int JobPrinter::EndJob(const PrintJob& job) {
  auto done = jobs_.End(job);
  if (!done) return 0;
  return Deliver(std::move(*done)) ? 0 : device_error::kDeviceFault;
}

void JobPrinter::Tick(double monotonic_s) {
  if (auto loose = jobs_.Tick(monotonic_s)) failed_loose_job_ = !Deliver(std::move(*loose));
}

void JobPrinter::Finish() {
  if (auto last = jobs_.Finish()) failed_loose_job_ = !Deliver(std::move(*last));
}

bool JobPrinter::Deliver(FinishedJob job) {
  started_ = false;
  const std::string bytes = std::exchange(bytes_, {});
  return DeliverJob(job, bytes);
}

}  // namespace qd::printout
