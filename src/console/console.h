// The emulated PC the whole program is written against: screen, keyboard, clock, one-second
// timer event, random source, speaker, printer and disk. Deterministic for a given host; no
// real clock or device is touched here.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <random>
#include <string>
#include <string_view>

#include "console/disk.h"
#include "console/host.h"
#include "console/key_buffer.h"
#include "console/printer.h"
#include "console/screen.h"

namespace qd {

// Clock ticks per second: the PC's timer interrupt rate, the unit of tone durations.
inline constexpr double kTicksPerSecond = 18.2;

// The one-second timer event: armed with a handler, then turned on, stopped (events held) or off
// (events discarded). Its handler runs only between program steps (from Console::RunEvents) and
// never inside itself.
class TimerEvent {
 public:
  void Arm(std::function<void()> handler, double now_s);
  void Disarm();
  void On(double now_s);
  void Stop();
  void Off();
  bool Armed() const { return static_cast<bool>(handler_); }
  // Whether the event is on (not stopped, not off), so that a waiting screen can hold it and
  // turn it back on afterwards.
  bool IsOn() const { return state_ == State::On; }
  // Runs the handler when it is due and the event is on.
  void Dispatch(double now_s);
  // When the next event falls due while on, for a host that waits: seconds, or none.
  std::optional<double> NextDue() const;

 private:
  enum class State { Off, On, Stopped };
  void CatchUp(double now_s);
  std::function<void()> handler_;
  State state_ = State::Off;
  double next_due_s_ = 0;
  bool held_ = false;
  bool running_ = false;
};

// A key string with a letter in upper case (scan codes and other characters as they are).
std::string UpperCaseKey(std::string key);

class Console {
 public:
  explicit Console(Host& host);

  Screen screen;
  Disk disk;
  Printer printer;

  // --- Keyboard ----------------------------------------------------------------------------
  // Returns at once: "" when no key is waiting, one character, or NUL + scan code. An empty poll
  // lets the host show the screen and pass a little time, and runs due timer events.
  std::string PollKey();
  // Waits for one character; for an extended key it returns NUL and leaves the scan code to be
  // what the next key read returns.
  char WaitChar();
  // Drops every key typed ahead, as polling until the poll returns "" does on the PC. It does not
  // wait, so keys that arrive while the program next waits are never eaten by a flush before it.
  void FlushKeys();
  // Flushes, then waits for the next key string (the usual "press a key" wait).
  std::string WaitKey();
  // Flushes, then polls until one of the `wanted` key strings arrives and returns it; a letter
  // is compared and returned in upper case, other keys are read and ignored.
  std::string WaitKeyAmong(std::initializer_list<std::string_view> wanted);

  // --- Time and events ---------------------------------------------------------------------
  // Seconds since midnight, advancing in clock ticks of 1/18.2 s.
  float Timer();
  // Today's date as "MM-DD-YYYY".
  std::string Date();
  TimerEvent& timer_event() { return timer_event_; }
  // Arms / turns on the timer event against the console's clock.
  void ArmTimer(std::function<void()> handler);
  void TimerOn();
  // Runs timer events that fell due; call between program steps.
  void RunEvents();

  // --- Chance ------------------------------------------------------------------------------
  // Seeds the random source from the clock.
  void Randomize();
  // A draw in [0, 1).
  float Random();

  // --- Sound -------------------------------------------------------------------------------
  // A tone of `frequency_hz` for `duration_ticks`; returns when it has sounded.
  void Tone(double frequency_hz, double duration_ticks);
  // Plays a tune string ("o4 l8 e l16 f# e > l3 c") and returns when it has ended.
  void PlayTune(std::string_view music);

 private:
  // One empty poll: the host shows the screen and lets a little time pass, then due events run.
  void IdleOnce();

  Host& host_;
  KeyBuffer keys_;
  TimerEvent timer_event_;
  std::mt19937 random_;
};

}  // namespace qd
