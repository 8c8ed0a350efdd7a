// How many decimal digits a number is written with: the answer places of the drill, the range
// rules of the setup lines.
#pragma once

namespace qd {

// Decimal digits of the value written without sign: 0..9 have one, 10..99 two.
constexpr int DigitCount(int value) {
  int digits = 1;
  for (int rest = (value < 0 ? -value : value) / 10; rest > 0; rest /= 10) ++digits;
  return digits;
}

}  // namespace qd
