// A small scriptable Host for unit tests: keys queued to be handed over one per empty poll, a
// virtual clock that only Idle and Sound advance, logs of the notes and printer bytes, and device
// faults that a test can switch on (optionally from the K-th operation on).
//
//   FakeHost host;
//   host.QueueKeys({"1", keys::kEnter});
//   Console console(host);
//   ... run a screen ...
//   EXPECT_EQ(host.printer_bytes, "...");
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "console/host.h"
#include "console/key_buffer.h"

namespace qd::test {

struct LoggedNote {
  double frequency_hz = 0;
  double duration_ticks = 0;
};

class FakeHost : public Host {
 public:
  // Virtual time that one empty poll lets pass at most (one clock tick).
  static constexpr double kSliceSeconds = 1.0 / 18.2;
  static constexpr double kMinimumStepSeconds = 0.001;

  // --- Script --------------------------------------------------------------------------------
  // Each queued key is handed over by one Idle call (an empty poll), in order, as the headless
  // host does: a key never arrives while the program is busy between polls.
  void QueueKey(std::string key) { script_.push_back({std::move(key), 0}); }
  void QueueKeys(std::initializer_list<std::string> keys) {
    for (const std::string& key : keys) QueueKey(key);
  }
  // Queues each character of `text` as one key.
  void QueueText(std::string_view text) {
    for (char c : text) QueueKey(std::string(1, c));
  }
  // The next key is handed over only after `seconds` of virtual time have passed.
  void QueueWait(double seconds) { script_.push_back({{}, seconds}); }
  bool ScriptUsedUp() const { return script_.empty(); }

  // Once the script is used up, Idle throws HostQuit after this much more virtual time, so a
  // test whose screen waits for a key it was never given ends instead of hanging.
  double quit_after_idle_s = 3600;

  // --- Clock ---------------------------------------------------------------------------------
  double monotonic_s = 0;
  double midnight_offset_s = 12 * 3600;  // the wall clock at monotonic 0
  std::string date = "01-01-2026";
  void Advance(double seconds) { monotonic_s += seconds; }

  // --- Faults --------------------------------------------------------------------------------
  // Makes operations of `device` fail with `error`, letting the first `succeed_first` of them
  // (counted from now) succeed. error 0 clears the fault.
  void SetFault(Device device, int error, int succeed_first = 0) {
    Fault& f = FaultFor(device);
    f.error = error;
    f.pass_left = succeed_first;
  }
  int disk_operations = 0;     // how often the disk asked for a fault
  int printer_operations = 0;  // how often the printer asked for a fault

  // --- Logs ----------------------------------------------------------------------------------
  std::vector<LoggedNote> notes;
  std::vector<std::string> refused;  // FileRefused lines
  std::string printer_bytes;
  int idle_calls = 0;
  uint64_t last_frame_generation = 0;
  bool last_frame_text_mode = false;

  // --- Host ----------------------------------------------------------------------------------
  void Idle(const Frame& frame, KeyBuffer& keys, double wake_at_s) override {
    ++idle_calls;
    last_frame_generation = frame.generation;
    last_frame_text_mode = frame.text_mode;
    while (!script_.empty() && script_.front().key.empty()) {
      key_ready_at_s_ = monotonic_s + script_.front().wait_s;
      script_.pop_front();
    }
    if (!script_.empty() && monotonic_s >= key_ready_at_s_) {
      keys.Push(std::move(script_.front().key));
      script_.pop_front();
      idle_since_s_ = monotonic_s;
      return;
    }
    if (script_.empty() && monotonic_s - idle_since_s_ >= quit_after_idle_s) throw HostQuit{};
    // Sleep a slice, or until the wake-up time or the next key is due (exactly then, so that an
    // event due at 1.0 s runs at 1.0 s); always a little, so that a wait cannot stand still.
    double until = monotonic_s + kSliceSeconds;
    if (wake_at_s > monotonic_s) until = std::min(until, wake_at_s);
    if (!script_.empty() && key_ready_at_s_ > monotonic_s) until = std::min(until, key_ready_at_s_);
    monotonic_s = std::max(until, monotonic_s + kMinimumStepSeconds);
  }

  double MonotonicSeconds() override { return monotonic_s; }
  double SecondsSinceMidnight() override {
    return std::fmod(midnight_offset_s + monotonic_s, 86400.0);
  }
  std::string Date() override { return date; }

  void Sound(const Frame& /*frame*/, double frequency_hz, double duration_ticks) override {
    notes.push_back({frequency_hz, duration_ticks});
    monotonic_s += duration_ticks / 18.2;
  }

  int PrinterWrite(std::string_view bytes) override {
    printer_bytes.append(bytes);
    return 0;
  }

  void FileRefused(const std::string& why) override { refused.push_back(why); }
  int InjectedFault(Device device) override {
    (device == Device::Disk ? disk_operations : printer_operations)++;
    Fault& f = FaultFor(device);
    if (f.error == 0) return 0;
    if (f.pass_left > 0) {
      --f.pass_left;
      return 0;
    }
    return f.error;
  }

 private:
  struct Step {
    std::string key;  // empty: a wait
    double wait_s = 0;
  };
  struct Fault {
    int error = 0;
    int pass_left = 0;
  };
  Fault& FaultFor(Device device) { return device == Device::Disk ? disk_fault_ : printer_fault_; }

  std::deque<Step> script_;
  double key_ready_at_s_ = 0;
  double idle_since_s_ = 0;
  Fault disk_fault_;
  Fault printer_fault_;
};

}  // namespace qd::test
