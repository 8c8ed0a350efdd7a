// The host a class set runs the program's printing on: no window, no keys, no sound. Its clock
// starts at the real date and time and moves only when the class set moves it, so that each
// worksheet is drawn from a fresh seed. Printer bytes are kept in order. Any wait for a key (an
// error screen) ends the run: the class set reports what the screen said.
#pragma once

#include <string>

#include "console/host.h"

namespace qd {

class ClassSetHost final : public Host {
 public:
  ClassSetHost();

  void Idle(const Frame&, KeyBuffer&, double) override { throw HostQuit(); }
  double MonotonicSeconds() override { return elapsed_s_; }
  double SecondsSinceMidnight() override;
  std::string Date() override;
  void Sound(const Frame&, double, double) override {}
  int PrinterWrite(std::string_view bytes) override {
    bytes_.append(bytes);
    return 0;
  }

  // Lets `ticks` clock ticks of 1/18.2 s pass.
  void PassTicks(int ticks);
  // The printer bytes since the last TakeBytes.
  std::string TakeBytes();

 private:
  std::string date_;
  double start_seconds_ = 0;
  double elapsed_s_ = 0;
  std::string bytes_;
};

}  // namespace qd
