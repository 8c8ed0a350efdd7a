#include "drill/entry_loop.h"

#include "drill/drill_driver.h"
#include "drill/main_screen.h"
#include "program/context.h"

namespace qd {

void RunProgram(Context& ctx) {
  for (;;) {
    // Nothing of a drill survives into the next one but what is in files.
    ctx.Reset();
    ctx.screen().SetMode(ScreenMode::Graphics);
    ctx.glyphs.Load();
    const std::optional<Operation> operation = MainScreen(ctx);
    if (!operation) return;  // the end was confirmed
    ctx.screen().ResetViewport();
    ctx.screen().Clear();
    RunDrill(ctx, *operation);
  }
}

}  // namespace qd
