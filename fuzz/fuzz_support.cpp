#include "fuzz_support.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "console/console.h"
#include "host/headless/headless_host.h"
#include "host/headless/key_script.h"
#include "program/context.h"

namespace qd::fuzz {

void FreshWorkingDirectory() {
  static const std::filesystem::path dir = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "quizdrill-fuzz-XXXXXX");
    if (!mkdtemp(pattern.data())) std::abort();
    return std::filesystem::path(pattern);
  }();
  std::filesystem::current_path(dir);
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    std::filesystem::remove_all(entry.path());
}

void PutFile(std::string_view name, std::string_view bytes) {
  std::ofstream out(std::string(name), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void RunScreen(std::string_view script, const std::function<void(Context&)>& routine) {
  KeyScript keys = ParseKeyScript(script);
  if (!keys.ok()) return;
  // A fuzzed script must not write screen dumps to paths of its own choosing.
  std::erase_if(keys.steps, [](const ScriptStep& step) {
    return step.kind == ScriptStep::Kind::Shot || step.kind == ScriptStep::Kind::Text ||
           step.kind == ScriptStep::Kind::Attrs;
  });
  HeadlessHost host(keys.steps);
  Console console(host);
  Context ctx(console);
  try {
    routine(ctx);
  } catch (const HostQuit&) {
  }
}

ScriptAndFile SplitInput(const uint8_t* data, std::size_t size, std::string_view default_script) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  std::size_t nul = input.find('\0');
  if (nul == std::string_view::npos) return {std::string(default_script), std::string(input)};
  return {std::string(input.substr(0, nul)), std::string(input.substr(nul + 1))};
}

}  // namespace qd::fuzz
