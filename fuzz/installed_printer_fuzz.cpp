// QUIZDRIL.PRN over any bytes: the code menu, a send, and the "Set Page" codes sent before a
// worksheet. Input: an optional key script, a NUL, then the file's bytes.
#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "printing/printer_codes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  auto input = qd::fuzz::SplitInput(data, size, "<Down> <Enter> <Up> <Enter> <Esc>");
  qd::fuzz::FreshWorkingDirectory();
  qd::fuzz::PutFile("QUIZDRIL.PRN", input.file);
  qd::fuzz::RunScreen(input.script, [](qd::Context& ctx) {
    qd::PrinterCodeMenu(ctx, qd::CodeMenuMode::Utilities);
  });
  qd::fuzz::RunScreen(
      "", [](qd::Context& ctx) { qd::PrinterCodeMenu(ctx, qd::CodeMenuMode::SetPage); });
  return 0;
}
