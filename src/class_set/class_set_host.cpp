#include "class_set/class_set_host.h"

#include <utility>

#include "console/console.h"
#include "host/wall_clock.h"

namespace qd {

ClassSetHost::ClassSetHost() {
  const WallClock clock;
  date_ = clock.Date();
  start_seconds_ = clock.SecondsSinceMidnight();
}

// A set made just before midnight keeps the day it was started on: one date on every sheet.
double ClassSetHost::SecondsSinceMidnight() { return start_seconds_ + elapsed_s_; }

std::string ClassSetHost::Date() { return date_; }

void ClassSetHost::PassTicks(int ticks) { elapsed_s_ += ticks / kTicksPerSecond; }

std::string ClassSetHost::TakeBytes() { return std::exchange(bytes_, {}); }

}  // namespace qd
