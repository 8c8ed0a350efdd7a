// The program's icon, drawn by the program's own drawing code: the main screen's outlined and
// filled digits, a plus sign and the pointer on the screen's blue, made into square PNGs and an
// SVG at build time.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "console/host.h"

namespace qd::icon {

// A piece of the 640 x 350 screen that shows as a square: its pixels are taller than wide
// (4:3 for the whole screen), so it is kWidth pixels wide and kHeight high.
inline constexpr int kWidth = 144;
inline constexpr int kHeight = 105;

struct Art {
  std::vector<uint8_t> attributes;  // kWidth * kHeight, row-major
  std::array<Rgb, 16> palette{};
};

// Draws the icon on a fresh screen with the turtle strings of the glyph table.
Art DrawArt();

// The art as `size` x `size` RGBA pixels, each a box-filtered average of the screen pixels
// under it, with rounded transparent corners.
std::vector<uint8_t> Rgba(const Art& art, int size);

// The art as an SVG: one rectangle per run of equal pixels in a row, clipped to the same
// rounded square.
std::string Svg(const Art& art);

// Writes RGBA pixels as a PNG; an empty string or what failed.
std::string WritePng(const std::vector<uint8_t>& rgba, int size, const std::string& path);

}  // namespace qd::icon
