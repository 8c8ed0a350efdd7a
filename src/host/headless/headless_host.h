// The headless front end's host: keys from a script, a virtual clock, notes and printer bytes
// recorded, the devices made to fail on purpose. Nothing here sleeps or touches a real device.
//
// Implements Host: Idle (hands over the script, lets virtual time pass), the clocks, Sound,
// PrinterWrite (records the bytes), InjectedFault and FileRefused (logged).
//
// The rules a test can rely on:
// - Time passes only while the program waits: each empty poll kIdleStepSeconds, a tone or note
//   its duration, a <wait S> S seconds (spent in empty polls).
// - A key is handed over only at an empty poll, and only once the program has polled and found
//   nothing kEmptyPollsBeforeKey times in a row since the last key. A flush stops at its first
//   empty poll, so a few flushes in a row (a routine that flushes before calling one that
//   flushes again) never eat a script key.
// - Control tokens act in script order at the first empty poll after the key before them.
// - When the program polls with nothing left in the script, Idle throws HostQuit.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "console/host.h"
#include "host/headless/key_script.h"

namespace qd {

struct Note {
  double frequency_hz = 0;
  double duration_ticks = 0;
  friend bool operator==(const Note&, const Note&) = default;
};

struct VirtualStart {
  std::string date = "01-01-2026";  // MM-DD-YYYY
  double seconds_since_midnight = 12 * 3600.0;
};

class HeadlessHost final : public Host {
 public:
  static constexpr double kIdleStepSeconds = 0.01;
  static constexpr int kEmptyPollsBeforeKey = 5;

  explicit HeadlessHost(std::vector<ScriptStep> script, VirtualStart start = {});

  // Appends more steps to the script (a test running a second screen routine).
  void AddSteps(const std::vector<ScriptStep>& steps);

  // --- Host --------------------------------------------------------------------------------
  void Idle(const Frame& frame, KeyBuffer& keys, double wake_at_s) override;
  double MonotonicSeconds() override { return elapsed_s_; }
  double SecondsSinceMidnight() override;
  std::string Date() override;
  void Sound(const Frame& frame, double frequency_hz, double duration_ticks) override;
  int PrinterWrite(std::string_view bytes) override;
  int InjectedFault(Device device) override;
  void FileRefused(const std::string& why) override;

  // Where FileRefused lines go as they come (the command line's standard error); kept in
  // Refusals() either way.
  void SetLog(std::function<void(const std::string&)> log) { log_ = std::move(log); }
  const std::vector<std::string>& Refusals() const { return refusals_; }

  // --- What the run produced ---------------------------------------------------------------
  const std::string& PrinterBytes() const { return printer_bytes_; }
  const std::vector<Note>& Notes() const { return notes_; }
  // One line per note: "frequency duration_ticks".
  std::string SoundLog() const;
  bool ScriptUsedUp() const { return next_ >= script_.size(); }
  // Key strings handed to the program so far.
  long KeysHandedOver() const { return keys_handed_over_; }
  // Forgets the printer bytes and notes recorded so far (a long soak would pile them up).
  void ForgetRecords() {
    printer_bytes_.clear();
    notes_.clear();
  }
  // File (Device::Disk) or printer operations asked for so far, and how many of them an armed
  // fault made fail: a fault sweep learns from them how many steps a screen's work takes and
  // whether a run reached its fault.
  long Operations(Device device) const { return operations_[Index(device)]; }
  long InjectedFaults(Device device) const { return injected_[Index(device)]; }

 private:
  struct Fault {
    int error = 0;
    long pass_before_failing = 0;
  };
  void RunControlStep(const ScriptStep& step, const Frame& frame);
  static void Arm(Fault& fault, const ScriptStep& step);
  static int Index(Device device) { return device == Device::Disk ? 0 : 1; }

  std::vector<ScriptStep> script_;
  std::size_t next_ = 0;
  long keys_handed_over_ = 0;
  VirtualStart start_;
  double elapsed_s_ = 0;
  double hold_until_s_ = 0;  // a <wait> holds keys back until then
  int empty_polls_ = 0;      // since the last key was handed over
  std::string printer_bytes_;
  std::vector<Note> notes_;
  std::vector<std::string> refusals_;
  std::function<void(const std::string&)> log_;
  Fault disk_fault_, printer_fault_;
  long operations_[2] = {0, 0};
  long injected_[2] = {0, 0};
};

}  // namespace qd
