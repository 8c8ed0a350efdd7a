// The 8x14 code-page-437 font of the screen's character cells. Each glyph is 14 rows of one
// byte, the top row first; bit 7 is the leftmost pixel.
#pragma once

#include <array>
#include <cstdint>

namespace qd {

inline constexpr int kGlyphRows = 14;

// Generated at build time from the system's PC console fonts.
extern const std::array<std::array<uint8_t, kGlyphRows>, 256> kFont8x14;

inline const std::array<uint8_t, kGlyphRows>& FontGlyph(uint8_t ch) { return kFont8x14[ch]; }

}  // namespace qd
