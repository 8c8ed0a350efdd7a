// How long one problem-sized glyph takes: the digit 8 at scale 3, outlined and painted, on a
// fresh graphics screen.
#include <benchmark/benchmark.h>

#include <string>

#include "console/glyph_table.h"
#include "console/screen.h"

namespace {

void BM_DrawPaintedDigit(benchmark::State& state) {
  qd::GlyphArrays glyphs;
  glyphs.Load();
  const std::string turtle = "C1 S3" + glyphs.problem_glyphs[8] + "P12,1";
  for (auto _ : state) {
    state.PauseTiming();
    qd::Screen screen;
    screen.SetMode(qd::ScreenMode::Graphics);
    screen.PSet(320, 200, 0);
    state.ResumeTiming();
    screen.Draw(turtle);
    benchmark::DoNotOptimize(screen.PixelAt(320, 180));
  }
}
BENCHMARK(BM_DrawPaintedDigit)->Unit(benchmark::kMicrosecond);

}  // namespace
