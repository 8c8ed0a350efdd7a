// The PC's screen: an 80 x 25 cell grid and a 640 x 350 attribute framebuffer, in text or
// graphics mode, with the text, graphics and turtle operations the program draws with.
//
// The framebuffer is always up to date: printing a character renders its 8 x 14 glyph into its
// cell, in text mode as in graphics mode, so a host only ever shows pixels. The cell grid keeps
// the character and colours last printed into each cell for the text and attribute dumps.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/host.h"

namespace qd {

enum class ScreenMode { Text, Graphics };
enum class LineKind { Line, Box, FilledBox };

inline constexpr int kCellWidth = 8;
inline constexpr int kCellHeight = 14;
// The graphics mode's own circle aspect: 187/256.
inline constexpr float kDefaultAspect = 187.0f / 256.0f;

class Screen {
 public:
  Screen();

  // --- Modes and colours -------------------------------------------------------------------
  // Switching to the other mode clears the screen, resets the viewport and homes the print
  // position; setting the mode in force does nothing.
  void SetMode(ScreenMode mode);
  ScreenMode Mode() const { return mode_; }
  // Text mode: background 0..7 of the cells printed next. Graphics mode: `background` is a
  // display colour 0..63 given to attribute 0, which recolours every attribute-0 pixel at once.
  void SetColor(int foreground, int background);
  void SetForeground(int foreground);
  int Foreground() const { return fg_; }
  int Background() const { return bg_; }

  // --- Text --------------------------------------------------------------------------------
  // Clears the whole screen (or, in graphics mode with a viewport set, only the viewport) and
  // homes the print position to row 1, column 1.
  void Clear();
  // Clears the current graphics viewport to attribute 0, and blanks the cells inside it.
  void ClearViewport();
  // Moves the print position; rows 1..25, columns 1..80.
  void Locate(int row, int column);
  void Locate(int row, int column, bool cursor_visible);
  void ShowCursor(bool visible);
  // Prints at the print position, which advances (wrapping to the next row after column 80).
  // The position stays behind the text, so a text ending at row 25, column 80 does not scroll.
  void Print(std::string_view text);
  // Prints and then breaks the line (next row, column 1); a break on row 25 scrolls the screen.
  void PrintLine(std::string_view text = {});
  // Prints a number as the PC's PRINT does: sign or blank, digits, one trailing blank.
  void PrintNumber(double value);
  // Prints `value` through a "#" format (see number_format.h).
  void PrintUsing(std::string_view format, double value);
  void Blanks(int count);
  // Moves to `column` of the current row by printing blanks over the cells passed; goes to the
  // next row first when the position is already beyond `column`.
  void Tab(int column);
  int Row() const { return row_; }
  // 81 right after a print that ended at column 80: the next character goes to the next row.
  int Column() const { return col_; }

  // --- Graphics (graphics mode) ------------------------------------------------------------
  // All coordinates are absolute screen pixels; drawing is clipped to the viewport.
  void PSet(int x, int y, int color);
  void Line(int x1, int y1, int x2, int y2, int color, LineKind kind = LineKind::Line);
  // Angles in radians, counter-clockwise from "right" as seen on the screen.
  void Circle(int x, int y, float radius, int color, std::optional<float> start = {},
              std::optional<float> end = {}, std::optional<float> aspect = {});
  void Paint(int x, int y, int fill_color, int border_color);
  void SetViewport(int x1, int y1, int x2, int y2, std::optional<int> fill = {},
                   std::optional<int> border = {});
  void ResetViewport();
  // Interprets a turtle drawing string from the last point referenced.
  void Draw(std::string_view turtle);
  int PenX() const { return pen_x_; }
  int PenY() const { return pen_y_; }

  // --- Reading back ------------------------------------------------------------------------
  uint8_t PixelAt(int x, int y) const;
  const Cell& CellAt(int row, int column) const;
  const std::vector<uint8_t>& Pixels() const { return pixels_; }
  bool CursorVisible() const { return cursor_visible_; }
  // The palette to show attributes in: EGA colours, attribute 0 in the display colour in force.
  std::array<Rgb, 16> Palette() const;
  Frame CurrentFrame() const;
  // The 25 rows as code page 437 text of 80 characters each.
  std::array<std::string, kTextRows> TextRows() const;

 private:
  struct Viewport {
    int x1 = 0, y1 = 0, x2 = kScreenWidth - 1, y2 = kScreenHeight - 1;
  };
  struct TurtleState {
    int scale = 0;
    std::optional<int> color;  // set by "C"; otherwise the foreground colour
  };

  void Touch() { ++generation_; }
  bool InViewport(int x, int y) const {
    return x >= viewport_.x1 && x <= viewport_.x2 && y >= viewport_.y1 && y <= viewport_.y2;
  }
  void PutPixel(int x, int y, int color);  // clipped to the viewport
  void DrawLine(int x1, int y1, int x2, int y2, int color);
  void FillRect(int x1, int y1, int x2, int y2, int color);
  void PlotEllipse(int cx, int cy, int rx, int ry, int color, float start, float span);
  void TurtleMove(int dx, int dy, bool draw, bool return_after);
  Cell BlankCell() const;
  uint8_t CellBackground() const;
  void PutChar(uint8_t ch);
  void RenderCell(int row, int column);
  void NewLine();
  void ScrollUp();
  void ClearAll();

  ScreenMode mode_ = ScreenMode::Text;
  std::vector<uint8_t> pixels_;
  std::vector<Cell> cells_;
  int fg_ = 7, bg_ = 0;
  int row_ = 1, col_ = 1;
  bool cursor_visible_ = false;
  Viewport viewport_;
  bool viewport_set_ = false;
  int pen_x_ = 0, pen_y_ = 0;
  TurtleState turtle_;
  uint64_t generation_ = 1;
};

}  // namespace qd
