#include "console/console.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "console/tune.h"

namespace qd {
namespace {

// How long one empty poll lets a waiting host sleep at most when no timer event is due sooner.
constexpr double kIdleSliceSeconds = 1.0 / kTicksPerSecond;

}  // namespace

Console::Console(Host& host) : disk(host), printer(host), host_(host) {}

// --- Keyboard ------------------------------------------------------------------------------

void Console::IdleOnce() {
  double now_s = host_.MonotonicSeconds();
  double wake_at_s = timer_event_.NextDue().value_or(now_s + kIdleSliceSeconds);
  host_.Idle(screen.CurrentFrame(), keys_, wake_at_s);
  RunEvents();
}

std::string Console::PollKey() {
  if (!keys_.Empty()) return keys_.Pop();
  IdleOnce();
  return {};
}

char Console::WaitChar() {
  while (keys_.Empty()) IdleOnce();
  return keys_.PopChar();
}

void Console::FlushKeys() { keys_.Clear(); }

std::string Console::WaitKey() {
  FlushKeys();
  for (;;) {
    std::string key = PollKey();
    if (!key.empty()) return key;
  }
}

std::string UpperCaseKey(std::string key) {
  if (key.size() == 1) key[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(key[0])));
  return key;
}

std::string Console::WaitKeyAmong(std::initializer_list<std::string_view> wanted) {
  FlushKeys();
  for (;;) {
    std::string key = UpperCaseKey(PollKey());
    for (std::string_view w : wanted) {
      if (key == w) return key;
    }
  }
}

// --- Time and events -----------------------------------------------------------------------

float Console::Timer() {
  // The PC's clock counts whole ticks; the small margin keeps a time that sits exactly on a
  // tick from reading as the tick before.
  double ticks = std::floor(host_.SecondsSinceMidnight() * kTicksPerSecond + 1e-6);
  return static_cast<float>(ticks / kTicksPerSecond);
}

std::string Console::Date() { return host_.Date(); }

void Console::ArmTimer(std::function<void()> handler) {
  timer_event_.Arm(std::move(handler), host_.MonotonicSeconds());
}

void Console::TimerOn() { timer_event_.On(host_.MonotonicSeconds()); }

void Console::RunEvents() { timer_event_.Dispatch(host_.MonotonicSeconds()); }

// --- Chance --------------------------------------------------------------------------------

void Console::Randomize() {
  random_.seed(static_cast<std::mt19937::result_type>(std::lround(Timer() * kTicksPerSecond)));
}

float Console::Random() {
  // The top 24 bits of a draw fill a float's mantissa exactly: the same numbers on every
  // machine, never 1.
  constexpr float kScale = 1.0f / 16777216.0f;
  return static_cast<float>(random_() >> 8) * kScale;
}

// --- Sound ---------------------------------------------------------------------------------

void Console::Tone(double frequency_hz, double duration_ticks) {
  if (!std::isfinite(duration_ticks) || duration_ticks <= 0) return;
  if (!std::isfinite(frequency_hz) || frequency_hz < 0) frequency_hz = 0;
  host_.Sound(screen.CurrentFrame(), frequency_hz, duration_ticks);
}

void Console::PlayTune(std::string_view music) {
  for (const TuneNote& note : ParseTune(music)) {
    host_.Sound(screen.CurrentFrame(), note.frequency_hz, note.sound_ticks);
    host_.Sound(screen.CurrentFrame(), 0, note.rest_ticks);
  }
}

}  // namespace qd
