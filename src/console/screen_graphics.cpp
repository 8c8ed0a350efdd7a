// The graphics operations of the screen: points, lines, boxes, circles and arcs, flood fill and
// the viewport. Coordinates are absolute pixels; every pixel drawn is clipped to the viewport.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "console/palette.h"
#include "console/screen.h"

namespace qd {
namespace {

constexpr float kFullTurn = 2 * std::numbers::pi_v<float>;

int ColorOf(int color) { return color & (kAttributeCount - 1); }

// Angles are taken as their size: a negative angle also draws a radius to its end of the arc.
float ArcAngle(float angle) { return std::min(std::fabs(angle), kFullTurn); }

}  // namespace

void Screen::PutPixel(int x, int y, int color) {
  if (!InViewport(x, y)) return;
  pixels_[static_cast<size_t>(y * kScreenWidth + x)] = static_cast<uint8_t>(color);
}

void Screen::DrawLine(int x1, int y1, int x2, int y2, int color) {
  const int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
  const int step_x = x1 < x2 ? 1 : -1, step_y = y1 < y2 ? 1 : -1;
  int error = dx + dy;
  for (;;) {
    PutPixel(x1, y1, color);
    if (x1 == x2 && y1 == y2) break;
    const int twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      x1 += step_x;
    }
    if (twice <= dx) {
      error += dx;
      y1 += step_y;
    }
  }
}

void Screen::FillRect(int x1, int y1, int x2, int y2, int color) {
  const int left = std::max(std::min(x1, x2), viewport_.x1);
  const int right = std::min(std::max(x1, x2), viewport_.x2);
  const int top = std::max(std::min(y1, y2), viewport_.y1);
  const int bottom = std::min(std::max(y1, y2), viewport_.y2);
  if (left > right) return;
  for (int y = top; y <= bottom; ++y) {
    std::fill_n(pixels_.begin() + y * kScreenWidth + left, right - left + 1,
                static_cast<uint8_t>(color));
  }
}

void Screen::PSet(int x, int y, int color) {
  if (mode_ != ScreenMode::Graphics) return;
  PutPixel(x, y, ColorOf(color));
  pen_x_ = x;
  pen_y_ = y;
  Touch();
}

void Screen::Line(int x1, int y1, int x2, int y2, int color, LineKind kind) {
  if (mode_ != ScreenMode::Graphics) return;
  color = ColorOf(color);
  switch (kind) {
    case LineKind::Line:
      DrawLine(x1, y1, x2, y2, color);
      break;
    case LineKind::Box:
      DrawLine(x1, y1, x2, y1, color);
      DrawLine(x2, y1, x2, y2, color);
      DrawLine(x2, y2, x1, y2, color);
      DrawLine(x1, y2, x1, y1, color);
      break;
    case LineKind::FilledBox:
      FillRect(x1, y1, x2, y2, color);
      break;
  }
  pen_x_ = x2;
  pen_y_ = y2;
  Touch();
}

// Plots the ellipse of radii rx, ry around (cx, cy) by the midpoint rule, keeping only the
// points whose angle lies in [start, start + span] (counter-clockwise as seen on the screen).
void Screen::PlotEllipse(int cx, int cy, int rx, int ry, int color, float start, float span) {
  const bool whole = span >= kFullTurn;
  auto plot = [&](int dx, int dy) {  // dx, dy >= 0: the upper-right quadrant's point
    const int points[4][2] = {{dx, dy}, {-dx, dy}, {-dx, -dy}, {dx, -dy}};
    for (const auto& p : points) {
      if (!whole) {
        float angle = std::atan2(ry > 0 ? static_cast<float>(p[1]) / ry : 0.0f,
                                 rx > 0 ? static_cast<float>(p[0]) / rx : 0.0f);
        if (angle < 0) angle += kFullTurn;
        float from_start = angle - start;
        if (from_start < 0) from_start += kFullTurn;
        if (from_start > span + 1e-4f) continue;
      }
      PutPixel(cx + p[0], cy - p[1], color);
    }
  };
  if (ry == 0) {
    for (int x = 0; x <= rx; ++x) plot(x, 0);
    return;
  }
  const double rx2 = static_cast<double>(rx) * rx, ry2 = static_cast<double>(ry) * ry;
  int x = 0, y = ry;
  double step_x = 0, step_y = 2 * rx2 * y;
  double decision = ry2 - rx2 * ry + rx2 / 4;
  while (step_x < step_y) {
    plot(x, y);
    ++x;
    step_x += 2 * ry2;
    if (decision < 0) {
      decision += ry2 + step_x;
    } else {
      --y;
      step_y -= 2 * rx2;
      decision += ry2 + step_x - step_y;
    }
  }
  decision = ry2 * (x + 0.5) * (x + 0.5) + rx2 * (y - 1.0) * (y - 1.0) - rx2 * ry2;
  while (y >= 0) {
    plot(x, y);
    --y;
    step_y -= 2 * rx2;
    if (decision > 0) {
      decision += rx2 - step_y;
    } else {
      ++x;
      step_x += 2 * ry2;
      decision += rx2 - step_y + step_x;
    }
  }
}

