// The timer panel under the information panel of the timed quiz modes, its count and the
// one-second event that keeps the count going.
#pragma once

#include <cstdint>
#include <string>

namespace qd {

struct Context;

// The count stands on row 10 from column 68 (one digit), 67 (two or three) or 66 (four).
inline constexpr int kCountRow = 10;
// The column the count of `digits` digits starts in; other widths leave `current` as it is.
constexpr int CountColumn(int digits, int current) {
  switch (digits) {
    case 1:
      return 68;
    case 2:
    case 3:
      return 67;
    case 4:
      return 66;
    default:
      return current;
  }
}
// The "#" format of a count of `digits` digits.
inline std::string CountFormat(int digits) { return std::string(digits, '#'); }

// Draws the timer panel, shows `count` in it and arms the one-second event with TimerTick
// (the event is not turned on here).
void ShowTimerPanel(Context& ctx, int count);

// The handler of the one-second event: counts down (quiz mode 2) or up (mode 3), shows the
// count, ticks, and at the end of a count-down shows "Time's up" and sets TimeUp.
void TimerTick(Context& ctx);

}  // namespace qd
