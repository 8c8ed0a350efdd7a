// QUIZDRIL.HDR over any bytes: the active header fetched for a page heading, and the header list
// screen. Input: an optional key script, a NUL, then the file's bytes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "printing/header_editor.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  auto input = qd::fuzz::SplitInput(data, size, "<Down> <Up> <Enter> ab<BS> <Enter> <Esc>");
  qd::fuzz::FreshWorkingDirectory();
  qd::fuzz::PutFile("QUIZDRIL.HDR", input.file);
  qd::fuzz::RunScreen("", [](qd::Context& ctx) {
    std::string header;
    qd::HeaderEditor(ctx, header, qd::HeaderMode::ActiveHeader);
    if (header.size() > 71) __builtin_trap();  // a date and 60 characters at most
  });
  qd::fuzz::PutFile("QUIZDRIL.HDR", input.file);
  qd::fuzz::RunScreen(input.script, [](qd::Context& ctx) {
    std::string unused;
    qd::HeaderEditor(ctx, unused, qd::HeaderMode::List);
  });
  return 0;
}
