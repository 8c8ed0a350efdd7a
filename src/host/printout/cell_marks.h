// Where a printed page sits on the paper, and the lines and fills that draw what the font does
// not: box-drawing lines, shades and blocks of code page 437 (so they join from cell to cell),
// and underlines. Shared by the desktop's cairo renderer and the browser's PDF writer, so both
// draw a page the same way.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "host/printout/escp_interpreter.h"
#include "host/printout/printer_port.h"

namespace qd::printout {

inline constexpr double kPrintHeightPt = kDefaultPageLines * kLinePt;  // 11 inches

struct PaperSize {
  double width_pt = 612;
  double height_pt = 792;
};
PaperSize SizeOf(Paper paper);

// Which paper each page comes on: `forced` (the --paper option) when given, else the paper the
// printer codes chose for the page, else `fallback` (the system's paper).
struct PaperChoice {
  std::optional<Paper> forced;
  Paper fallback = Paper::Letter;
  Paper For(const PrintedPage& page) const {
    return forced ? *forced : page.paper.value_or(fallback);
  }
};

// The top-left corner of the 8 x 11 inch print area, centred on the paper.
struct PrintOrigin {
  double left_pt = 0;
  double top_pt = 0;
};
PrintOrigin OriginOn(const PaperSize& paper);

// One printer cell on the paper: top-left corner and size in points, y growing downwards.
struct CellBox {
  double x, y, w, h;
};
CellBox CellOf(const PlacedChar& ch, const PrintOrigin& origin);

enum class LineCap { Butt, Square };
struct MarkLine {
  double x1, y1, x2, y2;
  double width_pt;
  LineCap cap;
};
struct MarkFill {
  double x, y, w, h;
  double ink;  // 0 white .. 1 black
};
struct CellMarks {
  std::vector<MarkLine> lines;
  std::vector<MarkFill> fills;
};

// Box-drawing characters 179..218, shades 176..178 and blocks 219..223: drawn, not lettered.
bool IsDrawnChar(uint8_t code);
// The marks of `ch` in `cell`: its lines or fill when it is drawn, its underline when it has one.
CellMarks MarksOf(const PlacedChar& ch, const CellBox& cell);

}  // namespace qd::printout
