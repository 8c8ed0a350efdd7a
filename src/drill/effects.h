// The drill's sounds and which of them the Sond setting switches on.
#pragma once

#include <cstdint>
#include <string>

namespace qd {

struct Context;

// The effects a digit of Sond switches on: the digit occurs anywhere in Sond written in decimal.
namespace sond {
inline constexpr int kClockTick = 1;
inline constexpr int kRightWrongTone = 2;
inline constexpr int kFace = 3;
inline constexpr int kTune = 4;
}  // namespace sond
inline bool SondHas(int16_t sond, int digit) {
  return std::to_string(sond).find(static_cast<char>('0' + digit)) != std::string::npos;
}

enum class Effect : int {
  Tick = 1,   // 70 Hz for 0.5 clock tick, every second the clock runs
  Wrong = 2,  // 200 Hz for 1 tick
  Right = 5,  // 900 Hz for 0.4 tick
  Tune = 6,   // the tune of a set without a miss
};

// Sounds `effect`. Every effect but the tune stops the one-second event first (events are held,
// not lost); the caller turns it on again when it wants it.
void PlayEffect(Context& ctx, Effect effect);

}  // namespace qd
