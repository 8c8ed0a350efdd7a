// The help viewer over any QUIZDRIL.HLP: index, page count, colour lines and paging. Input: an
// optional key script, a NUL, then the file's bytes.
#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "menus/help_viewer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  auto input = qd::fuzz::SplitInput(
      data, size, "<Enter> <PgDn> <Down> <Up> <Esc> <Down> <Enter> <PgDn> <PgDn> <Esc> <Esc>");
  qd::fuzz::FreshWorkingDirectory();
  qd::fuzz::PutFile("QUIZDRIL.HLP", input.file);
  qd::fuzz::RunScreen(input.script, [](qd::Context& ctx) { qd::HelpViewer(ctx); });
  return 0;
}
