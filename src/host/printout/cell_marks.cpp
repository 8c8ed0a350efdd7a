#include "host/printout/cell_marks.h"

#include <algorithm>
#include <array>

namespace qd::printout {
namespace {

constexpr double kRuleWidthPt = 0.8;
constexpr double kDoubleGapPt = 1.2;  // half the distance between the strokes of a double line
constexpr double kUnderlineWidthPt = 0.6;
constexpr double kUnderlineRisePt = 1.5;  // above the bottom of the cell
constexpr double kBleedPt = 0.1;  // fills overlap their neighbours, so no seam shows between them

// The four arms of a box-drawing character: 0 none, 1 single, 2 double.
struct Arms {
  uint8_t up, down, left, right;
};

// Code page 437 box-drawing characters 179..218.
constexpr std::array<Arms, 40> kBoxArms{{
    {1, 1, 0, 0}, {1, 1, 1, 0}, {1, 1, 2, 0}, {2, 2, 1, 0}, {0, 2, 1, 0},  // 179..183
    {0, 1, 2, 0}, {2, 2, 2, 0}, {2, 2, 0, 0}, {0, 2, 2, 0}, {2, 0, 2, 0},  // 184..188
    {2, 0, 1, 0}, {1, 0, 2, 0}, {0, 1, 1, 0}, {1, 0, 0, 1}, {1, 0, 1, 1},  // 189..193
    {0, 1, 1, 1}, {1, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 1, 1}, {1, 1, 0, 2},  // 194..198
    {2, 2, 0, 1}, {2, 0, 0, 2}, {0, 2, 0, 2}, {2, 0, 2, 2}, {0, 2, 2, 2},  // 199..203
    {2, 2, 0, 2}, {0, 0, 2, 2}, {2, 2, 2, 2}, {1, 0, 2, 2}, {2, 0, 1, 1},  // 204..208
    {0, 1, 2, 2}, {0, 2, 1, 1}, {2, 0, 0, 1}, {1, 0, 0, 2}, {0, 1, 0, 2},  // 209..213
    {0, 2, 0, 1}, {2, 2, 1, 1}, {1, 1, 2, 2}, {1, 0, 1, 0}, {0, 1, 0, 1},  // 214..218
}};

constexpr uint8_t kFirstBox = 179, kLastBox = 218;

enum class Side { Up, Down, Left, Right };

uint8_t ArmOf(const Arms& a, Side side) {
  switch (side) {
    case Side::Up:
      return a.up;
    case Side::Down:
      return a.down;
    case Side::Left:
      return a.left;
    case Side::Right:
      return a.right;
  }
  return 0;
}

void AddRule(CellMarks& marks, double x1, double y1, double x2, double y2) {
  marks.lines.push_back({x1, y1, x2, y2, kRuleWidthPt, LineCap::Square});
}

// The strokes of one arm from the cell's edge to where they meet the other arms: a stroke of a
// double line stops at the nearer stroke of the arm on its own side, or runs on to the far
// stroke of the arm opposite to make an outer corner; single strokes stop at the centre, or at
// the near stroke of a double line that crosses them.
void AddArm(CellMarks& marks, const CellBox& c, const Arms& a, Side side) {
  const uint8_t kind = ArmOf(a, side);
  if (kind == 0) return;
  const bool vertical = side == Side::Up || side == Side::Down;
  // The two arms across this one: the one on the negative side (up / left) and the positive.
  const uint8_t neg = vertical ? a.left : a.up;
  const uint8_t pos = vertical ? a.right : a.down;
  const double sense = (side == Side::Up || side == Side::Left) ? -1 : 1;  // towards the edge
  const double cx = c.x + c.w / 2, cy = c.y + c.h / 2;
  const double center = vertical ? cy : cx;
  const double edge = vertical ? (sense < 0 ? c.y : c.y + c.h) : (sense < 0 ? c.x : c.x + c.w);
  auto half = [](uint8_t k) { return k == 2 ? kDoubleGapPt : 0.0; };
  auto stroke = [&](double offset, double stop) {
    if (vertical) {
      AddRule(marks, cx + offset, stop, cx + offset, edge);
    } else {
      AddRule(marks, stop, cy + offset, edge, cy + offset);
    }
  };
  if (kind == 1) {
    const double inset = (neg == 2 || pos == 2) ? kDoubleGapPt : 0;
    stroke(0, center + sense * inset);
    return;
  }
  for (double offset : {-kDoubleGapPt, kDoubleGapPt}) {
    const uint8_t own = offset < 0 ? neg : pos;
    const uint8_t other = offset < 0 ? pos : neg;
    double delta = 0;
    if (own != 0) {
      delta = half(own);
    } else if (other != 0) {
      delta = -half(other);
    }
    stroke(offset, center + sense * delta);
  }
}

void AddFill(CellMarks& marks, double x, double y, double w, double h, double ink) {
  marks.fills.push_back({x - kBleedPt, y - kBleedPt, w + 2 * kBleedPt, h + 2 * kBleedPt, ink});
}

// Shades 176..178 and blocks 219..223.
void AddShadeOrBlock(CellMarks& marks, const CellBox& c, uint8_t code) {
  switch (code) {
    case 176:
      return AddFill(marks, c.x, c.y, c.w, c.h, 0.25);
    case 177:
      return AddFill(marks, c.x, c.y, c.w, c.h, 0.5);
    case 178:
      return AddFill(marks, c.x, c.y, c.w, c.h, 0.75);
    case 219:
      return AddFill(marks, c.x, c.y, c.w, c.h, 1);
    case 220:
      return AddFill(marks, c.x, c.y + c.h / 2, c.w, c.h / 2, 1);
    case 221:
      return AddFill(marks, c.x, c.y, c.w / 2, c.h, 1);
    case 222:
      return AddFill(marks, c.x + c.w / 2, c.y, c.w / 2, c.h, 1);
    case 223:
      return AddFill(marks, c.x, c.y, c.w, c.h / 2, 1);
    default:
      return;
  }
}

}  // namespace

PaperSize SizeOf(Paper paper) {
  return paper == Paper::A4 ? PaperSize{595.28, 841.89} : PaperSize{612, 792};
}

PrintOrigin OriginOn(const PaperSize& paper) {
  return {(paper.width_pt - kLineWidthPt) / 2,
          std::max(0.0, (paper.height_pt - kPrintHeightPt) / 2)};
}

CellBox CellOf(const PlacedChar& ch, const PrintOrigin& origin) {
  return {origin.left_pt + ch.x_pt, origin.top_pt + ch.line * kLinePt, ch.pitch_pt, kLinePt};
}

bool IsDrawnChar(uint8_t code) {
  return (code >= 176 && code <= 178) || (code >= kFirstBox && code <= 223);
}

CellMarks MarksOf(const PlacedChar& ch, const CellBox& cell) {
  CellMarks marks;
  if (ch.code >= kFirstBox && ch.code <= kLastBox) {
    const Arms& a = kBoxArms[ch.code - kFirstBox];
    for (Side side : {Side::Up, Side::Down, Side::Left, Side::Right}) AddArm(marks, cell, a, side);
  } else {
    AddShadeOrBlock(marks, cell, ch.code);
  }
  if (ch.underline) {
    const double y = cell.y + cell.h - kUnderlineRisePt;
    marks.lines.push_back({cell.x, y, cell.x + cell.w, y, kUnderlineWidthPt, LineCap::Butt});
  }
  return marks;
}

}  // namespace qd::printout
