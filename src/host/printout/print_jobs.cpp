/*
 * Tracks whether no job, a loose one or a marked one is open. Write feeds the interpreter in each
 * state; Begin, End, Tick and Finish decide when to cut, and each cut goes through Close, which
 * takes the pages out and resets the state. A returned job is not kept here, so the caller must
 * use it.
 */
#include "host/printout/print_jobs.h"

#include <algorithm>

namespace qd::printout {

bool ShowsAnything(const std::vector<PrintedPage>& pages) {
  return std::any_of(pages.begin(), pages.end(), [](const PrintedPage& p) { return p.HasMarks(); });
}

void PrintJobs::Write(std::string_view bytes, const JobStamp& now) {
  if (bytes.empty()) return;
  if (state_ == State::None) {
    state_ = State::Loose;
    begun_ = now;
  }
  interpreter_.Feed(bytes);
  written_since_tick_ = true;
  ends_with_form_feed_ = bytes.back() == '\f';
}

std::optional<FinishedJob> PrintJobs::Begin(const JobStamp& now) {
  if (state_ == State::Marked) {
    ++depth_;
    return std::nullopt;
  }
  std::optional<FinishedJob> loose;
  if (state_ == State::Loose) loose = Close({});
  state_ = State::Marked;
  depth_ = 1;
  begun_ = now;
  return loose;
}

std::optional<FinishedJob> PrintJobs::End(const PrintJob& job) {
  if (state_ != State::Marked) return std::nullopt;
  // Begin, Begin, End takes depth_ through 1, 2, 1 and returns nothing.
  if (--depth_ > 0) return std::nullopt;
  return Close(job);
}

std::optional<FinishedJob> PrintJobs::Tick(double monotonic_s) {
  if (written_since_tick_) {
    // Idle time counts from the first tick after a write: output noticed at 10.0 closes at 13.0 or
    // later.
    last_output_s_ = monotonic_s;
    written_since_tick_ = false;
  }
  if (state_ == State::Loose && ends_with_form_feed_ &&
      monotonic_s - last_output_s_ >= kIdleSecondsAfterFormFeed) {
    return Close({});
  }
  return std::nullopt;
}

std::optional<FinishedJob> PrintJobs::Finish() {
  if (state_ == State::None) return std::nullopt;
  return Close({});
}

FinishedJob PrintJobs::Close(const PrintJob& job) {
  FinishedJob done{job, begun_, interpreter_.Finish()};
  if (!ShowsAnything(done.pages)) done.pages.clear();
  state_ = State::None;
  depth_ = 0;
  ends_with_form_feed_ = false;
  return done;
}

}  // namespace qd::printout
