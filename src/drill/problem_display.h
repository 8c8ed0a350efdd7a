// A problem in large outlined and filled figures: the operands with their sign and bar, or the
// long-division bracket, and the pupil's or the program's answer in the answer places.
#pragma once

#include <string>
#include <string_view>

#include "model/operation.h"

namespace qd {

struct Context;

// The paint command that fills problem digits, from the colour line's number: 1..8 are the
// colours the setup offers (dark blue, light blue, cyan, magenta, white, yellow, red, brown);
// any other number is taken as the screen colour itself. GlyphPaintFor(5) == "P15,1".
std::string GlyphPaintFor(int colour_setting);

// Draws problem glyph `glyph` (0..14) from pen point (x, y): outline in colour 1 at scale 3,
// then `paint` fills it.
void DrawGlyph(Context& ctx, int glyph, int x, int y, std::string_view paint);

// Clears the problem and answer areas and draws `first` `operation` `second` (add, subtract and
// multiply in columns with the sign and the bar, divide as long division), figures filled with
// the digits' paint.
void DrawProblem(Context& ctx, int first, int second, Operation operation);

enum class PaintMode : int {
  Typing = 1,   // the digits' own paint, while the pupil types
  Wrong = 2,    // light red: the pupil's wrong answer
  Correct = 3,  // light green: the correct answer shown by the program
};

// Shows the first `shown` digits of `number` in the answer places of a problem whose correct
// answer (the drill's CorrectAnswer) has L digits. The first digit, and a whole answer shown
// in red or green, clear the answer area first; otherwise earlier digits stay.
void DrawAnswerNumber(Context& ctx, int number, int shown, Operation operation, PaintMode mode);

}  // namespace qd
