// The real clock every front end on a real machine tells the time with: monotonic seconds since
// it was made, and the local time of day and date.
#pragma once

#include <chrono>
#include <string>

namespace qd {

class WallClock {
 public:
  // Seconds since the clock was made, never stepping back.
  double MonotonicSeconds() const;
  // Local wall-clock seconds since midnight (fractional).
  double SecondsSinceMidnight() const;
  // Today's local date as "MM-DD-YYYY".
  std::string Date() const;
  // Seconds from now until the PC clock's next tick of 1/18.2 s.
  double UntilNextTick() const;

 private:
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

}  // namespace qd
