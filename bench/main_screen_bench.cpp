// How long drawing the whole main screen takes: bars, title, key line, ten filled digits, the
// operation names letter by letter, both panels and the pointer.
#include <benchmark/benchmark.h>

#include "console/console.h"
#include "drill/main_screen.h"
#include "host/headless/headless_host.h"
#include "program/context.h"

namespace qd {
namespace {

void BM_DrawMainScreen(benchmark::State& state) {
  HeadlessHost host({});
  Console console(host);
  Context ctx(console);
  ctx.glyphs.Load();
  for (auto _ : state) {
    console.screen.SetMode(ScreenMode::Graphics);
    console.screen.ResetViewport();
    console.screen.Clear();
    DrawMainScreen(ctx);
    benchmark::DoNotOptimize(console.screen.Pixels().data());
  }
}
BENCHMARK(BM_DrawMainScreen)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qd
