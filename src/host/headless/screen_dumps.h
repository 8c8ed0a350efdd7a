// The headless front end's screen dumps: a PNG of the pixels, the characters of the 80 x 25 cells
// as UTF-8 text, and their colours as two hex digits each.
#pragma once

#include <cstdint>
#include <string>

#include "console/host.h"

namespace qd {

// 25 lines of exactly 80 characters, code page 437 shown as UTF-8, trailing blanks kept, each
// line ended by "\n".
std::string TextDump(const Frame& frame);

// 25 lines of 80 codes of two upper-case hex digits each (160 characters, no separators),
// foreground then background ("74" is light grey on red), each line ended by "\n".
std::string AttrDump(const Frame& frame);

// Writes the 640 x 350 frame as an RGB PNG, one pixel per screen pixel, each attribute in its
// palette colour. Returns an empty string or a message saying what failed.
std::string WritePng(const Frame& frame, const std::string& path);

// Writes `width` x `height` pixels of `channels` bytes each (3 RGB, 4 RGBA), row-major, as a
// PNG. Returns an empty string or a message saying what failed.
std::string WritePngPixels(const uint8_t* pixels, int width, int height, int channels,
                           const std::string& path);

// Writes `bytes` to `path`, replacing the file. Returns an empty string or a message.
std::string WriteWholeFile(const std::string& path, const std::string& bytes);

}  // namespace qd
