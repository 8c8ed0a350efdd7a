/*
 * Paints boxes and plain rectangles as runs of characters in text cells. The screen's current
 * colour is shared state, so it is set before each group of prints, and where prints overlap the
 * later one wins. Both drawing functions first put the MenuHelp profile in force and leave it so
 * for the caller.
 */
#include "ui/boxes.h"

#include <string>

#include "console/palette.h"
#include "errors/error_handling.h"
#include "program/context.h"
#include "ui/text_cells.h"

namespace qd {
namespace {

constexpr unsigned char kFullBlock = 219;

std::string Run(unsigned char ch, int count) {
  // A negative count would become a huge size in the cast, so it yields an empty string.
  return count > 0 ? std::string(static_cast<std::size_t>(count), static_cast<char>(ch)) : "";
}

}  // namespace

FrameChars FrameCharsOf(FrameStyle style) {
  if (style == FrameStyle::Double) return {186, 205, 201, 187, 200, 188, 204, 185};
  return {179, 196, 218, 191, 192, 217, 195, 180};
}

void FramedBox(Context& ctx, int top, int left, int width, int height, int frame_color,
               int background, FrameStyle style) {
  PutInForce(ctx, ErrorProfile::MenuHelp);
  Screen& screen = ctx.screen();
  const FrameChars line = FrameCharsOf(style);
  // The height leaves out the top row: top 5 with height 7 ends on row 12.
  const int bottom = top + height;
  const int right = left + width - 1;

  screen.SetColor(kLightGrey, background);
  for (int row = top; row <= bottom; ++row) PrintAt(screen, row, left, Run(' ', width));

  screen.SetColor(frame_color, background);
  for (int row = top + 1; row < bottom; ++row) {
    PrintAt(screen, row, left, Char437(line.vertical));
    PrintAt(screen, row, right, Char437(line.vertical));
  }

  screen.SetColor(kBlack, kLightGrey);
  for (int row = top + 1; row <= bottom + 1; ++row)
    PrintAt(screen, row, right + 1, Char437(kFullBlock));

  screen.SetColor(frame_color, background);
  // Starting one column in, width - 1 characters run through the right corner's cell, so the
  // corners must be drawn after both lines.
  PrintAt(screen, top, left + 1, Run(line.horizontal, width - 1));
  PrintAt(screen, bottom, left + 1, Run(line.horizontal, width - 1));

  screen.SetColor(kBlack, kLightGrey);
  // Ends in column right + 1, where it meets the foot of the side shadow.
  PrintAt(screen, bottom + 1, left + 2, Run(kFullBlock, width - 1));

  screen.SetColor(frame_color, background);
  PrintAt(screen, bottom, left, Char437(line.bottom_left));
  PrintAt(screen, top, left, Char437(line.top_left));
  PrintAt(screen, top, right, Char437(line.top_right));
  PrintAt(screen, bottom, right, Char437(line.bottom_right));
}

void FillTextRect(Context& ctx, int top, int left, int extra_rows, int width, int foreground,
                  int background) {
  PutInForce(ctx, ErrorProfile::MenuHelp);
  Screen& screen = ctx.screen();
  screen.SetColor(foreground, background);
  // The top row is extra to the count: extra_rows 0 still paints one row, 9 paints ten.
  for (int row = top; row <= top + extra_rows; ++row) PrintAt(screen, row, left, Run(' ', width));
}

}  // namespace qd
