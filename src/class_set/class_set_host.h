// The host a class set runs the program's printing on: no window, no keys, no sound. Its clock
// starts at a tick of the day of its own, drawn from the system's random source (or given with
// --seed), and moves only when the class set moves it, so that each worksheet is drawn from a
// fresh seed and two sets share a sheet only by rare chance. The date is the real one. Printer
// bytes are kept in order. Any wait for a key (an error screen) ends the run: the class set
// reports what the screen said.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "console/host.h"

namespace qd {

// The clock ticks of a day (18.2 a second): the points a class set's clock may start at.
inline constexpr std::uint32_t kTicksPerDay = 1572480;

// Where a class set's clock starts: at the tick of `seed` (a set that comes out the same each
// time; another seed, another start far from it), or at a tick drawn from the system's random
// source.
std::uint32_t ClassSetStartTick(std::optional<std::uint32_t> seed);

class ClassSetHost final : public Host {
 public:
  // The clock starts at tick `start_tick` of the day (taken modulo kTicksPerDay).
  explicit ClassSetHost(std::uint32_t start_tick);

  void Idle(const Frame&, KeyBuffer&, double) override { throw HostQuit(); }
  double MonotonicSeconds() override { return elapsed_s_; }
  double SecondsSinceMidnight() override;
  std::string Date() override;
  void Sound(const Frame&, double, double) override {}
  int PrinterWrite(std::string_view bytes) override {
    bytes_.append(bytes);
    return 0;
  }

  void FileRefused(const std::string& why) override { refused_ = why; }
  // The last file refused (Host::FileRefused), which the screen that stopped the set cannot say.
  const std::string& Refused() const { return refused_; }

  // Lets `ticks` clock ticks of 1/18.2 s pass.
  void PassTicks(int ticks);
  // The printer bytes since the last TakeBytes.
  std::string TakeBytes();

 private:
  std::string date_;
  double start_seconds_ = 0;
  double elapsed_s_ = 0;
  std::string bytes_;
  std::string refused_;
};

}  // namespace qd
