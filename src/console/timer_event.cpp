#include <cmath>

#include "console/console.h"

namespace qd {
namespace {

constexpr double kIntervalSeconds = 1.0;

// Clears a flag when the handler returns or unwinds (a host may end the run from inside it).
class RunningFlag {
 public:
  explicit RunningFlag(bool& flag) : flag_(flag) { flag_ = true; }
  ~RunningFlag() { flag_ = false; }
  RunningFlag(const RunningFlag&) = delete;
  RunningFlag& operator=(const RunningFlag&) = delete;

 private:
  bool& flag_;
};

}  // namespace

void TimerEvent::Arm(std::function<void()> handler, double now_s) {
  handler_ = std::move(handler);
  next_due_s_ = now_s + kIntervalSeconds;
  held_ = false;
}

void TimerEvent::Disarm() {
  handler_ = nullptr;
  state_ = State::Off;
  held_ = false;
}

void TimerEvent::On(double now_s) {
  if (!Armed() || state_ == State::On) return;
  if (state_ == State::Stopped) {
    CatchUp(now_s);  // what fell due while stopped is held and runs at the next dispatch
  } else {
    next_due_s_ = now_s + kIntervalSeconds;
    held_ = false;
  }
  state_ = State::On;
}

void TimerEvent::Stop() {
  if (state_ == State::On) state_ = State::Stopped;
}

void TimerEvent::Off() {
  state_ = State::Off;
  held_ = false;
}

// Marks an event that fell due as held, and moves the next one past `now_s`. Events missed
// while nobody looked run once, as on the PC, where an event is a flag and not a count.
void TimerEvent::CatchUp(double now_s) {
  if (now_s < next_due_s_) return;
  held_ = true;
  next_due_s_ += (std::floor((now_s - next_due_s_) / kIntervalSeconds) + 1) * kIntervalSeconds;
}

void TimerEvent::Dispatch(double now_s) {
  if (!Armed() || running_ || state_ == State::Off) return;
  CatchUp(now_s);
  if (state_ != State::On || !held_) return;
  held_ = false;
  RunningFlag running(running_);
  std::function<void()> handler = handler_;  // the handler may disarm or re-arm the event
  handler();
}

std::optional<double> TimerEvent::NextDue() const {
  if (!Armed() || state_ != State::On) return std::nullopt;
  return held_ ? 0.0 : next_due_s_;
}

}  // namespace qd
