/*
 * Reads the steady clock for elapsed time and the system clock, turned into local time, for the
 * time of day, the date and the wait until the next tick.
 */
#include "host/wall_clock.h"

#include <cmath>
#include <cstdio>
#include <ctime>

#include "console/console.h"

namespace qd {
namespace {

std::tm LocalTime(std::chrono::system_clock::time_point when) {
  std::time_t seconds = std::chrono::system_clock::to_time_t(when);
  std::tm local{};
  localtime_r(&seconds, &local);
  return local;
}

}  // namespace

double WallClock::MonotonicSeconds() const {
  // The steady clock is not moved when someone sets the system time, so waits measured with it
  // stay right.
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

double WallClock::SecondsSinceMidnight() const {
  // Whole seconds and their fraction from one reading, so the time never steps back.
  const auto now = std::chrono::system_clock::now();
  const auto whole = std::chrono::floor<std::chrono::seconds>(now);
  std::tm local = LocalTime(whole);
  double fraction = std::chrono::duration<double>(now - whole).count();
  return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + fraction;
}

std::string WallClock::Date() const {
  std::tm local = LocalTime(std::chrono::system_clock::now());
  char text[40];
  std::snprintf(text, sizeof text, "%02d-%02d-%04d", local.tm_mon + 1, local.tm_mday,
                local.tm_year + 1900);
  return text;
}

double WallClock::UntilNextTick() const {
  double ticks = SecondsSinceMidnight() * kTicksPerSecond;
  // At 10.25 ticks this is 0.75 of a tick. Exactly on a tick it is a whole tick, never zero.
  return (std::floor(ticks) + 1 - ticks) / kTicksPerSecond;
}

}  // namespace qd
