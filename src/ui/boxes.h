// The shared boxes of the text screens: the framed box with its one-cell shadow and the
// blank-filled colour rectangle. Both draw in text cells (rows 1..25, columns 1..80).
#pragma once

namespace qd {

struct Context;

enum class FrameStyle { Single = 1, Double = 2 };

// The line characters (code page 437) of one frame style.
struct FrameChars {
  unsigned char vertical, horizontal, top_left, top_right, bottom_left, bottom_right, left_tee,
      right_tee;
};
FrameChars FrameCharsOf(FrameStyle style);

// Draws a box whose top line is on row `top` and whose bottom line is on row `top + height`,
// over columns `left` .. `left + width - 1`: the inside in blanks on `background`, the frame in
// `frame_color` on `background`, and a black shadow of full blocks (219) one column to the right
// (rows top + 1 .. top + height + 1) and one row below (columns left + 2 .. left + width).
// So a box of height h covers h + 1 rows plus the shadow row. Puts the MenuHelp profile in force.
// Leaves the colour set to `frame_color` on `background`.
void FramedBox(Context& ctx, int top, int left, int width, int height, int frame_color,
               int background, FrameStyle style = FrameStyle::Single);

// Prints `width` blanks in `foreground` on `background` from column `left` on every row from
// `top` to `top + extra_rows`. Puts the MenuHelp profile in force; leaves those colours set.
void FillTextRect(Context& ctx, int top, int left, int extra_rows, int width, int foreground,
                  int background);

}  // namespace qd
