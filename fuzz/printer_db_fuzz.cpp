// QUIZDRIL.PDB over any bytes: the "Select Printer" menu, installing an entry, and the code menu
// of what was installed. Input: an optional key script, a NUL, then the file's bytes.
#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "printing/printer_codes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  auto input = qd::fuzz::SplitInput(data, size, "<Down> <Enter>");
  qd::fuzz::FreshWorkingDirectory();
  qd::fuzz::PutFile("QUIZDRIL.PDB", input.file);
  qd::fuzz::RunScreen(input.script, [](qd::Context& ctx) { qd::InstallPrinter(ctx); });
  qd::fuzz::RunScreen("<Down> <Enter> <Esc>", [](qd::Context& ctx) {
    qd::PrinterCodeMenu(ctx, qd::CodeMenuMode::Utilities);
  });
  return 0;
}
