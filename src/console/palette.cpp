/*
 * Turns six-bit display colours into RGB; attributes go through a table of default display colours
 * first.
 */
#include "console/palette.h"

namespace qd {
namespace {

constexpr uint8_t kTwoThirds = 0xAA;
constexpr uint8_t kOneThird = 0x55;

// The display colours the 16 attributes stand for by default (brown is red with one-third green).
constexpr std::array<int, kAttributeCount> kDefaultDisplayColors = {0,  1,  2,  3,  4,  5,  20, 7,
                                                                    56, 57, 58, 59, 60, 61, 62, 63};

uint8_t Channel(int value, int two_thirds_bit, int one_third_bit) {
  // Both bits set give 0xAA + 0x55 = 0xFF, so the sum fits a byte.
  int level =
      ((value >> two_thirds_bit) & 1) * kTwoThirds + ((value >> one_third_bit) & 1) * kOneThird;
  return static_cast<uint8_t>(level);
}

}  // namespace

Rgb DisplayColor(int value) {
  value &= kDisplayColorCount - 1;
  // Colour 20 has bits 2 and 4 set: red 0xAA, green 0x55, blue 0.
  return Rgb{Channel(value, 2, 5), Channel(value, 1, 4), Channel(value, 0, 3)};
}

Rgb EgaColor(int attribute) {
  // The mask keeps the index inside the table: attribute 16 reads entry 0.
  return DisplayColor(
      kDefaultDisplayColors[static_cast<size_t>(attribute & (kAttributeCount - 1))]);
}

std::array<Rgb, kAttributeCount> EgaPalette() {
  std::array<Rgb, kAttributeCount> palette{};
  for (int a = 0; a < kAttributeCount; ++a) palette[static_cast<size_t>(a)] = EgaColor(a);
  return palette;
}

}  // namespace qd
