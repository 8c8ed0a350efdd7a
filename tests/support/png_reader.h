// Reads a PNG back for tests: RGB pixels, row-major.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "console/host.h"

namespace qd::test {

struct RgbImage {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;  // 3 bytes a pixel
  Rgb At(int x, int y) const {
    std::size_t i = 3 * (static_cast<std::size_t>(y) * width + x);
    return {rgb[i], rgb[i + 1], rgb[i + 2]};
  }
};

// False when the file is missing or no PNG.
bool ReadPng(const std::string& path, RgbImage& image);

}  // namespace qd::test
