// Splits the printer's byte stream into print jobs, one printout each. Plain C++ without cairo,
// so that every front end (the browser's too) cuts jobs alike.
//
// The program marks its own prints (Begin ... End): everything in between is one job, however
// long the program waits. Bytes outside any job (codes sent from the code menu) make a loose job
// that ends once output has been idle for kIdleSecondsAfterFormFeed after a form feed, when a
// marked job begins, or at Finish. A job that shows nothing (only codes, blanks and form feeds)
// comes out with no pages: it makes no printout.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/print_job.h"
#include "host/printout/escp_interpreter.h"

namespace qd::printout {

inline constexpr double kIdleSecondsAfterFormFeed = 3.0;

// When a job began, by the host's clock.
struct JobStamp {
  std::string date = "01-01-2026";  // MM-DD-YYYY
  double seconds_since_midnight = 0;
};

struct FinishedJob {
  PrintJob job;
  JobStamp begun;
  std::vector<PrintedPage> pages;  // empty: nothing to show, no printout
};

class PrintJobs {
 public:
  // Bytes to the printer, at `now`.
  void Write(std::string_view bytes, const JobStamp& now);
  // The program begins a print: a loose job still open ends first and is returned.
  std::optional<FinishedJob> Begin(const JobStamp& now);
  // The program's print ended; none when no print was open.
  std::optional<FinishedJob> End(const PrintJob& job);
  // The host's idle tick: a loose job idle long enough after a form feed ends.
  std::optional<FinishedJob> Tick(double monotonic_s);
  // The program ends: whatever job is open ends.
  std::optional<FinishedJob> Finish();

 private:
  enum class State { None, Loose, Marked };
  FinishedJob Close(const PrintJob& job);

  EscpInterpreter interpreter_;
  State state_ = State::None;
  int depth_ = 0;  // prints begun inside a print count as the outer one
  JobStamp begun_;
  bool written_since_tick_ = false;
  bool ends_with_form_feed_ = false;
  double last_output_s_ = 0;
};

// Whether any page of the job shows something.
bool ShowsAnything(const std::vector<PrintedPage>& pages);

}  // namespace qd::printout
