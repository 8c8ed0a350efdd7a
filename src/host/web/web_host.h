// The Host of the browser page: frames to the canvas, keys from the page with the PC's own key
// repeat, notes to WebAudio, the real time. How it waits is the page's business (page_link.h).
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "console/host.h"
#include "host/typematic.h"
#include "host/wall_clock.h"

namespace qd {

// What the page sends the program (page_link.h's events).
enum class PageEvent : int32_t {
  KeyDown = 1,   // code: the key's number; value: the PC key's bytes (low byte first), or 0
  TextDown = 2,  // code: the key's number; value: the Unicode character it types
  KeyUp = 3,     // code: the key's number
  AllUp = 4,     // the page lost the focus: every key is up
};

class WebHost final : public Host {
 public:
  void Idle(const Frame& frame, KeyBuffer& keys, double wake_at_s) override;
  double MonotonicSeconds() override { return clock_.MonotonicSeconds(); }
  double SecondsSinceMidnight() override { return clock_.SecondsSinceMidnight(); }
  std::string Date() override { return clock_.Date(); }
  void Sound(const Frame& frame, double frequency_hz, double duration_ticks) override;
  // The browser's storage refused a file: the next file operation fails with DISK FULL (no room)
  // or a disk media error (any other refusal), as the close of the file would have.
  int InjectedFault(Device device) override;

 private:
  void ShowIfChanged(const Frame& frame);
  // Takes the page's events: key presses into pending keys, releases into the key repeat.
  void TakeEvents();
  void Handle(PageEvent kind, int32_t code, int32_t value);
  void AddKey(std::string key);
  // Waits until `until_s` (monotonic) or the page has input.
  void WaitUntil(double until_s);

  WallClock clock_;
  Typematic typematic_;
  std::deque<std::string> pending_keys_;  // arrived, not yet handed to the program
  std::vector<uint32_t> rgba_;
  int empty_polls_ = 0;  // since a key was last handed to the program
  int keys_handed_ = 0;
  uint64_t shown_generation_ = 0;
  bool shown_once_ = false;
};

// The PC key a typed Unicode character stands for, when there is one.
std::optional<std::string> KeyForCharacter(char32_t c);

}  // namespace qd