void Screen::Circle(int x, int y, float radius, int color, std::optional<float> start,
                    std::optional<float> end, std::optional<float> aspect) {
  if (mode_ != ScreenMode::Graphics) return;
  color = ColorOf(color);
  radius = std::fabs(radius);
  const float a = aspect.value_or(kDefaultAspect);
  const float rx = a > 1 ? radius / a : radius;
  const float ry = a > 1 ? radius : radius * std::fabs(a);
  const int rxi = static_cast<int>(std::lround(rx)), ryi = static_cast<int>(std::lround(ry));

  float from = 0, span = kFullTurn;
  if (start || end) {
    from = ArcAngle(start.value_or(0));
    const float to = ArcAngle(end.value_or(kFullTurn));
    span = to - from;
    if (span < 0) span += kFullTurn;
    if (span == 0 && end.value_or(kFullTurn) != start.value_or(0)) span = kFullTurn;
    if (span >= kFullTurn) span = kFullTurn - 1e-6f;  // drawn as an arc, ends included
  }
  PlotEllipse(x, y, rxi, ryi, color, from, span);

  // A negative angle joins its end of the arc to the centre.
  auto radius_to = [&](float angle) {
    const float t = std::fabs(angle);
    DrawLine(x, y, x + static_cast<int>(std::lround(rx * std::cos(t))),
             y - static_cast<int>(std::lround(ry * std::sin(t))), color);
  };
  if (start && *start < 0) radius_to(*start);
  if (end && *end < 0) radius_to(*end);
  pen_x_ = x;
  pen_y_ = y;
  Touch();
}

// Scan-line flood fill with an explicit stack: every pixel connected to (x, y) (left, right, up,
// down) that is not of the border colour takes the fill colour; the viewport bounds the fill.
void Screen::Paint(int x, int y, int fill_color, int border_color) {
  if (mode_ != ScreenMode::Graphics) return;
  const auto fill = static_cast<uint8_t>(ColorOf(fill_color));
  const auto border = static_cast<uint8_t>(ColorOf(border_color));
  pen_x_ = x;
  pen_y_ = y;
  if (!InViewport(x, y)) return;
  std::vector<uint8_t> done(pixels_.size(), 0);  // bytes: far quicker to index than bits
  auto open = [&](int px, int py) {
    const size_t i = static_cast<size_t>(py * kScreenWidth + px);
    return !done[i] && pixels_[i] != border;
  };
  std::vector<std::pair<int, int>> seeds{{x, y}};
  while (!seeds.empty()) {
    auto [sx, sy] = seeds.back();
    seeds.pop_back();
    if (!open(sx, sy)) continue;
    int left = sx, right = sx;
    while (left > viewport_.x1 && open(left - 1, sy)) --left;
    while (right < viewport_.x2 && open(right + 1, sy)) ++right;
    for (int px = left; px <= right; ++px) {
      const size_t i = static_cast<size_t>(sy * kScreenWidth + px);
      done[i] = 1;
      pixels_[i] = fill;
    }
    for (int ny : {sy - 1, sy + 1}) {
      if (ny < viewport_.y1 || ny > viewport_.y2) continue;
      // One seed per run of open pixels next to this span.
      bool in_run = false;
      for (int px = left; px <= right; ++px) {
        const bool is_open = open(px, ny);
        if (is_open && !in_run) seeds.emplace_back(px, ny);
        in_run = is_open;
      }
    }
  }
  Touch();
}

void Screen::SetViewport(int x1, int y1, int x2, int y2, std::optional<int> fill,
                         std::optional<int> border) {
  if (mode_ != ScreenMode::Graphics) return;
  Viewport v;
  v.x1 = std::clamp(std::min(x1, x2), 0, kScreenWidth - 1);
  v.x2 = std::clamp(std::max(x1, x2), 0, kScreenWidth - 1);
  v.y1 = std::clamp(std::min(y1, y2), 0, kScreenHeight - 1);
  v.y2 = std::clamp(std::max(y1, y2), 0, kScreenHeight - 1);
  if (border) {
    // The frame lies one pixel outside the new viewport, so it is drawn against the whole screen.
    viewport_ = Viewport{};
    const int c = ColorOf(*border);
    DrawLine(v.x1 - 1, v.y1 - 1, v.x2 + 1, v.y1 - 1, c);
    DrawLine(v.x2 + 1, v.y1 - 1, v.x2 + 1, v.y2 + 1, c);
    DrawLine(v.x2 + 1, v.y2 + 1, v.x1 - 1, v.y2 + 1, c);
    DrawLine(v.x1 - 1, v.y2 + 1, v.x1 - 1, v.y1 - 1, c);
  }
  viewport_ = v;
  viewport_set_ = true;
  if (fill) FillRect(v.x1, v.y1, v.x2, v.y2, ColorOf(*fill));
  Touch();
}

void Screen::ResetViewport() {
  viewport_ = Viewport{};
  viewport_set_ = false;
}

}  // namespace qd
