#include "class_set/class_set_host.h"

#include <random>
#include <utility>

#include "console/console.h"
#include "host/wall_clock.h"

namespace qd {

namespace {

// Seeds one apart start far apart: a set takes a tick or more per sheet from its start, so
// neighbouring starts would share most of their sheets. A prime that divides no factor of
// kTicksPerDay (2^7 3^3 5 7 13) gives each seed below kTicksPerDay a start of its own.
constexpr std::uint64_t kSeedSpread = 1000003;

}  // namespace

std::uint32_t ClassSetStartTick(std::optional<std::uint32_t> seed) {
  if (seed) return static_cast<std::uint32_t>(*seed * kSeedSpread % kTicksPerDay);
  std::random_device source;
  return static_cast<std::uint32_t>(source() % kTicksPerDay);
}

ClassSetHost::ClassSetHost(std::uint32_t start_tick)
    : date_(WallClock().Date()), start_seconds_((start_tick % kTicksPerDay) / kTicksPerSecond) {}

// A clock that runs past midnight keeps its count (and the set its date): the seeds of the
// sheets stay different.
double ClassSetHost::SecondsSinceMidnight() { return start_seconds_ + elapsed_s_; }

std::string ClassSetHost::Date() { return date_; }

void ClassSetHost::PassTicks(int ticks) { elapsed_s_ += ticks / kTicksPerSecond; }

std::string ClassSetHost::TakeBytes() { return std::exchange(bytes_, {}); }

}  // namespace qd
