// Every reader of QUIZDRIL.DAT over any bytes: one line for a drill or a worksheet, all lines for
// the setup editor, and a short drill run on what was read. Input: an optional key script, a
// NUL, then the file's bytes.
#include <array>
#include <cstddef>
#include <cstdint>

#include "drill/drill_driver.h"
#include "fuzz_support.h"
#include "program/context.h"
#include "setup/setup_editor.h"
#include "setup/setup_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  auto input = qd::fuzz::SplitInput(data, size, "<Enter> 1 2 <Esc> Y");
  qd::fuzz::FreshWorkingDirectory();
  qd::fuzz::PutFile("QUIZDRIL.DAT", input.file);
  qd::fuzz::RunScreen("", [](qd::Context& ctx) {
    for (qd::SetupScreens screens : {qd::SetupScreens::kText, qd::SetupScreens::kGraphic}) {
      for (int line = 1; line <= 6; ++line) {
        qd::SetupRecord record;
        qd::LoadSetup(ctx, line, record, screens);
      }
    }
    std::array<qd::SetupRecord, qd::kSetupLines> lines;
    qd::LoadAllSetup(ctx, lines);
  });
  qd::fuzz::RunScreen("<Enter> 9 <Right> 9 <Enter> <Esc> <Esc>",
                      [](qd::Context& ctx) { qd::SetupEditor(ctx); });
  qd::fuzz::PutFile("QUIZDRIL.DAT", input.file);
  qd::fuzz::RunScreen(input.script, [](qd::Context& ctx) {
    ctx.glyphs.Load();
    ctx.screen().SetMode(qd::ScreenMode::Graphics);
    qd::RunDrill(ctx, qd::Operation::kVariety);
  });
  return 0;
}
