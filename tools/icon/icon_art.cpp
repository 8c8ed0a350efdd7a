#include "icon_art.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "console/glyph_table.h"
#include "console/palette.h"
#include "console/screen.h"
#include "host/headless/screen_dumps.h"

namespace qd::icon {
namespace {

// Where the icon lies on the screen, and what is drawn there: "1+2" in the main screen's
// outlined and filled digits, a little larger, over its pointer.
constexpr int kLeft = 248, kTop = 120;
constexpr int kScreenBlue = 1;  // the display colour the main screen gives attribute 0
constexpr int kFigureScale = 4;
constexpr int kBaseline = 65;  // where the digits stand, from the icon's top
struct Figure {
  int glyph;
  int x, y;  // the start point of its turtle string, from the icon's top left
  int fill;
};
constexpr Figure kFigures[] = {
    {1, 14, kBaseline, kYellow},
    {glyph::kPlus, 129, kBaseline - 12, kLightRed},
    {2, 97, kBaseline, kYellow},
};
// The main screen's pointer figure and fill, under the sum.
constexpr std::string_view kPointer = "U8 R40 U4 F8 G8 U4 L40 BE3P11,1";
constexpr int kPointerX = 48, kPointerY = 87;

constexpr double kCornerShare = 0.16;  // corner radius as a share of the side

// Whether the point (u, v) of the unit square lies inside the rounded square.
bool InsideRoundedSquare(double u, double v) {
  const double r = kCornerShare;
  double dx = std::max({r - u, 0.0, u - (1 - r)});
  double dy = std::max({r - v, 0.0, v - (1 - r)});
  return dx * dx + dy * dy <= r * r;
}

}  // namespace

Art DrawArt() {
  Screen screen;
  screen.SetMode(ScreenMode::Graphics);
  screen.SetColor(kWhite, kScreenBlue);
  GlyphArrays glyphs;
  glyphs.Load();
  const std::string pen = "C1S" + std::to_string(kFigureScale) + " ";
  for (const Figure& f : kFigures) {
    screen.PSet(kLeft + f.x, kTop + f.y, 0);  // the start point, left unseen
    screen.Draw(pen + glyphs.problem_glyphs[f.glyph] + "P" + std::to_string(f.fill) + ",1");
  }
  screen.PSet(kLeft + kPointerX, kTop + kPointerY, 0);
  screen.Draw(pen + std::string(kPointer));
  Art art;
  art.palette = screen.Palette();
  art.attributes.reserve(kWidth * kHeight);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) art.attributes.push_back(screen.PixelAt(kLeft + x, kTop + y));
  }
  return art;
}

std::vector<uint8_t> Rgba(const Art& art, int size) {
  constexpr int kSamples = 4;  // per side of each icon pixel
  std::vector<uint8_t> rgba;
  rgba.reserve(static_cast<std::size_t>(size) * size * 4);
  for (int v = 0; v < size; ++v) {
    for (int u = 0; u < size; ++u) {
      double sum[4] = {0, 0, 0, 0};
      for (int j = 0; j < kSamples; ++j) {
        for (int i = 0; i < kSamples; ++i) {
          double su = (u + (i + 0.5) / kSamples) / size, sv = (v + (j + 0.5) / kSamples) / size;
          if (!InsideRoundedSquare(su, sv)) continue;
          const Rgb& c = art.palette[art.attributes[static_cast<int>(sv * kHeight) * kWidth +
                                                    static_cast<int>(su * kWidth)]];
          sum[0] += c.r, sum[1] += c.g, sum[2] += c.b, sum[3] += 255;
        }
      }
      const double alpha = sum[3] / 255;  // covered samples
      for (int k = 0; k < 3; ++k) rgba.push_back(alpha ? std::lround(sum[k] / alpha) : 0);
      rgba.push_back(static_cast<uint8_t>(std::lround(sum[3] / (kSamples * kSamples))));
    }
  }
  return rgba;
}

std::string Svg(const Art& art) {
  const double row_height = kWidth / static_cast<double>(kHeight);  // a square of kWidth
  char buffer[160];
  std::snprintf(buffer, sizeof buffer,
                "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 %d %d\" width=\"256\" "
                "height=\"256\">\n",
                kWidth, kWidth);
  std::string svg = buffer;
  std::snprintf(buffer, sizeof buffer,
                "<clipPath id=\"tile\"><rect width=\"%d\" height=\"%d\" rx=\"%.2f\"/></clipPath>\n"
                "<g clip-path=\"url(#tile)\" shape-rendering=\"crispEdges\">\n",
                kWidth, kWidth, kWidth * kCornerShare);
  svg += buffer;
  const Rgb& blue = art.palette[0];
  std::snprintf(buffer, sizeof buffer,
                "<rect width=\"%d\" height=\"%d\" fill=\"#%02x%02x%02x\"/>\n", kWidth, kWidth,
                blue.r, blue.g, blue.b);
  svg += buffer;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth;) {
      const uint8_t a = art.attributes[y * kWidth + x];
      int end = x;
      while (end < kWidth && art.attributes[y * kWidth + end] == a) ++end;
      const Rgb& c = art.palette[a];
      if (a == 0) {  // the background, drawn once above
        x = end;
        continue;
      }
      std::snprintf(buffer, sizeof buffer,
                    "<rect x=\"%d\" y=\"%.3f\" width=\"%d\" height=\"%.3f\" "
                    "fill=\"#%02x%02x%02x\"/>\n",
                    x, y * row_height, end - x, row_height + 0.01, c.r, c.g, c.b);
      svg += buffer;
      x = end;
    }
  }
  svg += "</g>\n</svg>\n";
  return svg;
}

std::string WritePng(const std::vector<uint8_t>& rgba, int size, const std::string& path) {
  return WritePngPixels(rgba.data(), size, size, 4, path);
}

}  // namespace qd::icon
