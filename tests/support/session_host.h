// The host under a HeadlessSession's console: the headless host with the test watching every
// wait and holding a switch for each device.
//
// Before each wait (an empty poll) it calls `before_wait` with the frame shown, so that the
// session can keep the screen as it stood and run the test's hook, which may add keys or clear a
// fault. A fault switched here acts from the program's next operation, unlike the script's
// <disk-fault> and <printer-fault> tokens, which act only at a wait; both count in the headless
// host's Operations. Everything else is the headless host's own.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "console/host.h"
#include "host/headless/headless_host.h"

namespace qd::test {

class SessionHost final : public Host {
 public:
  explicit SessionHost(HeadlessHost& host) : host_(host) {}

  std::function<void(const Frame&)> before_wait;

  // Operations of `device` fail with device error `error` from the `fail_from`-th one on,
  // counted from now; error 0 clears the fault.
  void SetFault(Device device, int error, long fail_from = 1);

  // --- Host ----------------------------------------------------------------------------------
  void Idle(const Frame& frame, KeyBuffer& keys, double wake_at_s) override {
    if (before_wait) before_wait(frame);
    host_.Idle(frame, keys, wake_at_s);
  }
  double MonotonicSeconds() override { return host_.MonotonicSeconds(); }
  double SecondsSinceMidnight() override { return host_.SecondsSinceMidnight(); }
  std::string Date() override { return host_.Date(); }
  void Sound(const Frame& frame, double frequency_hz, double duration_ticks) override {
    host_.Sound(frame, frequency_hz, duration_ticks);
  }
  int PrinterWrite(std::string_view bytes) override { return host_.PrinterWrite(bytes); }
  void PrinterJobBegins() override { host_.PrinterJobBegins(); }
  int PrinterJobEnds(const PrintJob& job) override { return host_.PrinterJobEnds(job); }
  int InjectedFault(Device device) override;
  void FileRefused(const std::string& why) override { host_.FileRefused(why); }

 private:
  struct Fault {
    int error = 0;
    long pass_before_failing = 0;
  };
  Fault& FaultOf(Device device) { return device == Device::Disk ? disk_fault_ : printer_fault_; }
  // The error this operation fails with under `fault` (0: none), counting it.
  static int Switched(Fault& fault);

  HeadlessHost& host_;
  Fault disk_fault_, printer_fault_;
};

}  // namespace qd::test
