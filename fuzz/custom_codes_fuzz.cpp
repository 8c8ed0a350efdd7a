// QUIZDRIL.PRC (70-byte records) over any bytes, installed through the database's Custom entry,
// then sent from the code menu. Input: the file's bytes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_support.h"
#include "printing/printer_codes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  qd::fuzz::FreshWorkingDirectory();
  qd::fuzz::PutFile("QUIZDRIL.PDB", "* ^Custom\r\n* None\r\n");
  qd::fuzz::PutFile("QUIZDRIL.PRC", std::string_view(reinterpret_cast<const char*>(data), size));
  qd::fuzz::RunScreen("C", [](qd::Context& ctx) { qd::InstallPrinter(ctx); });
  qd::fuzz::RunScreen("<Down> <Enter> <Esc>", [](qd::Context& ctx) {
    qd::PrinterCodeMenu(ctx, qd::CodeMenuMode::Utilities);
  });
  return 0;
}
