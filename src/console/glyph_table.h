// The program's built-in turtle strings: the 15 problem glyphs (digits 0-9, answer bar, plus,
// minus, times, long-division bracket) and the 19 letters of the main screen's operation names.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace qd {

inline constexpr int kProblemGlyphCount = 15;
inline constexpr int kTitleLetterCount = 19;

// Indices into the problem glyphs beyond the digits 0-9.
namespace glyph {
inline constexpr int kAnswerBar = 10;
inline constexpr int kPlus = 11;
inline constexpr int kMinus = 12;
inline constexpr int kTimes = 13;
inline constexpr int kDivisionBracket = 14;
}  // namespace glyph

// The 34 strings in table order: problem glyphs 0-14, then the letters 1-19.
extern const std::array<std::string_view, kProblemGlyphCount + kTitleLetterCount> kGlyphTable;

// The two arrays as the program loads them at start-up, each entry with one blank appended.
struct GlyphArrays {
  std::array<std::string, kProblemGlyphCount> problem_glyphs;    // indices 0..14
  std::array<std::string, kTitleLetterCount + 1> title_letters;  // indices 1..19; 0 unused
  void Load();
  void Clear();
};

}  // namespace qd
