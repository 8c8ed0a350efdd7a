// The colours of the screen: the 16 standard EGA attributes, and the 64 display colours that the
// graphics mode's background gives to attribute 0.
#pragma once

#include <array>

#include "console/host.h"

namespace qd {

// The 16 attributes by their standard names. Unscoped, as the screen's calls take attributes as
// numbers and the setup's colour line stores one.
enum Color : int {
  kBlack,
  kBlue,
  kGreen,
  kCyan,
  kRed,
  kMagenta,
  kBrown,
  kLightGrey,
  kDarkGrey,
  kLightBlue,
  kLightGreen,
  kLightCyan,
  kLightRed,
  kLightMagenta,
  kYellow,
  kWhite,
};

inline constexpr int kAttributeCount = 16;
inline constexpr int kDisplayColorCount = 64;

// The standard colour of attribute 0..15 (0 black, 1 blue ... 6 brown ... 15 white).
Rgb EgaColor(int attribute);
std::array<Rgb, kAttributeCount> EgaPalette();

// Display colour 0..63: bits 0, 1, 2 add blue, green, red at two-thirds intensity; bits 3, 4, 5
// add blue, green, red at one-third. Values outside 0..63 use their low six bits.
Rgb DisplayColor(int value);

}  // namespace qd
